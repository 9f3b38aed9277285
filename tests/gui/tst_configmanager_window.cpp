// Through the real main window: read the simulated controller, change a threshold, write it
// back, read again and see the change. The controller is on a line in memory, time is simulated.
#include "app/ui/mainwindow.h"
#include "widgets/messages.h"
#include "app/ui/pageinstall.h"
#include "config/safewritetexts.h"
#include "config/ui/writepreviewdialog.h"
#include "peertransport.h"
#include "simcontroller.h"
#include "simports.h"

#include <QAbstractSlider>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace krv;
using namespace krv::test;

class TstConfigManagerWindow : public QObject
{
    Q_OBJECT
private slots:
    void readChangeWriteRead();
    void writeOverNetworkPortIsReadBack_data();
    void writeOverNetworkPortIsReadBack();
};

void TstConfigManagerWindow::readChangeWriteRead()
{
    const QString port = QStringLiteral("/dev/ttySIM0");
    SimPorts ports;
    sim::SimController controller;
    ports.add(port, &controller);
    auto waitFor = [&](auto done, qint64 ms) { return ports.run(done, ms); };
    QList<MessageRequest> messages;
    setMessagePresenter([&](const MessageRequest &r) {
        messages << r;
        // Unsaved changes before a read are dropped.
        return r.buttons == MsgButtons::Ok                  ? MsgResult::Ok
               : r.buttons == MsgButtons::SaveDiscardCancel ? MsgResult::Discard
                                                            : MsgResult::Cancel;
    });
    QTemporaryDir dir;
    Session s;
    s.accessLevel = 3;
    s.language = Language::English;
    MainWindow w(s, nullptr, ports.env());
    w.setProgramDir(dir.path());
    w.setPortDiscovery([&] { return PortMap::fromDevices({port}); });
    installPages(w);
    w.startUp();
    w.tabs()->setCurrentIndex(0);

    auto *read = w.findChild<QPushButton *>(QStringLiteral("Read_Command"));
    auto *write = w.findChild<QPushButton *>(QStringLiteral("Write_Command"));
    auto *fileLoaded = w.findChild<QLabel *>(QStringLiteral("FileLoad_Label"));
    auto *slider = w.findChild<QAbstractSlider *>(QStringLiteral("Gens_OV_HScroll"));
    QVERIFY(read && write && fileLoaded && slider);

    // The controller holds a threshold the editor does not show yet.
    const int wanted = (slider->minimum() + slider->maximum()) / 2 + 3;
    QVERIFY(wanted != slider->value());
    controller.setConfig(23, quint16(wanted));
    read->click();
    QVERIFY(waitFor([&] { return !messages.isEmpty(); }, 5000));
    QCOMPARE(messages.last().text, QStringLiteral("Read the config successfully!"));
    QCOMPARE(fileLoaded->text(), QStringLiteral("Module current config"));
    QCOMPARE(slider->value(), wanted);

    // Change it in the editor and write the configuration back.
    slider->setValue(wanted + 1);
    messages.clear();
    write->click();
    QVERIFY(waitFor([&] { return controller.config(23) == wanted + 1 && w.isEnabled(); }, 15000));
    QVERIFY(waitFor([&] { return w.isEnabled(); }, 5000));
    QVERIFY(messages.isEmpty());

    // Read again: the editor shows what the controller now holds, after the question about
    // the change made since the write.
    slider->setValue(wanted - 1);
    read->click();
    QVERIFY(waitFor([&] { return messages.size() >= 2; }, 5000));
    QCOMPARE(messages.first().buttons, MsgButtons::SaveDiscardCancel);
    QCOMPARE(messages.last().text, QStringLiteral("Read the config successfully!"));
    QCOMPARE(slider->value(), wanted + 1);
    setMessagePresenter({});
}

void TstConfigManagerWindow::writeOverNetworkPortIsReadBack_data()
{
    QTest::addColumn<bool>("changedOnly");
    QTest::newRow("changed only") << true;
    QTest::newRow("all") << false;
}

// Over a serial device server that, as most do, still holds a connection for a moment after it
// was closed and turns a new one away as busy meanwhile: the write and its check go over one
// connection, the check's reads reach the controller and the configuration is verified.
void TstConfigManagerWindow::writeOverNetworkPortIsReadBack()
{
    QFETCH(bool, changedOnly);
    const QString gateway = QStringLiteral("tcp://192.168.1.20:4001");
    SimPorts ports;
    sim::SimOptions opt;
    opt.factoryConfig = true;
    sim::SimController controller(opt);
    PeerServer server;
    server.controllers = {&controller};
    server.holdUs = 100 * 1000;
    auto waitFor = [&](auto done, qint64 ms) { return ports.run(done, ms); };
    QList<MessageRequest> messages;
    setMessagePresenter([&](const MessageRequest &r) {
        messages << r;
        return r.buttons == MsgButtons::Ok                  ? MsgResult::Ok
               : r.buttons == MsgButtons::SaveDiscardCancel ? MsgResult::Discard
                                                            : MsgResult::Cancel;
    });
    setWritePreviewPresenter([changedOnly](const WritePreviewRequest &) {
        return changedOnly ? SafeWrite::Choice::ChangedOnly : SafeWrite::Choice::All;
    });
    QTemporaryDir dir;
    Session s;
    s.accessLevel = 3;
    s.language = Language::English;
    MainWindow w(s, nullptr, withPeers(ports.env(), {{gateway, &server}}));
    w.setProgramDir(dir.path());
    w.setPortDiscovery([] { return PortMap::fromDevices({}); });
    installPages(w);
    w.startUp();
    w.networkPortClick(gateway);
    w.tabs()->setCurrentIndex(0);
    auto *read = w.findChild<QPushButton *>(QStringLiteral("Read_Command"));
    auto *write = w.findChild<QPushButton *>(QStringLiteral("Write_Command"));
    auto *slider = w.findChild<QAbstractSlider *>(QStringLiteral("Gens_OV_HScroll"));
    auto *lastWrite = w.findChild<QLabel *>(QStringLiteral("LastWrite_Label"));
    QVERIFY(read && write && slider && lastWrite);

    read->click();
    QVERIFY(waitFor([&] { return !messages.isEmpty(); }, 10000));
    QCOMPARE(messages.last().text, QStringLiteral("Read the config successfully!"));
    ports.pass(1000); // the user takes a second before writing
    const int wanted = slider->value() + 1;
    slider->setValue(wanted);
    messages.clear();
    server.requests.clear();
    write->click();
    QVERIFY(waitFor([&] { return !lastWrite->text().isEmpty() && w.isEnabled(); }, 20000));
    ports.pass(100);
    for (const MessageRequest &m : std::as_const(messages))
        QVERIFY2(!m.text.contains(safewritetext::VerifyReadFailed.text(Language::English)), qPrintable(m.detail));
    QVERIFY2(lastWrite->text().contains(QLatin1String("Verified")), qPrintable(lastWrite->text()));
    QCOMPARE(int(controller.config(23)), wanted);
    QCOMPARE(server.busyRefusals, 0);
    // After the last register written, the check's reads went to the controller.
    qsizetype lastWriteAt = -1;
    for (qsizetype i = 0; i < server.requests.size(); ++i)
        if (quint8(server.requests.at(i).at(1)) == 6)
            lastWriteAt = i;
    QVERIFY(lastWriteAt >= 0);
    QVERIFY(server.requests.size() - lastWriteAt - 1 >= 2);
    for (qsizetype i = lastWriteAt + 1; i < server.requests.size(); ++i)
        QCOMPARE(quint8(server.requests.at(i).at(1)), quint8(3));
    setMessagePresenter({});
    setWritePreviewPresenter([](const WritePreviewRequest &) { return SafeWrite::Choice::All; });
}

QTEST_MAIN(TstConfigManagerWindow)
#include "tst_configmanager_window.moc"
