// Captions on widgets: the applier on a small widget tree, the glyphs of the Chinese texts, and
// every caption of the table against the real windows after their load in each language.
#include "presentation/captions.h"
#include "presentation/ui/captionapplier.h"

#if __has_include("app/ui/mainwindow.h")
#include "app/ui/mainwindow.h"
#define HAVE_MAIN_WINDOW 1
#endif
#if __has_include("app/ui/pageinstall.h")
#include "app/ui/pageinstall.h"
#define HAVE_PAGE_INSTALL 1
#endif
#if __has_include("app/ui/logindialog.h")
#include "app/ui/logindialog.h"
#define HAVE_LOGIN 1
#endif
#if __has_include("app/ui/passworddialog.h")
#include "app/ui/passworddialog.h"
#define HAVE_PASSWORD 1
#endif

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>
#include <map>
#include <memory>

using namespace krv;

Q_DECLARE_METATYPE(const CaptionRow *)

namespace {

QString langTag(Language lang)
{
    return lang == Language::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
}

template <class W>
W *add(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    parent->layout()->addWidget(w);
    return w;
}

// A few controls of each kind, named as in the main window; SSTab2 lacks its last tab.
std::unique_ptr<QWidget> fixture()
{
    auto root = std::make_unique<QWidget>();
    new QVBoxLayout(root.get());
    auto *tabs = add<QTabWidget>(root.get(), "SSTab2");
    for (int i = 0; i < 6; ++i)
        tabs->addTab(new QWidget, QString());
    add<QGroupBox>(root.get(), "Frame2(21)");
    add<QLabel>(root.get(), "Label18(7)");
    add<QPushButton>(root.get(), "Command2(3)");
    add<QCheckBox>(root.get(), "hide_Check(5)");
    add<QRadioButton>(root.get(), "Module_Option(1)");
    add<QSpinBox>(root.get(), "Soft_ADDR_UpDown")->setToolTip(QStringLiteral("left over"));
    add<QLabel>(root.get(), "Label5");
    return root;
}

const QStringList kFixtureRows = {
    "SSTab2 tab 0", "SSTab2 tab 1", "SSTab2 tab 2", "SSTab2 tab 3", "SSTab2 tab 4", "SSTab2 tab 5", "Frame2(21)", "Label18(7)", "Command2(3)",
    "hide_Check(5)", "Module_Option(1)", "Soft_ADDR_UpDown tooltip", "Label5",
};

// ---- the real windows ------------------------------------------------------------------------

// One built window per form and language, kept for the whole run. A page of a form counts as
// built when at least one of its captioned controls exists; then all of its captions must.
struct BuiltForm {
    std::unique_ptr<QWidget> window;
    QSet<CaptionPage> pages;
};

std::map<std::pair<QString, Language>, BuiltForm> g_forms;

std::unique_ptr<QWidget> buildWindow(const QString &form, Language lang)
{
#ifdef HAVE_MAIN_WINDOW
    if (form == QLatin1String(kMainForm)) {
        Session session;
        session.language = lang;
        session.accessLevel = 5; // every tab, the password frame shown
        auto w = std::make_unique<MainWindow>(session);
        w->setPortDiscovery([] { return PortMap::fromDevices({}); });
#ifdef HAVE_PAGE_INSTALL
        installPages(*w);
#endif
        w->startUp();
        return w;
    }
#endif
#ifdef HAVE_LOGIN
    if (form == QLatin1String(kLoginForm)) {
        static QTemporaryDir folder; // the dialog's pw.dat folder; nothing is written before OK
        auto w = std::make_unique<LoginDialog>(folder.path());
        // As the user chooses: the option button's click runs the language option handling.
        const QString option = arrayName(u"Language_Option", lang == Language::Chinese ? 1 : 0);
        if (auto *b = w->findChild<QAbstractButton *>(option))
            b->click();
        return w;
    }
#endif
#ifdef HAVE_PASSWORD
    if (form == QLatin1String(kPasswordForm))
        return std::make_unique<PasswordDialog>(lang);
#endif
    Q_UNUSED(lang);
    return {};
}

BuiltForm buildForm(const QString &form, Language lang)
{
    BuiltForm built;
    built.window = buildWindow(form, lang);
    if (!built.window)
        return built;
    for (const CaptionRow &row : captionRows()) {
        QString text;
        if (row.form() == form && readCaption(built.window.get(), row, &text))
            built.pages.insert(row.page);
    }
    return built;
}

const BuiltForm &formFor(const QString &form, Language lang)
{
    auto key = std::make_pair(form, lang);
    auto it = g_forms.find(key);
    if (it == g_forms.end())
        it = g_forms.emplace(key, buildForm(form, lang)).first;
    return it->second;
}

// Brings `w` on screen the way a user would (the tabs and stacks that hold it become current)
// and tells whether its caption is cut: a label, button or frame narrower than the width its
// text needs. Hidden controls (by the layout rules) are not judged.
QString clippedCaption(QWidget *root, QWidget *w)
{
    for (QWidget *child = w, *parent = w->parentWidget(); parent && child != root;
         child = parent, parent = parent->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(parent))
            stack->setCurrentWidget(child);
    if (!root->isVisible()) {
        root->show();
        if (!QTest::qWaitForWindowExposed(root))
            return QStringLiteral("%1 was not shown").arg(root->objectName());
    }
    QCoreApplication::processEvents();
    if (!w->isVisibleTo(root))
        return {};
    const auto *label = qobject_cast<const QLabel *>(w);
    if (label && label->wordWrap())
        return {};
    const int needed = w->minimumSizeHint().width();
    if (w->width() >= needed)
        return {};
    return QStringLiteral("%1 is cut: %2 px wide, its caption needs %3 px").arg(w->objectName()).arg(w->width()).arg(needed);
}

} // namespace

class TstLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installCaptionFonts(); }
    void cleanupTestCase() { g_forms.clear(); }

    void applierSetsEveryKind_data();
    void applierSetsEveryKind();
    void applierReportsMissingControls();
    void formChosenByRootName();
    void chineseTextsHaveGlyphs();
    void clipCheckSeesNarrowControls();

    void windowCaptions_data();
    void windowCaptions();
};

void TstLanguage::applierSetsEveryKind_data()
{
    QTest::addColumn<int>("lang");
    QTest::newRow("Chinese") << int(Language::Chinese);
    QTest::newRow("English") << int(Language::English);
}

void TstLanguage::applierSetsEveryKind()
{
    QFETCH(int, lang);
    const Language language = Language(lang);
    const Language other = language == Language::Chinese ? Language::English : Language::Chinese;
    auto root = fixture();
    // Applying the other language first shows that every text is replaced, not only added.
    applyCaptions(root.get(), other);
    language == Language::Chinese ? applyChineseCaptions(root.get()) : applyEnglishCaptions(root.get());

    QStringList checked;
    for (const CaptionRow &row : captionRows()) {
        QString text;
        if (row.form() != u"MainWindow" || !readCaption(root.get(), row, &text))
            continue;
        checked << row.describe();
        QCOMPARE(text, row.text(language));
    }
    QCOMPARE(QSet<QString>(checked.begin(), checked.end()),
             QSet<QString>(kFixtureRows.begin(), kFixtureRows.end()));
    const QString tip = root->findChild<QSpinBox *>(QStringLiteral("Soft_ADDR_UpDown"))->toolTip();
    QCOMPARE(tip, language == Language::Chinese ? QStringLiteral("模块地址") : QString());
    QVERIFY(captionProblems(root.get(), language, CaptionPage::Adjust).size() > 0); // groupBox(0) etc.
    for (const CaptionProblem &p : captionProblems(root.get(), language))
        QVERIFY2(p.missing, qPrintable(p.describe(language)));
}

void TstLanguage::applierReportsMissingControls()
{
    auto root = fixture();
    applyChineseCaptions(root.get());
    const QStringList missing = missingCaptionControls(root.get());
    QVERIFY(missing.contains(QStringLiteral("ConfigEditor SSTab2 tab 6"))); // the tab does not exist
    QVERIFY(missing.contains(QStringLiteral("ConfigEditor Label2(5)")));
    QVERIFY(missing.contains(QStringLiteral("MainWindow SSTab1 tab 0")));
    QVERIFY(!missing.contains(QStringLiteral("ConfigEditor SSTab2 tab 5")));
    QVERIFY(!missing.contains(QStringLiteral("Adjust Command2(3)")));
    QVERIFY(!missing.join(u'\n').contains(QStringLiteral("Password"))); // other forms are not asked for

    // A label whose text a page changed afterwards is reported with both texts.
    root->findChild<QLabel *>(QStringLiteral("Label18(7)"))->setText(QStringLiteral("Default"));
    const QList<CaptionProblem> problems = captionProblems(root.get(), Language::Chinese, CaptionPage::ConfigEditor);
    bool found = false;
    for (const CaptionProblem &p : problems)
        if (!p.missing) {
            QCOMPARE(p.describe(Language::Chinese), QStringLiteral("ConfigEditor Label18(7): \"Default\", expected \"当前值\""));
            found = true;
        }
    QVERIFY(found);
}

void TstLanguage::formChosenByRootName()
{
    // Label1 and cmdCancel exist in both dialogs with different texts.
    for (const char *form : {kLoginForm, kPasswordForm}) {
        QDialog dialog;
        dialog.setObjectName(QString::fromLatin1(form));
        new QVBoxLayout(&dialog);
        add<QLabel>(&dialog, "Label1");
        add<QPushButton>(&dialog, "cmdCancel");
        applyChineseCaptions(&dialog);
        QCOMPARE(formOf(&dialog), QString::fromLatin1(form));
        QCOMPARE(dialog.windowTitle(), caption(dialog.objectName(), dialog.objectName(), Language::Chinese,
                                               CaptionProperty::WindowTitle));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                 caption(dialog.objectName(), u"Label1", Language::Chinese));
        applyEnglishCaptions(&dialog);
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->text(),
                 form == kLoginForm ? QStringLiteral("&EXIT") : QStringLiteral("Cancer"));
    }
}

// Every character of every Chinese text must come out of a font that has it, in the window's
// design font and the default font, and from a simplified-Chinese font when one is installed.
void TstLanguage::chineseTextsHaveGlyphs()
{
    QString all;
    for (const CaptionRow &row : captionRows())
        all += row.text(Language::Chinese);
    QSet<char32_t> seen;
    QString text;
    for (char32_t c : all.toUcs4())
        if (c > 0x2000 && !seen.contains(c)) {
            seen.insert(c);
            text += QString::fromUcs4(&c, 1);
        }
    QVERIFY(text.size() > 100);

    for (const QString &family : {QStringLiteral("Arial"), QFont().family()}) {
        QTextLayout layout(text, QFont(family, 9));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QString unsupported;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            for (quint32 glyph : run.glyphIndexes())
                if (glyph == 0)
                    unsupported += QStringLiteral("[%1]").arg(raw.familyName());
        }
        QVERIFY2(unsupported.isEmpty(), qPrintable(family + QStringLiteral(": missing glyphs ") + unsupported));
        if (!simplifiedChineseFamily().isEmpty())
            for (const QGlyphRun &run : layout.glyphRuns())
                QCOMPARE(run.rawFont().familyName().toLower(), simplifiedChineseFamily().toLower());
        for (QChar c : text)
            if (!c.isSurrogate()) {
                bool covered = false;
                for (const QGlyphRun &run : layout.glyphRuns())
                    covered = covered || run.rawFont().supportsCharacter(c);
                QVERIFY2(covered, qPrintable(family + QStringLiteral(": no font has ") + c));
            }
    }
}

// The fit check used on the real windows: a control squeezed below its text's width is reported,
// one in a layout is not.
void TstLanguage::clipCheckSeesNarrowControls()
{
    auto root = fixture();
    applyChineseCaptions(root.get());
    auto *frame = root->findChild<QGroupBox *>(QStringLiteral("Frame2(21)"));
    auto *label = root->findChild<QLabel *>(QStringLiteral("Label18(7)"));
    QCOMPARE(clippedCaption(root.get(), frame), QString());
    QCOMPARE(clippedCaption(root.get(), label), QString());
    auto *narrow = new QLabel(caption(u"Label2(69)", Language::Chinese), root.get());
    narrow->setObjectName(QStringLiteral("Label2(69)"));
    narrow->setGeometry(0, 0, 30, 20); // placed by hand, outside the layout
    narrow->show();
    QVERIFY(clippedCaption(root.get(), narrow).startsWith(QStringLiteral("Label2(69) is cut")));
}

// One data row per caption and language for the pages that exist; one skipped row per page
// that is not built yet.
void TstLanguage::windowCaptions_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<const CaptionRow *>("row");
    QTest::addColumn<QString>("skip");
    const CaptionPage pages[] = {CaptionPage::MainWindow, CaptionPage::ConfigEditor, CaptionPage::Counters,
                                 CaptionPage::Monitor,    CaptionPage::Setup,        CaptionPage::Adjust,
                                 CaptionPage::Login,      CaptionPage::Password};
    for (Language lang : {Language::English, Language::Chinese}) {
        for (CaptionPage page : pages) {
            const QString form = formName(page);
            const BuiltForm &built = formFor(form, lang);
            if (!built.pages.contains(page)) {
                const QString why = built.window ? QStringLiteral("%1 has no %2 page yet (none of its controls exists)").arg(form, pageName(page))
                                                 : QStringLiteral("%1 is not built yet").arg(form);
                QTest::addRow("%s %s", qPrintable(langTag(lang)), qPrintable(pageName(page)))
                    << int(lang) << static_cast<const CaptionRow *>(nullptr) << why;
                continue;
            }
            for (const CaptionRow &row : captionRows())
                if (row.page == page)
                    QTest::addRow("%s %s %s", qPrintable(langTag(lang)), qPrintable(pageName(page)),
                                  qPrintable(row.describe()))
                        << int(lang) << &row << QString();
        }
    }
}

void TstLanguage::windowCaptions()
{
    QFETCH(int, lang);
    QFETCH(const CaptionRow *, row);
    QFETCH(QString, skip);
    if (!row)
        QSKIP(qPrintable(skip));
    const Language language = Language(lang);
    const BuiltForm &built = formFor(row->form(), language);
    QString text;
    QVERIFY2(readCaption(built.window.get(), *row, &text),
             qPrintable(QStringLiteral("no control %1 on %2").arg(row->describe(), row->form())));
    QCOMPARE(text, row->text(language));
    if (row->property == CaptionProperty::Caption) {
        QWidget *root = built.window.get();
        QWidget *w = root->objectName() == row->controlName() ? root : root->findChild<QWidget *>(row->controlName());
        const QString clipped = clippedCaption(root, w);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
    }
}

QTEST_MAIN(TstLanguage)
#include "tst_language.moc"
