/*
 * Writes and checks the captions of the caption table on a widget tree. For each row of the root's
 * form, controlsNamed finds every widget with the row's control name. setCaption and getCaption
 * then dispatch on the row's property and the widget's type to reach a title, text, tab text,
 * tooltip, window title or list entry. applyCaptions writes the chosen language's text. problems
 * reads each target back and reports rows whose widget, tab or entry is absent or whose text
 * differs. installCaptionFonts separately registers font substitutes.
 */
#include "presentation/ui/captionapplier.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMetaProperty>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace krv {

namespace {

QList<QWidget *> controlsNamed(const QWidget *root, const QString &name)
{
    QList<QWidget *> found;
    // The root itself is checked because findChildren searches only below it.
    if (root->objectName() == name)
        found.append(const_cast<QWidget *>(root));
    found += root->findChildren<QWidget *>(name);
    return found;
}

// Text-like property of a widget that is neither a label, a button nor a group box.
const char *genericTextProperty(const QWidget *w)
{
    const QMetaObject *mo = w->metaObject();
    // title is tried before text, so a widget with both properties gets its title.
    for (const char *name : {"title", "text"}) {
        int i = mo->indexOfProperty(name);
        if (i >= 0 && mo->property(i).isWritable() && mo->property(i).metaType().id() == QMetaType::QString)
            return name;
    }
    return nullptr;
}

bool setCaption(QWidget *w, const CaptionRow &row, const QString &text)
{
    switch (row.property) {
    case CaptionProperty::Caption:
        if (auto *g = qobject_cast<QGroupBox *>(w))
            g->setTitle(text);
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setText(text);
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(text);
        else if (const char *p = genericTextProperty(w))
            w->setProperty(p, text);
        else
            return false;
        return true;
    case CaptionProperty::TabCaption:
        // The index is checked against the tab count, so a row for a tab that does not exist
        // reports failure. A QTabWidget is tried before a bare QTabBar.
        if (auto *t = qobject_cast<QTabWidget *>(w); t && row.index < t->count()) {
            t->setTabText(row.index, text);
            return true;
        }
        if (auto *t = qobject_cast<QTabBar *>(w); t && row.index < t->count()) {
            t->setTabText(row.index, text);
            return true;
        }
        return false;
    case CaptionProperty::ToolTip:
        w->setToolTip(text);
        return true;
    case CaptionProperty::WindowTitle:
        w->setWindowTitle(text);
        return true;
    case CaptionProperty::ListEntry:
        // As with tabs, an entry index past the end of the list counts as a failure, not an
        // insertion.
        if (auto *c = qobject_cast<QComboBox *>(w); c && row.index < c->count()) {
            c->setItemText(row.index, text);
            return true;
        }
        if (auto *l = qobject_cast<QListWidget *>(w); l && row.index < l->count()) {
            l->item(row.index)->setText(text);
            return true;
        }
        return false;
    }
    // This is reached only for a property value outside the enum's cases.
    return false;
}

bool getCaption(const QWidget *w, const CaptionRow &row, QString *text)
{
    switch (row.property) {
    case CaptionProperty::Caption:
        if (auto *g = qobject_cast<const QGroupBox *>(w))
            *text = g->title();
        else if (auto *b = qobject_cast<const QAbstractButton *>(w))
            *text = b->text();
        else if (auto *l = qobject_cast<const QLabel *>(w))
            *text = l->text();
        else if (const char *p = genericTextProperty(w))
            *text = w->property(p).toString();
        else
            return false;
        return true;
    case CaptionProperty::TabCaption:
        if (auto *t = qobject_cast<const QTabWidget *>(w); t && row.index < t->count()) {
            *text = t->tabText(row.index);
            return true;
        }
        if (auto *t = qobject_cast<const QTabBar *>(w); t && row.index < t->count()) {
            *text = t->tabText(row.index);
            return true;
        }
        return false;
    case CaptionProperty::ToolTip:
        *text = w->toolTip();
        return true;
    case CaptionProperty::WindowTitle:
        *text = w->windowTitle();
        return true;
    case CaptionProperty::ListEntry:
        if (auto *c = qobject_cast<const QComboBox *>(w); c && row.index < c->count()) {
            *text = c->itemText(row.index);
            return true;
        }
        if (auto *l = qobject_cast<const QListWidget *>(w); l && row.index < l->count()) {
            *text = l->item(row.index)->text();
            return true;
        }
        return false;
    }
    return false;
}

QList<CaptionProblem> problems(const QWidget *root, Language lang, const CaptionPage *page)
{
    QList<CaptionProblem> out;
    const QString form = formOf(root);
    for (const CaptionRow &row : captionRows()) {
        // A null page means every page of the form is checked.
        if (row.form() != form || (page && row.page != *page))
            continue;
        const QList<QWidget *> targets = controlsNamed(root, row.controlName());
        if (targets.isEmpty()) {
            // A row with no widget at all yields one missing entry. With several widgets of that
            // name, each one is checked separately, so one row can give several problems.
            out.append({&row, true, {}});
            continue;
        }
        for (const QWidget *w : targets) {
            QString actual;
            if (!getCaption(w, row, &actual))
                out.append({&row, true, {}});
            else if (actual != row.text(lang))
                out.append({&row, false, actual});
        }
    }
    return out;
}

} // namespace

QString simplifiedChineseFamily()
{
    const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    // These families are preferred in order. They are compared case-insensitively, and the
    // database's own spelling is returned.
    for (const char *wanted : {"Noto Sans CJK SC", "Source Han Sans SC", "Source Han Sans CN", "WenQuanYi Micro Hei",
                               "WenQuanYi Zen Hei", "Microsoft YaHei", "SimSun", "Noto Serif CJK SC"}) {
        for (const QString &f : families)
            if (f.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0)
                return f;
    }
    return {};
}

void installCaptionFonts()
{
    const QString chinese = simplifiedChineseFamily();
    QStringList substitutes = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    if (!chinese.isEmpty())
        substitutes.append(chinese);
    // Arial and the default QFont's family get the same list, so widgets using either fall back
    // alike.
    for (const QString &family : {QStringLiteral("Arial"), QFont().family()})
        QFont::insertSubstitutions(family, substitutes);
}

QString formOf(const QWidget *root)
{
    const QString name = root->objectName();
    // Any other name, including an empty one, maps to the main window's rows.
    if (name == QLatin1String(kLoginForm) || name == QLatin1String(kPasswordForm))
        return name;
    return QString::fromLatin1(kMainForm);
}

void applyCaptions(QWidget *root, Language lang)
{
    const QString form = formOf(root);
    for (const CaptionRow &row : captionRows()) {
        if (row.form() != form)
            continue;
        const QString text = row.text(lang);
        // Every widget with the row's name gets the text. A failed setCaption is ignored here;
        // problems reports it.
        for (QWidget *w : controlsNamed(root, row.controlName()))
            setCaption(w, row, text);
    }
}

void applyChineseCaptions(QWidget *root)
{
    applyCaptions(root, Language::Chinese);
}

void applyEnglishCaptions(QWidget *root)
{
    applyCaptions(root, Language::English);
}

bool readCaption(const QWidget *root, const CaptionRow &row, QString *text)
{
    const QList<QWidget *> targets = controlsNamed(root, row.controlName());
    // Only the first widget of that name is read, whereas problems checks them all.
    return !targets.isEmpty() && getCaption(targets.first(), row, text);
}

QString CaptionProblem::describe(Language lang) const
{
    const QString where = pageName(row->page) + QLatin1Char(' ') + row->describe();
    if (missing)
        return where + QStringLiteral(": missing");
    // The widget's actual text is quoted first and the table's text second.
    return where + QStringLiteral(": \"%1\", expected \"%2\"").arg(actual, row->text(lang));
}

QList<CaptionProblem> captionProblems(const QWidget *root, Language lang)
{
    return problems(root, lang, nullptr);
}

QList<CaptionProblem> captionProblems(const QWidget *root, Language lang, CaptionPage page)
{
    return problems(root, lang, &page);
}

QStringList missingCaptionControls(const QWidget *root)
{
    QStringList names;
    // Missing is decided before any text comparison, so the language passed here does not change
    // which rows are listed.
    for (const CaptionProblem &p : captionProblems(root, Language::English))
        if (p.missing)
            names.append(pageName(p.row->page) + QLatin1Char(' ') + p.row->describe());
    return names;
}

} // namespace krv
