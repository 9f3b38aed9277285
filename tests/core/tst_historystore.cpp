// The event history: what is kept and found again, a writer killed in the middle of its work
// and two programs writing at the same time; and the events a run of polling cycles makes.
#include "history/eventwatcher.h"
#include "history/historystore.h"

#include <QProcess>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <cstring>

using namespace krv;

namespace {
// Every event gets the same source, so the reopened store can be checked field by field.
HistoryEvent ev(qint64 t, EventKind k, const QString &text, const QString &detail = {})
{
    HistoryEvent e;
    e.timeMs = t;
    e.kind = k;
    e.text = text;
    e.detail = detail;
    e.source = {QStringLiteral("AMF Module"), 3, QStringLiteral("/dev/ttyS0"), 4, QStringLiteral("krv740")};
    return e;
}

// Child mode: adds events tagged `tag` to the database at argv[2]; prints each id once it is
// committed. Stops after `count` events (0: never).
int writerChild(const QString &path, const QString &tag, int count)
{
    // Runs in a separate process that this binary starts with --writer; it exits with 1 when the
    // database cannot be opened and with 2 when an add fails, printing the error to standard
    // error.
    HistoryStore store;
    if (!store.open(path)) {
        std::fprintf(stderr, "%s\n", qPrintable(store.errorString()));
        return 1;
    }
    for (int i = 1; count == 0 || i <= count; ++i) {
        // The detail is the running number i, so a reader can check that the kept events run 1, 2,
        // 3 without a gap.
        const qint64 id = store.add(ev(1700000000000 + i, EventKind::State, tag, QString::number(i)));
        if (!id) {
            std::fprintf(stderr, "%s\n", qPrintable(store.errorString()));
            return 2;
        }
        std::printf("%lld\n", id);
        // Standard output to a pipe is buffered, so it is flushed after each line; the parent then
        // sees each id as soon as add() has returned it.
        std::fflush(stdout);
    }
    return 0;
}

// The state goes into both stateName and stateLine; lists[2] holds the warnings and lists[3] the
// shutdown alarms, which the watcher reports as "(warning)" and "(shutdown)".
LiveSample cycle(bool live, bool status, bool lost, const QString &state, const QStringList &warn,
                 const QStringList &shutdown, qint64 t)
{
    LiveSample s;
    s.timeMs = t;
    s.live = live;
    s.status = status;
    s.linkLost = lost;
    s.stateName = state;
    s.stateLine = state;
    s.lists[2] = warn;
    s.lists[3] = shutdown;
    return s;
}

// Turns each event into "key text (detail)", leaving out empty parts, so a link_lost event with no
// text is just "link_lost".
QStringList describe(const QList<HistoryEvent> &events)
{
    QStringList out;
    for (const HistoryEvent &e : events)
        out << (eventKindKey(e.kind) + (e.text.isEmpty() ? QString() : QLatin1Char(' ') + e.text)
                + (e.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(e.detail)));
    return out;
}
} // namespace

class TstHistoryStore : public QObject
{
    Q_OBJECT
private slots:
    void keepsEverythingAndFilters();
    void survivesKilledWriter();
    void twoProgramsWriteAtOnce();
    void exportsCsv();
    void watcherTurnsCyclesIntoEvents();
};

void TstHistoryStore::keepsEverythingAndFilters()
{
    QTemporaryDir dir;
    // The sub folder does not exist yet, so open() must create it.
    const QString path = dir.path() + QStringLiteral("/sub/history.db");
    {
        HistoryStore store;
        QVERIFY2(store.open(path), qPrintable(store.errorString()));
        QVERIFY(store.add(ev(1000, EventKind::AlarmOn, QStringLiteral("High temp"), QStringLiteral("warning"))));
        QVERIFY(store.add(ev(2000, EventKind::State, QStringLiteral("Cranking"))));
        QVERIFY(store.add(ev(3000, EventKind::AlarmOff, QStringLiteral("High temp"), QStringLiteral("warning"))));
        QVERIFY(store.add(ev(4000, EventKind::Command, QStringLiteral("stop"), QStringLiteral("ok"))));
    }
    // The first store was closed at the end of its block; this one reads the same file from
    // scratch.
    HistoryStore store; // opened again: nothing lost
    QVERIFY(store.open(path));
    QCOMPARE(store.count(), 4);
    const QList<HistoryEvent> all = store.query();
    // An unfiltered query returns events oldest first.
    QCOMPARE(describe(all), (QStringList{"alarm_on High temp (warning)", "state Cranking", "alarm_off High temp (warning)",
                                         "command stop (ok)"}));
    QCOMPARE(all.first().source.module, QStringLiteral("AMF Module"));
    QCOMPARE(all.first().source.station, 3);
    QCOMPARE(all.first().source.port, QStringLiteral("/dev/ttyS0"));
    QCOMPARE(all.first().source.accessLevel, 4);

    struct Case {
        const char *name;
        HistoryFilter f;
        QStringList texts;
    };
    HistoryFilter byKind;
    byKind.kind = EventKind::AlarmOff;
    HistoryFilter byTime;
    byTime.fromMs = 2000;
    byTime.toMs = 3000;
    HistoryFilter byText;
    // "HIGH" finds "High temp" because text matching ignores case; the next filter, "ok", finds a
    // match only in the detail of the stop command.
    byText.text = QStringLiteral("HIGH");
    HistoryFilter byDetail;
    byDetail.text = QStringLiteral("ok");
    HistoryFilter newest;
    // A limit of 2 keeps the two newest events (3000 and 4000) but still returns them oldest
    // first.
    newest.limit = 2;
    const Case cases[] = {
        {"kind", byKind, {"High temp"}},
        {"time span, both ends included", byTime, {"Cranking", "High temp"}},
        {"text in any case", byText, {"High temp", "High temp"}},
        {"text in the detail", byDetail, {"stop"}},
        {"newest first when limited, shown oldest first", newest, {"High temp", "stop"}},
    };
    for (const Case &c : cases) {
        QStringList texts;
        for (const HistoryEvent &e : store.query(c.f))
            texts << e.text;
        QVERIFY2(texts == c.texts, c.name);
    }
}

void TstHistoryStore::survivesKilledWriter()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/history.db");
    QProcess child;
    // Starts this same test binary in writer mode with a count of 0, so it writes until it is
    // killed.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), path, QStringLiteral("killed"),
                                                          QStringLiteral("0")});
    QVERIFY(child.waitForStarted());
    qint64 lastCommitted = 0;
    // Reads the printed ids until at least 300 are committed, giving up after 10 s without output.
    while (lastCommitted < 300 && child.waitForReadyRead(10000))
        while (child.canReadLine())
            lastCommitted = child.readLine().trimmed().toLongLong();
    QVERIFY(lastCommitted >= 300);
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();

    HistoryStore store;
    QVERIFY2(store.open(path), qPrintable(store.errorString()));
    // Every event reported as committed is there, and the database is whole.
    QVERIFY(store.count() >= lastCommitted);
    HistoryFilter f;
    f.text = QStringLiteral("killed");
    const QList<HistoryEvent> events = store.query(f);
    // Events from the killed writer must run 1, 2, 3 in order, with no gap or duplicate.
    for (int i = 0; i < events.size(); ++i)
        QCOMPARE(events[i].detail, QString::number(i + 1));
    // And it takes new events.
    QVERIFY(store.add(ev(5, EventKind::LinkLost, {})));
}

void TstHistoryStore::twoProgramsWriteAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/history.db");
    constexpr int PerWriter = 400;
    QProcess a, b;
    // Both writers use the same file at the same time, each adding 400 events with its own tag.
    for (auto [p, tag] : {std::pair{&a, "first"}, std::pair{&b, "second"}})
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--writer"), path, QLatin1String(tag), QString::number(PerWriter)});
    // Meanwhile this program reads.
    HistoryStore reader;
    QVERIFY(reader.open(path));
    // The reader queries every 10 ms until both writers have exited, so reads overlap with the
    // writes.
    while (a.state() != QProcess::NotRunning || b.state() != QProcess::NotRunning) {
        reader.query();
        QTest::qWait(10);
    }
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    QVERIFY2(a.readAllStandardError().isEmpty(), "first writer reported an error");
    // All 800 events must be there, 400 for each tag.
    QCOMPARE(reader.count(), 2 * PerWriter);
    for (const char *tag : {"first", "second"}) {
        HistoryFilter f;
        f.text = QLatin1String(tag);
        QCOMPARE(reader.query(f).size(), PerWriter);
    }
}

void TstHistoryStore::exportsCsv()
{
    // The text contains a comma, so it must come out quoted; the milliseconds of the time must be
    // kept (".007").
    const QString csv = HistoryStore::toCsv({ev(1700000000007, EventKind::AlarmOn, QStringLiteral("Gens over volt, high"),
                                               QStringLiteral("shutdown"))});
    const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("time,kind,text,detail,module,station,port,access_level,program"));
    QVERIFY(lines[1].contains(QStringLiteral(".007")));
    QVERIFY2(lines[1].endsWith(
                 QStringLiteral(",alarm_on,\"Gens over volt, high\",shutdown,AMF Module,3,/dev/ttyS0,4,krv740")),
             qPrintable(lines[1]));
    // In Chinese the kind is named, not keyed.
    QVERIFY(HistoryStore::toCsv({ev(1, EventKind::AlarmOn, QStringLiteral("x"))}, Language::Chinese)
                .contains(QStringLiteral("报警出现")));
}

void TstHistoryStore::watcherTurnsCyclesIntoEvents()
{
    const QStringList none;
    const QStringList hot{QStringLiteral("High temp")};
    const QStringList hotLow{QStringLiteral("High temp"), QStringLiteral("Low pressure")};
    const QStringList estop{QStringLiteral("Emergency stop")};
    struct Step {
        LiveSample s;
        QStringList events;
    };
    // The first sample reports its state; a repeat of the same state and alarms reports nothing.
    const Step steps[] = {
        {cycle(true, true, false, "Generator Stand-by", none, none, 1), {"state Generator Stand-by (Generator Stand-by)"}},
        {cycle(true, true, false, "Generator Stand-by", none, none, 2), {}},
        {cycle(true, true, false, "Cranking", hot, none, 3),
         {"state Cranking (Cranking)", "alarm_on High temp (warning)"}},
        // The same state with its delay counting down, the same alarms: nothing new.
        {cycle(true, true, false, "Cranking", hot, none, 4), {}},
        {cycle(true, true, false, "Cranking", hotLow, estop, 5),
         {"alarm_on Low pressure (warning)", "alarm_on Emergency stop (shutdown)"}},
        // Lost link: the lists stay as they were, no alarm clears.
        {cycle(false, false, true, "", none, none, 6), {"link_lost"}},
        {cycle(false, false, true, "", none, none, 7), {}},
        {cycle(true, true, false, "Cranking", hot, none, 8),
         {"link_restored", "alarm_off Low pressure (warning)", "alarm_off Emergency stop (shutdown)"}},
    };
    EventWatcher w;
    for (const Step &st : steps) {
        // Every event update() returns carries the time of the sample that caused it.
        const QList<HistoryEvent> events = w.update(st.s);
        QCOMPARE(describe(events), st.events);
        for (const HistoryEvent &e : events)
            QCOMPARE(e.timeMs, st.s.timeMs);
    }
    // A watcher that starts on a lost link says so; one that starts with alarms lists them.
    EventWatcher fresh;
    QCOMPARE(describe(fresh.update(cycle(false, false, true, "", none, none, 1))), QStringList{"link_lost"});
    EventWatcher alarmed;
    // The status is true but the sample is not live: only the alarm is reported, with no state
    // event.
    QCOMPARE(describe(alarmed.update(cycle(false, true, false, "", none, estop, 1))),
             QStringList{"alarm_on Emergency stop (shutdown)"});
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // argc > 4 guarantees that argv[1] to argv[4] exist before they are read; this custom main is
    // what lets the same binary run as a writer child.
    if (argc > 4 && std::strcmp(argv[1], "--writer") == 0)
        return writerChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    TstHistoryStore t;
    // Sets the source path the way the standard QTEST_MAIN macros do, then runs all slots with the
    // normal command-line options.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_historystore.moc"
