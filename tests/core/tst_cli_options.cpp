// krv740ctl's command line: where options may stand, their spellings, and the answers to
// mistakes, --help and --version. Runs the offline verbs only, inside the test process; the
// programs themselves answer --version and --help.
#include "cliinprocess.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestCliOptions : public QObject
{
    Q_OBJECT
private slots:
    void forms_data();
    void forms();
    void verbHelpListsItsOwnOptions();
    void networkTimingIsOneRunsOwn();
    void versionOfEveryProgram_data();
    void versionOfEveryProgram();
};

void TestCliOptions::forms_data()
{
    // Run in a fresh temporary folder; "@" stands for out.Krv there.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("written"); // the file made in the folder, if any
    QTest::addColumn<QString>("stderrHas");

    // Turns a braced list of C strings into a QStringList through UTF-8, which keeps each row on
    // one line.
    const auto L = [](std::initializer_list<const char *> l) {
        QStringList s;
        for (const char *a : l)
            s << QString::fromUtf8(a);
        return s;
    };
    // The next four rows show that -o is accepted before or after the verb, and also as --output
    // with a separate value or as --output=value.
    QTest::newRow("-o after the verb") << L({"defaults", "-o", "@"}) << 0 << QStringLiteral("out.Krv") << QString();
    QTest::newRow("-o before the verb") << L({"-o", "@", "defaults"}) << 0 << QStringLiteral("out.Krv") << QString();
    QTest::newRow("--output") << L({"defaults", "--output", "@"}) << 0 << QStringLiteral("out.Krv") << QString();
    QTest::newRow("--output=") << L({"defaults", "--output=@"}) << 0 << QStringLiteral("out.Krv") << QString();
    QTest::newRow("global options after the verb")
        << L({"defaults", "-o", "@", "--lang", "zh", "--json", "--station", "7"}) << 0 << QStringLiteral("out.Krv") << QString();
    // A value that begins with a dash, given after -o, is taken as the file name and not as an
    // option.
    QTest::newRow("file name starting with a dash") << L({"defaults", "-o", "-x.Krv"}) << 0 << QStringLiteral("-x.Krv")
                                                    << QString();
    // Usage mistakes end with status 2 and leave the temporary folder empty.
    QTest::newRow("missing -o") << L({"defaults"}) << 2 << QString() << QStringLiteral("defaults needs -o FILE.Krv");
    QTest::newRow("-o without a value") << L({"defaults", "-o"}) << 2 << QString() << QStringLiteral("Missing value");
    QTest::newRow("unknown option") << L({"defaults", "-o", "@", "--fast"}) << 2 << QString()
                                    << QStringLiteral("defaults: Unknown option 'fast'");
    // --count is an option of another verb, and defaults rejects it as unknown.
    QTest::newRow("another verb's option") << L({"defaults", "-o", "@", "--count", "3"}) << 2 << QString()
                                           << QStringLiteral("Unknown option 'count'");
    QTest::newRow("extra argument") << L({"defaults", "-o", "@", "more"}) << 2 << QString()
                                    << QStringLiteral("defaults takes no other arguments");
    // Both edges just outside the range 1 to 254 are rejected.
    QTest::newRow("station 0") << L({"--station", "0", "defaults", "-o", "@"}) << 2 << QString()
                               << QStringLiteral("--station needs a number from 1 to 254");
    QTest::newRow("station 255") << L({"--station", "255", "defaults", "-o", "@"}) << 2 << QString()
                                 << QStringLiteral("--station needs a number from 1 to 254");
    QTest::newRow("lang fr") << L({"--lang", "fr", "defaults", "-o", "@"}) << 2 << QString()
                             << QStringLiteral("--lang takes en or zh");
    QTest::newRow("no verb") << L({"--json"}) << 2 << QString() << QStringLiteral("usage: krv740ctl");
    QTest::newRow("unknown verb") << L({"backupp"}) << 2 << QString() << QStringLiteral("unknown verb backupp");
    // After "--" the word "--json" is a plain argument to show: the run fails with status 1 and
    // names it on standard error.
    QTest::newRow("-- ends the options") << L({"show", "--", "--json"}) << 1 << QString() << QStringLiteral("--json");
}

void TestCliOptions::forms()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, written);
    QFETCH(QString, stderrHas);
    // A fresh folder per row means entryList sees only what this run wrote.
    QTemporaryDir dir;
    // args is the row's own copy from QFETCH, so changing it in place leaves the data table
    // untouched.
    for (QString &a : args)
        a.replace(QLatin1Char('@'), QStringLiteral("out.Krv"));
    krv::test::SimPorts ports;
    const krv::test::Run r = krv::test::ctlOnIn(dir.path(), ports, args);
    QCOMPARE(r.code, code);
    // The folder must hold exactly the expected file, or nothing when the row names none.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), written.isEmpty() ? QStringList() : QStringList{written});
    QVERIFY2(r.err.contains(stderrHas), qPrintable(r.err));
    // A successful run must write nothing to standard error.
    if (code == 0)
        QVERIFY(r.err.isEmpty());
}

void TestCliOptions::verbHelpListsItsOwnOptions()
{
    krv::test::SimPorts ports;
    // The general help must list each verb at the start of a line indented by two spaces.
    const krv::test::Run all = krv::test::ctlOn(ports, {QStringLiteral("--help")});
    QCOMPARE(all.code, 0);
    for (const char *verb : {"identify", "monitor", "command", "read", "write", "diff", "defaults", "show"})
        QVERIFY2(all.out.contains(QLatin1String("\n  ") + QLatin1String(verb)), verb);
    QVERIFY(all.out.contains(QStringLiteral("--version")));

    const krv::test::Run monitor = krv::test::ctlOn(ports, {QStringLiteral("monitor"), QStringLiteral("--help")});
    QCOMPARE(monitor.code, 0);
    QVERIFY(monitor.out.contains(QStringLiteral("--count N")));
    QVERIFY(monitor.out.contains(QStringLiteral("--interval MS")));
    QVERIFY(monitor.out.contains(QStringLiteral("--port")));
    // --level does not appear, so the monitor help lists only the options monitor accepts.
    QVERIFY(!monitor.out.contains(QStringLiteral("--level")));
}

// --net-allowance and --connect-timeout reach the network port of their run, and the next run
// without them has the defaults again.
void TestCliOptions::networkTimingIsOneRunsOwn()
{
    krv::VirtualClock clock;
    QPointer<krv::TcpTransport> opened;
    krv::SessionEnv env;
    env.clock = &clock;
    // Each run opens a new TcpTransport to port 1 on the loopback address; opened is a QPointer,
    // so it becomes null when that transport is destroyed and wait never reads a deleted port.
    env.openTransport = [&](const QString &) {
        auto t = std::make_unique<krv::TcpTransport>(QStringLiteral("127.0.0.1"), quint16(1), nullptr, &clock);
        opened = t.get();
        return t;
    };
    const QStringList identify{QStringLiteral("--port"), QStringLiteral("tcp://127.0.0.1:1"), QStringLiteral("identify")};
    QList<QPair<int, int>> seen; // connect time-out, reply allowance of the port of each run
    krv::cli::CliEnv cli;
    cli.session = env;
    // runCli calls this hook whenever it waits; it records the timing of the current port before
    // driving the virtual clock, and the final comparison expects exactly one pair per run.
    cli.wait = [&](const std::function<bool()> &done) {
        if (opened)
            seen << qMakePair(opened->timing().connectTimeoutMs, opened->timing().replyAllowanceMs);
        return krv::test::runOn(&clock, done);
    };
    // The first run sets both timings and the second sets neither, so any value left over from the
    // first run would show up in the second pair.
    for (const QStringList &args : {QStringList{QStringLiteral("--connect-timeout"), QStringLiteral("900"),
                                                QStringLiteral("--net-allowance"), QStringLiteral("70")} + identify,
                                    identify}) {
        QString out, err;
        QTextStream o(&out), e(&err);
        // Nothing answers on port 1, so identify is expected to end with status 1.
        QCOMPARE(krv::cli::runCli(QStringList{QStringLiteral("krv740ctl")} + args, o, e, cli), 1);
    }
    // A NetworkTiming built by default holds the values a run without the options should get.
    const krv::NetworkTiming defaults;
    QCOMPARE(seen, (QList<QPair<int, int>>{{900, 70}, {defaults.connectTimeoutMs, defaults.replyAllowanceMs}}));
}

void TestCliOptions::versionOfEveryProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    // The program paths and the project version come from macros defined when the tests are built.
    QTest::newRow("krv740ctl") << QStringLiteral(KRV740_CTL_BINARY) << QStringLiteral("krv740ctl");
    QTest::newRow("krv740-sim") << QStringLiteral(KRV740_SIM_BINARY) << QStringLiteral("krv740-sim");
    QTest::newRow("krv740") << QStringLiteral(KRV740_GUI_BINARY)
                            << QStringLiteral("krv740");
}

void TestCliOptions::versionOfEveryProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, name);
    // The desktop program answers without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const QString &option : {QStringLiteral("--version"), QStringLiteral("--help")}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, {option});
        // Each program gets 20 seconds to finish.
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (option == QLatin1String("--version")) {
            // Output must be the program name, a space, a version of two or more dot-separated
            // numbers, optionally a space and "(git" with a hex hash and an optional "-dirty",
            // then one newline and nothing more.
            static const QRegularExpression form(QStringLiteral("^(\\S+) (\\d+\\.\\d+(\\.\\d+)*)( \\(git [0-9a-f]+(-dirty)?\\))?\\n$"));
            const auto m = form.match(out);
            QVERIFY2(m.hasMatch(), qPrintable(out));
            QCOMPARE(m.captured(1), name);
            QCOMPARE(m.captured(2), QStringLiteral(KRV740_PROJECT_VERSION));
        } else {
            // The help text of every program has to mention --version.
            QVERIFY2(out.contains(QStringLiteral("--version")), qPrintable(out));
        }
    }
}

QTEST_GUILESS_MAIN(TestCliOptions)
#include "tst_cli_options.moc"
