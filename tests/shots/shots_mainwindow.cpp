// Pictures of the login dialog and of every tab of the main window in both languages, for review.
// Not part of the test suite: KRV740_SHOTS names the folder of the pictures (scripts/screenshots.sh;
// under a real X server for true fonts):
//   KRV740_SHOTS=shots xvfb-run -a -s "-screen 0 1400x1000x24" build/bin/shots_mainwindow
#include "app/ui/logindialog.h"
#include "app/ui/mainwindow.h"
#include "app/ui/passworddialog.h"
#include "app/ui/pageinstall.h"
#include "widgets/messages.h"
#include "presentation/ui/captionapplier.h"
#include "simcontroller.h"
#include "simline.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace krv;

class TstShots : public QObject
{
    Q_OBJECT
private slots:
    void shots();
};

void TstShots::shots()
{
    const QString out = qEnvironmentVariable("KRV740_SHOTS");
    QVERIFY2(!out.isEmpty(), "KRV740_SHOTS names the folder of the pictures");
    QVERIFY(QDir().mkpath(out));
    installCaptionFonts(); // as Main does
    QTemporaryDir dir;
    setMessagePresenter([](const MessageRequest &) { return MsgResult::Ok; });
    for (int lang = 0; lang < 2; ++lang) {
        const QString suffix = lang ? QStringLiteral("zh") : QStringLiteral("en");
        {
            LoginDialog login(dir.path());
            login.findChild<QRadioButton *>(QStringLiteral("Language_Option(%1)").arg(lang))->click();
            login.show();
            QVERIFY(QTest::qWaitForWindowExposed(&login));
            QVERIFY(login.grab().save(out + QStringLiteral("/login_%1.png").arg(suffix)));
        }
        {
            PasswordDialog pw(lang ? Language::Chinese : Language::English);
            pw.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pw));
            QVERIFY(pw.grab().save(out + QStringLiteral("/password_%1.png").arg(suffix)));
        }
        Session s;
        s.accessLevel = 5;
        s.language = lang ? Language::Chinese : Language::English;
        MainWindow w(s);
        w.setProgramDir(dir.path());
        w.setTerminate([] {});
        sim::SimController controller;
        sim::SimLine line(&controller);
        QVERIFY(line.openPty());
        w.setPortDiscovery([&] { return PortMap::fromDevices({line.devicePath()}); });
        if (qEnvironmentVariable("KRV740_SHOTS_PAGES") != QLatin1String("0"))
            installPages(w);
        w.startUp();
        // KRV740_SHOTS_SIZE=1024x640: the window at that size (a small screen).
        if (const QStringList size = qEnvironmentVariable("KRV740_SHOTS_SIZE").split(QLatin1Char('x')); size.size() == 2)
            w.resize(size[0].toInt(), size[1].toInt());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int tab = 0; tab < 5; ++tab) {
            w.tabs()->setCurrentIndex(tab);
            QTest::qWait(tab == 2 || tab == 4 ? 2500 : 150); // a few polling or calibration cycles
            QVERIFY(w.grab().save(out + QStringLiteral("/main_%1_tab%2.png").arg(suffix).arg(tab)));
        }
        if (qEnvironmentVariable("KRV740_SHOTS_PAGES") != QLatin1String("0")) {
            // The setup page after choosing a port whose controller does not answer.
            w.tabs()->setCurrentIndex(3);
            line.setSilent(true);
            w.choosePortEntry(w.findChild<QComboBox *>(QStringLiteral("COM_Combo"))->itemText(0));
            QTest::qWait(1600);
            QVERIFY(w.grab().save(out + QStringLiteral("/main_%1_setup_silent.png").arg(suffix)));
            // The monitoring page of that port: nothing of the controller seen before.
            w.tabs()->setCurrentIndex(2);
            QTest::qWait(2500);
            QVERIFY(w.grab().save(out + QStringLiteral("/main_%1_silent_port.png").arg(suffix)));
            line.setSilent(false);
            // The editor after 700 was typed into "Generator Over Volts" (30..620 V).
            w.tabs()->setCurrentIndex(1);
            if (auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("SSTab2")))
                tabs->setCurrentIndex(4);
            if (auto *entry = w.findChild<QAbstractSpinBox *>(QStringLiteral("Gens_OV_HScroll_Entry"))) {
                entry->setFocus();
                QLineEdit *edit = entry->findChild<QLineEdit *>();
                edit->selectAll();
                QTest::keyClicks(edit, QStringLiteral("700"));
                QTest::keyClick(edit, Qt::Key_Return);
            }
            QTest::qWait(150);
            QVERIFY(w.grab().save(out + QStringLiteral("/main_%1_typed_refused.png").arg(suffix)));
        }
        w.tabs()->setCurrentIndex(0);
    }
    setMessagePresenter({});
}

QTEST_MAIN(TstShots)
#include "shots_mainwindow.moc"
