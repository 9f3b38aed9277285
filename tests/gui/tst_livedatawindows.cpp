// The live-data windows of the monitoring page in both languages, on the main window polling a
// simulated generator set: an hour of a run with a mains failure and an alarm plotted in
// Trends, the alarm's start and end found in History, the frames with a forced CRC error in
// Traffic, and Record writing the polled cycles. The controller is on a line in memory and the
// polling runs on simulated time. KRV740_SHOTS names a folder for pictures.
#include "session/appevents.h"
#include "session/appcontext.h"
#include "io/apppaths.h"
#include "app/ui/mainwindow.h"
#include "app/ui/pageinstall.h"
#include "history/eventrecorder.h"
#include "history/livedata.h"
#include "history/ui/historywindow.h"
#include "history/ui/livedatabar.h"
#include "history/ui/trafficdock.h"
#include "history/ui/trendwindow.h"
#include "monitor/ui/monitorpage.h"
#include "fulldisk.h"
#include "support/messageboxguard.h"
#include "simcontroller.h"
#include "simports.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <optional>

using namespace krv;
using namespace krv::test;

namespace {

void shot(QWidget *w, const QString &file)
{
    const QString dir = qEnvironmentVariable("KRV740_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + file);
}

// One sample of a simulated hour: mains fails at minute 10 and returns at 45; the set runs
// from minute 11 to 50 and carries the load; "High temp" is raised from minute 30 to 38.
LiveSample hourSample(qint64 t0, int second, Language lang)
{
    LiveSample s;
    s.timeMs = t0 + second * 1000LL;
    s.live = s.status = true;
    for (double &v : s.values)
        v = 0;
    const double minute = second / 60.0;
    const bool mains = minute < 10 || minute >= 45;
    const bool running = minute >= 11 && minute < 50;
    const bool loaded = running && !mains;
    const auto set = [&](const char *key, double v) { s.values[readingIndex(QLatin1String(key))] = v; };
    const double wobble = std::sin(second / 37.0);
    for (const char *k : {"mains_v1", "mains_v2", "mains_v3"})
        set(k, mains ? 230 + 2 * wobble : 0);
    set("mains_hz", mains ? 50.0 : 0);
    for (const char *k : {"gens_v1", "gens_v2", "gens_v3"})
        set(k, running ? 229 + 3 * wobble : 0);
    set("gens_hz", running ? 50.0 + 0.2 * wobble : 0);
    set("kw", loaded ? 42 + 6 * wobble : 0);
    set("temperature", running ? qMin(95.0, 40 + (minute - 11) * 3) : 25);
    set("battery_v", 24.6);
    const bool hot = minute >= 30 && minute < 38;
    s.stateName = running ? pick(lang, "Gens normal runing", "发电机组正常运行") : pick(lang, "Generator Stand-by", "发电机待机");
    s.stateLine = s.stateName;
    s.lists[0] = {mains ? pick(lang, "Mains normal", "市电正常") : pick(lang, "Mains abnormal", "市电故障")};
    if (hot)
        s.lists[2] = {pick(lang, "High temp", "水温高警告报警")};
    return s;
}

} // namespace

class TstLiveDataWindows : public QObject
{
    Q_OBJECT
private slots:
    void hourWithMainsFailure_data();
    void hourWithMainsFailure();
};

void TstLiveDataWindows::hourWithMainsFailure_data()
{
    QTest::addColumn<int>("lang");
    QTest::newRow("en") << int(Language::English);
    QTest::newRow("zh") << int(Language::Chinese);
}

void TstLiveDataWindows::hourWithMainsFailure()
{
    QFETCH(int, lang);
    const Language language = Language(lang);
    const QString suffix = language == Language::English ? QStringLiteral("en") : QStringLiteral("zh");
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());

    const QString port = QStringLiteral("/dev/ttySIM0");
    SimPorts ports;
    sim::SimController controller;
    SimWire &line = ports.add(port, &controller);
    Session session;
    session.language = language;
    session.accessLevel = 3;
    MainWindow window(session, nullptr, ports.env());
    AppContext *ctx = &window.context();
    auto events = std::make_shared<EventRecorder>([ctx] { return eventSource(*ctx); });
    QVERIFY(events->open(AppPaths::historyDatabase()));
    ctx->events = events;
    window.setPortDiscovery([&] { return PortMap::fromDevices({port}); });
    installPages(window);
    window.startUp();
    window.resize(1180, 820);
    window.show();
    window.tabs()->setCurrentIndex(2);
    auto *page = window.findChild<MonitorPage *>();
    QVERIFY(page);
    LiveDataBar *bar = page->liveDataBar();
    QVERIFY(bar);
    LiveData &live = page->liveData();

    // Real polling: frames in the traffic list, one of them with a corrupted CRC.
    QVERIFY(ports.run([&] { return live.traffic().stats().counts[int(TrafficOutcome::Answered)] >= 4; }, 10000));
    line.injectOnce(sim::Fault::BadCrc);
    QVERIFY(ports.run([&] { return live.traffic().stats().counts[int(TrafficOutcome::BadCrc)] == 1; }, 10000));

    // Recording the polled cycles.
    QVERIFY(bar->setRecording(true));
    const QString recording = live.recorder().currentFile();
    QVERIFY(recording.startsWith(data.path() + QLatin1Char('/')));
    QCOMPARE(QFileInfo(recording).absolutePath(), AppPaths::recordingsFolder());
    QVERIFY(ports.run([&] { return QFileInfo(recording).size() > 0; }, 5000));
    const qint64 headerOnly = QFileInfo(recording).size();
    QVERIFY(ports.run([&] { return QFileInfo(recording).size() > headerOnly; }, 5000));
    QVERIFY(bar->setRecording(false));
    QVERIFY(!live.recording());

    // A recording that cannot write a line (here a size limit) stops and says why.
    std::optional<AllowMessageBoxes> expectedBox(std::in_place);
    QVERIFY(bar->setRecording(true));
    const QString failing = live.recorder().currentFile();
    {
        FullDisk disk(QFileInfo(failing).size() + 10);
        QVERIFY(ports.run([&] { return !live.recording(); }, 5000));
    }
    auto *stopped = window.findChild<QMessageBox *>(QStringLiteral("RecordingStopped_Box"));
    QVERIFY(stopped && stopped->isVisible());
    QVERIFY2(stopped->text().startsWith(pick(language, "Recording stopped: ", "记录已停止: ")) && stopped->text().contains(failing),
             qPrintable(stopped->text()));
    QVERIFY(!window.findChild<QPushButton *>("Record_Command")->isChecked());
    QVERIFY(QFile(failing).size() > 0 && !live.recording());
    stopped->close();
    expectedBox.reset();
    shot(&window, QStringLiteral("livedata_page_%1.png").arg(suffix));

    // An hour of a run, an hour ago (in place of the few polled samples: the ring keeps time order).
    live.ring().clear();
    const qint64 t0 = QDateTime::currentMSecsSinceEpoch() - 3700 * 1000LL;
    // Near its end the controller did not answer for 40 s (polls without values).
    const int outageFrom = 3300, outageTo = 3340;
    for (int s = 0; s < 3600; ++s) {
        if (s >= outageFrom && s < outageTo) {
            LiveSample unanswered;
            unanswered.timeMs = t0 + s * 1000LL;
            live.takeSample(unanswered);
            continue;
        }
        live.takeSample(hourSample(t0, s, language));
    }

    // Trends: voltage, frequency and power over the hour.
    TrendWindow *trends = bar->openTrends();
    QVERIFY(trends && trends->isVisible());
    QCOMPARE(trends->windowTitle(), pick(language, "Trends", "趋势"));
    const QList<int> plotted{readingIndex("mains_v1"), readingIndex("gens_v1"), readingIndex("gens_hz"), readingIndex("kw")};
    trends->setPlotted(plotted);
    QCOMPARE(trends->axisUnits(), (QStringList{"V", "Hz", "kW"}));
    trends->zoomTo(t0, t0 + 3600 * 1000LL);
    QVERIFY(!trends->following());
    for (int r : plotted) {
        QVERIFY(trends->seriesPoints(r) > 100 && trends->seriesPoints(r) <= 1500);
        QCOMPARE(trends->seriesRuns(r), 2); // no line across the outage
    }
    // The line under the plot tells what it shows, the outage included.
    QVERIFY2(trends->statusText().contains(pick(language, "3600 samples from ", "共 3600 个样本")),
             qPrintable(trends->statusText()));
    QVERIFY2(trends->statusText().contains(pick(language, "40 polls without readings", "40 次轮询无读数")),
             qPrintable(trends->statusText()));
    // The cursor at minute 20: mains gone, the set on load.
    const QString cursor = trends->setCursorTime(t0 + 20 * 60 * 1000LL);
    QVERIFY2(cursor.contains(QStringLiteral(" = 0 V")) && cursor.contains(QStringLiteral("Hz")), qPrintable(cursor));
    QVERIFY(cursor.contains(readingTable()[readingIndex("kw")].name.text(language)));
    QTest::qWait(50);
    shot(trends, QStringLiteral("trends_%1.png").arg(suffix));
    QVERIFY(trends->exportPng(data.path() + QStringLiteral("/t.png")));
    QVERIFY(QImage(data.path() + QStringLiteral("/t.png")).width() > 300);
    QVERIFY(trends->exportCsv(data.path() + QStringLiteral("/t.csv")));
    QFile csv(data.path() + QStringLiteral("/t.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readLine().trimmed(), QByteArray("time,mains_v1 [V],gens_v1 [V],gens_hz [Hz],kw [kW]"));
    int rows = 0;
    while (!csv.readLine().isEmpty())
        ++rows;
    QVERIFY2(rows >= 3599 && rows <= 3601, qPrintable(QString::number(rows)));

    // History: the alarm's start and end.
    HistoryWindow *history = bar->openHistory();
    QVERIFY(history->isVisible());
    history->setKind(std::nullopt);
    history->setText(pick(language, "High temp", "水温高警告报警"));
    QCOMPARE(history->events().size(), 2);
    QCOMPARE(history->events()[0].kind, EventKind::AlarmOn);
    QCOMPARE(history->events()[0].timeMs, t0 + 30 * 60 * 1000LL);
    QCOMPARE(history->events()[1].kind, EventKind::AlarmOff);
    QCOMPARE(history->events()[1].timeMs, t0 + 38 * 60 * 1000LL);
    QCOMPARE(history->events()[0].source.accessLevel, 3);
    QCOMPARE(history->events()[0].source.station, 1);
    QCOMPARE(history->events()[0].source.port, port);
    history->setText(QString());
    shot(history, QStringLiteral("history_%1.png").arg(suffix));
    QVERIFY(history->exportCsv(data.path() + QStringLiteral("/h.csv")));

    // Traffic: docked under the trends, the CRC error listed and counted.
    TrafficDock *traffic = bar->openTraffic();
    QVERIFY(traffic->isVisible());
    QVERIFY(!traffic->isFloating());
    QVERIFY(traffic->countersText().contains(trafficOutcomeName(TrafficOutcome::BadCrc).text(language) + " 1"));
    traffic->filter().setOutcomeShown(TrafficOutcome::Answered, false);
    QVERIFY(traffic->table()->model()->rowCount() >= 1);
    QCOMPARE(traffic->table()->model()->index(0, TrafficModel::Outcome).data().toString(),
             trafficOutcomeName(TrafficOutcome::BadCrc).text(language));
    traffic->filter().setOutcomeShown(TrafficOutcome::Answered, true);
    trends->resize(1100, 860);
    QTest::qWait(50);
    shot(trends, QStringLiteral("trends_traffic_%1.png").arg(suffix));
    QVERIFY(traffic->saveText(data.path() + QStringLiteral("/traffic.txt")));

    // Exports are saved all or nothing: on a full disk each fails and the file saved before stays whole.
    const std::pair<QString, std::function<bool(const QString &)>> exports[] = {
        {QStringLiteral("/t.csv"), [&](const QString &p) { return trends->exportCsv(p); }},
        {QStringLiteral("/t.png"), [&](const QString &p) { return trends->exportPng(p); }},
        {QStringLiteral("/h.csv"), [&](const QString &p) { return history->exportCsv(p); }},
        {QStringLiteral("/traffic.txt"), [&](const QString &p) { return traffic->saveText(p); }},
    };
    for (const auto &[name, save] : exports) {
        QFile f(data.path() + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        {
            FullDisk disk(64);
            QVERIFY2(!save(f.fileName()), qPrintable(name));
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll() == before, qPrintable(name));
    }

    // The page's own buttons are captioned in the language.
    QCOMPARE(window.findChild<QPushButton *>("History_Command")->text(), pick(language, "History", "历史记录"));
    window.tabs()->setCurrentIndex(0);
    qunsetenv("XDG_DATA_HOME");
}

QTEST_MAIN(TstLiveDataWindows)
#include "tst_livedatawindows.moc"
