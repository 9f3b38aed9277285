// ConfigEditorPage: the parameter search and the counts of changed parameters on the tabs
// and in the window title.
#include "presentation/ui/configeditorpage.h"
#include "config/controltable.h"
#include "session/appcontext.h"
#include "config/changetracker.h"
#include "config/parameterdefs.h"
#include "session/controllersession.h"
#include "config/registermap.h"
#include "monitor/displayupdate.h"
#include "monitor/pollingcycle.h"
#include "presentation/captions.h"
#include "presentation/ui/accessiblenames.h"
#include "presentation/ui/editorbinder.h"
#include "presentation/ui/editorlayout.h"
#include "presentation/ui/enginerun.h"
#include "presentation/ui/captionapplier.h"
#include "presentation/ui/keycolumndelegate.h"
#include "presentation/ui/parameterviews.h"
#include "presentation/ui/updown.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace krv {

namespace {

// Shows the pages that hold `w`: every tab control above it selects the page it lies on.
void showTabsOf(QWidget *w)
{
    QList<QPair<QTabWidget *, QWidget *>> path;
    // The walk goes from the widget outwards. For each tab control it meets, the page that
    // contains the widget is prepended, so the path ends up ordered outermost first.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(p))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(w))
                    path.prepend({tabs, tabs->widget(i)});
    // Outer tab controls are switched before the inner ones they contain.
    for (const auto &[tabs, page] : path)
        tabs->setCurrentWidget(page);
}

} // namespace

void ConfigEditorPage::buildSearch(QVBoxLayout *layout)
{
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("ParameterSearch"));
    m_search->setClearButtonEnabled(true);
    // The placeholder is picked once, in the language the page was built in.
    m_search->setPlaceholderText(pick(m_lang, QT_TRANSLATE_NOOP("krv740", "Find a parameter (Ctrl+F)")));
    m_search->setMaximumWidth(360);
    m_search->setAccessibleName(m_search->placeholderText());
    m_results = new QListWidget;
    m_results->setObjectName(QStringLiteral("ParameterSearchResults"));
    m_results->setMaximumHeight(160);
    // The delegate draws the parameter key that updateSearchResults() stores under
    // KeyColumnDelegate::KeyRole.
    m_results->setItemDelegate(new KeyColumnDelegate(m_results));
    // The list stays hidden until a search has hits.
    m_results->hide();
    m_results->setAccessibleName(m_search->placeholderText());
    // Beside the search box: the typed value the editor refused last, and why.
    m_refusal = new QLabel;
    m_refusal->setObjectName(QStringLiteral("TypedRefusal_Label"));
    m_refusal->setStyleSheet(QStringLiteral("QLabel { background-color: #ffc8c8; color: #b00000; padding: 1px 6px; }"));
    m_refusal->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_refusal->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // never widens the window
    m_refusal->hide();
    // An empty notice hides the label, so clearing a refusal also removes its space.
    connect(m_binder, &EditorBinder::refusalChanged, this, [this](const QString &notice) {
        m_refusal->setText(notice);
        m_refusal->setToolTip(notice);
        m_refusal->setVisible(!notice.isEmpty());
    });
    auto *row = new QHBoxLayout;
    // The box and the refusal label share the row 1:2, with a stretch pushing the Modified button
    // to the right end.
    row->addWidget(m_search, 1);
    row->addWidget(m_refusal, 2);
    row->addStretch(1);
    row->addWidget(m_views->modifiedButton());
    layout->addLayout(row);
    layout->addWidget(m_results);
    connect(m_search, &QLineEdit::textChanged, this, [this] { updateSearchResults(); });
    // Enter with no row chosen opens the first hit: a current row of -1 is read as 0.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_results->count() > 0)
            jumpTo(m_results->item(m_results->currentRow() < 0 ? 0 : m_results->currentRow())->data(Qt::UserRole).toString());
    });
    // Both activation and a single click open the hit.
    connect(m_results, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { jumpTo(item->data(Qt::UserRole).toString()); });
    connect(m_results, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { jumpTo(item->data(Qt::UserRole).toString()); });
    m_search->installEventFilter(this);
    // QKeySequence::Find is the platform's find key (Ctrl+F), and the window context means it
    // fires anywhere in the window.
    auto *find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        // The page may share its window with other pages, so the shortcut does nothing while this
        // one is hidden.
        if (!isVisible())
            return;
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
}

bool ConfigEditorPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the search box are handled; everything else goes to the base class.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Up and Down choose among the hits while the typing stays in the box; Enter opens the
        // hit chosen (the highlighted row).
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && m_results->isVisible() && m_results->count() > 0) {
            // The row moves by one and is held within the list. From no row (-1), Down gives
            // clamp(0, 0, n-1) = 0 and Up gives clamp(-2, ...) = 0; Down on the last row stays on
            // it.
            const int row = std::clamp(m_results->currentRow() + (key == Qt::Key_Down ? 1 : -1), 0,
                                       m_results->count() - 1);
            m_results->setCurrentRow(row);
            m_results->scrollToItem(m_results->item(row));
            // Consuming the key keeps the line edit from moving its cursor.
            return true;
        }
        // Escape is consumed only when there is text to clear. Clearing fires textChanged, and the
        // empty search then hides the list.
        if (key == Qt::Key_Escape && !m_search->text().isEmpty()) {
            m_search->clear();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QStringList ConfigEditorPage::matchingParameters(const QString &text)
{
    QStringList out;
    // Surrounding spaces are ignored, so a text of only spaces matches nothing.
    const QString needle = text.trimmed();
    if (needle.isEmpty())
        return out;
    // Both captions are searched whatever the page language is. Each definition is checked once,
    // so an id appears at most once, in definition order.
    for (const ParameterDef &d : parameterDefinitions())
        if (parameterCaption(d, Language::English).contains(needle, Qt::CaseInsensitive)
            || parameterCaption(d, Language::Chinese).contains(needle, Qt::CaseInsensitive)
            || d.key.contains(needle, Qt::CaseInsensitive))
            out << d.id;
    return out;
}

void ConfigEditorPage::updateSearchResults()
{
    m_results->clear();
    for (const QString &id : matchingParameters(m_search->text())) {
        const ParameterDef *d = findParameter(id);
        QString where;
        // Page keys look like "SSTab4:0", split at the first colon into a tab control and an
        // index. A missing key gives colon = -1, so no location is added.
        const QString page = m_pageOfParameter.value(id);
        const int colon = page.indexOf(QLatin1Char(':'));
        if (colon > 0)
            where = tabCaption(page.left(colon), page.mid(colon + 1).toInt(), m_lang).trimmed();
        // The item text is the caption in the page language, followed by "  —  " and the tab
        // caption when the location is known.
        auto *item = new QListWidgetItem(parameterCaption(*d, m_lang) + (where.isEmpty() ? QString() : QStringLiteral("  —  ") + where));
        // The id under Qt::UserRole is what Enter, a click and activation pass to jumpTo().
        item->setData(Qt::UserRole, id);
        item->setData(KeyColumnDelegate::KeyRole, d->key);
        item->setToolTip(item->text() + QLatin1Char('\n') + d->key);
        m_results->addItem(item);
    }
    // The first hit is preselected, so Enter and the arrow keys start from it.
    m_results->setVisible(m_results->count() > 0);
    if (m_results->count() > 0)
        m_results->setCurrentRow(0);
}

void ConfigEditorPage::jumpTo(const QString &id)
{
    // The binder prefers a slider's typed entry. An id with no editor here does nothing.
    QWidget *target = m_binder->focusWidget(id);
    if (!target)
        return;
    // If the Modified list is showing, the pages come back first.
    m_views->showPages();
    showTabsOf(target);
    // Only the nearest enclosing scroll area is scrolled.
    for (QWidget *p = target->parentWidget(); p; p = p->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
            scroll->ensureWidgetVisible(target);
            break;
        }
    m_results->hide();
    m_results->setAccessibleName(m_search->placeholderText());
    // The tabs are switched in any case, but focus is given only when the model lets the editor be
    // seen.
    if (target->isVisibleTo(this))
        target->setFocus(Qt::OtherFocusReason);
}

int ConfigEditorPage::changedCount(const QString &tabControl, int index) const
{
    // The key has the same "name:index" form as the values of m_pageOfParameter.
    const QString key = QStringLiteral("%1:%2").arg(tabControl).arg(index);
    // Tab controls that stand on this page count with it.
    QStringList keys{key};
    // Tabs of tab controls that stand directly on this page are added, so a tab control's own
    // changes count on its parent's tab. Controls whose page is one of those added tabs are not
    // added in turn.
    for (const EditorTabs &t : editorTabs())
        if (QLatin1String(t.page) == key)
            for (int i = 0; i < t.count; ++i)
                keys << QStringLiteral("%1:%2").arg(QLatin1String(t.name)).arg(i);
    int n = 0;
    // A parameter with no page entry looks up an empty string and matches none of the keys.
    for (const QString &id : ChangeTracker::of(*m_model).modifiedIds())
        if (keys.contains(m_pageOfParameter.value(id)))
            ++n;
    return n;
}

void ConfigEditorPage::refreshChangeCounts()
{
    for (const EditorTabs &t : editorTabs()) {
        QTabWidget *tabs = m_tabs.value(QLatin1String(t.name));
        for (int i = 0; i < t.count; ++i) {
            const int n = changedCount(QLatin1String(t.name), i);
            const QString base = tabCaption(QLatin1String(t.name), i, m_lang);
            // For example, a base of " X " with n = 3 gives "X (3)"; with n = 0 the untrimmed base
            // caption is restored.
            const QString text = n > 0 ? QStringLiteral("%1 (%2)").arg(base.trimmed()).arg(n) : base;
            // A tab's text is written only when it differs, so unchanged tabs are left alone.
            if (tabs->tabText(i) != text)
                tabs->setTabText(i, text);
        }
    }
}

void ConfigEditorPage::refreshWindowTitle()
{
    QWidget *w = window();
    // A page shown on its own is its own window, and the title is then left untouched.
    if (!w || w == this)
        return;
    QString title = w->windowTitle();
    // The suffix this page added last is stripped only while the title still ends with it. That
    // suffix may be in the previous language after a language switch.
    if (!m_titleSuffix.isEmpty() && title.endsWith(m_titleSuffix))
        title.chop(m_titleSuffix.size());
    m_titleSuffix.clear();
    if (ChangeTracker::of(*m_model).hasUnsavedChanges())
        m_titleSuffix = pick(m_lang, QT_TRANSLATE_NOOP("krv740", " - unsaved changes"));
    w->setWindowTitle(title + m_titleSuffix);
}

} // namespace krv
