// The link and the simulator against a Modbus implementation written elsewhere (libmodbus).
#include "link/frame.h"
#include "link/modbuslink.h"
#include "ptybridge.h"
#include "simharness.h"

#include <QtTest>
#include <atomic>
#include <thread>

#ifdef HAVE_LIBMODBUS
#include <modbus.h>
#endif

using namespace krv;
using namespace krv::test;

class TstModbusInterop : public QObject
{
    Q_OBJECT
private slots:
    void ourReadAgainstLibmodbusSlave();
    void libmodbusMasterAgainstSimulator();
};

// Our ModbusLink reads through a pseudo-terminal pair from a libmodbus RTU slave that runs in a
// thread on the other end.
void TstModbusInterop::ourReadAgainstLibmodbusSlave()
{
#ifndef HAVE_LIBMODBUS
    QSKIP("libmodbus is not installed");
#else
    PtyBridge bridge;
    QVERIFY(bridge.ok());
    // The map holds 80 coils, no discrete inputs, 300 holding registers and no input registers.
    // Register i holds i × 257 + 3, so both of its bytes change from one register to the next (1
    // gives 260 = 0x0104), and every third coil is set.
    modbus_mapping_t *map = modbus_mapping_new(80, 0, 300, 0);
    for (int i = 0; i < 300; ++i)
        map->tab_registers[i] = quint16(i * 257 + 3);
    for (int i = 0; i < 80; ++i)
        map->tab_bits[i] = (i % 3 == 0) ? 1 : 0;
    std::atomic<bool> stop{false};
    std::atomic<bool> ready{false};
    // ready is also set when the connect fails, so waitFor does not keep waiting on a dead slave;
    // the 20 ms select lets the loop see stop between requests.
    std::thread slave([&] {
        modbus_t *ctx = modbus_new_rtu(bridge.endA().toLocal8Bit().constData(), 9600, 'N', 8, 2);
        modbus_set_slave(ctx, 1);
        if (modbus_connect(ctx) != 0) {
            modbus_free(ctx);
            ready = true;
            return;
        }
        modbus_set_response_timeout(ctx, 0, 200000);
        ready = true;
        uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
        while (!stop) {
            fd_set set;
            FD_ZERO(&set);
            const int fd = modbus_get_socket(ctx);
            FD_SET(fd, &set);
            timeval tv{0, 20000};
            if (select(fd + 1, &set, nullptr, nullptr, &tv) <= 0)
                continue;
            const int rc = modbus_receive(ctx, query);
            if (rc > 0)
                modbus_reply(ctx, query, rc, map);
        }
        modbus_close(ctx);
        modbus_free(ctx);
    });
    QVERIFY(waitFor([&] { return ready.load(); }));

    ModbusLink link;
    QCOMPARE(link.open(bridge.endB()), ModbusLink::OpenResult::Ok);
    QTest::qWait(100);
    // The expected reply lengths are 3 header bytes, the data and 2 CRC bytes: 52 registers give
    // 109, 3 registers give 11, and 80 coils pack into 10 bytes, giving 15.
    Outcome o = runRead(link, 1, 3, 0, 52, 109);
    QVERIFY(o.ok);
    for (int k = 0; k < 52; ++k)
        QCOMPARE(link.reg(k), map->tab_registers[k]);
    o = runRead(link, 1, 3, 151, 3, 11);
    QVERIFY(o.ok);
    // reg(0) is now register 151, so reg counts from the start address of the latest read.
    QCOMPARE(link.reg(0), map->tab_registers[151]);
    o = runRead(link, 1, 1, 0, 80, 15);
    QVERIFY(o.ok);
    for (int i = 0; i < 80; ++i)
        QCOMPARE(coilAt(link.receiveBuffer(), i), map->tab_bits[i] != 0);
    // The slave thread is stopped and joined before the map it answers from is freed.
    stop = true;
    slave.join();
    modbus_mapping_free(map);
#endif
}

void TstModbusInterop::libmodbusMasterAgainstSimulator()
{
#ifndef HAVE_LIBMODBUS
    QSKIP("libmodbus is not installed");
#else
    // A libmodbus master opens the simulator's device directly; register 50 reads back the
    // --software-version that was passed in.
    SimProcess sim({QStringLiteral("--no-advertise"), QStringLiteral("--software-version"), QStringLiteral("19"),
                    QStringLiteral("--module"), QStringLiteral("asm")});
    QVERIFY(sim.ok());
    sim.command(QStringLiteral("live 7 4321"));
    sim.command(QStringLiteral("coil 12 1"));
    QTest::qWait(100);
    modbus_t *ctx = modbus_new_rtu(sim.device().toLocal8Bit().constData(), 9600, 'N', 8, 2);
    QVERIFY(ctx);
    modbus_set_slave(ctx, 1);
    QCOMPARE(modbus_connect(ctx), 0);
    uint16_t regs[60] = {};
    QCOMPARE(modbus_read_registers(ctx, 0, 52, regs), 52);
    QCOMPARE(regs[7], uint16_t(4321));
    QCOMPARE(regs[50], uint16_t(19));
    uint16_t type = 0;
    QCOMPARE(modbus_read_registers(ctx, 52 + 99, 1, &type), 1);
    QCOMPARE(type & 1, 1);
    uint8_t bits[80] = {};
    QCOMPARE(modbus_read_bits(ctx, 0, 80, bits), 80);
    QCOMPARE(int(bits[12]), 1);
    QCOMPARE(int(bits[11]), 0);
    // Register 10, once written, is read back at address 52 + 10.
    QCOMPARE(modbus_write_register(ctx, 10, 555), 1);
    QCOMPARE(modbus_read_registers(ctx, 52 + 10, 1, regs), 1);
    QCOMPARE(regs[0], uint16_t(555));
    // An address outside the map is answered with an exception, as a slave should.
    QCOMPARE(modbus_read_registers(ctx, 1000, 2, regs), -1);
    modbus_close(ctx);
    modbus_free(ctx);
#endif
}

QTEST_GUILESS_MAIN(TstModbusInterop)
#include "tst_modbusinterop.moc"
