/*
 * Builds the parameter catalogue as JSON. parameterMetadata walks every definition from
 * parameterDefinitions and turns each one into an object through entry, which uses small helpers
 * to convert raw integers to editor units and enums to fixed strings. Texts in the chosen language
 * sit beside objects that carry both English and Chinese. List parameters also get their entries
 * and a vocabulary table, and option parameters get a value taken from their key.
 */
#include "config/parametermetadata.h"
#include "config/parameterdefs.h"
#include "domain/decimaltext.h"
#include "presentation/vocabulary.h"

#include <QJsonArray>
#include <functional>

namespace krv {

namespace {

// A raw value in editor units, as a JSON number (tenths become 26.4).
QJsonValue editorNumber(const ParameterDef &def, int raw)
{
    // Parameters with a scale of 1 go out unchanged as JSON integers. Any other raw value is
    // rendered as decimal text with def.decimals places and parsed back, so the number has no more
    // digits than that text.
    if (def.scale == 1)
        return raw;
    return decimalText(raw, def.scale, def.decimals).toDouble();
}

// Widget names for the "kind" field; a spinner appears as "number" here just as it does in
// typeName.
QString kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Slider: return QStringLiteral("slider");
    case ControlKind::Spinner: return QStringLiteral("number");
    case ControlKind::Check: return QStringLiteral("check");
    case ControlKind::Option: return QStringLiteral("option");
    case ControlKind::List: return QStringLiteral("list");
    }
    // Reached only for a value outside the enumerators; the field then holds an empty string.
    return {};
}

// What a script sets: a number, an on/off switch, a list entry or one of a group's options.
QString typeName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Slider:
    case ControlKind::Spinner: return QStringLiteral("number");
    case ControlKind::Check: return QStringLiteral("switch");
    case ControlKind::Option: return QStringLiteral("option");
    case ControlKind::List: return QStringLiteral("list");
    }
    return {};
}

// The write rule comes from the definition that owns the register, not from def itself, so every
// parameter sharing a register reports the same answer. A parameter without a register, or a
// register without an owning definition, gives "never".
QString writtenName(const ParameterDef &def)
{
    const ParameterDef *main = def.hasRegister() ? registerParameter(def.k) : nullptr;
    if (!main)
        return QStringLiteral("never");
    switch (main->write) {
    case WriteWhen::Always: return QStringLiteral("always");
    case WriteWhen::MainsOnly: return QStringLiteral("amf_module_only");
    case WriteWhen::Superuser: return QStringLiteral("access_level_4_and_5");
    }
    return {};
}

// Calls the text function once per language and keys the results "en" and "zh".
QJsonObject both(const std::function<QString(Language)> &text)
{
    return {{QStringLiteral("en"), text(Language::English)}, {QStringLiteral("zh"), text(Language::Chinese)}};
}

// Range ends, step and default all pass through editorNumber, so they share the editor's units.
// register and since_version become JSON null when absent (no register, or a version of 0).
QJsonObject entry(const ParameterDef &def, Language lang)
{
    const auto [lo, hi] = parameterRange(def);
    QJsonObject o{
        {QStringLiteral("key"), def.key},
        {QStringLiteral("setting"), settingKey(def)},
        {QStringLiteral("id"), def.id},
        {QStringLiteral("register"), def.hasRegister() ? QJsonValue(def.k) : QJsonValue()},
        {QStringLiteral("bits"), def.bits},
        {QStringLiteral("kind"), kindName(def.kind)},
        {QStringLiteral("type"), typeName(def.kind)},
        {QStringLiteral("min"), editorNumber(def, lo)},
        {QStringLiteral("max"), editorNumber(def, hi)},
        {QStringLiteral("step"), editorNumber(def, def.step)},
        {QStringLiteral("decimals"), def.decimals},
        {QStringLiteral("scale"), def.scale},
        {QStringLiteral("unit"), parameterUnit(def, lang)},
        {QStringLiteral("units"), both([&](Language l) { return parameterUnit(def, l); })},
        {QStringLiteral("default"), editorNumber(def, def.defaultValue)},
        {QStringLiteral("caption"), parameterCaption(def, lang)},
        {QStringLiteral("captions"), both([&](Language l) { return parameterCaption(def, l); })},
        {QStringLiteral("help"), both([&](Language l) { return parameterHelp(def, l); })},
        {QStringLiteral("written"), writtenName(def)},
        {QStringLiteral("since_version"), def.sinceVersion ? QJsonValue(def.sinceVersion) : QJsonValue()},
    };
    if (def.kind == ControlKind::List) {
        // The entries in the chosen language come from the auto start module's vocabulary, while
        // the vocabulary table below uses the AMF module's. Codes are list positions, and value(c)
        // yields an empty string where a language has fewer entries than there are keys.
        o.insert(QStringLiteral("entries"),
                 QJsonArray::fromStringList(vocabularyEntries(def.vocab, lang, ModuleType::AutoStart)));
        const QStringList keys = vocabularyKeys(def.vocab);
        const QStringList en = vocabularyEntries(def.vocab, Language::English, ModuleType::AMF);
        const QStringList zh = vocabularyEntries(def.vocab, Language::Chinese, ModuleType::AMF);
        QJsonArray vocabulary;
        for (int c = 0; c < keys.size(); ++c)
            vocabulary.append(QJsonObject{{QStringLiteral("code"), c},
                                          {QStringLiteral("key"), keys[c]},
                                          {QStringLiteral("en"), en.value(c)},
                                          {QStringLiteral("zh"), zh.value(c)}});
        o.insert(QStringLiteral("vocabulary"), vocabulary);
    }
    // An option's value is the last dot-separated part of its key; for example, a key "a.b.manual"
    // gives "manual".
    if (def.kind == ControlKind::Option)
        o.insert(QStringLiteral("value"), def.key.section(QLatin1Char('.'), -1));
    return o;
}

} // namespace

// The language field uses the short codes en and zh for the two known languages and lang.code()
// for any other.
QJsonObject parameterMetadata(Language lang)
{
    QJsonArray parameters;
    for (const ParameterDef &def : parameterDefinitions())
        parameters.append(entry(def, lang));
    return {{QStringLiteral("format"), QLatin1String(ParameterMetadataFormat)},
            {QStringLiteral("format_version"), ParameterMetadataVersion},
            {QStringLiteral("language"), lang == Language::Chinese   ? QStringLiteral("zh")
                                     : lang == Language::English ? QStringLiteral("en")
                                                                 : lang.code()},
            {QStringLiteral("parameters"), parameters}};
}

} // namespace krv
