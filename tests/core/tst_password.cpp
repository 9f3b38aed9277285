// Password file, setup log line, master passwords and the password rewrite.
#include "app/passwordstore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace krv;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare the same. Tests use QFile::exists where they must tell them apart.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failing QVERIFY returns only from this helper, so the calling test goes on and fails on its
// later checks.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// pw.dat content from three clear passwords (null: line missing).
QByteArray pwFile(const QStringList &clear)
{
    // One scrambled line with CR LF per entry. Passing fewer than three entries leaves the later
    // lines missing from the file.
    QByteArray out;
    for (const QString &p : clear)
        out += PasswordStore::scramble(p) + "\r\n";
    return out;
}

} // namespace

// Each test builds a PasswordStore on its own QTemporaryDir, so pw.dat, the log and the settings
// file all start absent.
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
    void unreadablePasswordFileFailsClosed_data();
    void unreadablePasswordFileFailsClosed();
    void masterEntriesAreSlowSaltedHashes();
    void damagedMasterEntryRefuses_data();
    void damagedMasterEntryRefuses();
    void systemMasterFileIsOnlyRead();
    void missingFolderIsCreated();
};

void TstPassword::scramble_data()
{
    QTest::addColumn<QString>("clear");
    QTest::addColumn<QByteArray>("stored");
    // Besides the exact bytes, the rows check that each character gives exactly one stored byte.
    // The last row shows this holds for a character near the top of the byte range.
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
    // A pw.dat line that equals a master password wins over the master level, giving 2 instead of
    // 5.
    QTest::newRow("stored line beats master") << pwFile({"op", "PRUVEK", "eng"}) << QStringLiteral("PRUVEK") << 2;
    // Only the first three lines count, so text after them never logs in.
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
    // The login creates pw.dat when it is absent, as in the no-file row.
    QVERIFY(QFile::exists(store.passwordFile()));
    if (file != "-")
        QCOMPARE(readAll(store.passwordFile()), file); // the login never changes pw.dat
}

// When pw.dat is missing and a log already exists, the first login appends one ACTION line naming
// the new file. Lone LF endings are rewritten as CR LF and a missing final newline is added:
// "a\nb" becomes "a\r\nb\r\n" before the new line. With no log, or with pw.dat already present,
// the log is left as it was.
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
    // A password that matches nothing still triggers the first-start work.
    store.login(QStringLiteral("nothing"));
    QVERIFY(QFile::exists(store.passwordFile()));
    // The pw.dat created on first start is empty.
    if (!pwExists)
        QCOMPARE(readAll(store.passwordFile()), QByteArray());
    if (expectedLog == "-") {
        QVERIFY(!QFile::exists(store.logFile()));
    } else {
        QByteArray expected = expectedLog;
        // The log names the path in the local 8-bit encoding.
        expected.replace("%1", store.passwordFile().toLocal8Bit());
        QCOMPARE(readAll(store.logFile()), expected);
    }
}

void TstPassword::masterPasswordsLiveInSettings()
{
    QTemporaryDir dir;
    PasswordStore store(dir.path());
    // The first master login creates the settings file. The checks below show it holds neither
    // master password in clear text.
    QCOMPARE(store.login(QStringLiteral("MOLTA")), 4);
    // Created on first use, hashes only.
    const QByteArray ini = readAll(store.settingsFile());
    QVERIFY(!ini.isEmpty());
    QVERIFY(!ini.contains("MOLTA"));
    QVERIFY(!ini.contains("PRUVEK"));

    // Setting level 5 replaces its password, so the factory level-5 password stops working. Level
    // 4 keeps its own.
    QVERIFY(store.setMasterPassword(5, QStringLiteral("newfive")));
    QCOMPARE(store.login(QStringLiteral("PRUVEK")), 0);
    QCOMPARE(store.login(QStringLiteral("newfive")), 5);
    QCOMPARE(store.login(QStringLiteral("MOLTA")), 4);
    // Same password, fresh salt: a different stored hash.
    const QByteArray before = readAll(store.settingsFile());
    QVERIFY(store.setMasterPassword(5, QStringLiteral("newfive")));
    QVERIFY(readAll(store.settingsFile()) != before);

    // A damaged entry refuses its master login instead of restoring the factory value.
    {
        // The block scope destroys the QSettings object, which writes the damaged entry to disk
        // before tryLogin reads the file.
        QSettings s(store.settingsFile(), QSettings::IniFormat);
        s.setValue(QStringLiteral("MasterPasswords/Level4"), QStringLiteral("zz"));
    }
    const LoginResult r = store.tryLogin(QStringLiteral("MOLTA"));
    QCOMPARE(r.level, 0);
    QCOMPARE(r.problem, LoginProblem::MasterEntryDamaged);
    QCOMPARE(store.login(QStringLiteral("newfive")), 5);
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
    // Snapshot of the three lines before the change, to check that only the chosen line moved.
    const auto old = store.readLines();
    QVERIFY(store.changePassword(line, newPassword));

    const QByteArray after = readAll(store.passwordFile());
    const auto lines = store.readLines();
    // The changed line must hold the scrambled new password, and the other two must keep their old
    // bytes.
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(lines[size_t(i - 1)], i == line ? PasswordStore::scramble(newPassword) : old[size_t(i - 1)]);
    // Three lines, 1001 printable filler characters, CR LF.
    const QByteArray head = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n";
    QVERIFY(after.startsWith(head));
    // Everything after the three lines is new filler; the old filler line must not survive.
    const QByteArray filler = after.mid(head.size());
    QCOMPARE(filler.size(), PasswordStore::FillerLength + 2);
    QVERIFY(filler.endsWith("\r\n"));
    // Each filler byte lies above space and below DEL.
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

// Four ways pw.dat can be present but unreadable. The permission row is skipped when running as
// root, because root reads a file whatever its mode bits.
void TstPassword::unreadablePasswordFileFailsClosed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << QStringLiteral("dir");
    QTest::newRow("a broken symlink") << QStringLiteral("broken");
    QTest::newRow("larger than 64 KB") << QStringLiteral("big");
    if (geteuid() != 0)
        QTest::newRow("no read permission") << QStringLiteral("noperm");
}

void TstPassword::unreadablePasswordFileFailsClosed()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    PasswordStore store(dir.path());
    const QString pw = store.passwordFile();
    if (kind == QLatin1String("dir"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pw.dat")));
    else if (kind == QLatin1String("broken"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere/pw.dat")), pw));
    else if (kind == QLatin1String("big"))
        writeAll(pw, QByteArray(70000, '\n'));
    else {
        writeAll(pw, QByteArray());
        // Owner write only, so the file cannot be read.
        QVERIFY(QFile::setPermissions(pw, QFileDevice::WriteOwner));
    }
    // A log is present, so any first-start line appended to it would show in the check further
    // down.
    writeAll(store.logFile(), "a\r\n");

    // An empty password (what an empty file would grant as engineer) and any other
    // non-master password are refused, with the reason.
    for (const QString &typed : {QString(), QStringLiteral("eng")}) {
        const LoginResult r = store.tryLogin(typed);
        QCOMPARE(r.level, 0);
        QCOMPARE(r.problem, LoginProblem::PasswordFileUnreadable);
        QVERIFY(r.detail.contains(QLatin1String("pw.dat")));
    }
    const LoginResult r = store.tryLogin(QString());
    const QString en = PasswordStore::problemText(r, Language::English);
    const QString zh = PasswordStore::problemText(r, Language::Chinese);
    QVERIFY(en.contains(QLatin1String("master passwords")));
    QVERIFY(zh.contains(QString::fromUtf8("超级口令")));
    QVERIFY(en.contains(QLatin1String("pw.dat")));
    QVERIFY(zh.contains(QLatin1String("pw.dat")));
    // Picks the Chinese phrase each kind must give as its cause: "greater than" for the big file,
    // "not a regular file" for the folder, and "cannot read" for the broken link and the
    // permission row.
    const char *why = kind == QLatin1String("big") ? "大于" : kind == QLatin1String("dir") ? "不是普通文件" : "无法读取";
    QVERIFY2(zh.contains(QString::fromUtf8(why)), qPrintable(zh));
    // Master passwords still log in.
    QCOMPARE(store.login(QStringLiteral("MOLTA")), 4);
    QCOMPARE(store.login(QStringLiteral("PRUVEK")), 5);
    // Nothing was created, replaced or registered.
    const QFileInfo after(pw);
    // The folder is still a folder and the link still a link: nothing replaced them.
    QCOMPARE(after.isDir(), kind == QLatin1String("dir"));
    QCOMPARE(after.isSymLink(), kind == QLatin1String("broken"));
    // No file was created through the dangling link.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere"))));
    QCOMPARE(readAll(store.logFile()), QByteArray("a\r\n"));
    // A change would lose the two other lines: refused, nothing written.
    QString error;
    QVERIFY(!store.changePassword(3, QString(), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(QFileInfo(pw).isDir(), kind == QLatin1String("dir"));
}

void TstPassword::masterEntriesAreSlowSaltedHashes()
{
    QTemporaryDir dir;
    PasswordStore store(dir.path());
    // The first factory-password login writes a level-5 entry with a salt of its own.
    QCOMPARE(store.login(QStringLiteral("PRUVEK")), 5);
    QSettings s(store.settingsFile(), QSettings::IniFormat);
    // The first login with the factory password gives this installation its own salt.
    const QStringList entry = s.value(QStringLiteral("MasterPasswords/Level5")).toString().split(QLatin1Char('$'));
    // The entry splits on '$' into four parts: scheme, round count, salt in hex and key in hex.
    // The salt must be 16 bytes, the key 32, and there must be at least 200000 rounds.
    QCOMPARE(entry.size(), 4);
    QCOMPARE(entry.at(0), QStringLiteral("pbkdf2-sha256"));
    QVERIFY(entry.at(1).toInt() >= 200000);
    // The salt differs from this fixed value, so the entry was not written with it.
    QVERIFY(entry.at(2) != QStringLiteral("750e9079d3704810843e47c37cd33c87"));
    QCOMPARE(QByteArray::fromHex(entry.at(2).toLatin1()).size(), 16);
    QCOMPARE(QByteArray::fromHex(entry.at(3).toLatin1()).size(), 32);
    // A known PBKDF2-HMAC-SHA256 vector (RFC 7914, 1 round) shows the derivation is the standard one.
    QCOMPARE(PasswordStore::masterEntry(QStringLiteral("passwd"), "salt", 1).split('$').at(3),
             QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"));
    // Same password again, a fresh salt, still logs in.
    QCOMPARE(store.login(QStringLiteral("PRUVEK")), 5);
    // Even after two logins, the settings file never holds the password in clear text.
    QVERIFY(!readAll(store.settingsFile()).contains("PRUVEK"));
}

// Each row damages the Level4 entry in one way. "zz" and an empty value do not split into four
// parts, and "a, b" is read by QSettings as a list. 1000 rounds is below 200000, and dropping two
// hex digits leaves a 31-byte key. The other rows change the scheme name or put non-hex digits in
// the salt.
void TstPassword::damagedMasterEntryRefuses_data()
{
    QTest::addColumn<QByteArray>("ini"); // content of krv740.ini
    const QByteArray good = "pbkdf2-sha256$200000$00112233445566778899aabbccddeeff$"
                            "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    QTest::newRow("garbage") << QByteArray("[MasterPasswords]\nLevel4=zz\n");
    QTest::newRow("empty") << QByteArray("[MasterPasswords]\nLevel4=\n");
    QTest::newRow("a list") << QByteArray("[MasterPasswords]\nLevel4=a, b\n");
    QTest::newRow("too few rounds") << QByteArray("[MasterPasswords]\nLevel4=" + QByteArray(good).replace("200000", "1000") + "\n");
    QTest::newRow("short key") << QByteArray("[MasterPasswords]\nLevel4=" + good.left(good.size() - 2) + "\n");
    QTest::newRow("other scheme") << QByteArray("[MasterPasswords]\nLevel4=" + QByteArray(good).replace("pbkdf2-sha256", "sha256") + "\n");
    QTest::newRow("bad hex") << QByteArray("[MasterPasswords]\nLevel4=" + QByteArray(good).replace("0011", "zz11") + "\n");
}

void TstPassword::damagedMasterEntryRefuses()
{
    QFETCH(QByteArray, ini);
    QTemporaryDir dir;
    PasswordStore store(dir.path());
    writeAll(store.passwordFile(), pwFile({"op", "tech", "eng"}));
    writeAll(store.settingsFile(), ini);
    const LoginResult r = store.tryLogin(QStringLiteral("MOLTA"));
    QCOMPARE(r.level, 0);
    QCOMPARE(r.problem, LoginProblem::MasterEntryDamaged);
    // The English message names the settings file, so the user knows what to repair.
    QVERIFY(PasswordStore::problemText(r, Language::English).contains(QLatin1String("krv740.ini")));
    QVERIFY(!PasswordStore::problemText(r, Language::Chinese).isEmpty());
    // Not restored behind the user's back.
    QCOMPARE(readAll(store.settingsFile()), ini);
    // The other master entry (missing: factory) and the user passwords still work.
    QCOMPARE(store.login(QStringLiteral("PRUVEK")), 5);
    QCOMPARE(store.login(QStringLiteral("eng")), 3);
}

void TstPassword::systemMasterFileIsOnlyRead()
{
    QTemporaryDir dir;
    QTemporaryDir etc;
    const QString system = etc.filePath(QStringLiteral("krv740.ini"));
    PasswordStore store(dir.path());
    // From here on the master entries are read from the given path only, and this store never
    // writes them.
    store.useSystemMasterFile(system);
    QVERIFY(!store.masterFileWritable());
    // No system file: the factory values, and nothing is written anywhere.
    QCOMPARE(store.login(QStringLiteral("MOLTA")), 4);
    QVERIFY(!QFileInfo::exists(system));
    QVERIFY(!QFileInfo::exists(store.settingsFile()));
    // A store using the system file refuses to set a master password.
    QVERIFY(!store.setMasterPassword(5, QStringLiteral("mine")));
    // A user's own settings file cannot grant a master level.
    PasswordStore besides(dir.path());
    QVERIFY(besides.setMasterPassword(5, QStringLiteral("mine")));
    QCOMPARE(store.login(QStringLiteral("mine")), 0);
    QCOMPARE(store.login(QStringLiteral("PRUVEK")), 5);
    // The system file decides.
    writeAll(system, "[MasterPasswords]\nLevel5=" + PasswordStore::masterEntry(QStringLiteral("site"), "0123456789abcdef") + "\n");
    // With only Level5 in the system file, level 5 takes the new password and the factory one is
    // refused, while level 4 keeps its factory password.
    QCOMPARE(store.login(QStringLiteral("site")), 5);
    QCOMPARE(store.login(QStringLiteral("PRUVEK")), 0);
    QCOMPARE(store.login(QStringLiteral("MOLTA")), 4);
}

void TstPassword::missingFolderIsCreated()
{
    // A per-user folder that does not exist yet: pw.dat is created in it, not refused.
    QTemporaryDir dir;
    // Two folder levels below the temporary folder, neither of which exists yet.
    PasswordStore store(dir.filePath(QStringLiteral("config/krv740")));
    const LoginResult r = store.tryLogin(QString());
    // The new pw.dat is empty, so an empty password grants engineer level 3 without any problem.
    QCOMPARE(r.level, 3);
    QCOMPARE(r.problem, LoginProblem::None);
    QVERIFY(QFile::exists(store.passwordFile()));
    QCOMPARE(readAll(store.passwordFile()), QByteArray());
}

QTEST_GUILESS_MAIN(TstPassword)
#include "tst_password.moc"
