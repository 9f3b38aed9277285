// krv740-shots: pictures of the main window against the simulator program, for review.
//
//   krv740-shots --out DIR --lang en|zh|en_XA --tag NAME [--level N] [--setup | --noisy]
//
// The screen comes from the platform (scripts/screenshots.sh runs the offscreen platform with
// a screen of a given size and QT_SCALE_FACTOR). The window is placed as the program places it,
// the simulated set is started and put on load, then the pages are grabbed: the mimic and the
// state display, the calibration page, and the mimic once the simulator has fallen silent.
// With --setup: the setup page with a network port typed in, and the "Find controllers…"
// dialog after a scan of a line with three stations.
// With --noisy: the monitoring page over a network port whose answers have a bad CRC every
// fourth time (the strip names the fault, no banner), then after the simulator fell silent.
// With --editor: the editor's "Modified" view after a read of the controller and three changes,
// and its search with the key column.
#include "app/ui/findcontrollersdialog.h"
#include "app/ui/mainwindow.h"
#include "widgets/messages.h"
#include "app/ui/pageinstall.h"
#include "app/ui/startup.h"
#include "config/parameterdefs.h"
#include "config/parametermodel.h"
#include "presentation/ui/configeditorpage.h"
#include "presentation/ui/parameterviews.h"
#include "presentation/ui/captionapplier.h"
#include <cstdio>
#include "simprogram.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

using namespace krv;

namespace {

void wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder of the pictures."), QStringLiteral("DIR"),
                                 QStringLiteral("shots"));
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("en, zh or another translated language (en_XA: the pseudo-language)."), QStringLiteral("LANG"),
                                  QStringLiteral("en"));
    const QCommandLineOption tag(QStringLiteral("tag"), QStringLiteral("Name part of the pictures (the screen)."),
                                 QStringLiteral("NAME"), QStringLiteral("screen"));
    const QCommandLineOption level(QStringLiteral("level"), QStringLiteral("Access level 1..5 (default 5)."),
                                   QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption setup(QStringLiteral("setup"),
                                   QStringLiteral("The setup page and the Find controllers dialog instead."));
    const QCommandLineOption noisy(QStringLiteral("noisy"),
                                   QStringLiteral("The monitoring page over tcp:// with a bad CRC every fourth answer."));
    const QCommandLineOption editor(QStringLiteral("editor"),
                                    QStringLiteral("The editor's Modified view and its search instead."));
    p.addOptions({out, lang, tag, level, setup, noisy, editor});
    p.process(app);
    QTextStream err(stderr);

    const QString dir = p.value(out);
    QDir().mkpath(dir);
    const std::optional<Language> language = Language::fromCode(p.value(lang));
    if (!language) {
        std::fprintf(stderr, "krv740-shots: no language %s\n", qPrintable(p.value(lang)));
        return 2;
    }
    const QString prefix = dir + QLatin1Char('/') + p.value(tag) + QLatin1Char('_') + p.value(lang);

    QStringList simArgs{QStringLiteral("--speed"), QStringLiteral("10"), QStringLiteral("--no-advertise")};
    if (p.isSet(setup))
        simArgs << QStringLiteral("--stations") << QStringLiteral("1,2:asm,7:amf:21") << QStringLiteral("--tcp")
                << QStringLiteral("0");
    if (p.isSet(noisy))
        simArgs << QStringLiteral("--tcp") << QStringLiteral("0") << QStringLiteral("--fault") << QStringLiteral("badcrc")
                << QStringLiteral("--fault-every") << QStringLiteral("4");
    sim::SimProgram simulator(QCoreApplication::applicationDirPath() + QStringLiteral("/krv740-sim"), simArgs);
    if (!simulator.ok()) {
        err << "krv740-shots: the simulator did not start\n";
        return 1;
    }

    installCaptionFonts();
    setMessagePresenter([](const MessageRequest &) { return MsgResult::Ok; });
    QTemporaryDir programDir;
    Session s;
    s.accessLevel = qint16(qBound(1, p.value(level).toInt(), 5));
    s.language = *language;
    MainWindow w(s);
    w.setProgramDir(programDir.path());
    w.setTerminate([] {});
    const QString device = simulator.device();
    w.setPortDiscovery([device] { return PortMap::fromDevices({device}); });
    installPages(w);
    w.startUp();
    placeMainWindow(&w);
    w.show();
    wait(300);
    keepOnScreen(&w);

    auto grab = [&](const QString &name) {
        wait(100);
        const QString file = prefix + QLatin1Char('_') + name + QStringLiteral(".png");
        if (!w.grab().save(file))
            err << "krv740-shots: cannot write " << file << "\n";
    };

    if (p.isSet(setup)) {
        w.tabs()->setCurrentIndex(3);
        if (auto *net = w.findChild<QComboBox *>(QStringLiteral("Net_Combo")))
            net->setCurrentText(simulator.tcpAddress());
        grab(QStringLiteral("setup"));
        // The window and the dialog also at the smallest size they let themselves be made.
        const QSize size = w.size();
        w.resize(1, 1);
        grab(QStringLiteral("setup_min"));
        w.resize(size);
        if (auto *find = w.findChild<QPushButton *>(QStringLiteral("Find_Controllers_Command")))
            find->click();
        auto *dialog = w.findChild<FindControllersDialog *>();
        if (!dialog) {
            err << "krv740-shots: no Find controllers dialog\n";
            return 1;
        }
        QElapsedTimer t;
        t.start();
        while (dialog->scanner().running() && t.elapsed() < 60000)
            wait(100);
        wait(200);
        for (const QString &name : {QStringLiteral("find"), QStringLiteral("find_min")}) {
            if (name.endsWith(QLatin1String("min"))) {
                dialog->resize(1, 1);
                wait(200);
            }
            const QString file = prefix + QLatin1Char('_') + name + QStringLiteral(".png");
            if (!dialog->grab().save(file))
                err << "krv740-shots: cannot write " << file << "\n";
        }
        setMessagePresenter({});
        return 0;
    }

    if (p.isSet(editor)) {
        w.choosePortEntry(QStringLiteral("COM1"));
        wait(1500);
        w.tabs()->setCurrentIndex(0);
        if (auto *read = w.findChild<QPushButton *>(QStringLiteral("Read_Command")))
            read->click();
        wait(4000);
        auto *page = w.findChild<ConfigEditorPage *>();
        if (!page) {
            err << "krv740-shots: no editor page\n";
            return 1;
        }
        // A site's changes: a tenths value, a list entry, the high byte of a two-value register.
        for (const auto &[key, raw] : {std::pair{"crank.disconnect_frequency_hz", 155}, std::pair{"relay_output_1.function", 3},
                                       std::pair{"cooling_blower.on_temperature", 65}})
            if (const ParameterDef *def = findParameterByKey(QLatin1String(key)))
                page->model().setValue(def->id, raw);
        w.tabs()->setCurrentIndex(1);
        page->views()->showModified();
        grab(QStringLiteral("editor_modified"));
        page->views()->showPages();
        page->searchBox()->setText(QStringLiteral("temperature"));
        grab(QStringLiteral("editor_search"));
        setMessagePresenter({});
        return 0;
    }

    if (p.isSet(noisy)) {
        w.networkPortClick(simulator.tcpAddress());
        w.tabs()->setCurrentIndex(2);
        // Twenty polls: the banner must never show while the strip names the fault.
        auto *banner = w.findChild<QWidget *>(QStringLiteral("LinkLost_Banner"));
        auto *cause = w.findChild<QWidget *>(QStringLiteral("Link_Cause_Label"));
        int bannerSeen = 0, causeSeen = 0;
        for (int i = 0; i < 100; ++i) {
            wait(200);
            bannerSeen += banner && banner->isVisible() ? 1 : 0;
            causeSeen += cause && !cause->toolTip().isEmpty() ? 1 : 0;
            if (i == 60)
                grab(QStringLiteral("noisy"));
        }
        err << "krv740-shots: over 20 s of polling the banner was seen " << bannerSeen
            << " times in 100 looks, the fault in the strip " << causeSeen << " times\n";
        simulator.command(QStringLiteral("silent on"));
        wait(6000);
        grab(QStringLiteral("noisy_silent"));
        simulator.command(QStringLiteral("silent off"));
        wait(3000);
        grab(QStringLiteral("noisy_back"));
        setMessagePresenter({});
        return 0;
    }

    w.tabs()->setCurrentIndex(2);
    wait(2500);
    if (auto *start = w.findChild<QPushButton *>(QStringLiteral("Remote_Command(0)")))
        start->click();
    wait(9000); // through the start sequence onto the load (the set runs ten times fast)
    grab(QStringLiteral("mimic"));
    if (auto *t = w.findChild<QTabWidget *>(QStringLiteral("SSTab9"))) {
        t->setCurrentIndex(1);
        grab(QStringLiteral("state"));
        t->setCurrentIndex(0);
    }
    if (s.accessLevel == 5) {
        w.tabs()->setCurrentIndex(4);
        wait(1500);
        grab(QStringLiteral("adjust"));
        w.tabs()->setCurrentIndex(2);
        wait(2500);
    }
    // The controller falls silent: once it has been for two polls and two poll periods the
    // page says so.
    simulator.command(QStringLiteral("silent on"));
    wait(6000);
    grab(QStringLiteral("silent"));
    simulator.command(QStringLiteral("silent off"));
    setMessagePresenter({});
    return 0;
}
