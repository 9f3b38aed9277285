// The configuration editor's widgets against the parameter model: every control has its
// widget, values travel both ways, the module-type and input-type layouts show and hide rows,
// the counter editors, the hooks of the main window, and nothing clipped in either language.
#include "session/appcontext.h"
#include "config/controltable.h"
#include "widgets/confirm.h"
#include "session/controllersession.h"
#include "config/parametermodel.h"
#include "config/registermap.h"
#include "monitor/displayupdate.h"
#include "presentation/captions.h"
#include "presentation/ui/configeditorpage.h"
#include "presentation/ui/editorbinder.h"
#include "presentation/ui/enginerun.h"
#include "presentation/ui/captionapplier.h"
#include "presentation/ui/updown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace krv;

namespace {

// The main window as the page sees it.
class FakeShell : public ShellApi
{
public:
    // The language goes into the fake's own context session, so a page built on this shell reads
    // it from there; windowHooks checks it through page->model().language().
    explicit FakeShell(Language lang)
    {
        ctx.session.language = lang;
        window.setObjectName(QStringLiteral("MainWindow"));
        // The layout is parented to the window, so the window owns it; windowHooks relies on
        // window.layout() being non-null to add the page.
        new QVBoxLayout(&window);
    }
    AppContext &context() override { return ctx; }
    QWidget *mainWidget() override { return &window; }
    // Opening a port always fails here, so no serial traffic starts from the page's hooks.
    bool openSelectedPort() override { return false; }
    void closePort() override {}
    void rerunTabHandling() override {}
    // Each reported tab index is appended in order; windowHooks reads the first with
    // tabClicks.value(0).
    void editorTabChanged(int index) override { tabClicks << index; }
    void setFileLoaded(const QString &) override {}
    // Only the last text is kept, so a check sees the caption after the most recent module-type
    // change.
    void setModuleLabel(const QString &text) override { moduleLabel = text; }

    // The context, window and recorded values live as members, so widgets parented to window are
    // destroyed with the shell.
    AppContext ctx;
    QWidget window;
    QList<int> tabClicks;
    QString moduleLabel;
};

// Searches the whole subtree below root for the first object of type W with that name; on a miss
// it logs the name before returning nullptr, so a following crash can be traced to the widget.
template <class W = QWidget>
W *find(const QWidget &root, const QString &name)
{
    W *w = root.findChild<W *>(name);
    if (!w)
        qWarning() << "no widget" << name;
    return w;
}

QString langTag(Language lang)
{
    // Any language other than Chinese gets "en".
    return lang == Language::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
}

// Every leaf page of the editor: (tab control, index) pairs to select, outermost first.
QList<QList<QPair<QString, int>>> leafPages()
{
    // Eleven paths result: top tabs 0, 1, 5 and 6 alone, tab 2 with three SSTab3 pages, tab 3 with
    // two SSTab6 pages and tab 4 with two SSTab4 pages.
    QList<QList<QPair<QString, int>>> pages;
    const QPair<QString, int> s2[] = {{"SSTab2", 0}, {"SSTab2", 1}, {"SSTab2", 2}, {"SSTab2", 3},
                                      {"SSTab2", 4}, {"SSTab2", 5}, {"SSTab2", 6}};
    // For example {"SSTab2", 2} expands to {SSTab2-2, SSTab3-0}, {SSTab2-2, SSTab3-1} and
    // {SSTab2-2, SSTab3-2}.
    for (const auto &p : s2) {
        if (p.second == 2)
            for (int i = 0; i < 3; ++i)
                pages.append({p, {QStringLiteral("SSTab3"), i}});
        else if (p.second == 3)
            for (int i = 0; i < 2; ++i)
                pages.append({p, {QStringLiteral("SSTab6"), i}});
        else if (p.second == 4)
            for (int i = 0; i < 2; ++i)
                pages.append({p, {QStringLiteral("SSTab4"), i}});
        else
            pages.append({p});
    }
    return pages;
}

// Selects the tabs outermost first, so the inner page is current once its parent tab is shown. It
// returns a tag such as "SSTab2-2_SSTab3-1", used in failure messages and picture names.
QString select(ConfigEditorPage &page, const QList<QPair<QString, int>> &path)
{
    QStringList parts;
    for (const auto &step : path) {
        page.tabControl(step.first)->setCurrentIndex(step.second);
        parts << QStringLiteral("%1-%2").arg(step.first).arg(step.second);
    }
    return parts.join(QLatin1Char('_'));
}

} // namespace

class TestEditorPage : public QObject
{
    Q_OBJECT

private slots:
    void everyControlHasItsWidget();
    // Qt Test runs each slot with a _data partner once per row added there, fetching the columns
    // with QFETCH.
    void captionsOfThePages_data();
    void captionsOfThePages();
    void modelValueMovesSliderAndLabel_data();
    void modelValueMovesSliderAndLabel();
    void userActionsReachTheModel();
    void decodedConfigurationShowsEverywhere();
    void textBoxAndSpinner();
    void moduleTypeSwitchesMainsRowsAndListTexts();
    void inputTypesShowAndHideRows();
    void counterEditors();
    void windowHooks();
    void nothingClipped_data();
    void nothingClipped();
};

// The page is built without a shell (nullptr) over a fresh model; missing names are collected
// first, so one failing run lists them all.
void TestEditorPage::everyControlHasItsWidget()
{
    ParameterModel model;
    ConfigEditorPage page(nullptr, &model);
    QStringList missing;
    auto need = [&](const QString &name) {
        if (!page.findChild<QWidget *>(name))
            missing << name;
    };
    for (const ControlInfo &c : controlTable()) {
        need(c.name);
        if (c.kind == ControlKind::Slider || c.kind == ControlKind::Spinner)
            need(c.label); // value label, or the up-down of a text box
        // Sliders also carry minimum and maximum captions whose names EditorBinder derives from
        // the control name.
        if (c.kind == ControlKind::Slider) {
            need(EditorBinder::minimumCaptionName(c.name));
            need(EditorBinder::maximumCaptionName(c.name));
        }
    }
    // The four counter text boxes and their up-downs use indexes 0 to 3.
    for (int i = 0; i < 4; ++i) {
        need(QStringLiteral("RunText(%1)").arg(i));
        need(QStringLiteral("UpDown14(%1)").arg(i));
    }
    // These widgets are not rows of the control table but are still expected by name.
    for (const char *n : {"Run_Label(0)", "Run_Label(1)", "Run_Label(2)", "OPCurve_Command", "TemFuelCurve_Command",
                          "Analog1_Command", "Analog2_Command", "SSTab2", "SSTab3", "SSTab4", "SSTab6"})
        need(QLatin1String(n));
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    // Each name once: the binding finds one widget per control.
    for (const ControlInfo &c : controlTable())
        QCOMPARE(page.findChildren<QWidget *>(c.name).size(), 1);
}

void TestEditorPage::captionsOfThePages_data()
{
    QTest::addColumn<Language>("lang");
    QTest::newRow("en") << Language::English;
    QTest::newRow("zh") << Language::Chinese;
}

void TestEditorPage::captionsOfThePages()
{
    // Runs once per row: English, then Chinese.
    QFETCH(Language, lang);
    ParameterModel model(lang);
    ConfigEditorPage page(nullptr, &model);
    for (CaptionPage p : {CaptionPage::ConfigEditor, CaptionPage::Counters}) {
        QStringList problems;
        // Each problem is rendered in the page's language and all are joined into one failure
        // message.
        for (const CaptionProblem &c : captionProblems(&page, lang, p))
            problems << c.describe(lang);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("; "))));
    }
    // The tab captions keep their blanks.
    QCOMPARE(page.topTabs()->tabText(5), tabCaption(u"SSTab2", 5, lang));
    // Seven top tabs, matching the SSTab2 indexes 0 to 6 walked by leafPages.
    QCOMPARE(page.topTabs()->count(), 7);
}

void TestEditorPage::modelValueMovesSliderAndLabel_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    // Each row names a slider, a value to set, the label that shows it and the exact expected
    // text; the "tenths" row turns 10 into "1.0s".
    QTest::newRow("pressure") << "Low_Oil_Hscroll" << 0 << "Low_Oil_Label" << "0KPa/0.0PSI";
    QTest::newRow("temperature") << "High_Water_HScroll(0)" << 80 << "High_Water_Label(0)" << "80°C/176°F";
    QTest::newRow("tenths") << "Load_Timers_HScroll(8)" << 10 << "Load_Timers(8)" << "1.0s";
    QTest::newRow("minutes") << "Start_Timers_HScroll(11)" << 300 << "Start_Timers(11)" << "300min";
    QTest::newRow("blank unit") << "Gen_FDis" << 155 << "Gen_FDis_Label" << "15.5 Hz";
    QTest::newRow("over-current") << "OICurrent_Trip" << 100 << "OICurrent_Trip_Label" << "100%    500.0A";
    // Setting the first address slider must move the label of the second and, as checked below,
    // the second slider too.
    QTest::newRow("address moves setting") << "Soft_Addr_HScroll(0)" << 17 << "Soft_ADDR_Label(1)" << "17";
}

void TestEditorPage::modelValueMovesSliderAndLabel()
{
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(QString, label);
    QFETCH(QString, text);
    ParameterModel model;
    ConfigEditorPage page(nullptr, &model);
    // setValue returns true only when the model accepts the value; the page must follow through
    // the model's change notification.
    QVERIFY(model.setValue(control, value));
    QCOMPARE(find<QSlider>(page, control)->value(), value);
    QCOMPARE(find<QLabel>(page, label)->text(), text);
    // Only the address row has a second slider that follows the first.
    if (label == QLatin1String("Soft_ADDR_Label(1)"))
        QCOMPARE(find<QSlider>(page, QStringLiteral("Soft_Addr_HScroll(1)"))->value(), value);
    // A value outside the range is refused and the slider stays.
    QVERIFY(!model.setValue(control, 100000));
    // The slider keeps the accepted value, so the refused 100000 never reached the widget.
    QCOMPARE(find<QSlider>(page, control)->value(), value);
}

void TestEditorPage::userActionsReachTheModel()
{
    ParameterModel model;
    ConfigEditorPage page(nullptr, &model);

    auto *slider = find<QSlider>(page, QStringLiteral("Gens_OV_HScroll"));
    // triggerAction goes through the slider's own page-step path, as a click in the groove would,
    // rather than setting the value directly.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The default 264 plus one page step of 50 gives 314, shown as "314V".
    QCOMPARE(model.value(QStringLiteral("Gens_OV_HScroll")), 264 + 50);
    QCOMPARE(find<QLabel>(page, QStringLiteral("Gens_OV_Label"))->text(), QStringLiteral("314V"));

    // A list set from code (as the monitoring page's version gate does) counts as a selection.
    auto *list = find<QComboBox>(page, QStringLiteral("Edit_Out_Combo(2)"));
    // Index 7 is set by code, not by a user, and must still reach the model.
    list->setCurrentIndex(7);
    QCOMPARE(model.value(QStringLiteral("Edit_Out_Combo(2)")), 7);

    auto *option = find<QRadioButton>(page, QStringLiteral("Option3"));
    // The options are exclusive: choosing Option3 stores 1 and unchecks Option1.
    option->click();
    QCOMPARE(model.value(QStringLiteral("Option3")), 1);
    QVERIFY(!find<QRadioButton>(page, QStringLiteral("Option1"))->isChecked());
    // Clicking the chosen option again keeps it chosen.
    option->click();
    QVERIFY(option->isChecked());

    // Crank disconnect: clearing "Generator frequency" hides its row; the last of the two
    // sources cannot be cleared.
    auto *freq = find<QCheckBox>(page, QStringLiteral("hide_Check(0)"));
    auto *pickup = find<QCheckBox>(page, QStringLiteral("hide_Check(1)"));
    // The frequency source starts checked, so this click clears it and hides its whole row,
    // captions included.
    freq->click();
    QVERIFY(!freq->isChecked());
    for (const char *n : {"Gen_FDis", "Gen_FDis_Label", "Label2(69)", "Gen_FDis_Min", "Gen_FDis_Max"})
        QVERIFY2(find(page, QLatin1String(n))->isHidden(), n);
    // Pickup ends checked with 1 in the model, so at least one of the two sources stays selected.
    pickup->click();
    QVERIFY(pickup->isChecked());
    QCOMPARE(model.value(QStringLiteral("hide_Check(1)")), 1);
}

// Every widget shows what the model holds, after a configuration decoded from registers.
void TestEditorPage::decodedConfigurationShowsEverywhere()
{
    // The source model takes the changes first; each setValue must be accepted, and a refusal
    // names its control in the message.
    ParameterModel source;
    const QList<QPair<const char *, int>> changes = {
        {"Module_Option(1)", 1}, {"Mains_LV_HScroll", 200}, {"Comb_Sensor_Type", 2}, {"Edit_SenIn_Combo", 4},
        {"Sensor_HScroll", 300}, {"Comb_Fule_Type", 1}, {"hide_Check(2)", 1}, {"hide_Check(0)", 0},
        {"hide_Check(3)", 1}, {"Edit_Out_Combo(4)", 6}, {"Option3", 1}, {"Soft_Addr_HScroll(1)", 9},
        {"Load_Timers_HScroll(7)", 1296}, {"Generator", 8}};
    for (const auto &c : changes)
        QVERIFY2(source.setValue(QLatin1String(c.first), c.second), c.first);
    // An empty result fails the next check and is never dereferenced.
    const auto regs = source.encodeAll(ParameterModel::CurveSource::File);
    QVERIFY(regs);

    // The page exists before the decode, so it must follow the decode through the model's updates,
    // not only its first fill.
    ParameterModel model;
    ConfigEditorPage page(nullptr, &model);
    model.decodeImage(makeImage(*regs), 20);
    // A spot check that the threshold survived the encode and decode round trip.
    QCOMPARE(model.value(QStringLiteral("Sensor_HScroll")), 300);
    QStringList wrong;
    // Each widget kind is compared with its own model view; a widget of any other kind passes and
    // only its visibility is checked.
    for (const ControlInfo &c : controlTable()) {
        QWidget *w = page.findChild<QWidget *>(c.name);
        bool ok = true;
        if (auto *s = qobject_cast<QSlider *>(w))
            ok = s->value() == model.value(c.name) && s->maximum() == model.maximum(c.name)
                 && find<QLabel>(page, c.label)->text() == model.text(c.label);
        else if (auto *l = qobject_cast<QComboBox *>(w))
            ok = l->currentIndex() == model.value(c.name) && l->count() == model.entries(c.name).size()
                 && l->currentText() == model.entries(c.name).value(model.value(c.name));
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            ok = b->isChecked() == (model.value(c.name) != 0);
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            ok = e->text() == model.text(c.name);
        // Visibility must match the model for every control, whatever its kind.
        if (!ok || w->isHidden() != !model.isVisible(c.name))
            wrong << c.name;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char(' '))));
    // Module_Option(1) was decoded, so the mains rows are shown, while hide_Check(0) at 0 hides
    // the frequency row.
    QVERIFY(!find(page, QStringLiteral("Mains_LV_HScroll"))->isHidden());
    QVERIFY(find(page, QStringLiteral("Gen_FDis"))->isHidden());
}

void TestEditorPage::textBoxAndSpinner()
{
    ParameterModel model;
    ConfigEditorPage page(nullptr, &model);
    // The page is shown so the simulated keys and clicks below reach visible widgets.
    page.show();

    auto *ct = find<QLineEdit>(page, QStringLiteral("CT_Prinary_Text"));
    ct->selectAll();
    QTest::keyClicks(ct, QStringLiteral("7000"));
    QCOMPARE(model.text(QStringLiteral("CT_Prinary_Text")), QStringLiteral("7000")); // as typed
    // Return commits the text: 7000 is above 6000, so the box falls back to the kept 500 and marks
    // itself refused.
    QTest::keyClick(ct, Qt::Key_Return);
    // Outside 5..6000: refused, the box shows the value kept and says why.
    QCOMPARE(ct->text(), QStringLiteral("500"));
    QCOMPARE(model.value(QStringLiteral("CT_Prinary_Text")), 500);
    QVERIFY(ct->property("refused").toBool());
    QVERIFY(ct->toolTip().contains(QStringLiteral("outside 5..6000")));
    ct->selectAll();
    // 6000 is the inclusive upper bound, so it is kept and the refused mark is cleared.
    QTest::keyClicks(ct, QStringLiteral("6000"));
    QTest::keyClick(ct, Qt::Key_Return);
    QCOMPARE(model.value(QStringLiteral("CT_Prinary_Text")), 6000);
    QVERIFY(!ct->property("refused").toBool());

    // A spinner step on the full load: the over-current label turns red.
    auto *label = find<QLabel>(page, QStringLiteral("OICurrent_Trip_Label"));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    auto *upDown = find<UpDown>(page, QStringLiteral("Gen_FullLoad_UpDown"));
    // One up step moves the full load from 500 to 501. The over-current amperes are the percent
    // times the full load: 120% of 501 is 601.2, just as 100% of 500 gave 500.0 in the data rows.
    QTest::mouseClick(upDown->upButton(), Qt::LeftButton);
    QCOMPARE(find<QLineEdit>(page, QStringLiteral("Gen_FullLoad_Text"))->text(), QStringLiteral("501"));
    QCOMPARE(label->text(), QStringLiteral("120%    601.2A"));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));

    // The poles step by two and stop at their maximum; the Down key steps too.
    auto *poles = find<QLineEdit>(page, QStringLiteral("Generator"));
    // 32 is accepted as the maximum, so the up click that follows leaves it unchanged.
    QVERIFY(model.setValue(QStringLiteral("Generator"), 32));
    QTest::mouseClick(find<UpDown>(page, QStringLiteral("UpDown1"))->upButton(), Qt::LeftButton);
    QCOMPARE(poles->text(), QStringLiteral("32"));
    // The Down key steps by two, the same as the up-down: 32 becomes 30.
    QTest::keyClick(poles, Qt::Key_Down);
    QCOMPARE(model.value(QStringLiteral("Generator")), 30);
    QCOMPARE(poles->text(), QStringLiteral("30"));

    // Losing the focus normalises the text even when the user did not edit it.
    model.setText(QStringLiteral("Magnetic_pickup"), QStringLiteral("12abc"));
    auto *teeth = find<QLineEdit>(page, QStringLiteral("Magnetic_pickup"));
    QCOMPARE(teeth->text(), QStringLiteral("12abc"));
    // The focus-out event is sent directly, so no real focus change is needed; the box keeps the
    // leading digits "12" and the model gets 12.
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(teeth, &focusOut);
    QCOMPARE(teeth->text(), QStringLiteral("12"));
    QCOMPARE(model.value(QStringLiteral("Magnetic_pickup")), 12);

    auto *starts = find<QLineEdit>(page, QStringLiteral("StartNum_Text"));
    starts->selectAll();
    QTest::keyClicks(starts, QStringLiteral("abc"));
    // "abc" reads as 0, below 1, so it is refused and the kept value stays.
    QTest::keyClick(starts, Qt::Key_Return);
    // No number (0, outside 1..10): refused, the 3 attempts kept.
    QCOMPARE(starts->text(), QStringLiteral("3"));
    QVERIFY(starts->property("refused").toBool());
}

void TestEditorPage::moduleTypeSwitchesMainsRowsAndListTexts()
{
    ParameterModel model;
    ConfigEditorPage page(nullptr, &model);
    // These rows and captions are shown only in the AMF layout.
    const QStringList mains = {"Mains_LV_HScroll", "Mains_OV_Label", "Hard_Threshold_Label(0)", "ADJ_Label(17)",
                               "ADJ_Label(11)", "Start_Timers_HScroll(0)", "Start_Timer_Label(1)", "time_min(0)",
                               "Label28(1)", "Start_Timers(1)"};
    // Returns false at the first widget whose hidden state disagrees with shown.
    auto mainsShown = [&](bool shown) {
        for (const QString &n : mains)
            if (find(page, n)->isHidden() == shown)
                return false;
        return true;
    };
    auto *out = find<QComboBox>(page, QStringLiteral("Edit_Out_Combo(0)"));
    auto *din = find<QComboBox>(page, QStringLiteral("Edit_DIn_Combo(1)"));
    QVERIFY(mainsShown(false)); // a fresh window: auto-start layout
    // The selections are made before switching, so the checks show the index surviving the switch
    // while only the item texts change.
    out->setCurrentIndex(6);
    din->setCurrentIndex(7);

    // Module_Option(1) is the AMF layout: the mains rows appear and the same indexes get mains
    // texts.
    find<QRadioButton>(page, QStringLiteral("Module_Option(1)"))->click();
    QVERIFY(mainsShown(true));
    QCOMPARE(out->currentIndex(), 6);
    QCOMPARE(out->itemText(6), QStringLiteral("06 Mains closed"));
    QCOMPARE(din->currentIndex(), 7);
    QCOMPARE(din->itemText(7), QStringLiteral("07 Mains closed input"));

    find<QRadioButton>(page, QStringLiteral("Module_Option(0)"))->click();
    QVERIFY(mainsShown(false));
    QCOMPARE(out->currentText(), QStringLiteral("06 Reserve"));
    QCOMPARE(din->currentText(), QStringLiteral("07 Reserve"));
    QVERIFY(!find<QRadioButton>(page, QStringLiteral("Module_Option(1)"))->isChecked());
}

void TestEditorPage::inputTypesShowAndHideRows()
{
    // Built in Chinese, so the curve list texts below are the Chinese ones.
    ParameterModel model(Language::Chinese);
    ConfigEditorPage page(nullptr, &model);
    auto hidden = [&](const char *n) { return find(page, QLatin1String(n))->isHidden(); };
    QVERIFY(hidden("Frame2(9)"));
    QVERIFY(!hidden("DIn_Row(2)"));

    auto *fuel = find<QComboBox>(page, QStringLiteral("Comb_Fule_Type"));
    // Fuel type 1 shows Frame2(9) and hides the digital input row 2 with all its widgets.
    fuel->setCurrentIndex(1);
    QVERIFY(!hidden("Frame2(9)"));
    for (const char *n : {"DIn_Row(2)", "Combo1(2)", "Edit_DIn_Combo(2)", "Analog_Timers_HScroll(2)",
                          "Analog_Delay(2)", "Analog_Timers_HScroll(2)_Min"})
        QVERIFY2(hidden(n), n);

    // The configurable sensor as a pressure sender: its list, curve button and threshold range.
    QVERIFY(hidden("Analog2_Command"));
    auto *sensor = find<QComboBox>(page, QStringLiteral("Comb_Sensor_Type"));
    // Sensor type 2 shows the curve button and its caption and hides digital input row 3.
    sensor->setCurrentIndex(2);
    QVERIFY(!hidden("Analog2_Command"));
    QVERIFY(!hidden("Label2(13)"));
    QVERIFY(hidden("DIn_Row(3)"));
    auto *curves = find<QComboBox>(page, QStringLiteral("Edit_SenIn_Combo"));
    // Ten curves; after the switch the list selects index 8.
    QCOMPARE(curves->count(), 10);
    QCOMPARE(curves->itemText(6), QStringLiteral("DATCON(10Bar电阻型)"));
    QCOMPARE(curves->currentIndex(), 8);
    auto *threshold = find<QSlider>(page, QStringLiteral("Sensor_HScroll"));
    // The threshold range follows the sensor type, and its maximum caption shows the same 400.
    QCOMPARE(threshold->maximum(), 400);
    QCOMPARE(find<QLabel>(page, QStringLiteral("Sensor_HScroll_Max"))->text(), QStringLiteral("400kPa"));

    // A controller below version 20: the two shared-input frames go.
    page.versionRead(19);
    QVERIFY(hidden("Frame2(6)"));
    QVERIFY(hidden("Frame2(4)"));
    // The version gate also returns the fuel type to 0.
    QCOMPARE(fuel->currentIndex(), 0);
}

void TestEditorPage::counterEditors()
{
    ParameterModel model;
    ConfigEditorPage page(nullptr, &model);
    // Shown so the mouse clicks reach the up-down buttons; each counter request code is recorded
    // in order.
    page.show();
    QList<int> requests;
    page.setCounterRequestHandler([&](int r) { requests << r; });

    auto *hours = find<QLineEdit>(page, QStringLiteral("RunText(0)"));
    hours->clear();
    // Only digits are kept as they are typed: "12a3-45" becomes "12345".
    QTest::keyClicks(hours, QStringLiteral("12a3-45"));
    QCOMPARE(hours->text(), QStringLiteral("12345"));
    auto *minutes = find<QLineEdit>(page, QStringLiteral("RunText(1)"));
    minutes->clear();
    // The minutes clamp at 59, and the up-down cannot step past it either.
    QTest::keyClicks(minutes, QStringLiteral("75"));
    QCOMPARE(minutes->text(), QStringLiteral("59"));
    QTest::mouseClick(find<UpDown>(page, QStringLiteral("UpDown14(1)"))->upButton(), Qt::LeftButton);
    QCOMPARE(minutes->text(), QStringLiteral("59"));
    // One up step on the third counter box gives "1".
    QTest::mouseClick(find<UpDown>(page, QStringLiteral("UpDown14(2)"))->upButton(), Qt::LeftButton);
    QCOMPARE(find<QLineEdit>(page, QStringLiteral("RunText(2)"))->text(), QStringLiteral("1"));

    // A counter setting asks first; No sends nothing, "don't ask again" holds for the run.
    QList<ConfirmRequest> asked;
    // The first field answers the question and the second asks not to be asked again.
    ConfirmAnswer answer{false, false};
    // Remembered answers are forgotten, so the first click must ask.
    forgetConfirmations();
    // The lambda returns answer by reference, so changing answer later changes the reply without
    // installing a new presenter.
    setConfirmPresenter([&](const ConfirmRequest &r) {
        asked << r;
        return answer;
    });
    // Answered No: no request is sent, and the one question quotes the hours and minutes as typed.
    QTest::mouseClick(find<QPushButton>(page, QStringLiteral("RuntimeSet_Command")), Qt::LeftButton);
    QCOMPARE(requests, QList<int>());
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().text.contains(QStringLiteral("\"Hours run\" to 12345:59")), qPrintable(asked.first().text));
    // Yes plus "don't ask again": the next click asks once more and the other two go without
    // asking, so three clicks raise the question count from 1 to 2.
    answer = {true, true};
    for (const char *b : {"RuntimeSet_Command", "RunNumSet_Command", "RunEnergySet_Command"})
        QTest::mouseClick(find<QPushButton>(page, QLatin1String(b)), Qt::LeftButton);
    QCOMPARE(requests, (QList<int>{1, 2, 3}));
    QCOMPARE(asked.size(), 2);
    // The presenter and remembered answers are reset so later tests start fresh.
    setConfirmPresenter({});
    forgetConfirmations();
    const CounterInputs in = page.counterInputs();
    QCOMPARE(in.hours, QStringLiteral("12345"));
    QCOMPARE(in.minutes, QStringLiteral("59"));
    // The second write of the run-time request carries 2345, the low four decimal digits of the
    // 12345 typed.
    QCOMPARE(counterWrites(CounterRequest::RunTime, in).value(1).value, quint16(2345));

    LiveReadings r;
    r.set(Readout::RunTime, QStringLiteral("12:05"));
    // The reading is shown as given in the first run label.
    page.applyReadings(r);
    QCOMPARE(find<QLabel>(page, QStringLiteral("Run_Label(0)"))->text(), QStringLiteral("12:05"));
}

void TestEditorPage::windowHooks()
{
    FakeShell shell(Language::Chinese);
    // The controller session works on the shell's session settings, and the page reaches it
    // through ctx.controller.
    ControllerSession session(&shell.ctx.session);
    shell.ctx.controller = &session;
    StationAddress &address = session.stationAddress();
    // Items of the monitoring page that the module-type layout switches.
    auto *tag = new QLabel(&shell.window);
    // Both labels are children of the main window, so the page finds them by name under
    // mainWidget().
    tag->setObjectName(QStringLiteral("Label55(0)"));
    auto *mainsVolts = new QLabel(&shell.window);
    mainsVolts->setObjectName(QStringLiteral("MAINS_ULN_Label(0)"));
    // Built on the shell, the page reaches the context, the window and the hooks through it.
    auto *page = new ConfigEditorPage(&shell);
    shell.window.layout()->addWidget(page);

    // After these four calls the factory defaults give the auto-start layout: the session, the
    // shell label and the tag all carry its captions, and the mains volts label is hidden.
    page->fillLists();
    page->applyStartLayout();
    page->loadFactoryDefaults();
    page->loadStandardCurves(0);
    QCOMPARE(session.moduleTypeName(), QStringLiteral("Auto Start Module"));
    QCOMPARE(shell.moduleLabel, QStringLiteral("自起动模块"));
    QCOMPARE(tag->text(), QStringLiteral("ASM"));
    QVERIFY(mainsVolts->isHidden());
    QCOMPARE(page->acSystemIndex(), 0);
    QCOMPARE(page->model().language(), Language::Chinese);

    // Choosing AMF changes the session names, the tag, the shell label and shows the mains volts
    // label.
    page->findChild<QRadioButton *>(QStringLiteral("Module_Option(1)"))->click();
    QCOMPARE(session.moduleTypeName(), QStringLiteral("AMF Module"));
    QCOMPARE(session.moduleShortCaption(), QStringLiteral("AMF"));
    QCOMPARE(tag->text(), QStringLiteral("AMF"));
    QCOMPARE(shell.moduleLabel, QStringLiteral("带检测市电模块"));
    QVERIFY(!mainsVolts->isHidden());

    // The controller says auto-start: the layout follows without touching the options.
    page->setModuleTypeLayout(QStringLiteral("Auto Start Module"));
    QVERIFY(mainsVolts->isHidden());
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("Mains_LV_HScroll"))->isHidden());

    // SSTab2 changes are reported; tab 5 counts as a monitoring page.
    page->topTabs()->setCurrentIndex(5);
    QCOMPARE(shell.tabClicks.value(0), 5);
    QVERIFY(page->engineRunTabShown());

    // The station address: the "Current" slider sets it, the monitoring page's box moves it.
    page->findChild<QSlider *>(QStringLiteral("Soft_Addr_HScroll(0)"))->setValue(17);
    QCOMPARE(session.station(), quint8(17));
    page->findChild<QSlider *>(QStringLiteral("Soft_Addr_HScroll(1)"))->setValue(20);
    QCOMPARE(session.station(), quint8(17));
    // Setting the address from the session moves the first slider and the label of the second
    // setting.
    address.set(30);
    QCOMPARE(page->findChild<QSlider *>(QStringLiteral("Soft_Addr_HScroll(0)"))->value(), 30);
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("Soft_ADDR_Label(1)"))->text(), QStringLiteral("30"));

    QString opened;
    // The opener receives the name of the clicked curve button.
    page->setCurveEditorOpener([&](const QString &b) { opened = b; });
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("OPCurve_Command")), Qt::LeftButton);
    QCOMPARE(opened, QStringLiteral("OPCurve_Command"));
    QCOMPARE(page->findChild<QPushButton *>(QStringLiteral("OPCurve_Command"))->toolTip(), QStringLiteral("查看曲线"));
}

void TestEditorPage::nothingClipped_data()
{
    QTest::addColumn<Language>("lang");
    QTest::newRow("en") << Language::English;
    QTest::newRow("zh") << Language::Chinese;
}

// Every shown label, button and list is at least as wide as its text needs, on every page, in
// the AMF layout with every optional row shown. With KRV_SHOTS=dir the pages are also saved as
// pictures there.
void TestEditorPage::nothingClipped()
{
    QFETCH(Language, lang);
    ParameterModel model(lang);
    ConfigEditorPage page(nullptr, &model);
    // Module type 1 is the AMF layout; the four values below show the optional rows.
    model.chooseModuleType(1);
    model.setValue(QStringLiteral("Comb_Fule_Type"), 1);
    model.setValue(QStringLiteral("Comb_Sensor_Type"), 1);
    model.setValue(QStringLiteral("hide_Check(2)"), 1);
    model.setValue(QStringLiteral("hide_Check(3)"), 1);
    // A fixed size, so widths compare the same on every run.
    page.resize(1000, 700);
    page.show();
    // Waiting for exposure lets the layouts give real sizes before measuring.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QString shots = qEnvironmentVariable("KRV_SHOTS");
    QStringList clipped;
    for (const auto &path : leafPages()) {
        const QString tag = select(page, path);
        // Lets the layout settle after the tab switch before widths are read.
        QCoreApplication::processEvents();
        for (QWidget *w : page.findChildren<QWidget *>()) {
            // Hidden widgets and tool buttons are not measured.
            if (!w->isVisible() || qobject_cast<QToolButton *>(w))
                continue;
            const bool textual = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)
                                 || qobject_cast<QComboBox *>(w);
            // A message reads, for example, "SSTab2-0 Gens_OV_Label (80 < 95)": the tag, the
            // widget and both widths.
            if (textual && w->width() < w->minimumSizeHint().width())
                clipped << QStringLiteral("%1 %2 (%3 < %4)").arg(tag, w->objectName()).arg(w->width()).arg(w->minimumSizeHint().width());
            // Group boxes are measured separately and reported as a frame.
            if (auto *g = qobject_cast<QGroupBox *>(w); g && g->width() < g->minimumSizeHint().width())
                clipped << QStringLiteral("%1 %2 frame").arg(tag, w->objectName());
        }
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            // One picture per leaf page, e.g. editor_en_SSTab2-2_SSTab3-1.png.
            page.grab().save(QStringLiteral("%1/editor_%2_%3.png").arg(shots, langTag(lang), tag));
        }
    }
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
}

// Creates the application object the widgets need and runs every private slot in declaration
// order.
QTEST_MAIN(TestEditorPage)
#include "tst_editorpage.moc"
