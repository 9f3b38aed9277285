/*
 * Drives the live-data half of the main-window bench on a given monitoring page. startLiveData
 * plots ten readings in the trend window, opens the traffic window and starts recording into a
 * process-wide temporary folder. finishLiveData must come after it: it reports the recorder's
 * current file size before stopping it, then pushes a day of synthetic samples and 5000 exchanges
 * to measure memory, and finally times 1000 history inserts into a database in the same folder.
 */
#include "bench_livedata.h"
#include "benchcommon.h"
#include "history/historystore.h"
#include "history/livedata.h"
#include "history/ui/livedatabar.h"
#include "history/ui/trafficdock.h"
#include "history/ui/trendwindow.h"
#include "link/crc.h"
#include "link/frame.h"
#include "monitor/ui/monitorpage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <cmath>

namespace krv::bench {

namespace {
QTemporaryDir &scratch()
{
    // Static, so recordings and history.db share one folder that lasts until the process ends.
    static QTemporaryDir d;
    return d;
}
} // namespace

void startLiveData(MonitorPage &page, QTextStream &out)
{
    LiveDataBar *bar = page.liveDataBar();
    TrendWindow *trends = bar->openTrends();
    QList<int> ten;
    for (const char *k : {"mains_v1", "mains_hz", "gens_v1", "gens_v2", "gens_v3", "gens_hz", "i1", "kw", "pf",
                          "battery_v"})
        ten << readingIndex(QLatin1String(k));
    trends->setPlotted(ten);
    trends->setSpanIndex(0); // 1 min, following
    bar->openTraffic();
    QString why;
    if (!page.liveData().startRecording(scratch().path() + QStringLiteral("/recordings"), &why))
        out << "recording failed: " << why << "\n";
    out << "live data: trend window plotting " << trends->plotted().size() << " readings, recording to "
        << page.liveData().recorder().currentFile() << ", traffic monitor open\n";
}

void finishLiveData(MonitorPage &page, QTextStream &out)
{
    LiveData &live = page.liveData();
    out << "recorded " << QFileInfo(live.recorder().currentFile()).size() << " bytes\n";
    live.stopRecording();

    // A day of samples into the ring (through the same path as polling, recording off) and a
    // full traffic list.
    const double before = residentMb();
    const qint64 t0 = QDateTime::currentMSecsSinceEpoch() - 86400LL * 1000;
    LiveSample s;
    s.live = s.status = true;
    s.stateName = s.stateLine = QStringLiteral("Gens normal runing");
    QElapsedTimer feed;
    feed.start();
    // 86400 one-second samples starting a day ago, each reading a sine of 200 ± 30 offset by its
    // index; events are processed every 5000 samples.
    for (int i = 0; i < 86400; ++i) {
        s.timeMs = t0 + i * 1000LL;
        for (int r = 0; r < ReadingCount; ++r)
            s.values[r] = 200 + 30 * std::sin(i / 500.0 + r);
        live.takeSample(s);
        if (i % 5000 == 0)
            QCoreApplication::processEvents();
    }
    const double feedS = feed.elapsed() / 1000.0;
    // 109 bytes are address, function 3, byte count 104, the 104 data bytes of 52 registers and a
    // 2-byte CRC; the chop removes the placeholder CRC so appendCrc can add the real one.
    QByteArray answer(109, '\x11');
    answer[0] = 1;
    answer[1] = 3;
    answer[2] = 104;
    answer.chop(2);
    appendCrc(answer);
    for (int i = 0; i < 5000; ++i)
        live.traffic().add(LinkExchange{*readRequest(1, 3, 0, 52), answer, LinkResult{}, t0 + i * 1000LL, 140});
    QCoreApplication::processEvents();
    page.liveDataBar()->trendWindow()->refresh();
    QCoreApplication::processEvents();
    out << "ring: " << live.ring().size() << " samples (" << QString::number(live.ring().memoryBytes() / 1048576.0, 'f', 1)
        << " MB of storage), fed in " << QString::number(feedS, 'f', 2) << " s; traffic list: " << live.traffic().size()
        << " frames\n";
    out << "resident memory after a day of samples and 10,000 frames: " << QString::number(residentMb(), 'f', 1)
        << " MB (before " << QString::number(before, 'f', 1) << " MB; goal < 120 MB)\n";

    // History inserts, one transaction each, as the window makes them.
    HistoryStore store;
    if (!store.open(scratch().path() + QStringLiteral("/history.db"))) {
        out << "history: " << store.errorString() << "\n";
        return;
    }
    std::vector<double> ms;
    QElapsedTimer t;
    for (int i = 0; i < 1000; ++i) {
        HistoryEvent e;
        e.kind = i % 2 ? EventKind::AlarmOn : EventKind::AlarmOff;
        e.text = QStringLiteral("High temp");
        e.detail = QStringLiteral("warning");
        e.source = {QStringLiteral("AMF Module"), 1, QStringLiteral("/dev/pts/3"), 3, QStringLiteral("krv740")};
        t.start();
        store.add(e);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    // Sorted so that index size * 9 / 10, 900 of 1000, is the 90th percentile and back() is the
    // maximum.
    std::sort(ms.begin(), ms.end());
    out << "history insert: median " << QString::number(median(ms), 'f', 3) << " ms, 90th percentile "
        << QString::number(ms[ms.size() * 9 / 10], 'f', 3) << " ms, max " << QString::number(ms.back(), 'f', 3)
        << " ms over " << ms.size() << " inserts (goal: median < 1 ms)\n";
}

} // namespace krv::bench
