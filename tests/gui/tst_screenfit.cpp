// The main window on screens from 1024x640 logical pixels up to 2560x1440, at the scale
// factors 1, 1.25, 1.5 and 2, in English, Chinese and the pseudo-language en_XA: its frame stays on the screen, the tabs and the status strip
// show whole, and no read-out of the monitoring page is clipped or overlaps another.
//
// Each screen is a child run of this test on the offscreen platform with a screen of that
// size and QT_SCALE_FACTOR set, since both are fixed when an application starts. The children
// run side by side.
#include "app/ui/mainwindow.h"
#include "widgets/messages.h"
#include "app/ui/pageinstall.h"
#include "app/ui/startup.h"
#include "presentation/ui/captionapplier.h"

#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>

using namespace krv;

namespace {

// Environment variable set only in child runs; its value is the language code the child reads.
const char ChildVar[] = "KRV740_SCREENFIT_CHILD";

// Widest texts the read-outs show in service.
const QHash<QString, QString> &wideValues()
{
    // The immediately invoked lambda builds the table once, on the first call.
    static const QHash<QString, QString> v = [] {
        QHash<QString, QString> h;
        // Indices 0 to 2 cover the three per-phase labels of each group.
        for (int i = 0; i < 3; ++i) {
            h.insert(QStringLiteral("GENS_ULN_Label(%1)").arg(i), QStringLiteral("415"));
            h.insert(QStringLiteral("MAINS_ULN_Label(%1)").arg(i), QStringLiteral("415"));
            h.insert(QStringLiteral("Load_I_Label(%1)").arg(i), QStringLiteral("1250"));
        }
        const char *pairs[][2] = {{"GENS_Freq_Label", "50.0"}, {"MAINS_Freq_Label", "50.0"},
                                  {"Load_Power_Label", "9999"}, {"BPower_Label", "9999"},
                                  {"VAPower_Label", "9999"}, {"PowerF_Label", "0.84"},
                                  {"Wt_Label", "120"}, {"Op_Label", "1000"},
                                  {"Speed_Label", "1500"}, {"Bat_Label", "27.4"},
                                  {"D_Label", "27.5"}, {"BA1_Label", "100"},
                                  {"Sr_Label", "120"}, {"GRunTime_Label", "99999:59"},
                                  {"GEnergy_Label", "9999999"}, {"Test_Misc_Label(24)", "27.4"}};
        for (const auto &p : pairs)
            h.insert(QString::fromLatin1(p[0]), QString::fromLatin1(p[1]));
        return h;
    }();
    return v;
}

// QRect(10, 20, 300, 40) becomes "10,20 300x40".
QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Maps a widget to top-level window coordinates, so widgets with different parents can be
// compared, contained and intersected.
QRect inWindow(const QWidget *w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

} // namespace

class TstScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fitsScreen_data();
    void fitsScreen();

private:
    // One child run per screen, all started at once; each row collects its own.
    struct ChildRun {
        QTemporaryDir dir;
        QProcess process;
    };
    // Keyed by the screen name, which is also the data row name, so fitsScreen finds its own child
    // with at().
    std::map<QString, std::unique_ptr<ChildRun>> m_children;
};

namespace {

// physical is the offscreen screen in device pixels and scale goes into QT_SCALE_FACTOR. 2048x1280
// at "2" gives the 1024x640 logical pixels its name states.
struct Screen {
    const char *name;
    QSize physical;
    const char *scale;
    const char *lang;
};

const Screen kScreens[] = {
    {"1024x640 @1, English", QSize(1024, 640), "1", "en"},
    {"1024x640 @1.25, Chinese", QSize(1280, 800), "1.25", "zh"},
    {"1024x640 @1.5, English", QSize(1536, 960), "1.5", "en"},
    {"1024x640 @2, Chinese", QSize(2048, 1280), "2", "zh"},
    {"1920x1080 @1.5, Chinese", QSize(1920, 1080), "1.5", "zh"},
    {"1600x1000 @2, Chinese", QSize(1600, 1000), "2", "zh"},
    {"2560x1440 @1, English", QSize(2560, 1440), "1", "en"},
    {"2560x1440 @2, Chinese", QSize(2560, 1440), "2", "zh"},
    {"800x600 @1, English", QSize(800, 600), "1", "en"},
    // The pseudo-language: every text about 40 % longer, as German or Russian may be.
    {"1024x640 @1, en_XA", QSize(1024, 640), "1", "en_XA"},
    {"1024x640 @2, en_XA", QSize(2048, 1280), "2", "en_XA"},
};

} // namespace

// A child run's part: the window on the screen this process was started with.
class ScreenFitChild : public QObject
{
    Q_OBJECT
private slots:
    void childCheck();
};

// Starts every child before any row runs, so they run side by side. Each ChildRun keeps its
// directory, and with it screen.json, alive in m_children until the test object is destroyed.
void TstScreenFit::initTestCase()
{
    for (const Screen &screen : kScreens) {
        auto run = std::make_unique<ChildRun>();
        const QString config = run->dir.filePath(QStringLiteral("screen.json"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A single screen whose width and height are in physical pixels, with logicalDpi 96 to
        // match the AA_Use96Dpi attribute that main sets.
        f.write(QStringLiteral(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96}]})")
                    .arg(screen.physical.width())
                    .arg(screen.physical.height())
                    .toUtf8());
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(screen.scale));
        env.insert(QString::fromLatin1(ChildVar), QString::fromLatin1(screen.lang));
        run->process.setProcessEnvironment(env);
        run->process.setProcessChannelMode(QProcess::MergedChannels);
        // Reruns this same executable with the argument "childCheck", so the child executes only
        // that slot.
        run->process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childCheck")});
        m_children[QString::fromLatin1(screen.name)] = std::move(run);
    }
}

void TstScreenFit::fitsScreen_data()
{
    QTest::addColumn<QString>("screen");
    for (const Screen &screen : kScreens)
        QTest::newRow(screen.name) << QString::fromLatin1(screen.name);
}

void TstScreenFit::fitsScreen()
{
    QFETCH(QString, screen);
    QProcess &child = m_children.at(screen)->process;
    // Waits up to 120 s for this row's child; the children that are still running carry on
    // meanwhile.
    QVERIFY(child.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(out));
    // The exit code alone is not enough; the child's output must show that childCheck itself
    // passed.
    QVERIFY2(out.contains(QStringLiteral("PASS   : ScreenFitChild::childCheck()")), qPrintable(out));
}

void ScreenFitChild::childCheck()
{
    const QString lang = qEnvironmentVariable(ChildVar);
    installCaptionFonts();
    // Answers Ok to every message box, so no dialog blocks the offscreen run.
    setMessagePresenter([](const MessageRequest &) { return MsgResult::Ok; });
    QTemporaryDir dir;
    Session s;
    s.accessLevel = 5;
    // An unknown language code yields no value and fails the test here.
    const std::optional<Language> language = Language::fromCode(lang);
    QVERIFY2(language, qPrintable(lang));
    s.language = *language;
    MainWindow w(s);
    w.setProgramDir(dir.path());
    w.setTerminate([] {});
    // Port discovery returns a map built from no devices, so startup touches no real ports.
    w.setPortDiscovery([] { return PortMap::fromDevices({}); });
    installPages(w);
    w.startUp();
    // Placement happens before show, and keepOnScreen adjusts after exposure; the short wait lets
    // the layout settle before measuring.
    placeMainWindow(&w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    keepOnScreen(&w);
    QTest::qWait(50);

    const QRect available = w.screen()->availableGeometry();
    QVERIFY2(available.contains(w.frameGeometry()),
             qPrintable(rectText(w.frameGeometry()) + QStringLiteral(" on ") + rectText(available)));
    // With 800 logical pixels available the minimum width is min(720, 760) = 720.
    QVERIFY(w.width() >= qMin(720, available.width() - 40));

    const QRect window = w.rect();
    QTabBar *bar = w.tabs()->tabBar();
    QVERIFY2(window.contains(inWindow(bar)), qPrintable(rectText(inWindow(bar))));

    // Every page gets at least the room its widgets need, or scrolls.
    for (int tab : {0, 1, 2, 3, 4}) {
        // Each page is made current and given a moment to lay out before its scroll areas are
        // measured.
        w.tabs()->setCurrentIndex(tab);
        QTest::qWait(20);
        for (QScrollArea *area : w.tabs()->currentWidget()->findChildren<QScrollArea *>()) {
            if (!area->isVisible() || !area->widget())
                continue;
            const QWidget *content = area->widget();
            // A content widget smaller than its minimumSizeHint in either direction means its
            // scroll area squeezed it instead of scrolling.
            QVERIFY2(content->width() >= content->minimumSizeHint().width()
                         && content->height() >= content->minimumSizeHint().height(),
                     qPrintable(content->objectName() + QStringLiteral(" squeezed")));
        }
    }

    // The monitoring page with wide read-outs.
    w.tabs()->setCurrentIndex(2);
    // Labels not found in the window are skipped; the others get their widest service texts before
    // anything is measured.
    for (auto it = wideValues().cbegin(); it != wideValues().cend(); ++it)
        if (auto *l = w.findChild<QLabel *>(it.key()))
            l->setText(it.value());
    QTest::qWait(50);
    auto *hint = w.findChild<QFrame *>(QStringLiteral("Hint_Frame"));
    QVERIFY(hint && hint->isVisible());
    QVERIFY2(window.contains(inWindow(hint)), qPrintable(rectText(inWindow(hint))));
    QVERIFY(hint->width() >= hint->minimumSizeHint().width());
    for (const char *name : {"PCDate_Label", "PCTime_Label", "TXD_Lamp", "RXD_Lamp", "NORMAL_Label"}) {
        const QWidget *x = w.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(x && window.contains(inWindow(x)), name);
    }

    QList<QFrame *> frames;
    for (QFrame *f : w.findChildren<QFrame *>())
        if (f->objectName().startsWith(QLatin1String("Shape8(")) && f->isVisible())
            frames << f;
    QVERIFY(frames.size() >= 20);
    auto *content = w.findChild<QWidget *>(QStringLiteral("Mimic_Content"));
    QVERIFY(content);
    for (int i = 0; i < frames.size(); ++i) {
        const QRect a = inWindow(frames[i]);
        // Each frame is mapped into Mimic_Content's coordinates and must lie within its rectangle.
        QVERIFY2(QRect(QPoint(0, 0), content->size()).contains(QRect(frames[i]->mapTo(content, QPoint(0, 0)), frames[i]->size())),
                 qPrintable(frames[i]->objectName() + QStringLiteral(" outside the page")));
        // Starting j at i + 1 tests each pair of frames exactly once.
        for (int j = i + 1; j < frames.size(); ++j)
            QVERIFY2(!a.intersects(inWindow(frames[j])),
                     qPrintable(frames[i]->objectName() + QStringLiteral(" overlaps ") + frames[j]->objectName()));
        for (QLabel *l : frames[i]->findChildren<QLabel *>()) {
            if (!l->isVisible())
                continue;
            // The width the text needs in the label's font. A label 50 pixels wide needing 56
            // fails with "clipped: 50 < 56".
            const int need = l->fontMetrics().horizontalAdvance(l->text());
            QVERIFY2(l->contentsRect().width() >= need,
                     qPrintable(l->objectName() + QStringLiteral(" \"%1\" clipped: %2 < %3")
                                                       .arg(l->text())
                                                       .arg(l->contentsRect().width())
                                                       .arg(need)));
            // The label must also lie wholly inside its own frame.
            QVERIFY2(QRect(QPoint(0, 0), frames[i]->size()).contains(QRect(l->mapTo(frames[i], QPoint(0, 0)), l->size())),
                     qPrintable(l->objectName() + QStringLiteral(" outside its box")));
        }
    }
    setMessagePresenter({});
}

// A child started by fitsScreen runs the check on its screen; otherwise the tests run.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Fixes the logical DPI at 96 in both the parent and the child runs, in line with the
    // screen.json written for each child.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    if (!qEnvironmentVariableIsEmpty(ChildVar)) {
        ScreenFitChild child;
        return QTest::qExec(&child, argc, argv);
    }
    TstScreenFit tests;
    return QTest::qExec(&tests, argc, argv);
}
#include "tst_screenfit.moc"
