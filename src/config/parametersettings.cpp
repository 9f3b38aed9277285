/*
 * Reads and changes a configuration's parameters by setting key, using the same ParameterModel
 * rules the editor applies. settings() builds a key list and a key-to-definition map once. Text
 * and JSON values are read back through the model, and the raw register is shown instead whenever
 * re-encoding does not give the same value. apply parses each assignment in assign and stops at
 * nothing, so every error is collected. Any error rebuilds the model and registers from the
 * original values; otherwise only the named parameters' registers are re-encoded.
 * refusedByController then checks those same parameters against a target controller.
 */
#include "config/parametersettings.h"
#include "config/parametermodel.h"
#include "config/registermap.h"
#include "config/settingtexts.h"
#include "domain/decimaltext.h"
#include "presentation/vocabulary.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace krv {

using namespace settingtext;

namespace {

struct Settings {
    // Keys appear in definition order. byKey maps each key to the first definition that yields it,
    // so an option group's key finds its first option.
    QStringList keys;
    QHash<QString, const ParameterDef *> byKey;
};

const Settings &settings()
{
    // The static local is initialised once, on the first call, and the standard makes that
    // initialisation thread-safe.
    static const Settings s = [] {
        Settings out;
        for (const ParameterDef &d : parameterDefinitions()) {
            const QString key = settingKey(d);
            if (out.byKey.contains(key))
                continue;
            out.keys << key;
            out.byKey.insert(key, &d);
        }
        return out;
    }();
    return s;
}

// Computes the Levenshtein distance using a single row of b.size() + 1 cells. For example, "cat"
// and "cut" give 1, and "" and "abc" give 3.
int editDistance(const QString &a, const QString &b)
{
    QVector<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int up = row[j];
            // row[j] + 1 comes from the row above (a deletion) and row[j - 1] + 1 from the left
            // (an insertion). diagonal holds the previous row's j - 1 cell, which gives a match or
            // a substitution.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// A typed number as an exact fraction num / den (den a power of ten).
struct Exact {
    qint64 num = 0;
    qint64 den = 1;
};

// "14.5Hz" -> number "14.5", unit "Hz"; false when it does not start with a number.
bool splitNumber(const QString &text, Exact *number, QString *unit)
{
    // The pattern is an optional sign, up to 9 integer digits, an optional point with up to 6
    // fraction digits, and then the rest, trimmed, as the unit. Text with no digits, such as "."
    // or "Hz", is refused. "-14.5Hz" gives num -145, den 10 and unit "Hz".
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d{0,9})(?:\\.(\\d{0,6}))?\\s*(.*?)\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    const QString fraction = m.captured(3);
    qint64 den = 1;
    for (int i = 0; i < fraction.size(); ++i)
        den *= 10;
    // With at most 9 integer digits and 6 fraction digits, num stays below 10^15, which leaves
    // room in qint64 for the later multiplication by the scale.
    number->num = m.captured(2).toLongLong() * den + fraction.toLongLong();
    if (m.captured(1) == QLatin1String("-"))
        number->num = -number->num;
    number->den = den;
    *unit = m.captured(4);
    return true;
}

QString normalUnit(QString u)
{
    // "°C", " C" and "c" all normalise to "c", so the degree sign, spacing and case do not matter
    // when units are compared.
    return u.remove(QChar(0x00B0)).trimmed().toLower();
}

bool sameWord(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A list text without its leading code ("14 Fuel relay output" -> "Fuel relay output").
QString withoutCode(const QString &entry)
{
    // Only a one- or two-digit code followed by a space is removed. Text that starts any other way
    // comes back unchanged.
    static const QRegularExpression re(QStringLiteral("^\\d{1,2} "));
    return QString(entry).remove(re);
}

int sensorKindOf(const ParameterModel &model)
{
    return model.value(QStringLiteral("Comb_Sensor_Type"));
}

// The vocabulary a list shows now (the configurable sensor's follows its kind).
Vocab listVocab(const ParameterDef &def, const ParameterModel &model)
{
    if (def.id != QLatin1String("Edit_SenIn_Combo"))
        return def.vocab;
    const int kind = sensorKindOf(model);
    // Uses the same kind-to-vocabulary mapping as onSensorTypeClick, so values are read and
    // written against the list the model currently shows.
    return kind == SensorPressure ? Vocab::OilSenderType : kind == SensorFuel ? Vocab::FuelSenderType : Vocab::SenderType;
}

QString rangeEnd(const ParameterDef &def, int raw, Language lang, int kind)
{
    // Formats a raw bound with its unit for the range and step messages.
    return formatParameterValue(def, raw, lang, true, kind);
}

} // namespace

QStringList settingKeys()
{
    return settings().keys;
}

const ParameterDef *findSetting(const QString &key)
{
    return settings().byKey.value(key, nullptr);
}

QStringList nearestSettingKeys(const QString &key, int count)
{
    // Only the query is lower-cased; the stored keys are compared as they are.
    const QString wanted = key.trimmed().toLower();
    QVector<QPair<int, int>> scored; // distance, position
    const QStringList &keys = settings().keys;
    for (int i = 0; i < keys.size(); ++i) {
        // A key written without its group, or with another group, is near its name too.
        const int whole = editDistance(wanted, keys[i]);
        const int name = editDistance(wanted.section(QLatin1Char('.'), -1), keys[i].section(QLatin1Char('.'), -1));
        // A match on the part after the last '.' costs one more than the same distance on the
        // whole key. For example, "type" against "module.type" scores 0 + 1 = 1. stable_sort keeps
        // definition order among equal scores.
        scored << qMakePair(std::min(whole, name + 1), i);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList out;
    for (int i = 0; i < scored.size() && out.size() < count; ++i)
        out << keys[scored[i].second];
    return out;
}

bool splitAssignment(const QString &text, QString *key, QString *value)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    // A missing '=' (index -1) and a leading '=' (index 0) are both refused. A key made only of
    // spaces is refused by the isEmpty check. An empty value is allowed.
    if (eq <= 0)
        return false;
    *key = text.left(eq).trimmed();
    *value = text.mid(eq + 1).trimmed();
    return !key->isEmpty();
}

SettingEditor::SettingEditor(const QVector<int> &registers, int version, Language lang)
    : m_original(registers), m_registers(registers), m_version(version), m_lang(lang)
{
    // Both copies are padded with zeros or truncated to RegisterCount, so every register index
    // below it can be read and written.
    m_original.resize(cfg::RegisterCount);
    m_registers.resize(cfg::RegisterCount);
    m_model = std::make_unique<ParameterModel>(lang);
    m_model->setModuleVersion(version);
    m_model->decodeImage(makeImage(m_registers), version, cfg::RegisterCount);
}

SettingEditor::~SettingEditor() = default;

// A register counts as understood when re-encoding the model's decoded state gives back the raw
// value. A failed encode gives -1 and fails the test. Parameters without a register, and
// module-address registers, always pass.
bool SettingEditor::roundTrips(const ParameterDef &def) const
{
    if (!def.hasRegister() || registerInfo(def.k).encoding == Encoding::ModuleAddress)
        return true;
    return m_model->encodeRegister(def.k, ParameterModel::CurveSource::File).value_or(-1) == m_registers.value(def.k);
}

QString SettingEditor::unit(const ParameterDef &def) const
{
    if (def.kind != ControlKind::Slider && def.kind != ControlKind::Spinner)
        return {};
    return parameterUnit(def, m_lang, sensorKindOf(*m_model));
}

QString SettingEditor::text(const ParameterDef &def) const
{
    // A value the model does not re-encode is shown as "#" followed by the raw register, for
    // example "#65535".
    if (!roundTrips(def))
        return QStringLiteral("#%1").arg(m_registers.value(def.k));
    switch (def.kind) {
    case ControlKind::Slider:
    case ControlKind::Spinner:
        return formatParameterValue(def, m_model->value(def.id), m_lang, true, sensorKindOf(*m_model));
    case ControlKind::Check: return (m_model->value(def.id) ? On : Off).text(m_lang);
    // An index outside the current entries gives noEntryText instead of an entry.
    case ControlKind::List: {
        const int i = m_model->value(def.id);
        return m_model->entries(def.id).value(i, noEntryText(m_lang));
    }
    // The caption of the first option in the group whose value is non-zero; empty when none is
    // set.
    case ControlKind::Option:
        for (const ParameterDef *o : optionGroup(def.optionGroup))
            if (m_model->value(o->id))
                return parameterCaption(*o, m_lang);
        return {};
    }
    return {};
}

QJsonValue SettingEditor::value(const ParameterDef &def) const
{
    if (!roundTrips(def))
        return QJsonValue();
    const int v = m_model->value(def.id);
    switch (def.kind) {
    case ControlKind::Slider:
    case ControlKind::Spinner:
        // A scale of 1 returns the raw integer. Any other scale goes through decimalText with the
        // definition's decimals and comes back as a double.
        if (def.scale == 1)
            return v;
        return decimalText(v, def.scale, def.decimals).toDouble();
    case ControlKind::Check: return v ? QStringLiteral("on") : QStringLiteral("off");
    case ControlKind::List: {
        // The key at the list index comes from the vocabulary currently in use. An index without a
        // key gives null rather than an empty string.
        const QString key = vocabularyKeys(listVocab(def, *m_model)).value(v);
        return key.isEmpty() ? QJsonValue() : QJsonValue(key);
    }
    case ControlKind::Option:
        for (const ParameterDef *o : optionGroup(def.optionGroup))
            if (m_model->value(o->id))
                return o->key.section(QLatin1Char('.'), -1);
        return QJsonValue();
    }
    return QJsonValue();
}

// Returns an empty string when the assignment was taken, or a message in the editor's language
// saying why it was refused.
QString SettingEditor::assign(const ParameterDef &def, const QString &key, const QString &text)
{
    ParameterModel &model = *m_model;
    if (!def.hasRegister())
        return NoRegister.text(m_lang).arg(key);
    const int kind = sensorKindOf(model);
    switch (def.kind) {
    case ControlKind::Slider:
    case ControlKind::Spinner: {
        Exact n;
        QString given;
        if (!splitNumber(text, &n, &given))
            return NotANumber.text(m_lang).arg(key, text);
        const QString expected = parameterUnit(def, m_lang, kind);
        // A given unit must match the parameter's English or Chinese unit after normalUnit. A
        // parameter with no unit refuses any unit given.
        if (!given.isEmpty()) {
            const QString u = normalUnit(given);
            const bool known = !expected.isEmpty()
                               && (u == normalUnit(parameterUnit(def, Language::English, kind))
                                   || u == normalUnit(parameterUnit(def, Language::Chinese, kind)));
            if (!known)
                return expected.isEmpty() ? NoUnit.text(m_lang).arg(key, given)
                                          : WrongUnit.text(m_lang).arg(key, expected, given);
        }
        const int lo = model.minimum(def.id);
        const int hi = model.maximum(def.id);
        // raw = num · scale / den, compared exactly.
        const qint64 scaled = n.num * def.scale;
        const QString shown = given.isEmpty() ? text.trimmed() : text.trimmed();
        if (scaled < qint64(lo) * n.den || scaled > qint64(hi) * n.den)
            return OutOfRange.text(m_lang).arg(key, shown, rangeEnd(def, lo, m_lang, kind), rangeEnd(def, hi, m_lang, kind));
        // This is floor division for negative numbers as well. For example, -15 / 10 gives -((15 +
        // 9) / 10) = -2, which is floor(-1.5).
        const qint64 floorRaw = scaled >= 0 ? scaled / n.den : -((-scaled + n.den - 1) / n.den);
        const bool whole = floorRaw * n.den == scaled;
        // The range check above ensures floorRaw ≥ lo, so offGrid falls in [0, step).
        const qint64 offGrid = (floorRaw - lo) % def.step;
        if (!whole || offGrid != 0) {
            // below is the nearest grid value at or under the number, and above is the next one,
            // capped at hi. For example, 14.55 at scale 10 and step 1 gives floorRaw 145, which is
            // not whole, so 145 and 146 are offered.
            const int below = int(floorRaw - offGrid);
            const int above = below + def.step;
            return BetweenSteps.text(m_lang).arg(key, shown, rangeEnd(def, below, m_lang, kind),
                                                 rangeEnd(def, std::min(above, hi), m_lang, kind));
        }
        // The model checks the value again against its own state's range, and its refusal is
        // reported as well.
        if (!model.setValue(def.id, int(floorRaw)))
            return Refused.text(m_lang).arg(key, shown);
        return {};
    }
    case ControlKind::Check: {
        int v = -1;
        const QString t = text.trimmed();
        // The words are compared trimmed and case-insensitively. The on-words and off-words do not
        // overlap, so at most one of them sets v.
        for (const char *w : {"on", "1", "true", "yes", "checked", "开", "选中"})
            if (sameWord(t, QString::fromUtf8(w)))
                v = 1;
        for (const char *w : {"off", "0", "false", "no", "clear", "关", "未选"})
            if (sameWord(t, QString::fromUtf8(w)))
                v = 0;
        if (v < 0)
            return NotOnOff.text(m_lang).arg(key, t);
        // The model's rules may change the value back after setting it, so the value is read again
        // below instead of relying on the return of setValue.
        model.setValue(def.id, v);
        // The editor keeps generator frequency or magnetic pickup checked.
        if (model.value(def.id) != v)
            return CrankSource.text(m_lang).arg(key);
        return {};
    }
    case ControlKind::List: {
        const Vocab vocab = listVocab(def, model);
        const QStringList keys = vocabularyKeys(vocab);
        const QString t = text.trimmed();
        QVector<int> codes;
        // add skips codes already collected, so the same entry found in two languages counts once.
        // Only truly different entries make the text ambiguous.
        auto add = [&](int c) {
            if (!codes.contains(c))
                codes << c;
        };
        // Matching tries vocabulary keys first. Only when no key matches are entry texts tried, in
        // both languages, with and without their code. Only when neither matches is a plain number
        // taken as the code.
        for (int c = 0; c < keys.size(); ++c)
            if (sameWord(keys[c], t))
                add(c);
        if (codes.isEmpty()) {
            for (Language l : {Language::English, Language::Chinese})
                for (ModuleType type : {model.moduleType()}) {
                    const QStringList entries = vocabularyEntries(vocab, l, type);
                    for (int c = 0; c < entries.size(); ++c)
                        if (sameWord(entries[c], t) || sameWord(withoutCode(entries[c]), t))
                            add(c);
                }
        }
        bool isNumber = false;
        const int code = t.toInt(&isNumber);
        if (codes.isEmpty() && isNumber) {
            if (code < 0 || code >= keys.size())
                return OutOfRange.text(m_lang).arg(key, t, QStringLiteral("0"), QString::number(keys.size() - 1));
            add(code);
        }
        if (codes.isEmpty())
            return NotInList.text(m_lang).arg(key, t, keys.join(QStringLiteral(", ")));
        if (codes.size() > 1) {
            QStringList named;
            for (int c : codes)
                named << keys[c];
            return Ambiguous.text(m_lang).arg(key, t, named.join(QStringLiteral(", ")));
        }
        if (!model.setValue(def.id, codes.first()))
            return Refused.text(m_lang).arg(key, t);
        return {};
    }
    // The first option whose value key or caption in either language matches is selected. Setting
    // it to 1 clears the rest of its group in the model, or, for group 2, goes through
    // chooseModuleType.
    case ControlKind::Option: {
        const QString t = text.trimmed();
        const QVector<const ParameterDef *> options = optionGroup(def.optionGroup);
        QStringList values;
        for (const ParameterDef *o : options) {
            const QString valueKey = o->key.section(QLatin1Char('.'), -1);
            values << valueKey;
            if (sameWord(valueKey, t) || sameWord(parameterCaption(*o, Language::English), t)
                || sameWord(parameterCaption(*o, Language::Chinese), t)) {
                model.setValue(o->id, 1);
                return {};
            }
        }
        return NotInList.text(m_lang).arg(key, t, values.join(QStringLiteral(", ")));
    }
    }
    return {};
}

// Each assignment is checked against the model as the earlier ones left it, so order matters; for
// example, a sensor kind set before the sensor list changes which list the list value is read
// from. Processing continues after an error so that every refusal is reported.
QStringList SettingEditor::apply(const QVector<QPair<QString, QString>> &assignments)
{
    QStringList errors;
    QVector<const ParameterDef *> assigned;
    QStringList seen;
    for (const auto &[key, text] : assignments) {
        const ParameterDef *def = findSetting(key.trimmed().toLower());
        if (!def) {
            errors << UnknownKey.text(m_lang).arg(key, nearestSettingKeys(key).join(QStringLiteral(", ")));
            continue;
        }
        const QString settingName = settingKey(*def);
        // Duplicates are detected by the definition's setting key, so two spellings that resolve
        // to the same setting count as given twice.
        if (seen.contains(settingName)) {
            errors << GivenTwice.text(m_lang).arg(key);
            continue;
        }
        seen << settingName;
        const QString why = assign(*def, key, text);
        if (!why.isEmpty()) {
            errors << why;
            continue;
        }
        assigned << def;
    }
    if (!errors.isEmpty()) {
        // Nothing stays changed: the editor starts again from the registers as given.
        m_registers = m_original;
        m_model = std::make_unique<ParameterModel>(m_lang);
        m_model->setModuleVersion(m_version);
        m_model->decodeImage(makeImage(m_registers), m_version, cfg::RegisterCount);
        m_assigned.clear();
        return errors;
    }
    // Only the registers of the named parameters are rewritten, even if the model's rules changed
    // other controls. A failed encode leaves the register as it was.
    for (const ParameterDef *def : assigned) {
        m_registers[def->k] = m_model->encodeRegister(def->k, ParameterModel::CurveSource::File).value_or(m_registers[def->k]);
        if (registerInfo(def->k).encoding == Encoding::ModuleType)
            m_registers[100] = m_registers[99]; // the file repeats the module type there
    }
    m_assigned = assigned;
    return {};
}

// Gives one reason per assigned parameter, checked in this order: the controller's version, then a
// mains-only parameter on an auto-start module, then whether the register is in the write order
// for this access level.
QStringList SettingEditor::refusedByController(bool autoStartModule, int accessLevel, int version) const
{
    QStringList out;
    const QVector<int> order = writeOrder(autoStartModule, accessLevel, version);
    for (const ParameterDef *def : m_assigned) {
        const QString key = settingKey(*def);
        const ParameterDef *main = registerParameter(def->k);
        if (def->sinceVersion > version)
            out << NeedsVersion.text(m_lang).arg(key).arg(version).arg(def->sinceVersion);
        else if (main && main->write == WriteWhen::MainsOnly && autoStartModule)
            out << NotToAutoStart.text(m_lang).arg(key);
        else if (!order.contains(def->k))
            out << NeedsLevel.text(m_lang).arg(key);
    }
    return out;
}

// Lists, in ascending order, the register indexes whose value differs from the one given at
// construction.
QVector<int> SettingEditor::changedRegisters() const
{
    QVector<int> out;
    for (int k = 0; k < cfg::RegisterCount; ++k)
        if (m_registers.value(k) != m_original.value(k))
            out << k;
    return out;
}

} // namespace krv
