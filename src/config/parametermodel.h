#pragma once
// State of every editor control of the configuration pages, with the change handling a
// user's action runs. Widgets bind to it by objectName: they show value(), text(),
// entries(), isVisible(), minimum()/maximum() and call setValue()/setText()/commitText()
// for the user's actions; the model answers with changed() for every named item it alters.
//
// Setting a value from code runs the same handling as a user's change (the decoder and the
// factory defaults rely on that); a value outside a control's range is refused and the old
// value kept.
#include "config/registermap.h"
#include "curves/curvestore.h"
#include "presentation/controls.h"
#include "domain/language.h"
#include "domain/moduletype.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <optional>

namespace krv {

class ParameterModel : public QObject, public SenderSelection
{
    Q_OBJECT
public:
    enum class Prop {
        Value,   // value() of a control
        Text,    // text(): value labels, spinner text boxes, end captions, Label55(0), Module_Label
        Entries, // entries() of a list
        Visible, // isVisible() of any named item (controls, labels, frames, rows)
        Range,   // minimum()/maximum() of a slider or spinner
        Color,   // isRed() of a label (OICurrent_Trip_Label)
    };
    Q_ENUM(Prop)

    // Which curve columns the encoder takes.
    enum class CurveSource {
        Controller, // temperature and oil from the selected sender's column, fuel and sensor from column 1
        File,       // column 1 of all four
    };

    // Fills the lists (fillLists), applies the start-up layout (applyStartLayout),
    // the factory defaults (loadFactoryDefaults) and the standard curves (loadStandardCurves(0)). That
    // sequence ends in the same state every time for a language: it runs once per language
    // (and thread), and later models start as copies of that state.
    explicit ParameterModel(Language lang = Language::English, QObject *parent = nullptr);

    Language language() const override { return m_lang; }

    // ---- generic access by objectName ---------------------------------------------------
    bool hasControl(const QString &name) const;
    int value(const QString &name) const;
    // Sets a control's value as a user's change would (slider move, spinner step, list
    // selection, check box or option click). Returns false and keeps the old value when the
    // value is refused (outside the range, list index beyond the entries, unknown name).
    bool setValue(const QString &name, int value);
    // Text of a spinner text box, a value label or a caption the model keeps.
    QString text(const QString &name) const;
    // Typing into a spinner text box: stored as typed, no handling until commitText().
    void setText(const QString &name, const QString &text);
    // Lost focus of a spinner text box: normalisation and clamping.
    void commitText(const QString &name);
    QStringList entries(const QString &name) const;
    bool isVisible(const QString &name) const;  // true for names the model does not hide
    int minimum(const QString &name) const;
    int maximum(const QString &name) const;
    bool isRed(const QString &name) const;       // over-current label drawn in red
    // End captions of a slider ("30V", "620V"; "0kPa", "400kPa" for a pressure sensor).
    QString minimumCaption(const QString &name) const;
    QString maximumCaption(const QString &name) const;

    // Value label objectName of a slider ("Gens_OV_Label"), "" for other kinds.
    static QString valueLabelName(const QString &control);

    // ---- shared run state ----------------------------------------------------------------
    // The "Current" address slider (Soft_Addr_HScroll(0)); stationAddressChanged() tells the
    // station address holder of the session whenever it moves.
    int stationAddress() const;
    int moduleVersion() const { return m_moduleVersion; }
    void setModuleVersion(int version);
    // Version gate after a version read: below 20 hides Frame2(6) and Frame2(4) and selects
    // the first entry of both input-type lists; otherwise shows both frames.
    void applyVersionGate(int version);
    // "Auto Start Module" or "AMF Module".
    QString moduleTypeName() const;
    ModuleType moduleType() const { return m_moduleType; }
    // Click of Module_Option(index): 0 "Auto Start Module", 1 "AMF Module".
    void chooseModuleType(int index);
    // The controller check: sets the module type and its layout without touching the options.
    void setModuleTypeFromController(ModuleType type);
    // The monitoring page tells whether its mains state list holds entries.
    void setMainsStateListEmpty(bool empty);

    // ---- start-up and defaults -----------------------------------------------------------
    void fillLists();
    void applyStartLayout();
    void applyModuleTypeLayout();
    void loadFactoryDefaults();
    void loadStandardCurves(int curveSet);

    // ---- configuration image -------------------------------------------------------------
    // Decodes a configuration image (register k at bytes 2k+3, 2k+4) into the controls and
    // the curve tables. `registersRead`: registers the image really holds (138 after a read
    // of a controller below version 20, 154 after a file load below version 20); registers
    // beyond it decode as 0. Below version 20 only the temperature and oil curves are taken.
    void decodeImage(const QByteArray &image, int version, int registersRead);
    // The same, with the extent a read of a controller of that version has.
    void decodeImage(const QByteArray &image, int version);
    void decodeImage(const QByteArray &image) { decodeImage(image, m_moduleVersion); }

    // Register k from the controls (0..189). nullopt when the value cannot be collected (a
    // text box that does not hold a number, a value outside 0..65535). Empty registers give 0.
    std::optional<int> encodeRegister(int k, CurveSource source) const;
    // All 190 registers; for files register 100 repeats register 99. nullopt when one
    // register cannot be collected.
    std::optional<QVector<int>> encodeAll(CurveSource source) const;

    // ---- curves --------------------------------------------------------------------------
    CurveStore &curves() override { return m_curves; }
    const CurveStore &curves() const override { return m_curves; }
    // Sender-type list of a curve input ("Edit_TemIn_Combo", ...).
    static QString senderListName(CurveInput input) { return krv::senderListName(input); }
    // Column of the sender currently selected for an input.
    int selectedColumn(CurveInput input) const override;
    void selectColumn(CurveInput input, int column) override;

signals:
    void changed(const QString &name, krv::ParameterModel::Prop what);
    void stationAddressChanged(int addr);
    void moduleTypeChanged(const QString &moduleTypeName);
    // decodeImage has applied an image (a read or a file load).
    void configurationDecoded(const QByteArray &image, int registersRead);

private:
    struct StartUp {};
    // Runs the start-up sequence itself.
    ParameterModel(Language lang, StartUp);
    void startUp();

    struct State {
        const ControlInfo *info = nullptr;
        int value = 0;
        int minimum = 0;
        int maximum = 0;
        QString text;          // spinner text box
        QStringList entries;   // lists
    };

    State *state(const QString &name);
    const State *state(const QString &name) const;
    bool applyValue(State &s, int value, bool fromCode);
    void afterValueChange(State &s, int oldValue);
    void setLabel(const QString &name, const QString &text);
    void setVisible(const QString &name, bool visible);
    void setRange(State &s, int minimum, int maximum);
    void setEntries(State &s, const QStringList &entries, int select);
    void setSpinner(State &s, int value);
    void syncSpinnerText(State &s);
    void refreshLabel(State &s);
    void refreshOverCurrent(bool red);
    void onCheckClick(int index);
    void onFuelTypeClick();
    void onSensorTypeClick();
    void decodeCurves(const QByteArray &image, int version, int registersRead);
    double fullLoadNumber() const;

    Language m_lang;
    QVector<State> m_states;
    QHash<QString, int> m_index;         // objectName (and up-down name) -> m_states
    QHash<QString, QString> m_texts;     // labels and captions
    QSet<QString> m_hidden;              // named items currently hidden
    bool m_overCurrentRed = false;
    bool m_mainsStateEmpty = true;
    int m_moduleVersion = 20;
    ModuleType m_moduleType = ModuleType::AMF;
    CurveStore m_curves;
};

} // namespace krv
