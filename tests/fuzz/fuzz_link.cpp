// The link fed chunked bytes: one transaction (a read of the live block, of the status coils,
// of one register, or a configuration write) on a pseudo-terminal whose other side answers
// with the fuzzer's bytes, in the fuzzer's chunks. Whatever arrives, the transaction ends,
// and a read reported good holds exactly the expected length with a good CRC.
//
// Input: one byte choosing the transaction, then chunks of [length byte][bytes].
#include "fuzzinput.h"

#include "link/crc.h"
#include "link/frame.h"
#include "link/modbuslink.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace krv;

namespace {

int g_master = -1;
ModbusLink *g_link = nullptr;

void drainMaster()
{
    char buf[512];
    while (::read(g_master, buf, sizeof buf) > 0) {
    }
}

void writeMaster(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(g_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (errno != EAGAIN && errno != EINTR)
            return;
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    g_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (g_master < 0 || ::grantpt(g_master) != 0 || ::unlockpt(g_master) != 0) {
        std::perror("pseudo-terminal");
        std::exit(1);
    }
    termios t{};
    ::tcgetattr(g_master, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(g_master, TCSANOW, &t);
    const QString slave = QString::fromLocal8Bit(::ptsname(g_master));
    g_link = new ModbusLink;
    QString why;
    if (g_link->open(slave, &why) != ModbusLink::OpenResult::Ok) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(slave), qPrintable(why));
        std::exit(1);
    }
    g_link->setTimeouts(25, 25);
    g_link->setRetryPrompt([](std::function<void(bool)> answer) { answer(false); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t choice = in.byte();
    drainMaster();

    bool finished = false;
    bool ok = false;
    int expected = 0;
    auto done = [&](bool r) {
        finished = true;
        ok = r;
    };
    switch (choice % 4) {
    case 0:
        expected = readResponseLength(52);
        g_link->Read(1, Func::ReadHolding, 0, 52, expected, done);
        break;
    case 1:
        expected = 15;
        g_link->Read(1, Func::ReadCoils, 0, 80, expected, done);
        break;
    case 2:
        expected = readResponseLength(1);
        g_link->Read(quint8(choice >> 2), Func::ReadHolding, 102, 1, expected, done);
        break;
    default:
        g_link->WriteConfig_Value(0, Func::WriteRegister, qint16(choice >> 2), 0x1234, done);
        break;
    }
    // The request goes out first; the answer comes in the fuzzer's chunks.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    while (!in.empty() && !finished) {
        const QByteArray chunk = in.bytes(in.byte());
        writeMaster(chunk);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    QElapsedTimer t;
    t.start();
    while (!finished && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // the link's timer wakes it
    KRV_FUZZ_CHECK(finished); // every transaction ends within its timeout
    if (ok && expected > 0) {
        KRV_FUZZ_CHECK(g_link->Rx_Buffer().size() == expected);
        KRV_FUZZ_CHECK(hasValidCrc(g_link->Rx_Buffer()));
    }
    return 0;
}
