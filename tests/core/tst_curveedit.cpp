// Editing model of the custom sender-curve editors: opening, mapping, selection, dragging,
// Up/Down, X value boxes, read-outs, OK.
#include "config/parametermodel.h"
#include "curves/curveedit.h"

#include <QtTest>

using namespace krv;

// Registers the editor kind with Qt's meta-type system so the data tables below can hold it as a
// column type and QFETCH can read it back.
Q_DECLARE_METATYPE(krv::CurveEditorKind)

namespace {

// List parameter that picks the oil sender curve; the tests read it after OK (1, the user curve)
// or after a cancel (8, its default) and set it to 0 to start from an all-zero curve.
const QString Oil = QStringLiteral("Edit_OilIn_Combo");

// Dereferences the optional result of curveTarget directly, so each test passes only editor/number
// pairs it expects to resolve to a target.
CurveTarget target(CurveEditorKind e, int t)
{
    return *curveTarget(e, t);
}

// Builds the decimal strings the model keeps for curve cells, e.g. {15, 30} gives "15", "30", so
// expected curves can be written as plain integers.
QStringList numbers(std::initializer_list<int> v)
{
    QStringList out;
    for (int x : v)
        out << QString::number(x);
    return out;
}

} // namespace

// Exercises CurveEditModel on top of a default ParameterModel: each test builds a fresh pair,
// drives the model only through its public calls (select, dragTo, arrowKey, setText/leaveText,
// accept) and checks the model's read-backs or what reached the parameter store.
class TestCurveEdit : public QObject
{
    Q_OBJECT
private slots:
    void opening_data();
    void opening();
    void okStoresColumnOne_data();
    void okStoresColumnOne();
    void acceptedCurveReachesRegisters_data();
    void acceptedCurveReachesRegisters();
    void mappingRoundTripsEveryValue_data();
    void mappingRoundTripsEveryValue();
    void upDownLimits_data();
    void upDownLimits();
    void arrowSelectionWrapsAround();
    void dragging_data();
    void dragging();
    void leavingXBox_data();
    void leavingXBox();
    void xOrderCheckedOnOk_data();
    void xOrderCheckedOnOk();
    void ohmsReadOutFollowsTyping();
    void keyFilter_data();
    void keyFilter();
    void readOuts_data();
    void readOuts();
    void buttons_data();
    void buttons();
    void cancelLeavesStore();
};

// Rows give the sender curve each editor shows when opened on factory defaults, as the X
// (resistance) and Y (value) strings of its eight points.
void TestCurveEdit::opening_data()
{
    QTest::addColumn<CurveEditorKind>("editor");
    QTest::addColumn<int>("curveTarget");
    QTest::addColumn<QStringList>("x");
    QTest::addColumn<QStringList>("y");
    // Factory defaults: temperature and oil "MKZ", fuel "MKL".
    QTest::newRow("oil MKZ") << CurveEditorKind::Pressure << 1 << numbers({15, 30, 50, 86, 100, 132, 168, 200})
                             << numbers({0, 100, 200, 400, 500, 700, 1000, 1000});
    QTest::newRow("temperature MKZ") << CurveEditorKind::TemperatureFuel << 1
                                     << numbers({0, 21, 28, 39, 56, 116, 258, 300})
                                     << numbers({140, 110, 100, 90, 80, 60, 40, 20});
    QTest::newRow("fuel MKL") << CurveEditorKind::TemperatureFuel << 2 << numbers({0, 20, 40, 80, 100, 120, 160, 200})
                              << numbers({0, 10, 20, 40, 50, 60, 80, 100});
}

// Checks that opening loads the selected sender's eight points and places every dot from its Y
// value alone, with dot X taken unchanged from the geometry table.
void TestCurveEdit::opening()
{
    QFETCH(CurveEditorKind, editor);
    QFETCH(int, curveTarget);
    QFETCH(QStringList, x);
    QFETCH(QStringList, y);
    ParameterModel pm;
    CurveEditModel m(pm, target(editor, curveTarget));
    QCOMPARE(m.curveX(), x);
    QCOMPARE(m.curveY(), y);
    const CurveGeometry &g = m.geometry();
    for (int i = 0; i < 8; ++i) {
        // top = (FS - Y) * H / FS + T - h / 2
        const double top = (g.fullScale - y[i].toDouble()) * g.boxHeight / g.fullScale + g.boxTop - 67.5;
        QCOMPARE(m.dotTop(i), top);
        QCOMPARE(m.dotX(i), g.dotX[size_t(i)]);
        // Seven segments join the eight dot centres, segment i running from point i to point i +
        // 1.
        if (i < 7)
            QCOMPARE(m.segment(i), QLineF(m.dotX(i), m.dotCentre(i), m.dotX(i + 1), m.dotCentre(i + 1)));
    }
    // Point 0 is selected and the spinner shows its Y, yet the read-out carries only the unit: the
    // resistance number appears once a point is chosen by arrow or focus.
    QCOMPARE(m.selected(), 0);
    QCOMPARE(m.spinnerValue(), y[0].toInt());
    QCOMPARE(m.displayOhms(), QStringLiteral("Ohms"));
}

// sensorKind, when non-zero, is written to Comb_Sensor_Type first so the configurable sensor's
// target (2, 3 or 4) exists and reads its kind's curve.
void TestCurveEdit::okStoresColumnOne_data()
{
    QTest::addColumn<int>("sensorKind");
    QTest::addColumn<CurveEditorKind>("editor");
    QTest::addColumn<int>("curveTarget");
    QTest::addColumn<int>("input");
    QTest::newRow("oil") << 0 << CurveEditorKind::Pressure << 1 << int(CurveInput::OilPressure);
    QTest::newRow("temperature") << 0 << CurveEditorKind::TemperatureFuel << 1 << int(CurveInput::Temperature);
    QTest::newRow("fuel") << 0 << CurveEditorKind::TemperatureFuel << 2 << int(CurveInput::FuelLevel);
    QTest::newRow("sensor pressure") << 2 << CurveEditorKind::Pressure << 2 << int(CurveInput::Sensor);
    QTest::newRow("sensor temperature") << 1 << CurveEditorKind::TemperatureFuel << 3 << int(CurveInput::Sensor);
    QTest::newRow("sensor fuel") << 3 << CurveEditorKind::TemperatureFuel << 4 << int(CurveInput::Sensor);
}

// OK always writes to column 1, the user curve, and selects list entry 1; the standard column the
// editor opened from must stay as it was.
void TestCurveEdit::okStoresColumnOne()
{
    QFETCH(int, sensorKind);
    QFETCH(CurveEditorKind, editor);
    QFETCH(int, curveTarget);
    QFETCH(int, input);
    ParameterModel pm;
    if (sensorKind)
        QVERIFY(pm.setValue(QStringLiteral("Comb_Sensor_Type"), sensorKind));
    const auto in = CurveInput(input);
    const CurveTarget t = target(editor, curveTarget);
    QCOMPARE(t.input, in);
    // The column selected on opening must be a standard one above 1, otherwise writing column 1
    // could not be told apart from keeping the source.
    const int source = pm.selectedColumn(in);
    QVERIFY(source > 1);
    const QStringList x = pm.curves().column(in, CurveAxis::X, source);
    const QStringList ySource = pm.curves().column(in, CurveAxis::Y, source);
    QStringList y = ySource;

    // Unchanged OK stores the source curve; one drag changes one point.
    CurveEditModel m(pm, t);
    QCOMPARE(m.sourceColumn(), source);
    m.select(4);
    // Placing the pointer at the box top moves point 4 to full scale, so exactly one Y differs
    // from the source when OK is pressed.
    m.dragTo(m.geometry().boxTop); // full scale
    y[4] = QString::number(m.fullScale());
    m.accept();
    QCOMPARE(pm.value(t.listName()), 1);
    QCOMPARE(pm.curves().column(in, CurveAxis::X, 1), x);
    QCOMPARE(pm.curves().column(in, CurveAxis::Y, 1), y);
    QCOMPARE(pm.curves().column(in, CurveAxis::Y, source), ySource);
}

// firstRegister is the register of point 0's X; the rows are spaced 16 apart (126, 142, 158, 174),
// matching eight X registers followed by eight Y registers.
void TestCurveEdit::acceptedCurveReachesRegisters_data()
{
    QTest::addColumn<int>("sensorKind");
    QTest::addColumn<CurveEditorKind>("editor");
    QTest::addColumn<int>("curveTarget");
    QTest::addColumn<int>("firstRegister");
    QTest::addColumn<int>("firstX"); // ten times the first X of the sender selected at start
    QTest::newRow("temperature") << 0 << CurveEditorKind::TemperatureFuel << 1 << 126 << 0;
    QTest::newRow("oil") << 0 << CurveEditorKind::Pressure << 1 << 142 << 150; // MKZ: 15 ohm
    QTest::newRow("fuel") << 0 << CurveEditorKind::TemperatureFuel << 2 << 158 << 0;
    QTest::newRow("sensor pressure") << 2 << CurveEditorKind::Pressure << 2 << 174 << 150;
}

// After OK, X is encoded in tenths and Y whole: typing 17.5 at point 1 gives 175 in firstRegister
// + 1, and a spinner value of 33 gives 33 in firstRegister + 9.
void TestCurveEdit::acceptedCurveReachesRegisters()
{
    QFETCH(int, sensorKind);
    QFETCH(CurveEditorKind, editor);
    QFETCH(int, curveTarget);
    QFETCH(int, firstRegister);
    QFETCH(int, firstX);
    ParameterModel pm;
    if (sensorKind)
        QVERIFY(pm.setValue(QStringLiteral("Comb_Sensor_Type"), sensorKind));
    CurveEditModel m(pm, target(editor, curveTarget));
    // leaveText normalises and commits the typed X before the model is asked to accept it.
    m.setText(1, QStringLiteral("17.5"));
    m.leaveText(1);
    m.select(1);
    m.setSpinnerValue(33);
    m.accept();
    // Both the controller write and the file take the user curve now.
    for (auto source : {ParameterModel::CurveSource::Controller, ParameterModel::CurveSource::File}) {
        QCOMPARE(pm.encodeRegister(firstRegister + 1, source), std::optional<int>(175));
        QCOMPARE(pm.encodeRegister(firstRegister + 8 + 1, source), std::optional<int>(33));
        // Point 0 is untouched, so its register still holds the opened sender's first X times ten,
        // e.g. oil MKZ 15 gives 150.
        QCOMPARE(pm.encodeRegister(firstRegister, source), std::optional<int>(firstX));
    }
}

// Full scale depends on the quantity shown, not only on the editor: the two TemperatureFuel
// targets give 250 and 200.
void TestCurveEdit::mappingRoundTripsEveryValue_data()
{
    QTest::addColumn<CurveEditorKind>("editor");
    QTest::addColumn<int>("curveTarget");
    QTest::addColumn<int>("fullScale");
    QTest::newRow("pressure") << CurveEditorKind::Pressure << 1 << 1200;
    QTest::newRow("temperature") << CurveEditorKind::TemperatureFuel << 1 << 250;
    QTest::newRow("fuel") << CurveEditorKind::TemperatureFuel << 2 << 200;
}

// Checks the value/pixel mapping both ways over every integer, plus the axis captions that run
// from "0" to full scale.
void TestCurveEdit::mappingRoundTripsEveryValue()
{
    QFETCH(CurveEditorKind, editor);
    QFETCH(int, curveTarget);
    QFETCH(int, fullScale);
    const CurveGeometry g = curveGeometry(editor, target(editor, curveTarget).quantity);
    QCOMPARE(g.fullScale, fullScale);
    QCOMPARE(g.axisCaptions.first(), QStringLiteral("0"));
    QCOMPARE(g.axisCaptions.last(), QString::number(fullScale));
    // The pressure axis carries nine captions, the temperature and fuel axes six.
    QCOMPARE(g.axisCaptions.size(), editor == CurveEditorKind::Pressure ? 9 : 6);
    // A value placed by the spinner reads back unchanged, so OK stores what the user set.
    for (int v = 0; v <= fullScale; ++v)
        QCOMPARE(valueForDotTop(g, dotTopForValue(g, v)), v);
    // The box edges read as full scale and 0; half a unit below the top still reads FS - 1.
    QCOMPARE(valueForDotTop(g, g.boxTop - 67.5), fullScale);
    QCOMPARE(valueForDotTop(g, g.boxBottom() - 67.5), 0);
    QCOMPARE(valueForDotTop(g, g.boxTop - 67.5 + 1), fullScale - 1);
}

// Each row's spinner must be clamped to 0..fullScale for that target.
void TestCurveEdit::upDownLimits_data()
{
    QTest::addColumn<CurveEditorKind>("editor");
    QTest::addColumn<int>("curveTarget");
    QTest::newRow("pressure") << CurveEditorKind::Pressure << 1;
    QTest::newRow("temperature") << CurveEditorKind::TemperatureFuel << 1;
    QTest::newRow("fuel") << CurveEditorKind::TemperatureFuel << 2;
}

// Up and Down on the selected point change its Y by one per press; the loops run five presses past
// each limit to check that the value stays clamped.
void TestCurveEdit::upDownLimits()
{
    QFETCH(CurveEditorKind, editor);
    QFETCH(int, curveTarget);
    ParameterModel pm;
    CurveEditModel m(pm, target(editor, curveTarget));
    using A = CurveEditModel::Arrow;
    m.select(3);
    const int fs = m.fullScale();
    const int start = m.spinnerValue();
    const double otherTop = m.dotTop(2);
    for (int v = start + 1; v <= fs + 5; ++v) {
        m.arrowKey(A::Up);
        QCOMPARE(m.spinnerValue(), qMin(v, fs));
        QCOMPARE(m.dotValue(3), qMin(v, fs));
    }
    // At full scale the dot's centre sits exactly on the box top, and at 0 on the box bottom.
    QCOMPARE(m.dotCentre(3), m.geometry().boxTop);
    for (int v = fs - 1; v >= -5; --v) {
        m.arrowKey(A::Down);
        QCOMPARE(m.spinnerValue(), qMax(v, 0));
        QCOMPARE(m.dotValue(3), qMax(v, 0));
    }
    QCOMPARE(m.dotCentre(3), m.geometry().boxBottom());
    // Arrow keys move only the selected dot, and the drag handle follows it.
    QCOMPARE(m.dotTop(2), otherTop);
    QCOMPARE(m.handleTop(), m.dotTop(3));
    // The spinner's own arrows are held in the same range.
    m.setSpinnerValue(fs + 100);
    QCOMPARE(m.spinnerValue(), fs);
    m.setSpinnerValue(-3);
    QCOMPARE(m.spinnerValue(), 0);
}

// Left and Right move the selection and wrap at both ends: Left from point 0 selects 7 and Right
// from 7 selects 0.
void TestCurveEdit::arrowSelectionWrapsAround()
{
    ParameterModel pm;
    CurveEditModel m(pm, target(CurveEditorKind::Pressure, 1));
    using A = CurveEditModel::Arrow;
    m.arrowKey(A::Left);
    QCOMPARE(m.selected(), 7);
    // The read-out shows the selected point's X and the spinner its Y: on oil MKZ point 7 is 200
    // Ohms / 1000 and point 3 is 86 Ohms / 400.
    QCOMPARE(m.displayOhms(), QStringLiteral("200 Ohms"));
    QCOMPARE(m.spinnerValue(), 1000);
    QCOMPARE(m.handleTop(), m.dotTop(7));
    m.arrowKey(A::Right);
    QCOMPARE(m.selected(), 0);
    QCOMPARE(m.displayOhms(), QStringLiteral("15 Ohms"));
    QCOMPARE(m.spinnerValue(), 0);
    for (int i = 1; i <= 3; ++i)
        m.arrowKey(A::Right);
    QCOMPARE(m.selected(), 3);
    QCOMPARE(m.displayOhms(), QStringLiteral("86 Ohms"));
    QCOMPARE(m.spinnerValue(), 400);
}

// offset places the pointer in box heights from the box top, so values below 0 are above the box
// and values above 1 are below it; -1 in expected stands for the row's full scale.
void TestCurveEdit::dragging_data()
{
    QTest::addColumn<CurveEditorKind>("editor");
    QTest::addColumn<int>("curveTarget");
    QTest::addColumn<int>("point");
    QTest::addColumn<double>("offset"); // pointer y relative to the box top, in box heights
    QTest::addColumn<int>("expected");  // -1: full scale
    QTest::newRow("pressure above") << CurveEditorKind::Pressure << 1 << 2 << -0.3 << -1;
    QTest::newRow("pressure below") << CurveEditorKind::Pressure << 1 << 6 << 1.4 << 0;
    // 0.5 of the box height on a 1200 full-scale box gives 1200 − 0.5 × 1200 = 600.
    QTest::newRow("pressure middle") << CurveEditorKind::Pressure << 1 << 3 << 0.5 << 600;
    QTest::newRow("pressure first point") << CurveEditorKind::Pressure << 1 << 0 << -2.0 << -1;
    QTest::newRow("pressure last point") << CurveEditorKind::Pressure << 1 << 7 << 3.0 << 0;
    QTest::newRow("temperature above") << CurveEditorKind::TemperatureFuel << 1 << 5 << -0.01 << -1;
    QTest::newRow("temperature below") << CurveEditorKind::TemperatureFuel << 1 << 5 << 1.01 << 0;
    QTest::newRow("fuel above") << CurveEditorKind::TemperatureFuel << 2 << 1 << -1.0 << -1;
    QTest::newRow("fuel below") << CurveEditorKind::TemperatureFuel << 2 << 1 << 2.0 << 0;
}

// One drag moves only the selected dot vertically; its value is clamped into 0..fullScale, and the
// two segments touching it follow its new centre.
void TestCurveEdit::dragging()
{
    QFETCH(CurveEditorKind, editor);
    QFETCH(int, curveTarget);
    QFETCH(int, point);
    QFETCH(double, offset);
    QFETCH(int, expected);
    ParameterModel pm;
    CurveEditModel m(pm, target(editor, curveTarget));
    const CurveGeometry &g = m.geometry();
    // The sentinel is resolved here because full scale differs per target and is known only from
    // the model's geometry.
    if (expected < 0)
        expected = g.fullScale;
    // Tops are recorded before the drag so the loop below can prove that no other dot moved.
    QVector<double> tops;
    for (int i = 0; i < 8; ++i)
        tops << m.dotTop(i);
    m.select(point);
    m.dragTo(g.boxTop + offset * g.boxHeight);
    QCOMPARE(m.spinnerValue(), expected);
    QCOMPARE(m.dotValue(point), expected);
    QCOMPARE(m.handleTop(), m.dotTop(point));
    QVERIFY(m.dotCentre(point) >= g.boxTop && m.dotCentre(point) <= g.boxBottom());
    for (int i = 0; i < 8; ++i) {
        if (i != point)
            QCOMPARE(m.dotTop(i), tops[i]);
        QCOMPARE(m.dotX(i), g.dotX[size_t(i)]); // dots never move sideways
    }
    // The end points have only one segment: point 0 has no left one and point 7 no right one.
    if (point > 0)
        QCOMPARE(m.segment(point - 1).y2(), m.dotCentre(point));
    if (point < 7)
        QCOMPARE(m.segment(point).y1(), m.dotCentre(point));
}

// Leaving an X box normalises only that box: leading zeros and trailing decimal zeros are dropped,
// an empty box or a lone "." becomes "0", parsing stops at the first '/', and anything above 6000
// becomes 6000.
void TestCurveEdit::leavingXBox_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("before"); // text of point - 1, "" keeps the opening value
    QTest::addColumn<QString>("after");  // text of point + 1
    QTest::addColumn<QString>("expected");
    // Oil MKZ opening X: 15 30 50 86 100 132 168 200.
    // The order of the points is checked on OK, never by changing a box.
    QTest::newRow("next smaller") << 2 << "250" << "" << "200" << "250";
    QTest::newRow("previous larger") << 3 << "5" << "" << "" << "5";
    QTest::newRow("leading zero") << 2 << "017" << "" << "" << "17";
    QTest::newRow("leading zero in range") << 2 << "040" << "" << "" << "40";
    QTest::newRow("trailing zeros") << 2 << "31.50" << "" << "" << "31.5";
    QTest::newRow("empty") << 0 << "" << "" << "" << "0";
    QTest::newRow("slash stops the number") << 0 << "1/2" << "" << "" << "1";
    QTest::newRow("dot alone") << 0 << "." << "" << "" << "0";
    QTest::newRow("above 6000 on the last box") << 7 << "9000" << "" << "" << "6000";
    QTest::newRow("above 6000 in the middle") << 5 << "9000" << "" << "" << "6000";
    QTest::newRow("6000 kept") << 7 << "6000" << "" << "" << "6000";
    // Point 5 holds "110.0"; leaving point 4 must not normalise it, which the whole-curve
    // comparison in the test checks.
    QTest::newRow("next box unnormalised") << 4 << "120" << "" << "110.0" << "120";
}

// Runs in the temperature editor with the oil texts copied in, so one set of opening values serves
// every row.
void TestCurveEdit::leavingXBox()
{
    QFETCH(int, point);
    QFETCH(QString, typed);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, expected);
    ParameterModel pm;
    CurveEditModel m(pm, target(CurveEditorKind::TemperatureFuel, 1));
    CurveEditModel op(pm, target(CurveEditorKind::Pressure, 1));
    for (int i = 0; i < 8; ++i)
        m.setText(i, op.text(i)); // the same rules hold for both editors; the oil values are shorter
    if (!before.isEmpty())
        m.setText(point - 1, before);
    if (!after.isEmpty())
        m.setText(point + 1, after);
    // The snapshot is taken after the neighbours are set, so any later change to them, including
    // normalising "110.0", makes the final comparison fail.
    QStringList others = m.curveX();
    m.setText(point, typed);
    m.leaveText(point);
    QCOMPARE(m.text(point), expected);
    others[point] = expected;
    QCOMPARE(m.curveX(), others); // neighbours are never changed
}

// Each step is "point=text"; a trailing '*' means the box is typed but not left. wrong is the
// first point whose X is below its left neighbour's, or -1.
void TestCurveEdit::xOrderCheckedOnOk_data()
{
    QTest::addColumn<QStringList>("typing"); // "point=text", in the order typed; each box left
    QTest::addColumn<int>("wrong");          // first point below its left neighbour, -1 none
    QTest::newRow("left to right into an empty curve")
        << QString("0=10 1=20 2=30 3=40 4=50 5=60 6=70 7=80").split(' ') << -1;
    QTest::newRow("right to left") << QString("7=80 6=70 5=60 4=50 3=40 2=30 1=20 0=10").split(' ') << -1;
    QTest::newRow("middle first") << QString("4=50 0=10 7=900 2=30 1=20 3=40 6=70 5=60").split(' ') << -1;
    // Equal neighbours pass; only a fall from one point to the next is refused.
    QTest::newRow("equal neighbours") << QString("0=10 1=10 2=20 3=20 4=50 5=60 6=70 7=80").split(' ') << -1;
    QTest::newRow("third point low") << QString("0=10 1=20 2=15 3=40 4=50 5=60 6=70 7=80").split(' ') << 2;
    // Point 7 is never typed and keeps 0, which is below point 6's 70.
    QTest::newRow("last point left at 0") << QString("0=10 1=20 2=30 3=40 4=50 5=60 6=70").split(' ') << 7;
    // 9000 at point 6 is clamped to 6000 on leaving, equal to point 7's 6000, so the order holds.
    QTest::newRow("above 6000 counts as 6000") << QString("0=1 1=2 2=3 3=4 4=5 5=6 6=9000 7=6000").split(' ') << -1;
    // Point 7's text "8" is still being typed, is checked as it stands and is below 70.
    QTest::newRow("box still being typed") << QString("0=10 1=20 2=30 3=40 4=50 5=60 6=70 7=8*").split(' ') << 7;
}

// Values typed into a curve that starts all zero: no box is changed by its neighbours, and
// OK refuses a curve whose resistance falls from one point to the next.
void TestCurveEdit::xOrderCheckedOnOk()
{
    QFETCH(QStringList, typing);
    QFETCH(int, wrong);
    ParameterModel pm;
    QVERIFY(pm.setValue(Oil, 0)); // "Not used": every point 0
    // Kept so a refused OK can be shown to leave the stored curve untouched.
    const QStringList storedX = pm.curves().column(CurveInput::OilPressure, CurveAxis::X, 1);
    CurveEditModel m(pm, target(CurveEditorKind::Pressure, 1));
    QStringList expected(8, QStringLiteral("0"));
    for (const QString &step : typing) {
        const int point = step.section('=', 0, 0).toInt();
        QString text = step.section('=', 1);
        // A step without '*' is followed by leaveText, as when focus moves to another box.
        const bool leave = !text.endsWith('*');
        text.remove('*');
        m.setText(point, text);
        if (leave)
            m.leaveText(point);
        // Expected texts mirror what leaving does: every typed value here is already in normal
        // form except 9000, which is clamped.
        expected[point] = text == QLatin1String("9000") ? QStringLiteral("6000") : text;
    }
    QCOMPARE(m.firstOutOfOrder(), wrong);
    // accept returns false exactly when a point is out of order, and then writes nothing.
    QCOMPARE(m.accept(), wrong < 0);
    // The model keeps the typed values even when OK is refused, so the user can correct them.
    QCOMPARE(m.curveX(), expected);
    if (wrong < 0) {
        QCOMPARE(pm.curves().column(CurveInput::OilPressure, CurveAxis::X, 1), expected);
        QCOMPARE(pm.value(Oil), 1);
    } else {
        QCOMPARE(pm.curves().column(CurveInput::OilPressure, CurveAxis::X, 1), storedX);
        QCOMPARE(pm.value(Oil), 0);
        // Points are named as the user counts them, from 1 at the left.
        const QString msg = m.orderMessage(wrong, Language::English);
        QVERIFY2(msg.contains(QStringLiteral("Point %1 (%2 Ohms)").arg(wrong + 1).arg(expected[wrong])), qPrintable(msg));
        QVERIFY2(msg.contains(QStringLiteral("point %1").arg(wrong)), qPrintable(msg));
        QVERIFY(m.orderMessage(wrong, Language::Chinese).contains(QStringLiteral("第 %1 点").arg(wrong + 1)));
    }
}

// The resistance read-out tracks the selected point's box while it is being typed, not only after
// it is left.
void TestCurveEdit::ohmsReadOutFollowsTyping()
{
    ParameterModel pm;
    CurveEditModel m(pm, target(CurveEditorKind::Pressure, 1)); // MKZ: 15 30 50 86 ...
    QCOMPARE(m.displayOhms(), QStringLiteral("Ohms"));
    // Focusing box 3 selects point 3 and loads its Y into the spinner, as the arrow keys do.
    m.focusText(3);
    QCOMPARE(m.selected(), 3);
    QCOMPARE(m.displayOhms(), QStringLiteral("86 Ohms"));
    QCOMPARE(m.spinnerValue(), m.dotValue(3));
    // Raw text shows at once ("9"); after leaving, the normalised "090" reads as 90.
    m.setText(3, QStringLiteral("9"));
    QCOMPARE(m.displayOhms(), QStringLiteral("9 Ohms"));
    m.setText(3, QStringLiteral("090"));
    m.leaveText(3);
    QCOMPARE(m.displayOhms(), QStringLiteral("90 Ohms"));
    // Typing into another box than the selected point leaves the read-out alone.
    m.setText(5, QStringLiteral("140"));
    QCOMPARE(m.displayOhms(), QStringLiteral("90 Ohms"));
}

// code is the key's character code: 22 is Ctrl-V and 8 is backspace. passes tells whether the key
// reaches the box; textAfter is the box right after the filter.
void TestCurveEdit::keyFilter_data()
{
    QTest::addColumn<CurveEditorKind>("editor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("textAfter");
    for (auto e : {CurveEditorKind::Pressure, CurveEditorKind::TemperatureFuel}) {
        const QByteArray n = e == CurveEditorKind::Pressure ? "oil " : "temperature ";
        QTest::newRow(n + "digit 0") << e << "1" << int('0') << true << "1";
        QTest::newRow(n + "digit 9") << e << "1" << int('9') << true << "1";
        QTest::newRow(n + "point") << e << "1" << int('.') << true << "1";
        QTest::newRow(n + "slash") << e << "1" << int('/') << true << "1";
        QTest::newRow(n + "minus") << e << "1" << int('-') << false << "1";
        QTest::newRow(n + "colon") << e << "1" << int(':') << false << "1";
        QTest::newRow(n + "letter") << e << "1" << int('e') << false << "1";
        QTest::newRow(n + "blank") << e << "1" << int(' ') << false << "1";
        QTest::newRow(n + "ctrl-v") << e << "1" << 22 << false << "1";
        QTest::newRow(n + "backspace on two") << e << "12" << 8 << true << "12";
    }
    // Backspace on a box of fewer than 2 characters: the oil box becomes "0" at once.
    QTest::newRow("oil backspace on one") << CurveEditorKind::Pressure << "7" << 8 << false << "0";
    QTest::newRow("oil backspace on empty") << CurveEditorKind::Pressure << "" << 8 << false << "0";
    QTest::newRow("temperature backspace on one") << CurveEditorKind::TemperatureFuel << "7" << 8 << true << "7";
}

// Runs every row on point 0 of target 1 of the chosen editor, i.e. oil or temperature.
void TestCurveEdit::keyFilter()
{
    QFETCH(CurveEditorKind, editor);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(bool, passes);
    QFETCH(QString, textAfter);
    ParameterModel pm;
    CurveEditModel m(pm, target(editor, 1));
    m.setText(0, text);
    QCOMPARE(m.keyPress(0, code), passes);
    QCOMPARE(m.text(0), textAfter);
    // When backspace passes on a one-character box, the box empties; the test imitates that and
    // checks that leaving turns the empty box into "0".
    if (passes && code == 8 && text.size() == 1) {
        m.setText(0, QString()); // the box deletes the character
        m.leaveText(0);
        QCOMPARE(m.text(0), QStringLiteral("0"));
    }
}

// The Fahrenheit rows fit F = C × 9/5 + 32 rounded to whole degrees (98 gives 208.4, shown as 208;
// 97 gives 206.6, shown as 207). Bar is value / 100 to one decimal, and psi fits value × about
// 0.145 to one decimal (357 gives 51.765, shown as 51.8).
void TestCurveEdit::readOuts_data()
{
    QTest::addColumn<CurveEditorKind>("editor");
    QTest::addColumn<int>("curveTarget");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("first");  // Label3 / OFPSI
    QTest::addColumn<QString>("second"); // Label4
    QTest::newRow("°F 98") << CurveEditorKind::TemperatureFuel << 1 << 98 << "208°F" << "";
    QTest::newRow("°F 0") << CurveEditorKind::TemperatureFuel << 1 << 0 << "32°F" << "";
    QTest::newRow("°F 97") << CurveEditorKind::TemperatureFuel << 1 << 97 << "207°F" << "";
    QTest::newRow("°F 250") << CurveEditorKind::TemperatureFuel << 1 << 250 << "482°F" << "";
    // Fuel targets show no second unit: the Fahrenheit read-out is hidden and empty.
    QTest::newRow("fuel: none") << CurveEditorKind::TemperatureFuel << 2 << 98 << "" << "";
    QTest::newRow("sensor fuel: none") << CurveEditorKind::TemperatureFuel << 4 << 98 << "" << "";
    QTest::newRow("bar/psi 0") << CurveEditorKind::Pressure << 1 << 0 << "0.0Bar" << "0.0Psi";
    QTest::newRow("bar/psi 103") << CurveEditorKind::Pressure << 1 << 103 << "1.0Bar" << "14.9Psi";
    QTest::newRow("bar/psi 1000") << CurveEditorKind::Pressure << 1 << 1000 << "10.0Bar" << "145.0Psi";
    QTest::newRow("bar/psi 1200") << CurveEditorKind::Pressure << 1 << 1200 << "12.0Bar" << "174.0Psi";
    QTest::newRow("bar/psi 357") << CurveEditorKind::Pressure << 1 << 357 << "3.6Bar" << "51.8Psi";
}

void TestCurveEdit::readOuts()
{
    QFETCH(CurveEditorKind, editor);
    QFETCH(int, curveTarget);
    QFETCH(int, value);
    QFETCH(QString, first);
    QFETCH(QString, second);
    ParameterModel pm;
    // Target 4 is the configurable sensor in its fuel kind, so the sensor kind is set before the
    // editor opens.
    if (curveTarget == 4)
        QVERIFY(pm.setValue(QStringLiteral("Comb_Sensor_Type"), SensorFuel));
    CurveEditModel m(pm, target(editor, curveTarget));
    m.setSpinnerValue(value);
    // The plain read-out always echoes the spinner value; the derived units depend on the editor.
    QCOMPARE(m.valueText(), QString::number(value));
    if (editor == CurveEditorKind::Pressure) {
        QCOMPARE(m.barText(), first);
        QCOMPARE(m.psiText(), second);
    } else {
        QCOMPARE(m.fahrenheitVisible(), !first.isEmpty());
        QCOMPARE(m.fahrenheitText(), first);
    }
}

// Maps each command-button name and sensor kind to the editor it opens; rows that open nothing
// leave editor, target and input unused.
void TestCurveEdit::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("sensorKind");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<CurveEditorKind>("editor");
    QTest::addColumn<int>("curveTarget");
    QTest::addColumn<int>("input");
    QTest::newRow("oil") << "OPCurve_Command" << 0 << true << CurveEditorKind::Pressure << 1 << int(CurveInput::OilPressure);
    QTest::newRow("temperature") << "TemFuelCurve_Command" << 0 << true << CurveEditorKind::TemperatureFuel << 1
                                 << int(CurveInput::Temperature);
    QTest::newRow("fuel") << "Analog1_Command" << 0 << true << CurveEditorKind::TemperatureFuel << 2
                          << int(CurveInput::FuelLevel);
    // Sensor kind 0 is a digital input, so its curve button opens no editor.
    QTest::newRow("sensor digital") << "Analog2_Command" << 0 << false << CurveEditorKind::Pressure << 0 << 0;
    QTest::newRow("sensor temperature") << "Analog2_Command" << 1 << true << CurveEditorKind::TemperatureFuel << 3
                                        << int(CurveInput::Sensor);
    QTest::newRow("sensor pressure") << "Analog2_Command" << 2 << true << CurveEditorKind::Pressure << 2
                                     << int(CurveInput::Sensor);
    QTest::newRow("sensor fuel") << "Analog2_Command" << 3 << true << CurveEditorKind::TemperatureFuel << 4
                                 << int(CurveInput::Sensor);
    QTest::newRow("unknown") << "Command1" << 2 << false << CurveEditorKind::Pressure << 0 << 0;
}

// curveTargetForButton returns no target for kind 0 or an unknown name; otherwise editor, number
// and input must match the row.
void TestCurveEdit::buttons()
{
    QFETCH(QString, button);
    QFETCH(int, sensorKind);
    QFETCH(bool, opens);
    QFETCH(CurveEditorKind, editor);
    QFETCH(int, curveTarget);
    QFETCH(int, input);
    const auto t = curveTargetForButton(button, sensorKind);
    QCOMPARE(t.has_value(), opens);
    if (!t)
        return;
    QCOMPARE(t->editor, editor);
    QCOMPARE(t->targetNumber, curveTarget);
    QCOMPARE(int(t->input), input);
}

// Edits made without OK are dropped with the model: the store emits no changed signal and keeps
// both columns and the oil list selection.
void TestCurveEdit::cancelLeavesStore()
{
    ParameterModel pm;
    const QStringList x = pm.curves().column(CurveInput::OilPressure, CurveAxis::X, 1);
    const QStringList y = pm.curves().column(CurveInput::OilPressure, CurveAxis::Y, 1);
    QSignalSpy spy(&pm.curves(), &CurveStore::changed);
    {
        // The scope ends the model's life before the checks, as closing the editor does.
        CurveEditModel m(pm, target(CurveEditorKind::Pressure, 1));
        m.select(2);
        // Pointer y 0 combined with an arrow press and a typed X covers all three edit paths.
        m.dragTo(0);
        m.arrowKey(CurveEditModel::Arrow::Down);
        m.setText(2, QStringLiteral("77"));
        m.leaveText(2);
        // Closing without OK drops the model.
    }
    QCOMPARE(spy.count(), 0);
    QCOMPARE(pm.value(Oil), 8);
    QCOMPARE(pm.curves().column(CurveInput::OilPressure, CurveAxis::X, 1), x);
    QCOMPARE(pm.curves().column(CurveInput::OilPressure, CurveAxis::Y, 1), y);
}

QTEST_GUILESS_MAIN(TestCurveEdit)
#include "tst_curveedit.moc"
