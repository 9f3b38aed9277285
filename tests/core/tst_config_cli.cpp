// krv740ctl defaults and show.
#include "config/registermap.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestConfigCli : public QObject
{
    Q_OBJECT
private slots:
    void defaultsThenShow();
    void showRefusesWrongTag();
};

static int runCtl(const QStringList &args, QByteArray *out)
{
    QProcess p;
    p.start(QStringLiteral(KRV740_CTL_BINARY), args);
    if (!p.waitForFinished(20000))
        return -1;
    *out = p.readAllStandardOutput();
    return p.exitCode();
}

void TestConfigCli::defaultsThenShow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("factory.Krv"));
    QByteArray out;
    QCOMPARE(runCtl({QStringLiteral("defaults"), QStringLiteral("-o"), path}, &out), 0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QCOMPARE(text.size(), 962);
    QVERIFY(text.startsWith("KRV740DC00"));
    QVERIFY(text.endsWith("\r\n"));
    auto field = [&](int k) { return text.mid(10 + 5 * k, 5); };
    QCOMPARE(field(74), QByteArray("00002"));
    QCOMPARE(field(99), QByteArray("00021"));
    QCOMPARE(field(100), QByteArray("00021"));
    QCOMPARE(field(73), QByteArray("00000"));
    QCOMPARE(field(23), QByteArray("00264"));

    QCOMPARE(runCtl({QStringLiteral("--json"), QStringLiteral("show"), path}, &out), 0);
    const QJsonArray rows = QJsonDocument::fromJson(out).array();
    int previous = -1;
    for (const auto &v : rows) {
        const QJsonObject row = v.toObject();
        const int k = row.value(QStringLiteral("register")).toInt();
        QVERIFY(k > previous);
        QVERIFY(krv::hasControl(k));
        previous = k;
        if (k == 30) {
            QCOMPARE(row.value(QStringLiteral("value")).toString(), QStringLiteral("103KPa/14.9PSI"));
            QCOMPARE(row.value(QStringLiteral("raw")).toInt(), 103);
            QCOMPARE(row.value(QStringLiteral("caption")).toString(), QStringLiteral("Low Oil pressure"));
        }
    }
    QCOMPARE(rows.size(), 100 + 4 + 1 + 64);

    QCOMPARE(runCtl({QStringLiteral("--lang"), QStringLiteral("zh"), QStringLiteral("show"), path}, &out), 0);
    const QString listing = QString::fromUtf8(out);
    QVERIFY(listing.contains(QStringLiteral("油压过低阈值")));
    QVERIFY(listing.contains(QStringLiteral("自起动模块")));
    QVERIFY(listing.contains(QStringLiteral("14 燃油继电器输出")));
}

void TestConfigCli::showRefusesWrongTag()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.Krv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("KRV740DX00000100000500184\r\n");
    f.close();
    QByteArray out;
    QCOMPARE(runCtl({QStringLiteral("show"), path}, &out), 1);
    QVERIFY(out.isEmpty());
}

QTEST_GUILESS_MAIN(TestConfigCli)
#include "tst_config_cli.moc"
