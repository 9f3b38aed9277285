/*
 * Builds, on first use, the table of every register. Each register starts unused; the parameter
 * definitions then set encoding, controls and caption, the calibration registers get fixed
 * captions, and every register from 126 on becomes a curve point. registerInfo answers lookups
 * from the table, and imageRegister and makeImage convert between register values and a byte image
 * that holds register k high byte first at 2k+3.
 */
#include "config/registermap.h"
#include "config/parameterdefs.h"

namespace krv {

namespace {

QVector<RegisterInfo> buildMap()
{
    QVector<RegisterInfo> m(cfg::RegisterCount);
    for (int k = 0; k < cfg::RegisterCount; ++k)
        m[k] = RegisterInfo{k, Encoding::Empty, {}, {}, QStringLiteral("not used")};
    // Registers with a control: from the parameter definitions.
    for (const ParameterDef &d : parameterDefinitions()) {
        if (!d.hasRegister())
            continue;
        RegisterInfo &r = m[d.k];
        // Main sets encoding, control and caption, while Second only adds the second control, so
        // both roles of one register combine in one entry.
        if (d.role == RegisterRole::Main) {
            r.encoding = d.encoding;
            r.control = d.id;
            r.caption = d.registerName.isEmpty() ? d.caption : d.registerName;
            if (d.encoding == Encoding::Poles)
                r.control2 = d.valueLabel; // the spinner behind the text box
        } else if (d.role == RegisterRole::Second) {
            r.control2 = d.id;
        }
    }
    for (int k = 84; k <= 97; ++k)
        m[k].caption = QStringLiteral("calibration coefficient %1").arg(k - 84);
    m[100].caption = QStringLiteral("calibration coefficient of the config sensor");
    m[117].caption = QStringLiteral("calibration coefficient of the battery-bank voltage");

    static const char *const inputNames[] = {"Engine temperature", "Oil pressure", "Fuel level", "Config sensor"};
    for (int k = cfg::FirstCurveRegister; k < cfg::RegisterCount; ++k) {
        const int rel = k - cfg::FirstCurveRegister;
        const auto input = CurveInput(rel / 16);
        // Each input has 16 registers, 8 X then 8 Y. For register 170, rel is 44, the input is 2,
        // 44 % 16 = 12 gives Y, and the point is 4.
        const auto axis = (rel % 16) < 8 ? CurveAxis::X : CurveAxis::Y;
        const int point = rel % 8;
        RegisterInfo &r = m[k];
        r.encoding = axis == CurveAxis::X ? Encoding::CurveX : Encoding::CurveY;
        r.control = CurveStore::tableName(input, axis);
        r.caption = QStringLiteral("%1 curve %2 point %3")
                        .arg(QLatin1String(inputNames[int(input)]), axis == CurveAxis::X ? QStringLiteral("X") : QStringLiteral("Y"))
                        .arg(point);
        r.curveInput = input;
        r.curvePoint = point;
    }
    return m;
}

} // namespace

const RegisterInfo &registerInfo(int k)
{
    static const QVector<RegisterInfo> map = buildMap();
    static const RegisterInfo none{-1, Encoding::Empty, {}, {}, {}};
    // A k outside the table gets `none`, whose k of -1 registerCaption tests.
    return k >= 0 && k < map.size() ? map.at(k) : none;
}

bool hasControl(int k)
{
    return registerInfo(k).encoding != Encoding::Empty;
}

int imageRegister(const QByteArray &image, int k)
{
    // ImageSize is 383, so register 189, at bytes 381 and 382, is the last that fits.
    if (k < 0 || 2 * k + 4 >= image.size())
        return 0;
    return quint8(image.at(2 * k + 3)) * 256 + quint8(image.at(2 * k + 4));
}

QByteArray makeImage(const QVector<int> &registers)
{
    QByteArray image(cfg::ImageSize, '\0');
    for (int k = 0; k < cfg::RegisterCount && k < registers.size(); ++k) {
        // Only the low 16 bits of each value are kept.
        image[2 * k + 3] = char((registers.at(k) >> 8) & 0xFF);
        image[2 * k + 4] = char(registers.at(k) & 0xFF);
    }
    return image;
}

} // namespace krv
