/*
 * Lists the parameters that differ from the factory values or from the last read, rebuilt from the
 * ModifiedParameters rule into a tree widget. A model or last-read change only marks the rows
 * stale and queues one refresh on the event loop; showing the view and calling rows() refresh at
 * once when stale. refresh recreates the rule when the module version or language changed, takes
 * its rows, refills the table keeping the selected row, and emits countChanged when the count
 * differs. m_count starts at -1, so the first refresh always emits, even for zero rows.
 */
#include "presentation/ui/modifiedview.h"
#include "config/lastread.h"
#include "config/modifiedtexts.h"
#include "config/parametermodel.h"
#include "config/parametertext.h"

#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace krv {

using namespace modifiedtext;

namespace {

// Background of the Current and Last read cells of such a row.
const QColor kReadMark(255, 226, 170); // the cells of a row that differs from the last read
// Prefix of the caption of a row that differs from the last read.
const QString kMark = QStringLiteral("● ");

} // namespace

ModifiedView::ModifiedView(ParameterModel &model, Language lang, QWidget *parent)
    : QWidget(parent), m_model(model), m_lang(lang)
{
    setObjectName(QStringLiteral("ModifiedView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("ModifiedSummary_Label"));
    m_summary->setWordWrap(true);
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // never widens the window
    m_table = new QTreeWidget;
    m_table->setObjectName(QStringLiteral("ModifiedParameters"));
    m_table->setColumnCount(ColumnCount);
    m_table->setRootIsDecorated(false);
    m_table->setUniformRowHeights(true);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->header()->setStretchLastSection(false);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 1);
    // Double-click and Enter (itemActivated); one click only selects.
    connect(m_table, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // The parameter id is the one fill stored in the caption column's Qt::UserRole.
        if (item)
            emit parameterChosen(item->data(CaptionColumn, Qt::UserRole).toString());
    });
    connect(&m_model, &ParameterModel::changed, this, [this] { scheduleRefresh(); });
    // An existing rule gets the new registers at once; without one, rebuildReferences sets them
    // when it creates the rule.
    connect(&LastRead::of(m_model), &LastRead::changed, this, [this] {
        if (m_rule)
            m_rule->setLastRead(LastRead::of(m_model).registers());
        scheduleRefresh();
    });
    applyCaptions();
    scheduleRefresh();
}

ModifiedView::~ModifiedView() = default;

void ModifiedView::setLanguage(Language lang)
{
    if (lang == m_lang)
        return;
    m_lang = lang;
    // Dropping the rule makes the next refresh build it again in the new language.
    m_rule.reset();
    applyCaptions();
    scheduleRefresh();
}

void ModifiedView::applyCaptions()
{
    m_table->setAccessibleName(ListName.text(m_lang));
    m_table->setHeaderLabels({ColumnParameter.text(m_lang), ColumnCurrent.text(m_lang), ColumnFactory.text(m_lang),
                              ColumnLastRead.text(m_lang), ColumnKey.text(m_lang)});
}

void ModifiedView::rebuildReferences()
{
    // Keeps the rule unless the module version or the language changed.
    if (m_rule && m_rule->version() == m_model.moduleVersion() && m_rule->language() == m_lang)
        return;
    m_rule = std::make_unique<ModifiedParameters>(m_model.moduleVersion(), m_lang);
    m_rule->setLastRead(LastRead::of(m_model).registers());
}

// Refreshes synchronously when stale, so the caller sees current rows even before the queued
// refresh runs.
const QVector<ModifiedParameter> &ModifiedView::rows()
{
    if (m_stale)
        refresh();
    return m_rows;
}

void ModifiedView::scheduleRefresh()
{
    // A read or a load changes every control: the rows are made once after it.
    m_stale = true;
    // At most one refresh is queued; later notifications only set m_stale.
    if (m_pending)
        return;
    m_pending = true;
    // Bound to this, so the timer does not fire after the view is gone; it refreshes only if still
    // stale, since a show or rows() may already have done it.
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        if (m_stale)
            refresh();
    });
}

void ModifiedView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        refresh();
}

void ModifiedView::refresh()
{
    // Cleared first, so a notification arriving during the refresh marks the rows stale again.
    m_stale = false;
    rebuildReferences();
    m_rows = m_rule->rows(editorRegisters(m_model));
    fill();
    if (m_count != m_rows.size()) {
        m_count = int(m_rows.size());
        emit countChanged(m_count);
    }
}

void ModifiedView::fill()
{
    // The selected parameter id is read before clear(), so the selection survives the refill; it
    // falls back to the first row when that parameter is gone.
    const QString chosen = m_table->currentItem() ? m_table->currentItem()->data(CaptionColumn, Qt::UserRole).toString()
                                                  : QString();
    const bool read = m_rule->hasLastRead();
    // The Last read column is hidden while there is no last read.
    m_table->setColumnHidden(LastReadColumn, !read);
    m_table->clear();
    int fromFactory = 0;
    int fromRead = 0;
    QList<QTreeWidgetItem *> items;
    QTreeWidgetItem *current = nullptr;
    for (const ModifiedParameter &r : std::as_const(m_rows)) {
        // Each bool adds 1 to its count when set.
        fromFactory += r.differsFromFactory;
        fromRead += r.differsFromRead;
        auto *item = new QTreeWidgetItem(QStringList{(r.differsFromRead ? kMark : QString()) + r.caption, r.current,
                                                     r.factory, r.lastRead, r.key});
        item->setData(CaptionColumn, Qt::UserRole, r.id);
        for (int c = 0; c < ColumnCount; ++c)
            item->setToolTip(c, item->text(c));
        if (r.differsFromRead) {
            item->setToolTip(CaptionColumn, r.caption + QLatin1Char('\n') + DiffersFromRead.text(m_lang));
            for (int c : {CurrentColumn, LastReadColumn})
                item->setBackground(c, kReadMark);
            QFont bold = item->font(CurrentColumn);
            bold.setBold(true);
            item->setFont(CurrentColumn, bold);
        }
        if (r.id == chosen)
            current = item;
        items << item;
    }
    m_table->addTopLevelItems(items);
    if (current)
        m_table->setCurrentItem(current);
    else if (!items.isEmpty())
        m_table->setCurrentItem(items.first());
    // With a last read the summary gives both counts, without one the factory count and the
    // not-read note; the open hint is appended either way.
    QString text = read ? SummaryRead.text(m_lang).arg(fromFactory).arg(fromRead)
                        : Summary.text(m_lang).arg(fromFactory) + QLatin1Char(' ') + NotRead.text(m_lang);
    m_summary->setText(text + QLatin1Char(' ') + OpenHint.text(m_lang));
}

} // namespace krv
