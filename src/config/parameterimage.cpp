// ParameterModel: the configuration image decoded into the controls and encoded from them.
#include "config/parametermodel.h"
#include "config/controltable.h"
#include "config/parameternames.h"

#include <map>
#include <algorithm>
#include <memory>

namespace krv {

using namespace parameternames;

// ---- decoding ------------------------------------------------------------------------------

void ParameterModel::decodeImage(const QByteArray &image, int version)
{
    // With no count given, the registers read follow the version: cfg::ShortBlockCount before
    // cfg::CurveVersion, cfg::RegisterCount from it on.
    decodeImage(image, version, version < cfg::CurveVersion ? cfg::ShortBlockCount : cfg::RegisterCount);
}

void ParameterModel::decodeImage(const QByteArray &image, int version, int registersRead)
{
    // Raw values above 32767 are not applied, so the control keeps what it showed before; 65535
    // changes nothing.
    auto applySigned = [&](const QString &control, int v) {
        if (v <= 32767)
            setValue(control, v);
    };
    // hi and lo split the 16-bit register, e.g. 0x0312 gives hi 3 and lo 18; each encoding takes
    // the parts it needs.
    auto applyRegister = [&](int k) {
        const RegisterInfo &r = registerInfo(k);
        const int v = imageRegister(image, k);
        const int hi = v >> 8, lo = v & 0xFF;
        switch (r.encoding) {
        case Encoding::Empty:
        case Encoding::CurveX:
        // Curve registers are filled by decodeCurves after this loop, and Empty registers carry
        // nothing.
        case Encoding::CurveY: break;
        case Encoding::Scroll:
        case Encoding::List:
        case Encoding::Check: applySigned(r.control, v); break;
        case Encoding::Number: {
            State *s = state(r.control);
            // The spinner moves only for an in-range value, but the text always shows the raw
            // number, so an out-of-range value stays visible.
            if (v >= s->minimum && v <= s->maximum)
                setSpinner(*s, v);
            setText(r.control, QString::number(v));
            break;
        }
        // A raw 0 is shown as 4; encodeRegister writes the text back as it stands.
        case Encoding::Poles: setValue(r.control, v == 0 ? 4 : v); break;
        case Encoding::PowerOnMode:
            // 0, 1 and 2 select Option1, Option2 and Option3; larger values leave the buttons as
            // they were.
            if (v <= 2)
                setValue(v == 0 ? QStringLiteral("Option1") : v == 1 ? QStringLiteral("Option2") : QStringLiteral("Option3"), 1);
            break;
        case Encoding::ModuleAddress: applySigned(r.control, v); break;
        case Encoding::CrankCode: {
            // Row v holds the states of hide_Check(0..2); encodeRegister inverts it as 3*c2 + 2*c0
            // + c1 - 1. For example, v=4 gives {1,0,1}, and 3 + 2 + 0 - 1 = 4.
            static const int codes[6][3] = {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
            if (v > 5)
                break;
            // Boxes that become checked first, so the crank rule never undoes a cleared one.
            for (int pass = 1; pass >= 0; --pass)
                for (int i = 0; i < 3; ++i)
                    if (codes[v][i] == pass)
                        setValue(idx("hide_Check", i), pass);
            break;
        }
        case Encoding::InputTypes:
            // Any nonzero high byte sets the flag. Encoding adds 768 for a set flag, so a written
            // high byte is 3.
            setValue(r.control, hi != 0 ? 1 : 0);
            setValue(r.control2, lo);
            break;
        // An odd low byte selects Module_Option(0), an even one Module_Option(1); encoding writes
        // 20 for the latter and 21 otherwise, keeping the low bit consistent.
        case Encoding::ModuleType: setValue(idx("Module_Option", (lo & 1) ? 0 : 1), 1); break;
        case Encoding::TwoBytes:
            setValue(r.control, hi);
            setValue(r.control2, lo);
            break;
        case Encoding::FlagAndList:
            // Bit 15 is the flag and the low byte the list entry; bits 8 to 14 are not shown.
            setValue(r.control, (v & 0x8000) ? 1 : 0);
            setValue(r.control2, lo);
            break;
        }
    };

    // Only registers below cfg::ParamRegCount go through applyRegister; decodeCurves handles the
    // rest.
    for (int k = 0; k < cfg::ParamRegCount; ++k) {
        applyRegister(k);
        if (k == 79) {
            // The input kinds rebuild the sensor's sender list and the threshold range:
            // apply the sender type and the threshold once more.
            applyRegister(51);
            applyRegister(5);
        }
    }
    decodeCurves(image, version, registersRead);
    // Emitted last, so listeners see the controls and curves already set.
    emit configurationDecoded(image, registersRead);
}

void ParameterModel::decodeCurves(const QByteArray &image, int version, int registersRead)
{
    // Each group is eight registers: g/2 picks the input and even g the X axis. For example, g=5
    // is input 2, Y, starting at cfg::FirstCurveRegister + 40.
    const int groups = version >= cfg::CurveVersion ? 8 : 4;
    for (int g = 0; g < groups; ++g) {
        const auto input = CurveInput(g / 2);
        const auto axis = g % 2 == 0 ? CurveAxis::X : CurveAxis::Y;
        const int first = cfg::FirstCurveRegister + 8 * g;
        // Points go into the input's selected column; an invalid column skips the group, and
        // column 0 is filled with "0" without reading.
        const int n = selectedColumn(input);
        if (n < 0 || n >= CurveStore::Columns)
            continue;
        for (int p = 0; p < CurveStore::Points; ++p) {
            if (n == 0) {
                m_curves.setCell(input, axis, p, 0, QStringLiteral("0"));
                continue;
            }
            // A register the read or the file did not cover counts as 0, whatever the
            // table held before: nothing of an earlier configuration survives.
            const int raw = first + p < registersRead ? imageRegister(image, first + p) : 0;
            m_curves.setCell(input, axis, p, n, CurveStore::decodeRegister(axis, raw));
        }
    }
}

// ---- encoding ------------------------------------------------------------------------------

std::optional<int> ParameterModel::encodeRegister(int k, CurveSource source) const
{
    const RegisterInfo &r = registerInfo(k);
    // A value outside 0..65535 makes the register unencodable.
    auto inRange = [](qint64 v) -> std::optional<int> {
        if (v < 0 || v > 65535)
            return std::nullopt;
        return int(v);
    };
    auto number = [&](const QString &control) -> std::optional<int> {
        const auto v = parseDecimal(text(control));
        if (!v)
            return std::nullopt;
        // The text is rounded half to even: "12.5" gives 12 and "13.5" gives 14. Unparseable text
        // yields no value.
        return inRange(roundHalfEven(*v));
    };
    switch (r.encoding) {
    case Encoding::Empty: return 0;
    case Encoding::Scroll:
    case Encoding::List:
    case Encoding::Check: return inRange(value(r.control));
    case Encoding::Number:
    case Encoding::Poles: return number(r.control);
    // With neither Option1 nor Option2 set, the result is 2.
    case Encoding::PowerOnMode: return value(QStringLiteral("Option1")) ? 0 : value(QStringLiteral("Option2")) ? 1 : 2;
    case Encoding::ModuleAddress: return inRange(value(r.control2));
    case Encoding::CrankCode: {
        const int c0 = value(idx("hide_Check", 0)), c1 = value(idx("hide_Check", 1)), c2 = value(idx("hide_Check", 2));
        return inRange(3 * c2 + 2 * c0 + c1 - 1);
    }
    case Encoding::InputTypes: return inRange(value(r.control2) + (value(r.control) != 0 ? 768 : 0));
    case Encoding::ModuleType: return value(idx("Module_Option", 1)) ? 20 : 21;
    case Encoding::TwoBytes: return inRange(value(r.control) * 256 + value(r.control2));
    case Encoding::FlagAndList: return inRange(value(r.control) * 32768 + value(r.control2));
    case Encoding::CurveX:
    case Encoding::CurveY: {
        // For the controller, the temperature and oil pressure curves come from their selected
        // columns; all other curves, and every curve for a file, come from the user column.
        const bool selected = source == CurveSource::Controller
                              && (r.curveInput == CurveInput::Temperature || r.curveInput == CurveInput::OilPressure);
        const int column = selected ? selectedColumn(r.curveInput) : CurveStore::UserColumn;
        const auto axis = r.encoding == Encoding::CurveX ? CurveAxis::X : CurveAxis::Y;
        const int v = CurveStore::encodeCell(axis, m_curves.cell(r.curveInput, axis, r.curvePoint, column));
        // A negative result from encodeCell marks a cell that cannot be encoded.
        if (v < 0)
            return std::nullopt;
        return v;
    }
    }
    return std::nullopt;
}

// All or nothing: the first register that cannot be encoded makes the whole result empty.
std::optional<QVector<int>> ParameterModel::encodeAll(CurveSource source) const
{
    QVector<int> regs(cfg::RegisterCount, 0);
    for (int k = 0; k < cfg::RegisterCount; ++k) {
        const auto v = encodeRegister(k, source);
        if (!v)
            return std::nullopt;
        regs[k] = *v;
    }
    // For a file, register 100 carries the same value as register 99.
    if (source == CurveSource::File)
        regs[100] = regs[99];
    return regs;
}

} // namespace krv
