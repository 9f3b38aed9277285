// The number parsers and the conversions behind them: typed numbers, strict decimals,
// rounding, curve cells, file fields, value labels and calibration coefficients.
#include "fuzzinput.h"
#include "config/controltable.h"

#include "calibration/adjusttable.h"
#include "config/krvfile.h"
#include "curves/curvestore.h"
#include "presentation/controls.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>
#include <cstring>

using namespace krv;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t mode = in.byte();
    const double d = in.real();
    const uint16_t w = in.word();
    const QByteArray raw = in.bytes(64);
    const QString text = QString::fromUtf8(raw);

    // Whatever the text, a typed number is a number and prints again.
    const double typed = typedNumber(text);
    (void)shortestDecimal(typed);
    (void)roundHalfEven(typed);

    if (const auto v = parseDecimal(text)) {
        KRV_FUZZ_CHECK(std::isfinite(*v));
        (void)shortestDecimal(*v);
    }
    {
        // The quick path for plain decimals gives what the general parser gives, to the bit.
        bool ok = false;
        const double general = QLocale::c().toDouble(text.trimmed(), &ok);
        const auto v = parseDecimal(text);
        KRV_FUZZ_CHECK(v.has_value() == (ok && std::isfinite(general)));
        if (v)
            KRV_FUZZ_CHECK(std::memcmp(&*v, &general, sizeof general) == 0);
    }
    (void)roundHalfEven(d);
    if (std::isfinite(d) && std::fabs(d) < 1e15) {
        const qint64 r = roundHalfEven(d);
        KRV_FUZZ_CHECK(std::fabs(double(r) - d) <= 0.5);
    }
    (void)shortestDecimal(d);

    for (const CurveAxis axis : {CurveAxis::X, CurveAxis::Y}) {
        const int reg = CurveStore::encodeCell(axis, text);
        KRV_FUZZ_CHECK(reg >= -1 && reg <= 65535);
        (void)CurveStore::decodeRegister(axis, w);
    }

    const QByteArray field = "KRV740DC00" + raw;
    if (const auto f = krvfile::field(field, 0))
        KRV_FUZZ_CHECK(*f >= 0 && *f <= 65535);

    (void)fahrenheit(qint16(w));
    const auto &controls = controlTable();
    if (!controls.isEmpty())
        (void)formatValueLabel(controls.at(w % controls.size()), qint16(w), d, mode >> 1);

    const double m = in.real();
    const auto kind = adjust::Kind(mode % 3);
    (void)adjust::computeCoefficient(kind, d, m, qint16(w));
    return 0;
}
