#pragma once
// Decoding of the live block (52 registers from address 0) into the monitoring page's texts.
#include "monitor/displayupdate.h"
#include "monitor/readouts.h"
#include "domain/language.h"

#include <QByteArray>

namespace krv {

// A live register holding this value has no reading; its label shows the marker.
constexpr quint16 NoReading = 32766;
inline const QString &noReadingMarker()
{
    static const QString m = QStringLiteral("###");
    return m;
}

// The L-N / L-L views of the mains (0) and generator (1) voltages: the toggle buttons
// buttons carry the name of the other view, the view labels name the current one.
class VoltageViews
{
public:
    static constexpr int Mains = 0;
    static constexpr int Generator = 1;

    QString buttonCaption(int i) const { return m_button[i]; }
    QString labelCaption(int i) const { return m_label[i]; }
    // True when view i shows the phase-to-phase registers.
    bool showsLineToLine(int i) const { return m_button[i] != QLatin1String("L-L"); }
    // A click on toggle button i.
    void toggle(int i);
    void setButtonCaption(int i, const QString &c) { m_button[i] = c; }
    void setLabelCaption(int i, const QString &c) { m_label[i] = c; }
    bool buttonsEnabled() const { return m_enabled; }
    void setButtonsEnabled(bool on) { m_enabled = on; }
    // Captions (and enabled state) of both buttons and labels.
    DisplayUpdate captions() const;

private:
    QString m_button[2] = {QStringLiteral("L-L"), QStringLiteral("L-L")};
    QString m_label[2] = {QStringLiteral("L-N"), QStringLiteral("L-N")};
    bool m_enabled = true;
};

struct LiveContext {
    Language lang = Language::English;
    int sensorTypeIndex = 0; // list index of the configurable sensor's input type (its unit)
};

// `decodeLiveReadings`: texts of the read-outs, run time, counters, version and the state line
// from a live response laid out as in receiveBuffer. The state line is left unknown (left as it
// was) for state combinations the controller does not define.
LiveReadings decodeLiveReadings(const QByteArray &rx, const VoltageViews &views, const LiveContext &ctx);

// The state line alone; nullopt-like: `*known` false when the combination leaves it unchanged.
QString stateLine(const QByteArray &rx, Language lang, bool *known);

// The state line's parts: the state's name and its delay in seconds (-1 for an untimed state).
struct StateLineParts {
    bool known = false;
    QString name;
    int delay = -1;
    bool oneBlank = false; // name and delay separated by one blank
};
StateLineParts stateLineParts(const QByteArray &rx, Language lang);

// Unit caption of the configurable sensor for an index of its input-type list.
QString sensorUnit(int sensorTypeIndex);

} // namespace krv
