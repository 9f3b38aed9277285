#pragma once
// Editing model of the two custom sender-curve editors (pressure, temperature and fuel).
//
// Everything lives in twips, the window unit the editors are laid out in: the chart box,
// the dot centres and the drag handle. A widget scales these coordinates to the screen and
// forwards the user's actions (clicks, drags, keys, typing, OK); the model holds the only
// copy of the curve being edited and of every rule that applies to it.
#include "curves/curvestore.h"
#include "domain/language.h"

#include <QLineF>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace krv {


enum class CurveEditorKind { Pressure, TemperatureFuel };
// What the Y axis of a curve measures.
enum class CurveQuantity { Pressure, Temperature, FuelLevel };

// The input an editor works on, as targetNumber selects it.
struct CurveTarget {
    CurveEditorKind editor;
    int targetNumber;        // 1..2 for pressure, 1..4 for temperature and fuel
    CurveInput input;        // table pair
    CurveQuantity quantity;
    QString listName() const; // the input's sender-type list ("Edit_OilIn_Combo", ...)
};

// nullopt for a targetNumber the editor does not know.
std::optional<CurveTarget> curveTarget(CurveEditorKind editor, int targetNumber);
// The editor a curve button on the configuration page opens; nullopt when the button opens
// nothing (Analog2_Command while input 4 is a digital input, unknown names).
// `sensorKind` is the value of Comb_Sensor_Type.
std::optional<CurveTarget> curveTargetForButton(const QString &button, int sensorKind);

// Layout of one editor, in twips.
struct CurveGeometry {
    static constexpr double DotSize = 135;  // width and height of a dot
    static constexpr double TextWidth = 480; // X value box under each dot
    static constexpr double TextHeight = 285;

    double boxTop = 0;
    double boxHeight = 0;
    double boxLeft = 0;
    double boxWidth = 0;
    int fullScale = 0;                 // Y value at the top edge of the box
    int axisStep = 0;                  // Y distance between two axis captions
    std::array<double, 8> dotX {};     // dot centres
    QStringList axisCaptions;          // from the bottom edge (0) up to the full scale

    double boxBottom() const { return boxTop + boxHeight; }
    double boxRight() const { return boxLeft + boxWidth; }
    // Vertical position of an axis value (the box top for the full scale).
    double yForValue(double v) const { return boxTop + (fullScale - v) * boxHeight / fullScale; }
};

CurveGeometry curveGeometry(CurveEditorKind editor, CurveQuantity quantity);

struct CurveCaptions {
    QString windowTitle;
    QString chartTitle;
    QString yUnit;
    QString xUnit;        // "Ohms"
    QString valueCaption; // "Value under cursor"
    QString ok;
    QString cancel;
    Language lang = Language::English; // of the texts above
};

CurveCaptions curveCaptions(CurveEditorKind editor, CurveQuantity quantity, Language lang);

// Mapping between a Y value and the top of a dot of height h.
double dotTopForValue(const CurveGeometry &g, double value, double h = CurveGeometry::DotSize);
int valueForDotTop(const CurveGeometry &g, double top, double h = CurveGeometry::DotSize);

class CurveEditModel
{
public:
    static constexpr int Points = CurveStore::Points;

    // Opening: takes the source column (the entry selected in the input's list) and places
    // the eight dots and X values from it. Point 0 is selected.
    CurveEditModel(SenderSelection &model, const CurveTarget &target);

    const CurveTarget &target() const { return m_target; }
    Language language() const;
    const CurveGeometry &geometry() const { return m_geom; }
    int sourceColumn() const { return m_sourceColumn; }
    int fullScale() const { return m_geom.fullScale; }

    // ---- dots, handle and segments ----------------------------------------------------
    int selected() const { return m_selected; }
    double dotTop(int i) const;
    double dotCentre(int i) const { return dotTop(i) + CurveGeometry::DotSize / 2; }
    double dotX(int i) const { return m_geom.dotX[size_t(i)]; }
    int dotValue(int i) const; // mapping from the dot's position
    // DotB sits on the selected dot.
    double handleTop() const { return dotTop(m_selected); }
    // Line2(i) joins the centres of dots i and i + 1 (i = 0..6).
    QLineF segment(int i) const;

    // ---- user actions -----------------------------------------------------------------
    // Mouse press on Dot(i), or the result of the arrow keys.
    void select(int i);
    // A drag move with the pointer at vertical position y (twips): the selected dot's centre
    // follows y inside the box.
    void dragTo(double y);
    // The spinner's own arrows (or any change of its value); clamped to 0..full scale.
    void setSpinnerValue(int v);
    // Arrow keys of the form: Left, Right, Up, Down. Returns false for other keys.
    enum class Arrow { Left, Right, Up, Down };
    void arrowKey(Arrow key);

    // ---- X value boxes ----------------------------------------------------------------
    QString text(int i) const { return m_texts[size_t(i)]; }
    // What the box shows after the user's typing (the widget applies accepted keys).
    void setText(int i, const QString &text);
    // A key press in Text1(i) with character code `code`. Returns true when the key goes on
    // to the box; false when it is dropped (the model may then have changed the text itself).
    bool keyPress(int i, int code);
    // Focus loss: normalise and limit to 6000. The order of the points is checked on OK, so
    // that values can be typed in any order.
    void leaveText(int i);
    // A box takes the focus: its point becomes the selected one, so that the read-outs
    // describe the point being typed.
    void focusText(int i);
    // Longest text a box takes (0 = no limit).
    int maxLength() const { return m_target.editor == CurveEditorKind::Pressure ? 4 : 0; }

    // ---- read-outs --------------------------------------------------------------------
    int spinnerValue() const { return m_spinner; }
    QString displayOhms() const { return m_displayOhms; } // "40 Ohms", or "Ohms" at opening
    QString valueText() const { return QString::number(m_spinner); } // Display_PIS
    // Pressure curves: bar and psi; empty otherwise.
    QString barText() const;  // Label3
    QString psiText() const;  // Label4
    // Temperature curves: °F, shown for temperature curves only (OFPSI).
    bool fahrenheitVisible() const { return m_target.quantity == CurveQuantity::Temperature; }
    QString fahrenheitText() const;

    // ---- closing ----------------------------------------------------------------------
    // The curve OK would store: X texts and Y values of the eight points.
    QStringList curveX() const;
    QStringList curveY() const;
    // The first point whose X value lies below the one before it, -1 when the X values
    // never fall from left to right (a box still being typed into counts as left).
    int firstOutOfOrder() const;
    // What OK tells the user when `point` lies below its left neighbour.
    QString orderMessage(int point, Language lang) const;
    // OK: when the X values rise from left to right, selects "User defined resistive type" in
    // the input's list, stores the curve in column 1 of the input's table pair and returns
    // true. Otherwise stores nothing and returns false. (Cancel simply drops the model.)
    bool accept();

private:
    void placeDot(int i, double value);
    void onSpinnerChanged();
    void setSpinner(int v);

    SenderSelection &m_model;
    CurveTarget m_target;
    CurveGeometry m_geom;
    int m_sourceColumn = 0;
    int m_selected = 0;
    int m_spinner = 0;
    int m_editing = -1; // box typed into and not yet left
    std::array<double, 8> m_tops {};
    std::array<QString, 8> m_texts;
    QString m_displayOhms;
};

} // namespace krv
