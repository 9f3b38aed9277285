#pragma once
// Parameters read and changed by key, as scripts do it (krv740ctl get and set).
//
// A setting is one parameter definition named by its key, or an option group named by its
// group's key ("module.type", "module.power_on_mode"). Values are taken in the editor's units:
// a number with or without the unit the editor shows ("14.5", "14.5Hz", "14.5 Hz"), a list
// entry by its key, by its text in either language (with or without the leading code
// number) or by its code, a check box as on/off, an option by its value key or caption.
// Changes go through the editor's own rules (ParameterModel) and touch only the registers
// of the parameters named; a batch is taken whole or not at all.
#include "config/parameterdefs.h"
#include "domain/language.h"

#include <QJsonValue>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace krv {

class ParameterModel;

// Every setting key, in definition order.
QStringList settingKeys();
// The definition a setting key names (an option group: its first option); nullptr when none.
const ParameterDef *findSetting(const QString &key);
// Up to `count` setting keys nearest to `key` (fewest edits, then definition order).
QStringList nearestSettingKeys(const QString &key, int count = 3);
// Splits "KEY=VALUE"; false when there is no '=' or no key.
bool splitAssignment(const QString &text, QString *key, QString *value);

// A configuration's settings, read and changed with the editor's rules.
class SettingEditor
{
public:
    // `registers`: the 190 register values (a file's fields, a controller's block).
    SettingEditor(const QVector<int> &registers, int version, Language lang);
    ~SettingEditor();

    // The value as the editor shows it, with the unit ("264 V", "14 Fuel relay output",
    // "on"); "#<register>" when the register holds a value the editor refuses.
    QString text(const ParameterDef &def) const;
    // The value for programs: a number in editor units, a list entry's or option's key,
    // "on"/"off"; null when the register holds a value the editor refuses.
    QJsonValue value(const ParameterDef &def) const;
    // Unit of a setting's value ("" for none).
    QString unit(const ParameterDef &def) const;

    // Takes "KEY=VALUE" assignments in order. All or nothing: on the first refusal nothing
    // stays changed; every refused assignment is described in the errors (empty when all
    // were taken).
    QStringList apply(const QVector<QPair<QString, QString>> &assignments);
    // The definitions the last successful apply changed, in the order given.
    const QVector<const ParameterDef *> &assigned() const { return m_assigned; }
    // For a write to a controller: the assignments it cannot take (a parameter its version
    // lacks, a mains parameter of an Auto Start Module, the module type below level 4).
    QStringList refusedByController(bool autoStartModule, int accessLevel, int version) const;

    // The registers after apply: those of the settings changed from the editor's encoding,
    // every other one as given (a file's register 100 repeats register 99).
    const QVector<int> &registers() const { return m_registers; }
    QVector<int> changedRegisters() const;
    const ParameterModel &model() const { return *m_model; }

private:
    bool roundTrips(const ParameterDef &def) const;
    QString assign(const ParameterDef &def, const QString &key, const QString &text);

    QVector<int> m_original;
    QVector<int> m_registers;
    int m_version;
    Language m_lang;
    std::unique_ptr<ParameterModel> m_model;
    QVector<const ParameterDef *> m_assigned;
};

} // namespace krv
