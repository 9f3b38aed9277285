// The configuration report as a PDF file, read back with pdftotext as a reader searches and
// copies it: the digits and the Chinese texts as drawn, every value whole where its column has
// room, and a "Source" line that says when the editor differs from its file or controller.
#include "config/factorydefaults.h"
#include "report/configreport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace krv;

class TstReport : public QObject
{
    Q_OBJECT
private slots:
    void textReadsBack_data();
    void textReadsBack();
};

void TstReport::textReadsBack_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("origin");
    QTest::addColumn<int>("edited");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("absent");
    const int file = int(ReportInput::Origin::File), controller = int(ReportInput::Origin::Controller);
    QTest::newRow("English, a file edited since")
        << false << file << 3 << "backup-07.Krv"
        << QStringList{"backup-07.Krv (edited since: 3 parameters differ from the file)", "Generator Over Volts",
                       "270 V", "264 V", "Generator frequency + Magnetic pickup", "Page 1 of",
                       "Magnetic pickup, flywheel teeth(*10)"}
        << "…";
    QTest::newRow("English, the controller as read")
        << false << controller << 0 << "the controller" << QStringList{"the controller", "1180"} << "edited";
    QTest::newRow("Chinese, the controller edited since")
        << true << controller << 1 << "控制器"
        << QStringList{"控制器（已修改：1 个参数与控制器不同）", "配置报告", "出厂默认", "与出厂默认值不同", "270",
                       "第 1 页，共"}
        << "…";
}

void TstReport::textReadsBack()
{
    QFETCH(bool, chinese);
    QFETCH(int, origin);
    QFETCH(int, edited);
    QFETCH(QString, source);
    QFETCH(QStringList, present);
    QFETCH(QString, absent);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    ReportInput in;
    in.registers = factoryRegisters();
    in.registers[23] = 270; // Generator Over Volts, default 264
    in.registers[74] = 0;   // crank disconnect on the magnetic pickup alone
    in.registers[99] = 20;
    in.lang = chinese ? Language::Chinese : Language::English;
    in.source = source;
    in.origin = ReportInput::Origin(origin);
    in.editedSinceSource = edited;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    QVERIFY2(writeReportPdf(in, pdf, &error), qPrintable(error));

    QProcess t;
    t.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVERIFY(t.waitForFinished(30000));
    QCOMPARE(t.exitCode(), 0);
    const QString text = QString::fromUtf8(t.readAllStandardOutput());
    for (const QString &p : present)
        QVERIFY2(text.contains(p), qPrintable(QStringLiteral("%1 not in:\n%2").arg(p, text.left(3000))));
    QVERIFY2(!text.contains(absent), qPrintable(text.left(3000)));
}

QTEST_MAIN(TstReport)
#include "tst_report.moc"
