#include "config/modifiedparameters.h"
#include "config/factorydefaults.h"
#include "config/parametersettings.h"
#include "config/registercaptions.h"

namespace krv {

namespace {

// The settings a configuration holds: those with a register.
QVector<const ParameterDef *> listedSettings()
{
    QVector<const ParameterDef *> out;
    for (const QString &key : settingKeys())
        if (const ParameterDef *def = findSetting(key); def && def->hasRegister())
            out << def;
    return out;
}

// An option group is named by its register ("Module Type"), every other setting by itself.
QString settingCaption(const ParameterDef &def, Language lang)
{
    if (def.kind == ControlKind::Option)
        return registerCaption(def.k, lang).trimmed();
    return parameterCaption(def, lang).trimmed();
}

} // namespace

QHash<QString, QString> settingTexts(const QVector<int> &registers, int version, Language lang)
{
    const SettingEditor editor(registers, version, lang);
    QHash<QString, QString> out;
    for (const ParameterDef *def : listedSettings())
        out.insert(settingKey(*def), editor.text(*def).trimmed());
    return out;
}

ModifiedParameters::ModifiedParameters(int version, Language lang)
    : m_version(version), m_lang(lang), m_factory(settingTexts(factoryRegisters(), version, lang))
{
}

void ModifiedParameters::setLastRead(const std::optional<QVector<int>> &registers)
{
    m_hasLastRead = registers.has_value();
    m_lastRead = registers ? settingTexts(*registers, m_version, m_lang) : QHash<QString, QString>();
}

QVector<ModifiedParameter> ModifiedParameters::rows(const QVector<int> &registers) const
{
    const QHash<QString, QString> current = settingTexts(registers, m_version, m_lang);
    QVector<ModifiedParameter> out;
    for (const ParameterDef *def : listedSettings()) {
        ModifiedParameter row;
        row.key = settingKey(*def);
        row.current = current.value(row.key);
        row.factory = m_factory.value(row.key);
        row.differsFromFactory = row.current != row.factory;
        if (m_hasLastRead) {
            row.lastRead = m_lastRead.value(row.key);
            row.differsFromRead = row.current != row.lastRead;
        }
        if (!row.differsFromFactory && !row.differsFromRead)
            continue;
        row.id = def->id;
        row.caption = settingCaption(*def, m_lang);
        out << row;
    }
    return out;
}

} // namespace krv
