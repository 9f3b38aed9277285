// Backing up and comparing every controller of an inventory with krv740ctl, in simulated time:
// simulated controllers in memory (two stations on a serial line, one behind a network port),
// a station that does not answer between the two living ones of the same line, a network port
// where nothing listens, and a line of the inventory that names no controller. The inventory's
// rules are checked on the parser directly.
#include "cliinprocess.h"
#include "fleet/inventory.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

// The table row of one site ("name\tmodule\tversion\tresult\ttime").
QStringList row(const QString &table, const QString &name)
{
    // A line matches only when the name is followed by a tab, so "dead" does not pick up the
    // "dead-2" line; an unknown name gives an empty list, whose value() calls then return empty
    // strings.
    for (const QString &l : table.split(QLatin1Char('\n')))
        if (l.startsWith(name + QLatin1Char('\t')))
            return l.split(QLatin1Char('\t'));
    return {};
}

} // namespace

// The slots share one temporary folder and the backups the first run writes; later slots read
// those files, so they rely on Qt Test running the slots in the order they are declared.
class TstFleetBackup : public QObject
{
    Q_OBJECT
private:
    // Only the station is required; the other settings default to no auto start and software
    // version 20, matching the "AMF Module" and "20" the backup table is checked for.
    static sim::SimOptions station(int address, bool autoStart = false, int version = 20)
    {
        sim::SimOptions o;
        o.station = quint8(address);
        o.autoStart = autoStart;
        o.version = version;
        return o;
    }
    const QString m_line = QStringLiteral("/dev/ttyV0");           // stations 1 (AMF) and 2 (auto start)
    const QString m_network = QStringLiteral("tcp://127.0.0.1:4001"); // station 5, software version 21
    const QString m_dead = QStringLiteral("tcp://127.0.0.1:4002");    // nothing listens
    // Station 1 stays with the defaults, station 2 starts automatically, and station 5 reports
    // version 21; these are the module and version values the table rows are compared with.
    ProgramController m_north1{station(1)};
    ProgramController m_north2{station(2, true)};
    ProgramController m_east{station(5, false, 21)};
    SimPorts m_ports;
    // Each run gets the simulated ports' environment with m_dead passed to refusing, and the
    // simulated clock, so waits cost no real time.
    Run ctl(const QStringList &args) { return ctlWith(refusing(m_ports.env(), m_dead), m_ports.clock(), args); }
    QTemporaryDir m_dir;
    QString m_inventory;
    QString m_out;
    QString m_date;

    // For example, "east" becomes m_out/east_<date>.Krv, using the date fixed in initTestCase.
    QString backupOf(const QString &name) const { return QStringLiteral("%1/%2_%3.Krv").arg(m_out, name, m_date); }

private slots:
    void initTestCase()
    {
        // Stations 1 and 2 share one serial line; station 5 is alone on the network port.
        m_ports.add(m_line, &m_north1.controller).addController(&m_north2.controller);
        m_ports.add(m_network, &m_east.controller);
        m_inventory = m_dir.filePath(QStringLiteral("sites.csv"));
        writeFile(m_inventory, QStringLiteral("name,port,station\n"
                                              "north-1,%1,1\n"
                                              "ghost,%1,9\n"
                                              "north-2,%1,2\n"
                                              "dead,%2,1\n"
                                              "dead-2,%2,2\n"
                                              "east,%3,5\n"
                                              "../west,%3,5\n")
                                   .arg(m_line, m_dead, m_network)
                                   .toUtf8());
        m_out = m_dir.filePath(QStringLiteral("backups"));
        // The backup names carry the day as yyyy-MM-dd, read once here and reused by backupOf in
        // every slot.
        m_date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    }

    // The living sites are saved, whatever fails before or beside them; the run says which failed.
    void backupSavesTheLivingSitesAndFailsForTheOthers()
    {
        const Run r = ctl({QStringLiteral("backup"), QStringLiteral("--inventory"), m_inventory, QStringLiteral("-o"), m_out,
                           QStringLiteral("--net-allowance"), QStringLiteral("50")});
        // Exit code 1 means the run went through but some sites failed.
        QVERIFY2(r.code == 1, qPrintable(r.out + r.err));
        for (const char *name : {"north-1", "north-2", "east"})
            QVERIFY2(QFile::exists(backupOf(QLatin1String(name))), qPrintable(r.out));
        // Exactly three files are written: none for ghost, dead, dead-2 or ../west.
        QCOMPARE(QDir(m_out).entryList(QDir::Files).size(), 3);
        // If ../west were used as a path, its backup would land one folder up, in m_dir itself;
        // this checks that no such file was written.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("west_%1.Krv").arg(m_date))));

        // Seven result lines, one per inventory row, including the refused ../west row.
        QCOMPARE(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 8); // header and seven lines
        // The columns are name, module, version, result and time, so mid(1, 2) gives the module
        // and the version.
        QCOMPARE(row(r.out, QStringLiteral("north-1")).mid(1, 2), (QStringList{QStringLiteral("AMF Module"), QStringLiteral("20")}));
        QCOMPARE(row(r.out, QStringLiteral("north-2")).value(1), QStringLiteral("Auto Start Module"));
        QCOMPARE(row(r.out, QStringLiteral("east")).value(2), QStringLiteral("21"));
        QVERIFY(row(r.out, QStringLiteral("east")).value(3).startsWith(QLatin1String("saved east_")));
        const QStringList ghost = row(r.out, QStringLiteral("ghost"));
        // The failure for ghost must mention its station, 9.
        QVERIFY2(ghost.value(3).startsWith(QLatin1String("FAILED: ")) && ghost.value(3).contains(QLatin1String("9")),
                 qPrintable(ghost.join(QLatin1Char('|'))));
        // Both stations behind the port where nothing listens fail, the second untried.
        for (const QString &name : {QStringLiteral("dead"), QStringLiteral("dead-2")})
            QVERIFY(row(r.out, name).value(3).contains(QLatin1String("cannot connect")));
        QVERIFY(row(r.out, QStringLiteral("../west")).value(3).contains(QLatin1String("line 8")));
        // The summary goes to standard error, not to the table on standard output.
        QVERIFY2(r.err.contains(QLatin1String("3 of 7 controllers saved, 4 failed")), qPrintable(r.err));
    }

    // A backup holds the same bytes as the command line's read of that controller.
    void savedFileEqualsAPlainRead()
    {
        const QString plain = m_dir.filePath(QStringLiteral("plain.Krv"));
        // This plain read of station 2 is compared with the backup the first slot saved for
        // north-2.
        const Run r = ctl({QStringLiteral("--port"), m_line, QStringLiteral("--station"), QStringLiteral("2"),
                           QStringLiteral("read"), QStringLiteral("-o"), plain});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Without this check, two empty reads would compare equal.
        QVERIFY(!readAll(plain).isEmpty());
        QCOMPARE(readAll(backupOf(QStringLiteral("north-2"))), readAll(plain));
    }

    // A parameter changed on one controller is listed for it (and only it) against its backup.
    void compareFleetListsAChangedParameter()
    {
        // The register is changed after the backup was saved, so north-1 must now differ from it
        // in this one register.
        m_north1.controller.setConfig(3, 77); // station 1, register 3
        const QString inventory = m_dir.filePath(QStringLiteral("north.csv"));
        writeFile(inventory, QStringLiteral("name,port,station\nnorth-1,%1,1\nnorth-2,%1,2\n").arg(m_line).toUtf8());

        // Both sites are compared with north-1's backup, so north-2 differs only where its own
        // settings differ from north-1's.
        const Run r = ctl({QStringLiteral("compare-fleet"), QStringLiteral("--inventory"), inventory,
                           backupOf(QStringLiteral("north-1")), QStringLiteral("--json")});
        // Exit code 1 is expected because differences were found.
        QCOMPARE(r.code, 1);
        const QJsonArray sites = QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("sites")).toArray();
        QCOMPARE(sites.size(), 2);
        const QJsonArray north1 = sites.at(0).toObject().value(QStringLiteral("differences")).toArray();
        QCOMPARE(north1.size(), 1);
        QCOMPARE(north1.at(0).toObject().value(QStringLiteral("register")).toInt(), 3);
        // ok stays true even though a difference is listed, so it does not mean "no differences".
        QVERIFY(sites.at(0).toObject().value(QStringLiteral("ok")).toBool());
        // Station 2 differs in its module type; its own station address is no difference.
        const QJsonArray north2 = sites.at(1).toObject().value(QStringLiteral("differences")).toArray();
        QCOMPARE(north2.size(), 1);
        QCOMPARE(north2.at(0).toObject().value(QStringLiteral("register")).toInt(), 99);

        // As text: the table, then the changed parameter under the controller's name.
        const Run t = ctl({QStringLiteral("compare-fleet"), QStringLiteral("--inventory"), inventory,
                           backupOf(QStringLiteral("north-1"))});
        QCOMPARE(t.code, 1);
        // The text after the "north-1 (station 1 on " heading, up to the first blank line, is
        // north-1's own block.
        const QString block = t.out.section(QStringLiteral("\nnorth-1 (station 1 on "), 1).section(QStringLiteral("\n\n"), 0, 0);
        // Changed parameters are the lines of the block that start with "* ".
        const QStringList changed = block.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^\\* ")));
        QCOMPARE(changed.size(), 1);
        // The register number 3 follows the star, padded with spaces.
        QVERIFY2(changed.at(0).startsWith(QLatin1String("*   3  ")), qPrintable(t.out));
        // The text line shows the same controller value as the JSON report.
        QVERIFY(changed.at(0).contains(north1.at(0).toObject().value(QStringLiteral("controller")).toString()));
    }

    void inventoryLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("failure");    // InventoryFailure
        QTest::addColumn<QStringList>("sites"); // name|port|station of each site read
        QTest::addColumn<QStringList>("errors"); // line: text of each refused line
        using F = InventoryFailure;
        const QStringList none;
        // The header must be name, port and station in this order; the same words in another order
        // are refused as a whole.
        QTest::newRow("no header") << QByteArray("north,COM1,1\n") << int(F::NoHeader) << none << none;
        QTest::newRow("header in another order") << QByteArray("port,name,station\n") << int(F::NoHeader) << none << none;
        // Comment lines starting with '#' and blank lines are skipped, so a file with only a
        // header gives NoSites.
        QTest::newRow("header only") << QByteArray("# sites\nname,port,station\n\n") << int(F::NoSites) << none << none;
        // Quoted fields may hold commas, the header is accepted with capital letters, lines may
        // end in CRLF, spaces around the station are trimmed, and names may be non-ASCII.
        QTest::newRow("spreadsheet export")
            << QByteArray("\xEF\xBB\xBFName,Port,Station\r\n\"north, A\",\"tcp://10.0.0.5:4001\", 7 \r\n北京-1,COM2,2\r\n")
            << int(F::None) << QStringList{QStringLiteral("north, A|tcp://10.0.0.5:4001|7"), QStringLiteral("北京-1|COM2|2")}
            << none;
        QTest::newRow("stations")
            << QByteArray("name,port,station\na,COM1,0\nb,COM1,255\nc,COM1,x\nd,COM1,\ne,COM1,254\n") << int(F::None)
            << QStringList{QStringLiteral("e|COM1|254")}
            << QStringList{QStringLiteral("line 2: the station must be a number from 1 to 254"),
                           QStringLiteral("line 3: the station must be a number from 1 to 254"),
                           QStringLiteral("line 4: the station must be a number from 1 to 254"),
                           QStringLiteral("line 5: the station must be a number from 1 to 254")};
        // A name must not be able to lead the backup out of its folder or to a hidden file.
        QTest::newRow("names")
            << QByteArray("name,port,station\n../x,COM1,1\na/b,COM1,1\n..,COM1,1\n.hidden,COM1,1\na\\b,COM1,1\n,COM1,1\n"
                          "/etc/x,COM1,1\nC:x,COM1,1\nok.site_1,COM1,1\n")
            << int(F::None) << QStringList{QStringLiteral("ok.site_1|COM1|1")}
            << QStringList{QStringLiteral("line 2: the name \"../x\""), QStringLiteral("line 3: the name \"a/b\""),
                           QStringLiteral("line 4: the name \"..\""), QStringLiteral("line 5: the name \".hidden\""),
                           QStringLiteral("line 6: the name \"a\\b\""), QStringLiteral("line 7: the name \"\""),
                           QStringLiteral("line 8: the name \"/etc/x\""), QStringLiteral("line 9: the name \"C:x\"")};
        // Names are compared without regard to case; the first one is kept and the later one is
        // refused, naming the line where it was first used.
        QTest::newRow("duplicate names, case ignored")
            << QByteArray("name,port,station\nNorth,COM1,1\nnorth,COM1,2\n") << int(F::None)
            << QStringList{QStringLiteral("North|COM1|1")}
            << QStringList{QStringLiteral("line 3: the name north is used on line 2 already")};
        // Rows with two fields or four fields are refused, as is an empty port; when every row is
        // refused the failure is still None, because NoSites is only for files with no site rows
        // at all.
        QTest::newRow("fields and port")
            << QByteArray("name,port,station\na,COM1\nb,COM1,1,extra\nc,,1\n") << int(F::None) << none
            << QStringList{QStringLiteral("line 2: three fields expected"), QStringLiteral("line 3: three fields expected"),
                           QStringLiteral("line 4: no port")};
    }

    void inventoryLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, failure);
        QFETCH(QStringList, sites);
        QFETCH(QStringList, errors);
        Inventory inv;
        // The return value is the failure of the whole file; sites and refused lines are collected
        // in inv.
        QCOMPARE(int(parseInventory(text, &inv)), failure);
        QStringList gotSites;
        for (const Site &s : inv.sites)
            gotSites << QStringLiteral("%1|%2|%3").arg(s.name, s.port).arg(s.station);
        QCOMPARE(gotSites, sites);
        QCOMPARE(int(inv.errors.size()), int(errors.size()));
        for (std::size_t i = 0; i < inv.errors.size(); ++i)
            QVERIFY2(inv.errors[i].text(Language::English).startsWith(errors.at(int(i))),
                     qPrintable(inv.errors[i].text(Language::English)));
    }
};

QTEST_GUILESS_MAIN(TstFleetBackup)
#include "tst_fleetbackup.moc"
