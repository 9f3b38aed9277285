// Password file, setup log line, master passwords and the password rewrite.
#include "app/passwordstore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace krv;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// pw.dat content from three clear passwords (null: line missing).
QByteArray pwFile(const QStringList &clear)
{
    QByteArray out;
    for (const QString &p : clear)
        out += PasswordStore::scramble(p) + "\r\n";
    return out;
}

} // namespace

class TstPassword : public QObject
{
    Q_OBJECT
private slots:
    void scramble_data();
    void scramble();
    void login_data();
    void login();
    void firstStartCreatesFileAndLog_data();
    void firstStartCreatesFileAndLog();
    void masterPasswordsLiveInSettings();
    void changeKeepsOtherLines_data();
    void changeKeepsOtherLines();
    void changeFailureIsReported();
};

void TstPassword::scramble_data()
{
    QTest::addColumn<QString>("clear");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ascii") << QStringLiteral("abc9") << QByteArray("klmC");
    QTest::newRow("wraps past 255") << QString(QChar(0xF8)) << QByteArray("\x02", 1);
}

void TstPassword::scramble()
{
    QFETCH(QString, clear);
    QFETCH(QByteArray, stored);
    QCOMPARE(PasswordStore::scramble(clear), stored);
    QCOMPARE(PasswordStore::scramble(clear).size(), stored.size());
}

void TstPassword::login_data()
{
    QTest::addColumn<QByteArray>("file"); // pw.dat content; "-" = no file
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("level");
    const QByteArray three = pwFile({"op", "tech", "eng"});
    QTest::newRow("no file: empty password is engineer") << QByteArray("-") << QString() << 3;
    QTest::newRow("empty file: empty password is engineer") << QByteArray() << QString() << 3;
    QTest::newRow("operator") << three << QStringLiteral("op") << 1;
    QTest::newRow("technician") << three << QStringLiteral("tech") << 2;
    QTest::newRow("engineer") << three << QStringLiteral("eng") << 3;
    QTest::newRow("case sensitive") << three << QStringLiteral("ENG") << 0;
    QTest::newRow("wrong") << three << QStringLiteral("x") << 0;
    QTest::newRow("empty matches first empty line from 3 down") << pwFile({"", "tech", "eng"}) << QString() << 1;
    QTest::newRow("empty matches missing line 3") << pwFile({"op", "tech"}) << QString() << 3;
    QTest::newRow("lines 1 and 3 equal give 3") << pwFile({"same", "tech", "same"}) << QStringLiteral("same") << 3;
    QTest::newRow("master 4") << three << QStringLiteral("MOLTA") << 4;
    QTest::newRow("master 5") << three << QStringLiteral("PRUVEK") << 5;
    QTest::newRow("stored line beats master") << pwFile({"op", "PRUVEK", "eng"}) << QStringLiteral("PRUVEK") << 2;
    QTest::newRow("filler after line 3 ignored") << three + "zzzz\r\n" << QStringLiteral("zzzz") << 0;
    QTest::newRow("LF endings read too") << QByteArray(PasswordStore::scramble("a") + "\n" + PasswordStore::scramble("b"))
                                         << QStringLiteral("b") << 2;
}

void TstPassword::login()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(int, level);
    QTemporaryDir dir;
    PasswordStore store(dir.path());
    if (file != "-")
        writeAll(store.passwordFile(), file);
    QCOMPARE(store.login(typed), level);
    QVERIFY(QFile::exists(store.passwordFile()));
    if (file != "-")
        QCOMPARE(readAll(store.passwordFile()), file); // the login never changes pw.dat
}

void TstPassword::firstStartCreatesFileAndLog_data()
{
    QTest::addColumn<QByteArray>("log");       // "-" = no log
    QTest::addColumn<bool>("pwExists");
    QTest::addColumn<QByteArray>("expectedLog"); // with %1 for the pw.dat path
    QTest::newRow("no log: untouched") << QByteArray("-") << false << QByteArray("-");
    QTest::newRow("log gets the line") << QByteArray("a\r\nb\r\n") << false
                                       << QByteArray("a\r\nb\r\nACTION: PrivateFile:  \"%1\"\r\n");
    QTest::newRow("log without final newline") << QByteArray("a\nb") << false
                                               << QByteArray("a\r\nb\r\nACTION: PrivateFile:  \"%1\"\r\n");
    QTest::newRow("pw.dat exists: log untouched") << QByteArray("a\r\n") << true << QByteArray("a\r\n");
}

void TstPassword::firstStartCreatesFileAndLog()
{
    QFETCH(QByteArray, log);
    QFETCH(bool, pwExists);
    QFETCH(QByteArray, expectedLog);
    QTemporaryDir dir;
    PasswordStore store(dir.path());
    if (log != "-")
        writeAll(store.logFile(), log);
    if (pwExists)
        writeAll(store.passwordFile(), pwFile({"a", "b", "c"}));
    store.login(QStringLiteral("nothing"));
    QVERIFY(QFile::exists(store.passwordFile()));
    if (!pwExists)
        QCOMPARE(readAll(store.passwordFile()), QByteArray());
    if (expectedLog == "-") {
        QVERIFY(!QFile::exists(store.logFile()));
    } else {
        QByteArray expected = expectedLog;
        expected.replace("%1", store.passwordFile().toLocal8Bit());
        QCOMPARE(readAll(store.logFile()), expected);
    }
}

void TstPassword::masterPasswordsLiveInSettings()
{
    QTemporaryDir dir;
    PasswordStore store(dir.path());
    QCOMPARE(store.login(QStringLiteral("MOLTA")), 4);
    // Created on first use, hashes only.
    const QByteArray ini = readAll(store.settingsFile());
    QVERIFY(!ini.isEmpty());
    QVERIFY(!ini.contains("MOLTA"));
    QVERIFY(!ini.contains("PRUVEK"));

    QVERIFY(store.setMasterPassword(5, QStringLiteral("newfive")));
    QCOMPARE(store.login(QStringLiteral("PRUVEK")), 0);
    QCOMPARE(store.login(QStringLiteral("newfive")), 5);
    QCOMPARE(store.login(QStringLiteral("MOLTA")), 4);
    // Same password, fresh salt: a different stored hash.
    const QByteArray before = readAll(store.settingsFile());
    QVERIFY(store.setMasterPassword(5, QStringLiteral("newfive")));
    QVERIFY(readAll(store.settingsFile()) != before);

    // A damaged entry falls back to the factory value.
    {
        QSettings s(store.settingsFile(), QSettings::IniFormat);
        s.setValue(QStringLiteral("MasterPasswords/Level4Hash"), QStringLiteral("zz"));
    }
    QCOMPARE(store.login(QStringLiteral("MOLTA")), 4);
}

void TstPassword::changeKeepsOtherLines_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("loginWith");
    QTest::addColumn<int>("level");
    const QByteArray three = pwFile({"op", "tech", "eng"}) + "old filler\r\n";
    QTest::newRow("technician") << three << 2 << QStringLiteral("t2") << QStringLiteral("t2") << 2;
    QTest::newRow("operator") << three << 1 << QStringLiteral("o2") << QStringLiteral("op") << 0;
    QTest::newRow("empty engineer") << three << 3 << QString() << QString() << 3;
    QTest::newRow("16 characters") << three << 1 << QStringLiteral("abcdefghijklmnop")
                                   << QStringLiteral("abcdefghijklmnop") << 1;
    QTest::newRow("file vanished") << QByteArray("-") << 2 << QStringLiteral("t") << QStringLiteral("t") << 2;
}

void TstPassword::changeKeepsOtherLines()
{
    QFETCH(QByteArray, before);
    QFETCH(int, line);
    QFETCH(QString, newPassword);
    QFETCH(QString, loginWith);
    QFETCH(int, level);
    QTemporaryDir dir;
    PasswordStore store(dir.path());
    if (before != "-")
        writeAll(store.passwordFile(), before);
    const auto old = store.readLines();
    QVERIFY(store.changePassword(line, newPassword));

    const QByteArray after = readAll(store.passwordFile());
    const auto lines = store.readLines();
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(lines[size_t(i - 1)], i == line ? PasswordStore::scramble(newPassword) : old[size_t(i - 1)]);
    // Three lines, 1001 printable filler characters, CR LF.
    const QByteArray head = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n";
    QVERIFY(after.startsWith(head));
    const QByteArray filler = after.mid(head.size());
    QCOMPARE(filler.size(), PasswordStore::FillerLength + 2);
    QVERIFY(filler.endsWith("\r\n"));
    for (int i = 0; i < PasswordStore::FillerLength; ++i)
        QVERIFY(quint8(filler.at(i)) > 0x20 && quint8(filler.at(i)) < 0x7F);
    QCOMPARE(store.login(loginWith), level);
}

void TstPassword::changeFailureIsReported()
{
    QTemporaryDir dir;
    PasswordStore store(dir.filePath(QStringLiteral("gone")));
    QString error;
    QVERIFY(!store.changePassword(2, QStringLiteral("x"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!store.changePassword(4, QStringLiteral("x")));
}

QTEST_GUILESS_MAIN(TstPassword)
#include "tst_password.moc"
