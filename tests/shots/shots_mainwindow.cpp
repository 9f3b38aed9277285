// Pictures of the login dialog and of every tab of the main window in both languages, for review.
// Not part of the test suite: KRV740_SHOTS names the folder of the pictures (scripts/screenshots.sh;
// under a real X server for true fonts):
//   KRV740_SHOTS=shots xvfb-run -a -s "-screen 0 1400x1000x24" build/bin/shots_mainwindow
#include "app/ui/frmaccess.h"
#include "app/ui/frmmain740c.h"
#include "app/ui/frmpassword.h"
#include "app/ui/pageinstall.h"
#include "app/ui/messages.h"
#include "presentation/ui/formslanguage.h"
#include "simcontroller.h"
#include "simline.h"

#include <QDir>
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
            FrmAccess login(dir.path());
            login.findChild<QRadioButton *>(QStringLiteral("Language_Option(%1)").arg(lang))->click();
            login.show();
            QVERIFY(QTest::qWaitForWindowExposed(&login));
            QVERIFY(login.grab().save(out + QStringLiteral("/login_%1.png").arg(suffix)));
        }
        {
            FrmPassword pw(lang ? Language::Chinese : Language::English);
            pw.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pw));
            QVERIFY(pw.grab().save(out + QStringLiteral("/password_%1.png").arg(suffix)));
        }
        Session s;
        s.Access_Level = 5;
        s.UI_Language = lang ? Language::Chinese : Language::English;
        FrmMain740C w(s);
        w.setProgramDir(dir.path());
        w.setTerminate([] {});
        sim::SimController controller;
        sim::SimLine line(&controller);
        QVERIFY(line.openPty());
        w.setPortDiscovery([&] { return PortMap::fromDevices({line.devicePath()}); });
        if (qEnvironmentVariable("KRV740_SHOTS_PAGES") != QLatin1String("0"))
            installPages(w);
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int tab = 0; tab < 5; ++tab) {
            w.SSTab1()->setCurrentIndex(tab);
            QTest::qWait(tab == 2 || tab == 4 ? 2500 : 150); // a few polling or calibration cycles
            QVERIFY(w.grab().save(out + QStringLiteral("/main_%1_tab%2.png").arg(suffix).arg(tab)));
        }
        w.SSTab1()->setCurrentIndex(0);
    }
    setMessagePresenter({});
}

QTEST_MAIN(TstShots)
#include "shots_mainwindow.moc"
