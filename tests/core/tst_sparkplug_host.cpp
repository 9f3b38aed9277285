// Sparkplug payloads and the fleet as a host sees it, without a broker: encoding and decoding
// of every data type the edge node sends, and the fleet model's rows from births, data and
// deaths.
#include "sparkplug/devicemetrics.h"
#include "sparkplug/fleetconnection.h"
#include "sparkplug/fleetmodel.h"

#include <QtTest>

using namespace krv;
using namespace krv::sparkplug;

namespace {

// Every metric gets the fixed timestamp 1700000000000 ms, so the round trip can compare the
// decoded timestamp with a known value. The unit defaults to empty, which is how the rows without
// a unit are built.
Metric metricOf(const QString &name, DataType type, const QVariant &v, const QString &unit = {})
{
    Metric m;
    m.name = name;
    m.type = type;
    m.value = v;
    m.unit = unit;
    m.timestampMs = 1700000000000;
    return m;
}

// Wraps the metrics in a Payload that has the same fixed timestamp and the given sequence number,
// then returns the encoded bytes. Passing std::nullopt leaves the sequence unset, as the NDEATH
// messages in fleetRows do.
QByteArray payload(std::optional<quint64> seq, const QList<Metric> &metrics)
{
    Payload p;
    p.timestampMs = 1700000000000;
    p.seq = seq;
    p.metrics = metrics;
    return encode(p);
}

} // namespace

class TestSparkplugHost : public QObject
{
    Q_OBJECT

private slots:
    void payloadRoundTrip_data()
    {
        // Each row carries one data type through encode and decode. The Chinese string checks
        // non-ASCII text. The "no value" row uses an invalid QVariant to check that a metric
        // without a value stays null.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("unit");
        QTest::newRow("Int32 negative") << int(DataType::Int32) << QVariant(-5) << QStringLiteral("V");
        QTest::newRow("Int64 bdSeq") << int(DataType::Int64) << QVariant(qint64(255)) << QString();
        QTest::newRow("Double") << int(DataType::Double) << QVariant(49.9) << QStringLiteral("Hz");
        QTest::newRow("Boolean") << int(DataType::Boolean) << QVariant(true) << QString();
        QTest::newRow("String, Chinese") << int(DataType::String) << QVariant(QStringLiteral("发电机待机")) << QString();
        QTest::newRow("no value") << int(DataType::Double) << QVariant() << QStringLiteral("°C");
    }
    void payloadRoundTrip()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, unit);
        Payload back;
        // The sequence number 7 sent here is checked on the next line. value_or(999) makes a lost
        // sequence number fail the comparison instead of reading an empty optional.
        QVERIFY(decode(payload(7, {metricOf(QStringLiteral("a/b"), DataType(type), value, unit)}), &back));
        QCOMPARE(back.seq.value_or(999), quint64(7));
        QCOMPARE(back.metrics.size(), 1);
        const Metric &m = back.metrics[0];
        QCOMPARE(int(m.type), type);
        QCOMPARE(m.unit, unit);
        QCOMPARE(m.timestampMs, qint64(1700000000000));
        // isNull is expected to be true only in the "no value" row, the one row whose value is an
        // invalid QVariant.
        QCOMPARE(m.isNull(), !value.isValid());
        // The reference metric is built without the unit, so only the value is matched here, by
        // sameValue rather than by ==. The unit was already compared above.
        QVERIFY(m.sameValue(metricOf(QStringLiteral("a/b"), DataType(type), value)));
    }

    void garbageIsNoPayload()
    {
        Payload p;
        // Four arbitrary bytes must make decode return false instead of yielding a payload.
        QVERIFY(!decode(QByteArray("\xff\xff\xff\xff", 4), &p));
    }

    void topics()
    {
        // The topic is the namespace spBv1.0, then the group, the message type, the node and, when
        // given, the device, joined by slashes. With g, DDATA, n and d this gives
        // spBv1.0/g/DDATA/n/d.
        QCOMPARE(topic(QStringLiteral("g"), MessageType::DData, QStringLiteral("n"), QStringLiteral("d")),
                 QStringLiteral("spBv1.0/g/DDATA/n/d"));
        Topic t;
        QVERIFY(parseTopic(QStringLiteral("spBv1.0/g/NDEATH/n"), &t));
        QCOMPARE(t.type, MessageType::NDeath);
        QVERIFY(!parseTopic(QStringLiteral("spBv1.0/g/DDATA/n"), &t)); // a device message needs its device
        // A topic under any namespace other than spBv1.0 is refused.
        QVERIFY(!parseTopic(QStringLiteral("spAv1.0/g/NBIRTH/n"), &t));
        // A topic element may not contain the MQTT wildcards + or #, even in the middle. Non-ASCII
        // letters and hyphens are accepted.
        QVERIFY(!isTopicElement(QStringLiteral("a+b")));
        QVERIFY(!isTopicElement(QStringLiteral("a#")));
        QVERIFY(isTopicElement(QStringLiteral("北京-1")));
    }

    void sequenceWraps()
    {
        Sequence s;
        // reset sets the next value that take hands out, and each take then advances it. After 254
        // and 255 the third take wraps to 0, so sequence numbers stay within 0..255.
        s.reset(254);
        QCOMPARE(s.take(), quint64(254));
        QCOMPARE(s.take(), quint64(255));
        QCOMPARE(s.take(), quint64(0));
    }

    // Rows from births, data and deaths; a shutdown row; a stale will ignored.
    void fleetRows()
    {
        // handleMessage applies each message at once, unlike queueMessage in fleetBatches. The
        // NBIRTH's bdSeq of 3 decides later which NDEATH counts.
        FleetModel model;
        const QString g = QStringLiteral("g");
        model.handleMessage(topic(g, MessageType::NBirth, QStringLiteral("n")),
                            payload(0, {metricOf(metric::BdSeq, DataType::Int64, qint64(3))}));
        // Both devices are born under node n with the same five metrics. The later checks show
        // north-1 as row 0 and south as row 1.
        for (const char *d : {"north-1", "south"})
            model.handleMessage(topic(g, MessageType::DBirth, QStringLiteral("n"), QLatin1String(d)),
                                payload(1, {metricOf(metric::State, DataType::String, QStringLiteral("Generator Stand-by")),
                                            metricOf(metric::Shutdown, DataType::Boolean, false),
                                            metricOf(metric::Port, DataType::String, QStringLiteral("tcp://10.0.0.5:4001")),
                                            metricOf(metric::Station, DataType::Int32, 2),
                                            metricOf(QStringLiteral("Readouts/gens_hz"), DataType::Double, 50.0)}));
        // The node's own birth adds no row: only the two device births do, and both devices are
        // online.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.onlineCount(), 2);
        QCOMPARE(model.index(0, FleetModel::State).data().toString(), QStringLiteral("Generator Stand-by"));
        // The double 50.0 is shown as "50", without trailing decimals.
        QCOMPARE(model.index(0, FleetModel::GensHz).data().toString(), QStringLiteral("50"));
        // Port and station are not columns here. They are read through custom roles on column 0.
        QCOMPARE(model.index(0, 0).data(FleetModel::PortRole).toString(), QStringLiteral("tcp://10.0.0.5:4001"));
        QCOMPARE(model.index(0, 0).data(FleetModel::StationRole).toInt(), 2);

        // A shutdown arrives by DDATA: the row says so.
        model.handleMessage(topic(g, MessageType::DData, QStringLiteral("n"), QStringLiteral("south")),
                            payload(2, {metricOf(metric::Shutdowns, DataType::String, QStringLiteral("Emergency stop")),
                                        metricOf(metric::Shutdown, DataType::Boolean, true)}));
        // Only south's row takes the shutdown flag from DDATA. north-1's row still reports none.
        QVERIFY(model.index(1, 0).data(FleetModel::ShutdownRole).toBool());
        QVERIFY(!model.index(0, 0).data(FleetModel::ShutdownRole).toBool());
        // The Shutdowns string metric becomes the text of south's Alarms column.
        QCOMPARE(model.index(1, FleetModel::Alarms).data().toString(), QStringLiteral("Emergency stop"));

        // DDEATH: that row offline, with the link error as its tool tip.
        model.handleMessage(topic(g, MessageType::DDeath, QStringLiteral("n"), QStringLiteral("north-1")),
                            payload(3, {metricOf(metric::LinkError, DataType::String, QStringLiteral("no answer"))}));
        // The DDEATH's LinkError metric is kept as the Status column's tool tip, and only north-1
        // goes offline.
        QVERIFY(!model.index(0, 0).data(FleetModel::OnlineRole).toBool());
        QCOMPARE(model.index(0, FleetModel::Status).data(Qt::ToolTipRole).toString(), QStringLiteral("no answer"));
        QCOMPARE(model.onlineCount(), 1);

        // The will of an older connection (another bdSeq) changes nothing; the current one
        // takes every device of the node offline.
        model.handleMessage(topic(g, MessageType::NDeath, QStringLiteral("n")),
                            payload(std::nullopt, {metricOf(metric::BdSeq, DataType::Int64, qint64(2))}));
        // This will carries bdSeq 2, while the node was born with 3, so it is ignored and one
        // device stays online.
        QCOMPARE(model.onlineCount(), 1);
        model.handleMessage(topic(g, MessageType::NDeath, QStringLiteral("n")),
                            payload(std::nullopt, {metricOf(metric::BdSeq, DataType::Int64, qint64(3))}));
        // The matching will takes the remaining device offline. Both rows stay in the model, so
        // rowCount is still 2.
        QCOMPARE(model.onlineCount(), 0);
        QCOMPARE(model.rowCount(), 2);
    }

    // The fleet view's broker settings: TLS from mqtts:// or a CA file, the client certificate
    // only with its key, files that exist, a usable group.
    void fleetConnection_data()
    {
        // Each row gives the URL, the group, which of the three files exist, and the expected
        // refusal text. The tls and port columns are checked only when the refusal is empty.
        // Refused rows carry false and 0 there, but those values are never compared.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("ca");
        QTest::addColumn<bool>("cert");
        QTest::addColumn<bool>("key");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("port");
        QTest::newRow("plain") << "mqtt://broker.local" << "plant" << false << false << false << "" << false << 1883;
        QTest::newRow("mqtts") << "mqtts://broker.local" << "plant" << false << false << false << "" << true << 8883;
        QTest::newRow("CA file means TLS") << "mqtt://broker.local:8884" << "plant" << true << false << false << "" << true << 8884;
        QTest::newRow("client certificate") << "mqtts://b:8883" << "plant" << true << true << true << "" << true << 8883;
        QTest::newRow("certificate without key") << "mqtts://b:8883" << "plant" << true << true << false
                                                 << "The client certificate and its key go together." << false << 0;
        QTest::newRow("key without certificate") << "mqtts://b:8883" << "plant" << true << false << true
                                                 << "The client certificate and its key go together." << false << 0;
        // An empty group and a group containing # are both refused with the same text, which asks
        // for the broker and the group.
        QTest::newRow("no group") << "mqtt://b" << "" << false << false << false
                                  << "Give the broker (mqtt://HOST:PORT) and the group." << false << 0;
        QTest::newRow("group with a wildcard") << "mqtt://b" << "pl#nt" << false << false << false
                                               << "Give the broker (mqtt://HOST:PORT) and the group." << false << 0;
    }
    void fleetConnection()
    {
        QFETCH(QString, url);
        QFETCH(QString, group);
        QFETCH(bool, ca);
        QFETCH(bool, cert);
        QFETCH(bool, key);
        QFETCH(QString, refusal);
        QFETCH(bool, tls);
        QFETCH(int, port);
        QTemporaryDir dir;
        // When a file is flagged, this creates an empty file of that name in the temporary
        // directory and returns its path. Otherwise it returns an empty string. The file only has
        // to exist. The directory and its files are removed when dir goes out of scope.
        auto file = [&](bool given, const char *name) {
            if (!given)
                return QString();
            QFile f(dir.filePath(QLatin1String(name)));
            f.open(QIODevice::WriteOnly);
            return f.fileName();
        };
        FleetConnection c;
        c.url = url;
        c.group = group;
        c.username = QStringLiteral("viewer");
        c.password = QStringLiteral("pw");
        c.caFile = file(ca, "ca.crt");
        c.certFile = file(cert, "c.crt");
        c.keyFile = file(key, "c.key");
        BrokerOptions o;
        QString why;
        // fleetBrokerOptions returns true when it accepts the settings and false when it refuses
        // them, leaving the reason in why. Language::English selects the English refusal texts
        // that the rows expect.
        QCOMPARE(fleetBrokerOptions(c, Language::English, &o, &why), refusal.isEmpty());
        if (!refusal.isEmpty()) {
            QCOMPARE(why, refusal);
            return;
        }
        QCOMPARE(o.tls, tls);
        QCOMPARE(o.port, port);
        QCOMPARE(o.username, QStringLiteral("viewer"));
        QCOMPARE(o.password, QStringLiteral("pw"));
        // The three file paths must pass through to the broker options unchanged.
        QCOMPARE(o.caFile, c.caFile);
        QCOMPARE(o.certFile, c.certFile);
        QCOMPARE(o.keyFile, c.keyFile);
    }

    void fleetConnectionMissingFile()
    {
        FleetConnection c;
        c.url = QStringLiteral("mqtts://b");
        c.group = QStringLiteral("plant");
        c.caFile = QStringLiteral("/nonexistent/ca.crt");
        BrokerOptions o;
        QString why;
        QVERIFY(!fleetBrokerOptions(c, Language::Chinese, &o, &why));
        QCOMPARE(why, QStringLiteral("/nonexistent/ca.crt：文件不存在"));
    }

    // Messages from the broker are applied together: the views hear of the new rows once and
    // of the changed rows once per batch, whatever the number of messages.
    void fleetBatches()
    {
        FleetModel model;
        // From here on, messages go through queueMessage and are applied only when the batch time
        // runs out. The spies count how often the views are told.
        model.setBatchTime(50);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QString g = QStringLiteral("g");
        auto data = [&](const QString &device, double hz) {
            model.queueMessage(topic(g, MessageType::DData, QStringLiteral("n"), device),
                               payload(2, {metricOf(QStringLiteral("Readouts/gens_hz"), DataType::Double, hz)}));
        };
        for (const char *d : {"a", "b", "c"}) {
            // Each of the three devices gets a birth and one DDATA, all inside the same batch.
            model.queueMessage(topic(g, MessageType::DBirth, QStringLiteral("n"), QLatin1String(d)),
                               payload(1, {metricOf(QStringLiteral("Readouts/gens_hz"), DataType::Double, 50.0)}));
            data(QLatin1String(d), 50.1);
        }
        // Nothing is applied while messages are queued. QTRY_COMPARE then runs the event loop
        // until the batch lands.
        QCOMPARE(model.rowCount(), 0); // not yet told
        QTRY_COMPARE(model.rowCount(), 3);
        // Three births produce a single rowsInserted. The DDATA from the same batch is folded into
        // the new rows, so dataChanged is not emitted, yet row 2 already shows 50.1.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(changed.size(), 0); // the new rows come with their data
        QCOMPARE(model.onlineCount(), 3);
        QCOMPARE(model.index(2, FleetModel::GensHz).data().toString(), QStringLiteral("50.1"));

        // Five rounds for a and c make ten queued DDATA messages. They are expected to give one
        // dataChanged, spanning rows 0 to 2. Row 1 (b) lies inside the range but keeps 50.1.
        for (int second = 0; second < 5; ++second)
            for (const char *d : {"a", "c"})
                data(QLatin1String(d), 49.0 + second);
        QTRY_COMPARE(changed.size(), 1);
        const QList<QVariant> range = changed.takeFirst();
        QCOMPARE(range.at(0).toModelIndex().row(), 0);
        QCOMPARE(range.at(1).toModelIndex().row(), 2);
        // The last value sent to a is 49 + 4 = 53, shown as "53".
        QCOMPARE(model.index(0, FleetModel::GensHz).data().toString(), QStringLiteral("53"));
        QCOMPARE(model.index(1, FleetModel::GensHz).data().toString(), QStringLiteral("50.1"));
        // 3 births + 3 data + 10 data = 16 messages counted.
        QCOMPARE(model.messageCount(), quint64(16));
        QCOMPARE(inserted.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSparkplugHost)
#include "tst_sparkplug_host.moc"
