/*
 * Compares the model's current values with a stored reference, and marks image values that lie
 * outside their parameters' ranges. The constructor takes the first reference and listens to the
 * model. Each Value, Text or Entries change of a known parameter rechecks only that id, and a
 * Value change also clears the id's out-of-range mark. configurationDecoded replaces the
 * out-of-range set from the image, then resets the reference. recheck emits modifiedChanged and
 * the new count only when an id's state actually flips.
 */
#include "config/changetracker.h"
#include "config/parametermodel.h"
#include "curves/curvestore.h"

#include <tuple>

namespace krv {

namespace {

int listSize(const ParameterDef &def, int sensorKind)
{
    // The sender combo's list length depends on the sensor kind (pressure, fuel or other); every
    // other list holds minimum..maximum, so maximum+1 entries.
    if (def.id == QLatin1String("Edit_SenIn_Combo"))
        return vocabularySize(sensorKind == SensorPressure ? Vocab::OilSenderType
                              : sensorKind == SensorFuel   ? Vocab::FuelSenderType
                                                           : Vocab::SenderType);
    return def.maximum + 1;
}

} // namespace

QVector<OutOfRangeValue> outOfRangeValues(const QByteArray &image, int registersRead)
{
    QVector<OutOfRangeValue> out;
    // Sensor kind is the low byte of register 79; it selects both the sender list and the slider
    // ranges below.
    const int sensorKind = imageRegister(image, 79) & 0xFF;
    for (const ParameterDef &def : parameterDefinitions()) {
        // Registers at or beyond registersRead are not in the image, so a partial image never
        // flags them.
        if (!def.hasRegister() || def.k >= registersRead)
            continue;
        const int reg = imageRegister(image, def.k);
        std::optional<int> raw;
        int lo = def.minimum, hi = def.maximum;
        switch (registerInfo(def.k).encoding) {
        case Encoding::Scroll:
        case Encoding::ModuleAddress:
            if (def.role == RegisterRole::Second)
                break; // the "Setting" slider follows the decoded "Current" one
            // The 16-bit value is read as signed: 65535 becomes -1, so negative slider settings
            // compare correctly with a signed range.
            raw = qint16(quint16(reg));
            std::tie(lo, hi) = parameterRange(def, sensorKind);
            break;
        case Encoding::List:
            raw = qint16(quint16(reg));
            // A list index must lie in 0..size-1: with 5 entries hi is 4, and a raw 5 is reported.
            hi = listSize(def, sensorKind) - 1;
            break;
        case Encoding::Check:
            raw = qint16(quint16(reg));
            break;
        case Encoding::Number:
            raw = reg;
            if (def.id == QLatin1String("Gen_FullLoad_Text"))
                hi = std::min(imageRegister(image, 46), 6000);
            break;
        case Encoding::Poles:
            // A zero is never reported, since the control shows it as 4.
            if (reg != 0) // 0 shows as 4
                raw = reg;
            break;
        case Encoding::TwoBytes:
            // Main takes the high byte and the other role the low byte: 0x0A05 gives 10 and 5.
            raw = def.role == RegisterRole::Main ? reg >> 8 : reg & 0xFF;
            break;
        case Encoding::FlagAndList:
            // Only the list half is checked, as the low byte against minimum..maximum; the flag
            // half is not.
            if (def.role == RegisterRole::Second) {
                raw = reg & 0xFF;
                hi = def.maximum;
            }
            break;
        // Encodings not listed leave raw empty, so they are never reported.
        default:
            break;
        }
        if (raw && (*raw < lo || *raw > hi))
            out.append(OutOfRangeValue{def.id, def.k, *raw});
    }
    return out;
}

ChangeTracker &ChangeTracker::of(ParameterModel &model)
{
    // An existing direct child is reused, which keeps one tracker per model; a new one is parented
    // to the model, which then owns it.
    if (auto *t = model.findChild<ChangeTracker *>(QString(), Qt::FindDirectChildrenOnly))
        return *t;
    return *new ChangeTracker(model);
}

ChangeTracker::ChangeTracker(ParameterModel &model) : QObject(&model), m_model(model)
{
    setBaseline();
    connect(&m_model, &ParameterModel::configurationDecoded, this, &ChangeTracker::configurationDecoded);
    connect(&m_model, &ParameterModel::changed, this, [this](const QString &name, ParameterModel::Prop what) {
        if (what != ParameterModel::Prop::Value && what != ParameterModel::Prop::Text
            && what != ParameterModel::Prop::Entries)
            return;
        // Changes to names that are not parameter ids, such as value labels, are ignored.
        if (!findParameter(name))
            return;
        if (what == ParameterModel::Prop::Value && m_outOfRange.remove(name))
            emit outOfRangeChanged(name, false);
        recheck(name);
    });
}

QString ChangeTracker::state(const QString &id) const
{
    const ParameterDef *def = findParameter(id);
    if (!def)
        return {};
    // A spinner is compared by its text, since the typed text may not be a number; every other
    // kind is compared by its value.
    if (def->kind == ControlKind::Spinner)
        return m_model.text(id);
    return QString::number(m_model.value(id));
}

QString ChangeTracker::currentText(const QString &id) const
{
    const ParameterDef *def = findParameter(id);
    if (!def)
        return {};
    const Language lang = m_model.language();
    switch (def->kind) {
    case ControlKind::Slider: {
        const QString label = m_model.text(def->valueLabel);
        return label.isEmpty() ? QString::number(m_model.value(id)) : label;
    }
    case ControlKind::Spinner: {
        const QString unit = parameterUnit(*def, lang);
        return unit.isEmpty() ? m_model.text(id) : m_model.text(id) + QLatin1Char(' ') + unit;
    }
    case ControlKind::List: {
        const int i = m_model.value(id);
        const QStringList e = m_model.entries(id);
        // An index outside the entries, such as -1 for no selection, shows the no-entry text.
        return i >= 0 && i < e.size() ? e.at(i).trimmed() : noEntryText(lang);
    }
    case ControlKind::Check:
    case ControlKind::Option:
        return checkStateText(m_model.value(id) != 0, lang);
    }
    return {};
}

void ChangeTracker::setBaseline()
{
    m_baseline.clear();
    m_baseText.clear();
    for (const ParameterDef &def : parameterDefinitions()) {
        m_baseline.insert(def.id, state(def.id));
        m_baseText.insert(def.id, currentText(def.id));
    }
    // Every state now equals its reference, so this clears all modified marks and emits for each
    // id that had one.
    recheckAll();
}

void ChangeTracker::configurationDecoded(const QByteArray &image, int registersRead)
{
    QHash<QString, int> outside;
    for (const OutOfRangeValue &v : outOfRangeValues(image, registersRead))
        outside.insert(v.id, v.raw);
    // Ids that left the set are announced first, then every id in the new set, including ones that
    // were already marked.
    const QHash<QString, int> before = m_outOfRange;
    m_outOfRange = outside;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!outside.contains(it.key()))
            emit outOfRangeChanged(it.key(), false);
    for (auto it = outside.cbegin(); it != outside.cend(); ++it)
        emit outOfRangeChanged(it.key(), true);
    // The reference is taken after the marks, so it holds the freshly decoded state.
    setBaseline();
}

QStringList ChangeTracker::modifiedIds() const
{
    QStringList out;
    // Walking the definitions returns ids in definition order rather than in the set's hash order.
    for (const ParameterDef &def : parameterDefinitions())
        if (m_modified.contains(def.id))
            out << def.id;
    return out;
}

QString ChangeTracker::baselineText(const QString &id) const
{
    return m_baseText.value(id);
}

std::optional<int> ChangeTracker::outOfRange(const QString &id) const
{
    const auto it = m_outOfRange.constFind(id);
    if (it == m_outOfRange.constEnd())
        return std::nullopt;
    return *it;
}

void ChangeTracker::recheck(const QString &id)
{
    const bool modified = state(id) != m_baseline.value(id);
    // No signal is emitted when the modified state has not changed.
    if (modified == m_modified.contains(id))
        return;
    if (modified)
        m_modified.insert(id);
    else
        m_modified.remove(id);
    emit modifiedChanged(id, modified);
    emit modifiedCountChanged(modifiedCount());
}

void ChangeTracker::recheckAll()
{
    for (const ParameterDef &def : parameterDefinitions())
        recheck(def.id);
}

} // namespace krv
