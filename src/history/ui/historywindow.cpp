/*
 * Builds the History window's filter bar and read-only table, and turns the bar's widgets into a
 * HistoryFilter each time reload queries the store. A change of kind or either date, Return in the
 * text field, Refresh, and each show all run reload. reload replaces m_events and rebuilds every
 * row. Export writes m_events, so the file holds the events the table last showed. setRange,
 * setKind and setText let other code set the filter and then reload.
 */
#include "history/ui/historywindow.h"
#include "presentation/ui/accessiblenames.h"
#include "history/ui/livedatatexts.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace krv {

HistoryWindow::HistoryWindow(HistoryStore &store, Language lang, QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(store), m_lang(lang)
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(livetext::History.text(lang));
    auto *v = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // One helper so both date fields share the name, calendar popup and minute-level format.
    const auto dateEdit = [](const QString &name) {
        auto *e = new QDateTimeEdit;
        e->setObjectName(name);
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        return e;
    };
    m_from = dateEdit(QStringLiteral("History_From"));
    m_to = dateEdit(QStringLiteral("History_To"));
    const QDateTime now = QDateTime::currentDateTime();
    // The default range is the last seven days up to the coming midnight, so later events of today
    // still fall inside it. Opened at 14:30 on the 10th, it runs from the 3rd at 14:30 to the 11th
    // at 00:00.
    m_from->setDateTime(now.addDays(-7));
    m_to->setDateTime(QDateTime(now.date().addDays(1), QTime(0, 0)));
    auto *fromLabel = new QLabel(livetext::From.text(lang));
    auto *toLabel = new QLabel(livetext::To.text(lang));
    auto *kindLabel = new QLabel(livetext::Kind.text(lang));
    auto *textLabel = new QLabel(livetext::Text.text(lang));
    bar->addWidget(fromLabel);
    bar->addWidget(m_from);
    bar->addWidget(toLabel);
    bar->addWidget(m_to);
    bar->addWidget(kindLabel);
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("History_Kind"));
    // Item data -1 stands for all kinds and each other item carries its EventKind value. The combo
    // index is therefore kind + 1, which setKind relies on.
    m_kind->addItem(livetext::AllKinds.text(lang), -1);
    for (int k = 0; k < EventKindCount; ++k)
        m_kind->addItem(eventKindName(EventKind(k)).text(lang), k);
    bar->addWidget(m_kind);
    bar->addWidget(textLabel);
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("History_Text"));
    m_text->setClearButtonEnabled(true);
    bar->addWidget(m_text, 1);
    auto *refresh = new QPushButton(livetext::Refresh.text(lang));
    refresh->setObjectName(QStringLiteral("History_Refresh"));
    auto *exportButton = new QPushButton(livetext::ExportCsv.text(lang));
    exportButton->setObjectName(QStringLiteral("History_Export"));
    bar->addWidget(refresh);
    bar->addWidget(exportButton);
    v->addLayout(bar);

    // The eight columns must match the eight header labels here and the eight cells reload fills
    // per row.
    m_table = new QTableWidget(0, 8);
    m_table->setObjectName(QStringLiteral("History_Table"));
    labelFields(fromLabel, {m_from});
    labelFields(toLabel, {m_to});
    labelFields(kindLabel, {m_kind});
    labelFields(textLabel, {m_text});
    m_table->setAccessibleName(windowTitle());
    m_table->setHorizontalHeaderLabels({livetext::Time.text(lang), livetext::Kind.text(lang), livetext::Text.text(lang),
                                        livetext::Detail.text(lang), livetext::Module.text(lang),
                                        livetext::Station.text(lang), livetext::Port.text(lang),
                                        livetext::AccessLevel.text(lang)});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(m_table, 1);
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("History_Count"));
    v->addWidget(m_count);
    resize(980, 480);

    connect(refresh, &QPushButton::clicked, this, &HistoryWindow::reload);
    connect(exportButton, &QPushButton::clicked, this, &HistoryWindow::exportAsked);
    // Typing in the text field does not reload; only Return does.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &HistoryWindow::reload);
    connect(m_text, &QLineEdit::returnPressed, this, &HistoryWindow::reload);
    connect(m_from, &QDateTimeEdit::dateTimeChanged, this, &HistoryWindow::reload);
    connect(m_to, &QDateTimeEdit::dateTimeChanged, this, &HistoryWindow::reload);
}

void HistoryWindow::setRange(const QDateTime &from, const QDateTime &to)
{
    // Without blocking, each setDateTime would reload with only half the range changed; here the
    // range is read once by the reload below.
    QSignalBlocker a(m_from), b(m_to);
    m_from->setDateTime(from);
    m_to->setDateTime(to);
    reload();
}

void HistoryWindow::setKind(std::optional<EventKind> kind)
{
    // If the index changes, the combo's signal has already reloaded once. The explicit call covers
    // an unchanged index, which emits nothing.
    m_kind->setCurrentIndex(kind ? int(*kind) + 1 : 0);
    reload();
}

void HistoryWindow::setText(const QString &text)
{
    // setText does not emit returnPressed, so the reload has to be explicit.
    m_text->setText(text);
    reload();
}

HistoryFilter HistoryWindow::filter() const
{
    HistoryFilter f;
    f.fromMs = m_from->dateTime().toMSecsSinceEpoch();
    f.toMs = m_to->dateTime().toMSecsSinceEpoch();
    // The "All kinds" item's -1 leaves f.kind unset, so the query takes every kind.
    const int k = m_kind->currentData().toInt();
    if (k >= 0)
        f.kind = EventKind(k);
    f.text = m_text->text().trimmed();
    // Caps the query at 20000 events, and so caps the table rows.
    f.limit = 20000;
    return f;
}

void HistoryWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    reload();
}

void HistoryWindow::reload()
{
    // A store that is not open gives an empty table, with the store's error text in the count
    // label.
    if (!m_store.isOpen()) {
        m_events.clear();
        m_table->setRowCount(0);
        m_count->setText(livetext::NoHistory.text(m_lang).arg(m_store.errorString()));
        return;
    }
    m_events = m_store.query(filter());
    // Updates stay off while up to 20000 rows are filled, so the table does not repaint per item.
    m_table->setUpdatesEnabled(false);
    m_table->setRowCount(int(m_events.size()));
    for (int row = 0; row < m_events.size(); ++row) {
        const HistoryEvent &e = m_events[row];
        const QStringList cells{
            QDateTime::fromMSecsSinceEpoch(e.timeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
            eventKindName(e.kind).text(m_lang),
            e.text,
            e.detail,
            e.source.module,
            e.source.station ? QString::number(e.source.station) : QString(),
            e.source.port,
            e.source.accessLevel ? QString::number(e.source.accessLevel) : QString()};
        // The table takes ownership of each new item; setRowCount above already sized it.
        for (int c = 0; c < cells.size(); ++c)
            m_table->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    m_table->resizeColumnsToContents();
    m_table->setUpdatesEnabled(true);
    // Scrolls to the last row after the columns have been sized to the new contents.
    m_table->scrollToBottom();
    m_count->setText(livetext::Events.text(m_lang).arg(m_events.size()));
}

bool HistoryWindow::exportCsv(const QString &path, safefile::Result *why) const
{
    // The whole CSV is built in memory from m_events and handed over in one call.
    const safefile::Result r = safefile::saveFileAtomically(path, HistoryStore::toCsv(m_events, m_lang).toUtf8());
    if (why)
        *why = r;
    return r.ok();
}

void HistoryWindow::exportAsked()
{
    const QString path = QFileDialog::getSaveFileName(this, livetext::ExportCsv.text(m_lang),
                                                      QStringLiteral("history.csv"), QStringLiteral("CSV (*.csv)"));
    safefile::Result why;
    // A cancelled dialog returns an empty path, and then nothing is written or shown.
    if (!path.isEmpty() && !exportCsv(path, &why))
        QMessageBox::warning(this, windowTitle(), safefile::message(why, path, m_lang));
}

} // namespace krv
