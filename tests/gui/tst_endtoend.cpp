// A field engineer's session against a simulated controller and generator set, in English and
// Chinese: login, monitoring a start with an alarm, read / change / write / read of the
// configuration, save and load, a calibration and a custom oil-pressure curve written and read
// back. The controller is on a line in memory and time is simulated, so the set's start sequence,
// the polls and the pauses take no real time. One shorter session runs against the krv740-sim
// program over a pseudo-terminal: the port list, the identification, live values and a read.
// With KRV740_SHOTS naming a folder every step is also saved as a picture.
#include "app/passwordstore.h"
#include "session/controllersession.h"
#include "app/ui/logindialog.h"
#include "app/ui/mainwindow.h"
#include "app/ui/passworddialog.h"
#include "widgets/messages.h"
#include "app/ui/pageinstall.h"
#include "config/ui/configmanager.h"
#include "config/ui/deliverdialog.h"
#include "curves/ui/curvedialog.h"
#include "presentation/ui/captionapplier.h"
#include "genset.h"
#include "simcontroller.h"
#include "simharness.h"
#include "simports.h"

#include <QAbstractSlider>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

// Shows the inner tab pages that hold `w`.
void bringForward(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget());
        if (stack && qobject_cast<QTabWidget *>(stack->parentWidget()))
            qobject_cast<QTabWidget *>(stack->parentWidget())->setCurrentWidget(p);
    }
}

const QString Port = QStringLiteral("/dev/ttySIM0");

// The texts of the configuration read's success box.
QString readSuccessText(int lang)
{
    return lang ? QStringLiteral("     读配置完成！     \r\n") : QStringLiteral("Read the config successfully!");
}

struct Shots {
    QString dir = qEnvironmentVariable("KRV740_SHOTS");
    QString suffix;
    int n = 0;
    void take(QWidget *w, const char *what)
    {
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(300); // let the last updates paint
        w->grab().save(QStringLiteral("%1/%2_%3_%4.png").arg(dir).arg(++n, 2, 10, QLatin1Char('0'))
                           .arg(QLatin1String(what), suffix));
    }
};

// Logs in on the dialog's own widgets; returns the session or level 0.
Session login(const QString &folder, int lang, const QString &password, Shots &shots)
{
    Session result;
    LoginDialog dlg(folder);
    QObject::connect(&dlg, &LoginDialog::loggedIn, [&](const Session &s) { result = s; });
    dlg.findChild<QRadioButton *>(QStringLiteral("Language_Option(%1)").arg(lang))->click();
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg))
        return result;
    QTest::keyClicks(dlg.findChild<QLineEdit *>(QStringLiteral("txtPassword")), password);
    shots.take(&dlg, password.isEmpty() ? "login_empty" : "login_master");
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    return result;
}

} // namespace

class TstEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void session_data();
    void session();
    void overPseudoTerminal();
};

void TstEndToEnd::session_data()
{
    QTest::addColumn<int>("lang");
    QTest::newRow("English") << 0;
    QTest::newRow("Chinese") << 1;
}

void TstEndToEnd::session()
{
    QFETCH(int, lang);
    QTemporaryDir programDir;
    installCaptionFonts();
    Shots shots;
    shots.suffix = lang ? QStringLiteral("zh") : QStringLiteral("en");
    // Every box the session shows is recorded and checked where it is expected; a failure box
    // is answered Cancel (nothing is retried) and fails the check that follows.
    QList<MessageRequest> messages;
    int discarded = 0;
    setMessagePresenter([&](const MessageRequest &r) {
        // The edits made between the transfers below are meant to be dropped.
        if (r.buttons == MsgButtons::SaveDiscardCancel) {
            ++discarded;
            return MsgResult::Discard;
        }
        messages << r;
        return r.buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
    });
    auto cleanup = qScopeGuard([] { setMessagePresenter({}); });
    auto texts = [&] {
        QStringList out;
        for (const MessageRequest &m : messages)
            out << m.title + QStringLiteral(": ") + m.text + QLatin1Char(' ') + m.detail;
        return out;
    };

    SimPorts ports;
    sim::SimController controller;
    auto *set = new sim::GenSet(controller); // owned by the controller
    ports.add(Port, &controller);
    ports.drive(set);
    auto waitFor = [&](auto done, qint64 ms) { return ports.run(done, ms); };

    // 1. A fresh program folder: the empty password is the engineer; the master password of the
    // settings file gives level 5.
    QCOMPARE(login(programDir.path(), lang, QString(), shots).accessLevel, qint16(3));
    QVERIFY(PasswordStore(programDir.path()).setMasterPassword(5, QStringLiteral("e2e-Master")));
    const Session session = login(programDir.path(), lang, QStringLiteral("e2e-Master"), shots);
    QCOMPARE(session.accessLevel, qint16(5));
    QCOMPARE(session.language, lang ? Language::Chinese : Language::English);

    MainWindow w(session, nullptr, ports.env());
    w.setPortDiscovery([] { return PortMap::fromDevices({Port}); });
    w.setProgramDir(programDir.path());
    w.setTerminate([] {});
    installPages(w);
    w.startUp();
    w.resize(1180, 820);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto label = [&](const QString &name) {
        auto *l = w.findChild<QLabel *>(name);
        return l ? l->text() : QStringLiteral("<missing %1>").arg(name);
    };
    auto lines = [&](const char *name) {
        QStringList out;
        auto *l = w.findChild<QListWidget *>(QLatin1String(name));
        for (int i = 0; l && i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    };
    QCOMPARE(label(QStringLiteral("COM_Device_Label")), Port);
    shots.take(&w, "main");

    // 2. Remote supervision: identification, live values, a start, an alarm.
    w.tabs()->setCurrentIndex(2);
    auto *start = w.findChild<QPushButton *>(QStringLiteral("Remote_Command(0)"));
    QVERIFY(start);
    QVERIFY(waitFor([&] { return start->isEnabled() && !w.controller()->linkLost(); }, 8000));
    QVERIFY(waitFor([&] { return label(QStringLiteral("ModInf_Type_Label")).size() > 1; }, 3000));
    QVERIFY(waitFor([&] { return label(QStringLiteral("MAINS_ULN_Label(0)")).toInt() > 200; }, 5000));
    const QString standby = lang ? QStringLiteral("发电机待机") : QStringLiteral("Generator Stand-by");
    QVERIFY(waitFor([&] { return label(QStringLiteral("StateDelay_Label")) == standby; }, 5000));
    shots.take(&w, "monitor_standby");
    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(waitFor([&] { return label(QStringLiteral("Speed_Label")).toInt() > 0; }, 15000));
    shots.take(&w, "monitor_starting");
    const QString running = lang ? QStringLiteral("发电机组正常运行") : QStringLiteral("Gens normal runing");
    QVERIFY(waitFor([&] { return label(QStringLiteral("StateDelay_Label")) == running; }, 30000));
    QVERIFY(waitFor([&] { return label(QStringLiteral("Speed_Label")) == QLatin1String("1500"); }, 8000));
    QVERIFY(waitFor([&] { return label(QStringLiteral("Load_Power_Label")).toInt() > 0; }, 8000));
    shots.take(&w, "monitor_running");
    set->setAlarm(24, true); // a warning
    QVERIFY(waitFor([&] { return lines("WARN_List").size() == 1; }, 5000));
    set->setAlarm(14, true); // a shutdown: its heading blinks
    QVERIFY(waitFor([&] { return lines("SHUTDOWN_List").size() == 1; }, 5000));
    auto *heading = w.findChild<QWidget *>(QStringLiteral("SHUTDOWN_Label(1)"));
    QVERIFY(waitFor([&] { return heading->isVisibleTo(&w); }, 3000));
    const QString style = heading->styleSheet();
    QVERIFY(waitFor([&] { return heading->styleSheet() != style; }, 3000));
    shots.take(&w, "monitor_alarm");
    w.findChild<QTabWidget *>(QStringLiteral("SSTab9"))->setCurrentIndex(1);
    shots.take(&w, "monitor_alarm_list");
    set->setAlarm(24, false);
    set->setAlarm(14, false);
    QVERIFY(waitFor([&] { return lines("WARN_List").isEmpty() && lines("SHUTDOWN_List").isEmpty(); }, 5000));
    QVERIFY(waitFor([&] { return heading->isHidden(); }, 3000));
    w.findChild<QTabWidget *>(QStringLiteral("SSTab9"))->setCurrentIndex(0);
    shots.take(&w, "monitor_cleared");

    // 3. Config manager: read, change a threshold, write, read again; save and load.
    w.tabs()->setCurrentIndex(0);
    auto *manager = w.findChild<ConfigManager *>();
    QVERIFY(manager);
    QString file = programDir.filePath(QStringLiteral("backup.Krv"));
    manager->setFileChooser([&](bool) { return file; });
    auto click = [&](const char *button) {
        messages.clear();
        QTest::mouseClick(w.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    };
    // A read ends with one box: its success notice.
    auto readSucceeded = [&] {
        return waitFor([&] { return !messages.isEmpty(); }, 8000) && messages.size() == 1
               && messages[0].icon == MsgIcon::NoIcon && messages[0].text == readSuccessText(lang);
    };
    auto *slider = w.findChild<QAbstractSlider *>(QStringLiteral("Gens_OV_HScroll"));
    QVERIFY(slider);
    click("Read_Command");
    QVERIFY2(readSucceeded(), qPrintable(texts().join(QLatin1Char('\n'))));
    shots.take(&w, "config_read");
    const int before = slider->value();
    const int changed = before < slider->maximum() ? before + 1 : before - 1;
    w.tabs()->setCurrentIndex(1);
    bringForward(slider);
    slider->setValue(changed);
    shots.take(&w, "edit_threshold");
    w.tabs()->setCurrentIndex(0);
    QList<ConfigWriter::Result> written;
    connect(manager, &ConfigManager::writeEnded, this, [&](ConfigWriter::Result r) { written << r; });
    click("Write_Command");
    // The progress dialog shows while the registers are written.
    auto *progress = manager->deliverDialog();
    QVERIFY(progress);
    QVERIFY(waitFor([&] { return progress->isVisible() || !written.isEmpty(); }, 3000));
    QVERIFY(written.isEmpty());
    shots.take(&w, "config_writing");
    shots.take(progress, "write_progress");
    QVERIFY(waitFor([&] { return written.size() == 1 && w.isEnabled(); }, 30000));
    QVERIFY(written[0] == ConfigWriter::Result::Completed);
    QVERIFY2(messages.isEmpty(), qPrintable(texts().join(QLatin1Char('\n'))));
    slider->setValue(before);
    click("Read_Command");
    QVERIFY2(readSucceeded(), qPrintable(texts().join(QLatin1Char('\n'))));
    QCOMPARE(slider->value(), changed);
    click("Save_Command");
    QVERIFY(waitFor([&] { return QFile::exists(file); }, 3000));
    slider->setValue(before);
    click("Load_Command");
    QVERIFY(waitFor([&] { return slider->value() == changed; }, 3000));
    QVERIFY2(messages.isEmpty(), qPrintable(texts().join(QLatin1Char('\n'))));
    shots.take(&w, "config_loaded");

    // 4. Adjust: a calibration moves the reading.
    w.tabs()->setCurrentIndex(4);
    auto *reading = w.findChild<QLabel *>(QStringLiteral("LblAdjDis(0)"));
    auto *target = w.findChild<QLineEdit *>(QStringLiteral("TxtAdjDis(0)"));
    QVERIFY(reading && target);
    // Past the preset "220" shown before the first reading.
    messages.clear();
    QVERIFY2(waitFor([&] { return reading->text().toInt() > 225; }, 10000),
             qPrintable(reading->text() + QLatin1Char(' ') + (messages.isEmpty() ? QString() : messages.last().text)));
    const int wanted = reading->text().toInt() + 12;
    target->setText(QString::number(wanted));
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command2(0)")), Qt::LeftButton);
    QVERIFY(waitFor([&] { return qAbs(reading->text().toInt() - wanted) <= 2; }, 8000));
    QVERIFY2(messages.isEmpty(), qPrintable(texts().join(QLatin1Char('\n'))));
    shots.take(&w, "adjust");

    // 5. A custom oil-pressure curve: drag a point, type an X value, write, read back.
    w.tabs()->setCurrentIndex(1);
    auto *opButton = w.findChild<QPushButton *>(QStringLiteral("OPCurve_Command"));
    QVERIFY(opButton);
    bringForward(opButton);
    QTest::mouseClick(opButton, Qt::LeftButton);
    QPointer<CurveDialog> dlg;
    QVERIFY(waitFor([&] { return bool(dlg = w.findChild<CurveDialog *>()); }, 3000));
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    auto *dot = dlg->findChild<QWidget *>(QStringLiteral("Dot(3)"));
    auto *shape = dlg->findChild<QWidget *>(QStringLiteral("Shape1"));
    QTest::mousePress(dot, Qt::LeftButton, {}, dot->rect().center());
    const QPoint top = dot->mapFromParent(shape->mapToParent(QPoint(0, shape->height() / 4)));
    QTest::mouseMove(dot, QPoint(dot->rect().center().x(), top.y()));
    QTest::mouseRelease(dot, Qt::LeftButton, {}, QPoint(dot->rect().center().x(), top.y()));
    const QString drawn = dlg->findChild<QLineEdit *>(QStringLiteral("Display_PIS"))->text();
    auto *x = dlg->findChild<QLineEdit *>(QStringLiteral("Text1(7)"));
    x->selectAll();
    QTest::keyClicks(x, QStringLiteral("900")); // the last point: above every other X value
    shots.take(dlg, "opcurve");
    QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    QVERIFY(waitFor([&] { return !dlg; }, 3000));
    w.tabs()->setCurrentIndex(0);
    click("Write_Command");
    QVERIFY(waitFor([&] { return written.size() == 2 && w.isEnabled(); }, 30000));
    QVERIFY(written[1] == ConfigWriter::Result::Completed);
    QVERIFY2(messages.isEmpty(), qPrintable(texts().join(QLatin1Char('\n'))));
    click("Load_Command"); // the file saved before the curve was drawn: the editor forgets it
    QVERIFY2(messages.isEmpty(), qPrintable(texts().join(QLatin1Char('\n'))));
    click("Read_Command");
    QVERIFY2(readSucceeded(), qPrintable(texts().join(QLatin1Char('\n'))));
    w.tabs()->setCurrentIndex(1);
    QTest::mouseClick(opButton, Qt::LeftButton);
    QVERIFY(waitFor([&] { return bool(dlg = w.findChild<CurveDialog *>()); }, 3000));
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QTest::mouseClick(dlg->findChild<QWidget *>(QStringLiteral("Dot(3)")), Qt::LeftButton);
    QCOMPARE(dlg->findChild<QLineEdit *>(QStringLiteral("Display_PIS"))->text(), drawn);
    QCOMPARE(dlg->findChild<QLineEdit *>(QStringLiteral("Text1(7)"))->text(), QStringLiteral("900"));
    shots.take(dlg, "opcurve_read_back");
    dlg->reject();
    QVERIFY(waitFor([&] { return !dlg; }, 3000));

    // 6. A new engineer password takes effect at the next login.
    w.tabs()->setCurrentIndex(3);
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("EngineerPass_Command")), Qt::LeftButton);
    auto *pw = qobject_cast<PasswordDialog *>(w.passwordDialog());
    QVERIFY(pw);
    QVERIFY(QTest::qWaitForWindowExposed(pw));
    QTest::keyClicks(pw->passwordEdit(), QStringLiteral("eng-2"));
    QTest::keyClicks(pw->repeatEdit(), QStringLiteral("eng-2"));
    shots.take(pw, "password_change");
    QTest::mouseClick(pw->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(waitFor([&] { return !w.passwordDialog(); }, 3000));
    // The technician's line is still empty: the empty password now gives level 2.
    QCOMPARE(login(programDir.path(), lang, QString(), shots).accessLevel, qint16(2));
    QCOMPARE(login(programDir.path(), lang, QStringLiteral("eng-2"), shots).accessLevel, qint16(3));
    w.tabs()->setCurrentIndex(0);
}

// The window on the krv740-sim program: its pseudo-terminal found in the port list as the
// simulator advertises it, identified, polled and read over a real serial device in real time.
void TstEndToEnd::overPseudoTerminal()
{
    QTemporaryDir simDir, programDir;
    qputenv("KRV740_SIM_DIR", simDir.path().toLocal8Bit());
    auto unset = qScopeGuard([] { qunsetenv("KRV740_SIM_DIR"); });
    QList<MessageRequest> messages;
    setMessagePresenter([&](const MessageRequest &r) {
        messages << r;
        return r.buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
    });
    auto cleanup = qScopeGuard([] { setMessagePresenter({}); });
    SimProcess sim;
    QVERIFY(sim.ok());

    Session session;
    session.accessLevel = 3;
    session.language = Language::English;
    MainWindow w(session);
    w.setProgramDir(programDir.path());
    w.setTerminate([] {});
    installPages(w);
    w.startUp();
    w.show();
    auto label = [&](const char *name) {
        auto *l = w.findChild<QLabel *>(QLatin1String(name));
        return l ? l->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    };
    QCOMPARE(label("COM_Device_Label"), sim.device());

    w.tabs()->setCurrentIndex(2);
    QVERIFY(waitFor([&] { return w.findChild<QPushButton *>(QStringLiteral("Remote_Command(0)"))->isEnabled(); }, 8000));
    QVERIFY(!w.controller()->linkLost());
    QVERIFY(waitFor([&] { return label("ModInf_Ver_Label") == QLatin1String("Version 2.0"); }, 3000));
    QVERIFY(waitFor([&] { return label("MAINS_ULN_Label(0)").toInt() > 200; }, 5000));

    w.tabs()->setCurrentIndex(0);
    messages.clear();
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Read_Command")), Qt::LeftButton);
    QVERIFY(waitFor([&] { return !messages.isEmpty(); }, 8000));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, readSuccessText(0));
}

QTEST_MAIN(TstEndToEnd)
#include "tst_endtoend.moc"
