#pragma once
// Which parameters of a configuration differ from the factory defaults or from what was last
// read from the controller, with the values side by side as the editor shows them: the rule of
// the editor's "Modified" view.
#include "config/parameterdefs.h"
#include "domain/language.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

namespace krv {

// One parameter (a setting: an option group counts once) of the "Modified" view.
struct ModifiedParameter {
    QString key;      // the setting key ("module.type", "cooling_blower.on_temperature")
    QString id;       // the control that shows it (for an option group its first button)
    QString caption;  // in the chosen language
    QString current;  // the values with their units ("65 °C"); lastRead "" without a read
    QString factory;
    QString lastRead;
    bool differsFromFactory = false;
    bool differsFromRead = false; // only with a last read
};

// A setting's value in one configuration: as the editor shows it, and what its control holds.
// Two configurations differ in a setting when what the controls hold differs: a list entry with
// the same code reads differently in the two module types ("06 Reserve", "06 Mains closed") and
// is the same value.
struct SettingValue {
    QString text;
    QString held;
};

// Every setting of one configuration, by setting key.
QHash<QString, SettingValue> settingValues(const QVector<int> &registers, int version, Language lang);

// The references a configuration is held against. The texts of the factory defaults and of the
// last read are made once; rows() then only decodes the configuration asked about.
class ModifiedParameters
{
public:
    // The factory defaults (factoryRegisters()) at a controller software version.
    ModifiedParameters(int version, Language lang);

    int version() const { return m_version; }
    Language language() const { return m_lang; }
    // The controller's configuration as last read (its 190 registers); none before a read.
    void setLastRead(const std::optional<QVector<int>> &registers);
    bool hasLastRead() const { return m_hasLastRead; }

    // Every parameter whose value in `registers` differs from the factory default or from the
    // last read, in definition order. A parameter back at its factory default still differing
    // from the controller is listed too: the write would change it.
    QVector<ModifiedParameter> rows(const QVector<int> &registers) const;

private:
    int m_version;
    Language m_lang;
    QHash<QString, SettingValue> m_factory;
    QHash<QString, SettingValue> m_lastRead;
    bool m_hasLastRead = false;
};

} // namespace krv
