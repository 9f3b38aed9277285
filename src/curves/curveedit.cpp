/*
 * Looks up the sender-curve editors' targets, layouts and captions in static tables, converts
 * between Y values and dot positions in twips, and implements CurveEditModel. The model reads one
 * column of the SenderSelection's CurveStore when it is built. While the user edits, dot tops and
 * X texts live in the model's own arrays, and both are written back to the user column only when
 * accept() succeeds. Value changes go through setSpinner, which re-places the selected dot from
 * the integer spinner value.
 */
#include "curves/curveedit.h"
#include "domain/decimaltext.h"
#include "domain/numbers.h"

#include <QtGlobal>
#include <cmath>

namespace krv {

namespace {

// leaveText caps typed resistances at this value, and leftValue applies the same cap when the
// order is checked.
constexpr int XLimit = 6000; // largest resistance a box keeps

struct TargetRow {
    CurveEditorKind editor;
    int target;
    CurveInput input;
    CurveQuantity quantity;
};

// Each row ties an editor and target number to the store input it edits and the quantity on its Y
// axis. Sensor appears three times, once with pressure and twice in the temperature/fuel editor
// with different quantities.
const TargetRow Targets[] = {
    {CurveEditorKind::Pressure, 1, CurveInput::OilPressure, CurveQuantity::Pressure},
    {CurveEditorKind::Pressure, 2, CurveInput::Sensor, CurveQuantity::Pressure},
    {CurveEditorKind::TemperatureFuel, 1, CurveInput::Temperature, CurveQuantity::Temperature},
    {CurveEditorKind::TemperatureFuel, 2, CurveInput::FuelLevel, CurveQuantity::FuelLevel},
    {CurveEditorKind::TemperatureFuel, 3, CurveInput::Sensor, CurveQuantity::Temperature},
    {CurveEditorKind::TemperatureFuel, 4, CurveInput::Sensor, CurveQuantity::FuelLevel},
};

struct GeometryRow {
    CurveEditorKind editor;
    CurveQuantity quantity;
    double top;
    double height;
    int fullScale;
    int step;
};

// Rows are keyed by editor and quantity. Top and height place the chart box in twips, fullScale is
// the Y value at the box top, and step spaces the axis captions.
const GeometryRow Geometries[] = {
    {CurveEditorKind::Pressure, CurveQuantity::Pressure, 420, 3315, 1200, 150},
    {CurveEditorKind::TemperatureFuel, CurveQuantity::Temperature, 720, 2670, 250, 50},
    // The fuel chart is 50 twips taller at the top.
    {CurveEditorKind::TemperatureFuel, CurveQuantity::FuelLevel, 670, 2720, 200, 40},
};

// These are the dot centres in twips for each editor. The box extends BoxMargin beyond the first
// and last centres.
constexpr std::array<double, 8> OPDotX = {660, 1196, 1791, 2387, 2982, 3577, 4170, 4770};
constexpr std::array<double, 8> TemFuelDotX = {720, 1305, 1890, 2475, 3060, 3645, 4230, 4815};
constexpr double BoxMargin = 300; // between the box edge and the outer dot centres

struct CaptionSet {
    BiText windowTitle;
    BiText chartTitle;
    const char *yUnit;
};

const CaptionSet PressureCaptions = {{QT_TRANSLATE_NOOP("krv740", "Edit Custom Oil Pressure Sender")},
                                     {QT_TRANSLATE_NOOP("krv740", "Oil pressure sender curve")}, "Kpa"};
const CaptionSet TemperatureCaptions = {{QT_TRANSLATE_NOOP("krv740", "Edit Custom Temperature sender")},
                                        {QT_TRANSLATE_NOOP("krv740", "Temperature sender curve")}, "°C"};
const CaptionSet FuelCaptions = {{QT_TRANSLATE_NOOP("krv740", "Edit Custom Fuel Level sender")},
                                 {QT_TRANSLATE_NOOP("krv740", "Fuel level sender curve")}, "%"};

// Whole tenths of n / d, exact halves to the even neighbour, as "##0.0".
QString tenthsText(qint64 n, qint64 d)
{
    return decimalText(n, d * 10, 1);
}

} // namespace

QString CurveTarget::listName() const
{
    return senderListName(input);
}

std::optional<CurveTarget> curveTarget(CurveEditorKind editor, int targetNumber)
{
    // A linear search over Targets returns the first row matching both editor and number. An
    // unknown number gives nullopt.
    for (const TargetRow &r : Targets)
        if (r.editor == editor && r.target == targetNumber)
            return CurveTarget {r.editor, r.target, r.input, r.quantity};
    return std::nullopt;
}

std::optional<CurveTarget> curveTargetForButton(const QString &button, int sensorKind)
{
    // Button object names are compared exactly, and the first three buttons ignore sensorKind.
    if (button == QLatin1String("OPCurve_Command"))
        return curveTarget(CurveEditorKind::Pressure, 1);
    if (button == QLatin1String("TemFuelCurve_Command"))
        return curveTarget(CurveEditorKind::TemperatureFuel, 1);
    if (button == QLatin1String("Analog1_Command"))
        return curveTarget(CurveEditorKind::TemperatureFuel, 2);
    if (button == QLatin1String("Analog2_Command")) {
        // Only Analog2_Command depends on the sensor kind, and a kind outside the three listed
        // opens nothing.
        switch (sensorKind) {
        case SensorPressure: return curveTarget(CurveEditorKind::Pressure, 2);
        case SensorTemperature: return curveTarget(CurveEditorKind::TemperatureFuel, 3);
        case SensorFuel: return curveTarget(CurveEditorKind::TemperatureFuel, 4);
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

CurveGeometry curveGeometry(CurveEditorKind editor, CurveQuantity quantity)
{
    // The quantity is forced to one that has a geometry row for this editor. The pressure editor
    // always uses Pressure, and Pressure requested from the temperature/fuel editor becomes
    // Temperature.
    if (editor == CurveEditorKind::Pressure)
        quantity = CurveQuantity::Pressure;
    else if (quantity == CurveQuantity::Pressure)
        quantity = CurveQuantity::Temperature;
    CurveGeometry g;
    for (const GeometryRow &r : Geometries) {
        if (r.editor != editor || r.quantity != quantity)
            continue;
        g.boxTop = r.top;
        g.boxHeight = r.height;
        g.fullScale = r.fullScale;
        g.axisStep = r.step;
        // Captions run from 0 up to fullScale inclusive. For example, full scale 1200 with step
        // 150 gives nine captions: 0, 150, ..., 1200.
        for (int v = 0; v <= r.fullScale; v += r.step)
            g.axisCaptions << QString::number(v);
    }
    // With the pressure centres, the box runs from 660 - 300 = 360 to 4770 + 300 = 5070, a width
    // of 4710.
    g.dotX = editor == CurveEditorKind::Pressure ? OPDotX : TemFuelDotX;
    g.boxLeft = g.dotX.front() - BoxMargin;
    g.boxWidth = g.dotX.back() + BoxMargin - g.boxLeft;
    return g;
}

CurveCaptions curveCaptions(CurveEditorKind editor, CurveQuantity quantity, Language lang)
{
    // The pressure editor always takes the pressure captions. The other editor uses the fuel
    // captions for FuelLevel and the temperature captions for any other quantity.
    const CaptionSet &set = editor == CurveEditorKind::Pressure ? PressureCaptions
        : quantity == CurveQuantity::FuelLevel                  ? FuelCaptions
                                                                : TemperatureCaptions;
    CurveCaptions c;
    c.windowTitle = set.windowTitle.text(lang);
    c.chartTitle = set.chartTitle.text(lang);
    c.yUnit = QString::fromUtf8(set.yUnit);
    c.xUnit = QStringLiteral("Ohms");
    c.valueCaption = pick(lang, QT_TRANSLATE_NOOP("krv740", "Value under cursor"));
    c.ok = pick(lang, QT_TRANSLATE_NOOP("krv740", "OK"));
    c.cancel = pick(lang, QT_TRANSLATE_NOOP("krv740", "Cancel"));
    c.lang = lang;
    return c;
}

double dotTopForValue(const CurveGeometry &g, double value, double h)
{
    // Linear map: fullScale puts the dot centre on boxTop and 0 puts it on the box bottom.
    // Pressure geometry with value 600 gives 600 * 3315 / 1200 = 1657.5, a centre at 2077.5 and a
    // top at 2010.
    return (g.fullScale - value) * g.boxHeight / g.fullScale + g.boxTop - h / 2;
}

int valueForDotTop(const CurveGeometry &g, double top, double h)
{
    // Y = Int(FS - Int(c - T) / (H / FS)), evaluated exactly: Int(FS - m*FS/H) = FS - ceil(m*FS/H).
    const double c = top + h / 2;
    // The centre's distance below the box top is floored to whole twips, and the ceiling is then
    // taken in integers. Continuing the 2010 example: centre 2077.5, m = 1657, n = 1988400, d =
    // 3315, and n / d = 599.8 rounds up to 600, giving value 1200 - 600 = 600.
    const qint64 m = qint64(std::floor(c - g.boxTop));
    const qint64 n = m * g.fullScale;
    const qint64 d = qint64(std::llround(g.boxHeight));
    // This is an integer ceiling for positive d. For negative n, truncating toward zero is the
    // ceiling, so a centre above the box top yields a value above fullScale.
    const qint64 ceilQ = n >= 0 ? (n + d - 1) / d : -((-n) / d);
    return int(g.fullScale - ceilQ);
}

// ---- CurveEditModel ----------------------------------------------------------------------

CurveEditModel::CurveEditModel(SenderSelection &model, const CurveTarget &target)
    : m_model(model), m_target(target), m_geom(curveGeometry(target.editor, target.quantity))
{
    // The column selected in the input's list is the source. An X cell that reads as empty is
    // shown as 0.
    m_sourceColumn = model.selectedColumn(target.input);
    const CurveStore &store = model.curves();
    for (int i = 0; i < Points; ++i) {
        const QString x = store.cell(target.input, CurveAxis::X, i, m_sourceColumn);
        m_texts[size_t(i)] = x.isEmpty() ? QStringLiteral("0") : x;
        // A value outside the chart (a decoded configuration may hold one) sits on the box edge.
        const double y = typedNumber(store.cell(target.input, CurveAxis::Y, i, m_sourceColumn));
        placeDot(i, qBound(0.0, y, double(m_geom.fullScale)));
    }
    m_selected = 0;
    // The spinner is assigned directly, not through setSpinner, so opening runs no change
    // handling.
    m_spinner = dotValue(0);
    m_displayOhms = QStringLiteral("Ohms");
}

Language CurveEditModel::language() const
{
    return m_model.language();
}

double CurveEditModel::dotTop(int i) const
{
    // Indices outside 0..Points-1 are clamped to the nearest end point.
    return m_tops[size_t(qBound(0, i, Points - 1))];
}

int CurveEditModel::dotValue(int i) const
{
    return valueForDotTop(m_geom, dotTop(i));
}

QLineF CurveEditModel::segment(int i) const
{
    return QLineF(dotX(i), dotCentre(i), dotX(i + 1), dotCentre(i + 1));
}

void CurveEditModel::placeDot(int i, double value)
{
    // Only the top is stored. dotValue recomputes the value from it each time.
    m_tops[size_t(i)] = dotTopForValue(m_geom, value);
}

void CurveEditModel::setSpinner(int v)
{
    // The early return also decides whether a drag snaps. When dragTo leaves the value unchanged,
    // the dot stays where the pointer put it; a changed value re-places it at the value's exact
    // position.
    if (v == m_spinner)
        return; // an unchanged spinner runs no change handling
    m_spinner = v;
    onSpinnerChanged();
}

void CurveEditModel::onSpinnerChanged()
{
    placeDot(m_selected, m_spinner); // DotB and the two segments follow the dot
}

void CurveEditModel::select(int i)
{
    if (i < 0 || i >= Points)
        return;
    // Selecting a point refreshes the ohm read-out from its box and moves the spinner to the dot's
    // value. The dot is re-placed only if that value differs.
    m_selected = i;
    m_displayOhms = m_texts[size_t(i)] + QStringLiteral(" Ohms");
    setSpinner(dotValue(i));
}

void CurveEditModel::dragTo(double y)
{
    // The pointer is clamped to the box, so the dot's centre never leaves it. In the pressure box,
    // a pointer at 100 puts the centre at 420 and the value at 1200.
    const double centre = qBound(m_geom.boxTop, y, m_geom.boxBottom());
    m_tops[size_t(m_selected)] = centre - CurveGeometry::DotSize / 2;
    setSpinner(dotValue(m_selected));
}

void CurveEditModel::setSpinnerValue(int v)
{
    setSpinner(qBound(0, v, m_geom.fullScale));
}

void CurveEditModel::arrowKey(Arrow key)
{
    switch (key) {
    // Left and Right wrap around: Left from point 0 selects the last point, and Right from the
    // last point selects point 0.
    case Arrow::Left: select(m_selected == 0 ? Points - 1 : m_selected - 1); break;
    case Arrow::Right: select(m_selected == Points - 1 ? 0 : m_selected + 1); break;
    case Arrow::Up:
        // Up and Down move the spinner one unit and stop at 0 and fullScale without wrapping.
        if (m_spinner < m_geom.fullScale)
            setSpinner(m_spinner + 1);
        break;
    case Arrow::Down:
        if (m_spinner > 0)
            setSpinner(m_spinner - 1);
        break;
    }
}

void CurveEditModel::setText(int i, const QString &text)
{
    if (i < 0 || i >= Points)
        return;
    // Pressure boxes are cut to maxLength characters. The box is marked as being edited so that
    // accept() can finish it.
    m_texts[size_t(i)] = maxLength() > 0 ? text.left(maxLength()) : text;
    m_editing = i;
    if (i == m_selected)
        m_displayOhms = m_texts[size_t(i)] + QStringLiteral(" Ohms");
}

void CurveEditModel::focusText(int i)
{
    select(i);
}

bool CurveEditModel::keyPress(int i, int code)
{
    if (i < 0 || i >= Points)
        return false;
    if (code == 8) {
        // For code 8 in a pressure box holding fewer than two characters, the model sets the text
        // to "0" itself and drops the key, so the box does not become empty. In every other case
        // code 8 passes through.
        if (m_target.editor == CurveEditorKind::Pressure && m_texts[size_t(i)].size() < 2) {
            m_texts[size_t(i)] = QStringLiteral("0");
            m_editing = i;
            return false;
        }
        return true;
    }
    return code >= 46 && code <= 57; // '.', '/', '0'..'9'
}

void CurveEditModel::leaveText(int i)
{
    if (i < 0 || i >= Points)
        return;
    QString &t = m_texts[size_t(i)];
    const double v = typedNumber(t);
    // Values above XLimit become exactly XLimit; for example, 7000 becomes 6000. Other values are
    // rewritten by shortestDecimal.
    t = v > XLimit ? QString::number(XLimit) : shortestDecimal(v);
    // Only the box marked as being edited is unmarked, so leaving a different box keeps the
    // pending edit.
    if (m_editing == i)
        m_editing = -1;
    if (i == m_selected)
        m_displayOhms = t + QStringLiteral(" Ohms");
}

namespace {

// The value a box stands for once left: normalised and limited as leaveText() does.
double leftValue(const QString &text)
{
    // Because the capped value is compared, two boxes above XLimit compare as equal and pass the
    // order check.
    return std::min(typedNumber(text), double(XLimit));
}

} // namespace

int CurveEditModel::firstOutOfOrder() const
{
    // Only neighbouring pairs are compared, and equal neighbours are allowed. The first fall from
    // the left is the one reported.
    for (int i = 1; i < Points; ++i)
        if (leftValue(m_texts[size_t(i)]) < leftValue(m_texts[size_t(i - 1)]))
            return i;
    return -1;
}

QString CurveEditModel::orderMessage(int point, Language lang) const
{
    // Point 0 has no left neighbour, so it and any out-of-range point give an empty message.
    if (point < 1 || point >= Points)
        return {};
    auto shown = [this](int i) {
        const double v = leftValue(m_texts[size_t(i)]);
        return shortestDecimal(v);
    };
    // Points are counted from 1 at the left, as the user sees them.
    return pick(lang, QT_TRANSLATE_NOOP("krv740", "The resistance values must rise from left to right.\n"
                                                   "Point %1 (%2 Ohms) is below point %3 on its left (%4 Ohms)."))
        .arg(point + 1)
        .arg(shown(point))
        .arg(point)
        .arg(shown(point - 1));
}

QString CurveEditModel::barText() const
{
    if (m_target.editor != CurveEditorKind::Pressure)
        return {};
    return tenthsText(m_spinner, 10) + QStringLiteral("Bar"); // v / 100 in tenths
}

QString CurveEditModel::psiText() const
{
    if (m_target.editor != CurveEditorKind::Pressure)
        return {};
    return tenthsText(qint64(m_spinner) * 145, 100) + QStringLiteral("Psi"); // v * 0.145 in tenths
}

QString CurveEditModel::fahrenheitText() const
{
    if (!fahrenheitVisible())
        return {};
    // v * 9 / 5 + 32 to a whole number; the fraction is a multiple of 0.2, never a half.
    return QString::number(roundHalfEven(m_spinner * 9.0 / 5.0 + 32.0)) + QStringLiteral("°F");
}

QStringList CurveEditModel::curveX() const
{
    QStringList out;
    for (const QString &t : m_texts)
        out << t;
    return out;
}

QStringList CurveEditModel::curveY() const
{
    QStringList out;
    // Y values are read back from the dot positions, so they match what the chart shows.
    for (int i = 0; i < Points; ++i)
        out << QString::number(dotValue(i));
    return out;
}

bool CurveEditModel::accept()
{
    if (m_editing >= 0)
        leaveText(m_editing); // a box still being typed into counts as left
    // An order failure returns before anything is written, leaving both the store and the list
    // selection unchanged.
    if (firstOutOfOrder() >= 0)
        return false;
    // The list is switched to the user column first, and setColumn then emits changed once for
    // each axis.
    m_model.selectColumn(m_target.input, CurveStore::UserColumn);
    CurveStore &store = m_model.curves();
    store.setColumn(m_target.input, CurveAxis::X, CurveStore::UserColumn, curveX());
    store.setColumn(m_target.input, CurveAxis::Y, CurveStore::UserColumn, curveY());
    return true;
}

} // namespace krv
