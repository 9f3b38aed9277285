// Reply decoders: the bytes of a controller answer as the link hands them on (receiveBuffer),
// through every decoder that reads one: register and coil access, CRC, identification, the
// live block, the status coils, the calibration readings and coefficients, and the
// configuration decoder fed an image.
#include "fuzzinput.h"

#include "calibration/adjusttable.h"
#include "config/parametermodel.h"
#include "link/controller.h"
#include "link/crc.h"
#include "link/frame.h"
#include "monitor/livedecode.h"
#include "monitor/statusdisplay.h"

#include <QCoreApplication>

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
    const Language lang = (mode & 1) ? Language::Chinese : Language::English;
    const QByteArray rx = in.rest();

    // Register and coil access never read outside the buffer.
    for (int k = -1; k < 200; ++k)
        (void)registerAt(rx, k);
    for (int i = -1; i < 100; ++i)
        (void)coilAt(rx, i);
    // A frame (3 bytes at least) with its own CRC appended always checks.
    QByteArray framed = rx;
    appendCrc(framed);
    KRV_FUZZ_CHECK(hasValidCrc(framed) == (framed.size() >= 3));
    (void)hasValidCrc(rx);
    (void)moduleTypeName(moduleTypeFromIdent(rx));

    VoltageViews views;
    if (mode & 2)
        views.toggle(VoltageViews::Mains);
    if (mode & 4)
        views.toggle(VoltageViews::Generator);
    LiveContext live{lang, (mode >> 3) & 7};
    (void)decodeLiveReadings(rx, views, live);
    bool known = false;
    (void)stateLine(rx, lang, &known);

    StatusDisplay status;
    StatusDisplay::Context sctx{lang, quint8(mode >> 5), (mode >> 3) & 3, (mode >> 5) & 7};
    (void)status.decodeStatus(rx, sctx);
    (void)status.alarmsTick((mode & 0x40) ? ModuleType::AutoStart : ModuleType::AMF);
    (void)status.alarmsTick((mode & 0x40) ? ModuleType::AutoStart : ModuleType::AMF);

    (void)adjust::readCalibrationReadings(rx);
    (void)adjust::readCalibrationCoefficients(rx);

    // The configuration decoder: any image, any version, any count of registers read.
    if (mode & 0x80) {
        ParameterModel model(lang);
        const int version = 18 + ((mode >> 1) & 3);
        model.decodeImage(rx, version, (mode >> 2) % 191);
    }
    return 0;
}
