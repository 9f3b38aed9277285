#include "config/modifiedparameters.h"
#include "config/factorydefaults.h"
#include "config/parametermodel.h"
#include "config/parametersettings.h"
#include "config/registercaptions.h"

namespace krv {

namespace {

// The settings a configuration holds: those with a register.
const QVector<const ParameterDef *> &listedSettings()
{
    static const QVector<const ParameterDef *> settings = [] {
        QVector<const ParameterDef *> out;
        for (const QString &key : settingKeys())
            if (const ParameterDef *def = findSetting(key); def && def->hasRegister())
                out << def;
        return out;
    }();
    return settings;
}

// What the control of a setting holds: a number box its text, an option group the option
// chosen, every other control its value; a register value the editor refuses as the text
// that names it ("#700").
QString heldValue(const SettingEditor &editor, const ParameterDef &def, const QString &text)
{
    if (text.startsWith(QLatin1Char('#')))
        return text;
    switch (def.kind) {
    case ControlKind::Spinner: return editor.model().text(def.id).trimmed();
    case ControlKind::Option: return editor.value(def).toString();
    default: return QString::number(editor.model().value(def.id));
    }
}

// An option group is named by its register ("Module Type"), every other setting by itself.
QString settingCaption(const ParameterDef &def, Language lang)
{
    if (def.kind == ControlKind::Option)
        return registerCaption(def.k, lang).trimmed();
    return parameterCaption(def, lang).trimmed();
}

} // namespace

QHash<QString, SettingValue> settingValues(const QVector<int> &registers, int version, Language lang)
{
    const SettingEditor editor(registers, version, lang);
    QHash<QString, SettingValue> out;
    for (const ParameterDef *def : listedSettings()) {
        const QString text = editor.text(*def).trimmed();
        out.insert(settingKey(*def), SettingValue{text, heldValue(editor, *def, text)});
    }
    return out;
}

ModifiedParameters::ModifiedParameters(int version, Language lang)
    : m_version(version), m_lang(lang), m_factory(settingValues(factoryRegisters(), version, lang))
{
}

void ModifiedParameters::setLastRead(const std::optional<QVector<int>> &registers)
{
    m_hasLastRead = registers.has_value();
    m_lastRead = registers ? settingValues(*registers, m_version, m_lang) : QHash<QString, SettingValue>();
}

QVector<ModifiedParameter> ModifiedParameters::rows(const QVector<int> &registers) const
{
    const QHash<QString, SettingValue> current = settingValues(registers, m_version, m_lang);
    QVector<ModifiedParameter> out;
    for (const ParameterDef *def : listedSettings()) {
        ModifiedParameter row;
        row.key = settingKey(*def);
        const SettingValue now = current.value(row.key);
        const SettingValue factory = m_factory.value(row.key);
        row.current = now.text;
        row.factory = factory.text;
        row.differsFromFactory = now.held != factory.held;
        if (m_hasLastRead) {
            const SettingValue read = m_lastRead.value(row.key);
            row.lastRead = read.text;
            row.differsFromRead = now.held != read.held;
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
