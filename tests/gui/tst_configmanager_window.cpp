// Through the real main window: read the simulated controller, change a threshold, write it
// back, read again and see the change. The controller is on a line in memory, time is simulated.
#include "app/ui/frmmain740c.h"
#include "app/ui/messages.h"
#include "app/ui/pageinstall.h"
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
    s.Access_Level = 3;
    s.UI_Language = Language::English;
    FrmMain740C w(s, nullptr, ports.env());
    w.setProgramDir(dir.path());
    w.setPortDiscovery([&] { return PortMap::fromDevices({port}); });
    installPages(w);
    w.Form_Load();
    w.SSTab1()->setCurrentIndex(0);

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

QTEST_MAIN(TstConfigManagerWindow)
#include "tst_configmanager_window.moc"
