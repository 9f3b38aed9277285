// The link fed chunked bytes: one transaction (a read of the live block, of the status coils,
// of one register, or a configuration write) on a line in memory whose other side answers the
// request with the fuzzer's bytes, in the fuzzer's chunks and at the fuzzer's times, on a
// virtual clock (time-outs and silences take no real time). Whatever arrives, the transaction
// ends, and a read reported good holds exactly the expected length with a good CRC.
//
// Input: one byte choosing the transaction, then chunks of [gap byte][length byte][bytes]; a
// chunk arrives gap² × 20 µs after the one before it (the first one after the request).
#include "fuzzinput.h"

#include "link/clock.h"
#include "link/crc.h"
#include "link/frame.h"
#include "link/memorytransport.h"
#include "link/modbuslink.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace krv;

namespace {

VirtualClock *g_clock = nullptr;
ModbusLink *g_link = nullptr;
QPointer<MemoryTransport> g_line; // owned by the link
// The answer of the input under way, handed to the line when the request is written.
QList<QPair<qint64, QByteArray>> g_chunks;

void openLine()
{
    auto line = std::make_unique<MemoryTransport>(g_clock);
    line->setName(QStringLiteral("fuzz"));
    g_line = line.get();
    g_line->setResponder([](const QByteArray &) {
        qint64 at = 0;
        for (const auto &[gapUs, bytes] : std::as_const(g_chunks)) {
            at += gapUs;
            g_line->deliver(bytes, at);
        }
        g_chunks.clear();
        return QByteArray();
    });
    QString why;
    if (g_link->open(std::move(line), &why) != ModbusLink::OpenResult::Ok) {
        std::fprintf(stderr, "cannot open the line in memory: %s\n", qPrintable(why));
        std::exit(1);
    }
}

// Runs what is ready; when nothing is, moves the clock to its next timer. False when no timer
// is left.
bool step()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 100 && QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents); ++i) {
    }
    return g_clock->advanceToNext(10'000'000);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    g_clock = new VirtualClock;
    g_link = new ModbusLink(nullptr, g_clock);
    g_link->setRetryPrompt([](std::function<void(bool)> answer) { answer(false); });
    openLine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t choice = in.byte();
    // Whatever the last input did to the line, this one starts on an open one.
    if (!g_link->isOpen())
        openLine();
    g_chunks.clear();
    while (!in.empty()) {
        const qint64 gap = in.byte();
        const QByteArray chunk = in.bytes(in.byte());
        g_chunks.append({gap * gap * 20, chunk});
    }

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
        g_link->read(1, Func::ReadHolding, 0, 52, expected, done);
        break;
    case 1:
        expected = 15;
        g_link->read(1, Func::ReadCoils, 0, 80, expected, done);
        break;
    case 2:
        expected = readResponseLength(1);
        g_link->read(quint8(choice >> 2), Func::ReadHolding, 102, 1, expected, done);
        break;
    default:
        g_link->writeRegister(0, Func::WriteRegister, qint16(choice >> 2), 0x1234, done);
        break;
    }
    for (int i = 0; i < 10000 && !finished; ++i)
        if (!step())
            break;
    KRV_FUZZ_CHECK(finished); // every transaction ends within its time-out
    if (ok && expected > 0) {
        KRV_FUZZ_CHECK(g_link->receiveBuffer().size() == expected);
        KRV_FUZZ_CHECK(hasValidCrc(g_link->receiveBuffer()));
    }
    // Bytes still on their way land now, before the next input's request.
    for (int i = 0; i < 10000 && g_line && g_line->inFlight() > 0; ++i)
        if (!step())
            break;
    g_chunks.clear();
    if (g_line)
        g_line->clearWritten();
    // What the input's events left for deletion goes now: the input ends with no more memory
    // in use than it began with (otherwise every input would look like a leak to the fuzzer).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
