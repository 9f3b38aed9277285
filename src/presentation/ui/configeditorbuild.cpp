// ConfigEditorPage: the tabs, frames, rows and cells of the page, built from the editor's
// layout table (presentation/ui/editorlayout.h).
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

// hasCaption looks names up only among the main window form's rows.
const QString kMainForm = QStringLiteral("MainWindow");

// The two list columns of the digital input rows have no heading, and their parameters share
// one Chinese name per row ("开关量输入 1"): there the column's word is added to tell them apart.
const struct {
    const char *prefix;
    BiText column;
} kUnheadedColumns[] = {
    {"Combo1(", {QT_TRANSLATE_NOOP("krv740", "Active sense")}},
    {"Edit_DIn_Combo(", {QT_TRANSLATE_NOOP3("krv740", "Function", "configeditorpage")}},
};

// In Chinese, an id starting with one of the listed prefixes gets " / " and the column word
// appended. English names and other ids come back as parameterCaption gives them.
QString accessibleParameterName(const ParameterDef &def, Language lang)
{
    const QString name = parameterCaption(def, lang);
    if (lang == Language::Chinese)
        for (const auto &c : kUnheadedColumns)
            if (def.id.startsWith(QLatin1String(c.prefix)))
                return name + QStringLiteral(" / ") + c.column.text(lang);
    return name;
}

// The part of a cell that takes the keyboard: the cell itself or, in a box of a text field and
// its arrows, the text field.
QWidget *typingPart(QWidget *cell)
{
    // A focusable cell is its own typing part. Otherwise the first focusable descendant in
    // findChildren order is used, and nullptr when nothing takes focus, as with a plain label.
    if (cell->focusPolicy() != Qt::NoFocus)
        return cell;
    for (QWidget *w : cell->findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus)
            return w;
    return nullptr;
}

// Index of an array item "Name(i)", -1 when the name has none.
int itemIndex(const QString &name)
{
    const int open = name.indexOf(QLatin1Char('('));
    if (open < 0 || !name.endsWith(QLatin1Char(')')))
        return -1;
    bool ok = false;
    // For "Edit_Out_Combo(2)", open is 14 and the length is 17 − 14 − 2 = 1, so "2" is read and 2
    // is returned. "Name(x)" and "Name" both give -1.
    const int i = name.mid(open + 1, name.size() - open - 2).toInt(&ok);
    return ok ? i : -1;
}

bool hasCaption(const QString &name)
{
    return findCaption(kMainForm, name) != nullptr;
}

// A little chart: the curve buttons open the sender-curve editors.
QIcon curveIcon()
{
    // The 20 by 16 pixmap matches the icon size that makeCurveButton sets. It is drawn as two grey
    // axes and a rising blue polyline.
    QPixmap pm(20, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.drawLine(2, 1, 2, 14);
    p.drawLine(2, 14, 19, 14);
    p.setPen(QPen(QColor(0, 90, 200), 1.6));
    const QPointF pts[] = {{3, 12}, {7, 10}, {10, 6}, {14, 4}, {18, 3}};
    p.drawPolyline(pts, 5);
    return QIcon(pm);
}

} // namespace

// Creates one QTabWidget per entry of editorTabs(), each with t.count pages registered under
// "tabName:i". A tab control that names a host page is laid into that page, so a host must come
// before the tabs nested in it. Every page still without a layout then gets a scroll area.
void ConfigEditorPage::buildTabs()
{
    for (const EditorTabs &t : editorTabs()) {
        auto *tabs = new QTabWidget;
        tabs->setObjectName(QLatin1String(t.name));
        m_tabs.insert(tabs->objectName(), tabs);
        for (int i = 0; i < t.count; ++i) {
            // addFrame recognises this "name:i" key form by its colon as a page rather than a
            // frame.
            const QString key = QStringLiteral("%1:%2").arg(tabs->objectName()).arg(i);
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("%1_Page(%2)").arg(tabs->objectName()).arg(i));
            tabs->addTab(page, tabCaption(tabs->objectName(), i, m_lang));
            m_pages[key].widget = page;
        }
        // t.page is a C string; an empty one marks a top-level tab control.
        if (*t.page) {
            // A tab control inside a page of another one fills that page.
            QWidget *host = m_pages[QLatin1String(t.page)].widget;
            auto *l = new QVBoxLayout(host);
            l->setContentsMargins(4, 4, 4, 4);
            l->addWidget(tabs);
        }
    }
    // Pages that hold frames scroll when the window is small.
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        // Pages that already host a nested tab control have a layout, so they get no scroll area.
        if (it->widget->layout())
            continue;
        auto *outer = new QVBoxLayout(it->widget);
        outer->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto *content = new QWidget;
        content->setObjectName(it->widget->objectName() + QStringLiteral("_Content"));
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(12);
        scroll->setWidget(content);
        outer->addWidget(scroll);
        // From here on, the Page's widget is the scrolled content. Its QHBoxLayout is where
        // addFrame adds column layouts.
        it->widget = content;
    }
    topTabs()->setUsesScrollButtons(false);
}

// Returns the page widget itself, not its scrolled content. Gives nullptr for an unknown tab
// control name.
QWidget *ConfigEditorPage::tabPage(const QString &tabControl, int index) const
{
    QTabWidget *t = m_tabs.value(tabControl);
    return t ? t->widget(index) : nullptr;
}

ConfigEditorPage::Page &ConfigEditorPage::pageOf(const QString &key)
{
    // operator[] inserts an empty Page for an unknown key, so a wrong key yields a Page with a
    // null widget.
    return m_pages[key];
}

void ConfigEditorPage::addFrame(const EditorPlacement &p)
{
    const QString name = QLatin1String(p.frame);
    const QString where = QLatin1String(p.where);
    auto *box = new QGroupBox(hasCaption(name) ? caption(name, m_lang) : QString());
    box->setObjectName(name);
    Frame f;
    f.box = box;
    f.bands = new QVBoxLayout(box);
    f.bands->setContentsMargins(8, 6, 8, 6);
    f.grid = new QGridLayout;
    f.grid->setHorizontalSpacing(8);
    f.grid->setVerticalSpacing(4);
    f.bands->addLayout(f.grid);
    // A where containing ':' places the frame in a page column. Otherwise the frame goes into a
    // horizontal band of the parent frame. Column 0, or a parent with no band yet, starts a new
    // band. Other columns join the last band, so side-by-side frames must follow each other in the
    // table.
    if (where.contains(QLatin1Char(':'))) {
        Page &page = pageOf(where);
        auto *row = qobject_cast<QHBoxLayout *>(page.widget->layout());
        // For example, p.column 2 on a page with no columns yet adds three column layouts, 0 to 2,
        // to the page's row.
        while (page.columns.size() <= p.column) {
            auto *c = new QVBoxLayout;
            c->setSpacing(8);
            page.columns.append(c);
            row->addLayout(c);
        }
        page.columns[p.column]->addWidget(box);
        f.page = where;
    } else {
        // The parent must already have been added, because its bands layout receives the new band.
        Frame &parent = m_frames[where];
        // Nested frames inherit their parent's page, which addRow records for each parameter.
        f.page = parent.page;
        if (p.column == 0 || !parent.lastBand) {
            auto *band = new QWidget;
            auto *h = new QHBoxLayout(band);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(8);
            parent.bands->addWidget(band);
            parent.lastBand = band;
        }
        auto *h = static_cast<QHBoxLayout *>(parent.lastBand->layout());
        h->addWidget(box, 0, Qt::AlignTop);
    }
    // The frame is stored under its name so that later rows and nested frames can reach it through
    // p.where.
    m_frames.insert(name, f);
    m_binder->track(box);
}

void ConfigEditorPage::addRow(const EditorPlacement &p)
{
    // Lays out one row of the frame's grid, left to right. Each cell is a column skip "~n", a
    // slider taking five columns, or a makeCell widget taking span columns. The row's first
    // caption label becomes the buddy of its first field.
    Frame &f = m_frames[QLatin1String(p.where)];
    QStringList cells;
    for (const char *c : p.cells)
        if (c)
            cells << QString::fromUtf8(c);
    // The row's control: the parts of the row are shown with it.
    QString owner;
    // The owner is the first cell naming a control that contains no '='. makeCell passes it to the
    // binder's track for labels and curve buttons.
    for (const QString &c : cells)
        if (findControl(c) && !c.contains(QLatin1Char('='))) {
            owner = findControl(c)->name;
            break;
        }
    // The frame's row counter advances on each call, so rows land in call order.
    const int row = f.rows++;
    int col = 0;
    // What a screen reader says: a parameter's controls by the parameter's name, the row's other
    // fields (the counters) by the row's caption label or else by the frame's title.
    QLabel *rowCaption = nullptr;
    QList<QWidget *> fields, unnamed;
    auto nameAfterParameter = [this](const QString &id, const QList<QWidget *> &controls) {
        if (const ParameterDef *def = findParameter(id))
            for (QWidget *c : controls)
                c->setAccessibleName(accessibleParameterName(*def, m_lang));
    };
    for (const QString &cell : cells) {
        // For example, "~2" leaves two grid columns empty.
        if (cell.startsWith(QLatin1Char('~'))) {
            col += cell.mid(1).toInt();
            continue;
        }
        const ControlInfo *info = findControl(cell);
        // A slider fills col to col+4 with its minimum caption, slider, maximum caption, value
        // label and entry. Only the slider column stretches.
        if (info && info->kind == ControlKind::Slider) {
            const auto parts = m_binder->createSlider(*info);
            f.grid->addWidget(parts.minCaption, row, col);
            f.grid->addWidget(parts.slider, row, col + 1);
            f.grid->addWidget(parts.maxCaption, row, col + 2);
            f.grid->addWidget(parts.value, row, col + 3);
            f.grid->addWidget(parts.entry, row, col + 4);
            f.grid->setColumnStretch(col + 1, 1);
            nameAfterParameter(info->name, {parts.slider, parts.entry});
            fields << parts.slider << parts.entry;
            m_pageOfParameter.insert(info->name, f.page);
            f.hasSlider = true;
            // Only sliders that are not the row's first cell have their range and value labels
            // width-aligned per page.
            if (cells.first() != cell) {
                Page &page = pageOf(f.page);
                page.minCaptions.append(parts.minCaption);
                page.maxCaptions.append(parts.maxCaption);
                page.values.append(parts.value);
            }
            col += 5;
            continue;
        }
        int span = 1;
        QLabel *captionLabel = nullptr;
        QWidget *w = makeCell(cell, span, owner, &captionLabel);
        if (findParameter(cell))
            m_pageOfParameter.insert(cell, f.page);
        if (captionLabel && !rowCaption)
            rowCaption = captionLabel;
        for (UpDown *arrows : w->findChildren<UpDown *>())
            nameStepArrows(arrows->upButton(), arrows->downButton(), m_lang);
        // Buttons are left out of the row's fields; they carry their own text or accessible name.
        if (QWidget *field = typingPart(w); field && !qobject_cast<QAbstractButton *>(field)) {
            if (info)
                nameAfterParameter(info->name, {field});
            fields.append(field);
            // Fields still unnamed here get a name after the loop, once the row's caption label is
            // known.
            if (field->accessibleName().isEmpty())
                unnamed.append(field);
        }
        // A single-cell row spans the full grid width (column span -1). A lone push button sits at
        // its right edge.
        if (cells.size() == 1) {
            f.grid->addWidget(w, row, 0, 1, -1, qobject_cast<QPushButton *>(w) ? Qt::AlignRight : Qt::Alignment());
        } else {
            f.grid->addWidget(w, row, col, 1, span, span > 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment());
            // Only captions in column 0 are width-aligned per page, so the first columns of the
            // page's frames line up.
            if (captionLabel && col == 0)
                pageOf(f.page).captions.append(captionLabel);
        }
        col += span;
    }
    if (rowCaption && !fields.isEmpty())
        rowCaption->setBuddy(fields.first());
    // For example, a counter entry with no parameter is named by the row's caption text, or by the
    // frame's title when the row has none.
    for (QWidget *field : std::as_const(unnamed))
        field->setAccessibleName(rowCaption ? captionName(rowCaption) : f.box->title());
    // List boxes that are not the caption's buddy get a hidden buddy label carrying their current
    // name.
    for (QWidget *field : std::as_const(fields))
        if (auto *list = qobject_cast<QComboBox *>(field); list && !(rowCaption && rowCaption->buddy() == list))
            nameListBox(list, list->accessibleName());
}

QWidget *ConfigEditorPage::makeCell(const QString &cell, int &span, const QString &owner, QLabel **captionOut)
{
    // span is an out parameter; lists and spinners claim three columns. Names outside the control
    // table are tried in order as a counter entry, counter reading, set button, curve button, and
    // finally a label.
    span = 1;
    if (const ControlInfo *info = findControl(cell)) {
        QWidget *w = m_binder->create(*info);
        // Of the controls with a caption row, only buttons show that caption as their text here.
        if (hasCaption(info->name)) // check boxes and option buttons
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                b->setText(caption(info->name, m_lang));
        if (info->kind == ControlKind::List || info->kind == ControlKind::Spinner)
            span = 3;
        return w;
    }
    // -1 is passed on to the counters when the cell has no "(i)" index.
    const int index = itemIndex(cell);
    if (cell.startsWith(QLatin1String("RunText(")))
        return m_counters->createEntry(index);
    if (cell.startsWith(QLatin1String("Run_Label(")))
        return m_counters->createReading(index);
    if (EngineRunEditors::requestOf(cell)) {
        QPushButton *b = m_counters->createSetButton(cell);
        b->setText(caption(cell, m_lang));
        return b;
    }
    if (cell.endsWith(QLatin1String("_Command"))) {
        QPushButton *b = makeCurveButton(cell);
        m_binder->track(b, owner);
        return b;
    }
    auto *label = new QLabel;
    const int eq = cell.indexOf(QLatin1Char('='));
    // "#text" shows the text unchanged, with no object name. "Name=text" sets a name and fixed
    // text. Only a bare name is looked up as a caption and reported through captionOut.
    if (cell.startsWith(QLatin1Char('#'))) {
        label->setText(cell.mid(1));
    } else if (eq > 0) {
        label->setObjectName(cell.left(eq));
        label->setText(cell.mid(eq + 1));
    } else {
        label->setObjectName(cell);
        label->setText(caption(cell, m_lang));
        *captionOut = label;
    }
    m_binder->track(label, owner);
    return label;
}

QPushButton *ConfigEditorPage::makeCurveButton(const QString &name)
{
    auto *b = new QPushButton;
    b->setObjectName(name);
    b->setIcon(curveIcon());
    b->setIconSize(QSize(20, 16));
    b->setFixedSize(32, 24);
    b->setToolTip(krv::toolTip(name, m_lang));
    b->setAccessibleName(ViewCurveName.text(m_lang));
    // When an opener callback is set, it runs before the signal is emitted. The name is captured
    // by value, so each button reports its own.
    connect(b, &QPushButton::clicked, this, [this, name] {
        if (m_curveOpener)
            m_curveOpener(name);
        emit curveEditRequested(name);
    });
    return b;
}

void ConfigEditorPage::alignCaptions()
{
    // Every label in the list gets the widest size hint as its minimum width; for example, hints
    // of 80, 120 and 95 all become 120. Unless keepOwnMinimum is set, old minimums are cleared
    // first, so an earlier call does not hold the labels wide.
    auto equalise = [](const QList<QLabel *> &labels, bool keepOwnMinimum) {
        int width = 0;
        for (QLabel *l : labels) {
            if (!keepOwnMinimum)
                l->setMinimumWidth(0);
            width = std::max({width, l->sizeHint().width(), l->minimumWidth()});
        }
        for (QLabel *l : labels)
            l->setMinimumWidth(width);
    };
    // Widths are equalised within each page separately, so different pages may differ.
    for (Page &page : m_pages) {
        equalise(page.captions, false);
        equalise(page.minCaptions, false);
        equalise(page.maxCaptions, false);
        equalise(page.values, true); // sized for their widest value when made
    }
}

} // namespace krv
