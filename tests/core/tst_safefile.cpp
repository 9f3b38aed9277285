// Saving all or nothing on a full disk, refusing targets and inputs that are not regular
// files, and the size limit of inputs: in the core helpers and through krv740ctl.
#include "app/passwordstore.h"
#include "io/safefile.h"
#include "config/configfile.h"
#include "config/parametermodel.h"
#include "fulldisk.h"
#include "io/trustedfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace krv;
using krv::test::FullDisk;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// QVERIFY and QCOMPARE inside this void helper record the failure and return from the helper only,
// so the calling test keeps running.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// Hidden and system entries are listed too, so a leftover temporary, even one whose name starts
// with a dot or one that is a special file, shows up in the comparison with the expected single
// name.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Creates a named pipe readable and writable by the owner only; returns true on success. The tests
// use it as a target or input that is not a regular file.
bool makeFifo(const QString &path)
{
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// exitCode stays -1 when the tool timed out or ended on a signal, so a test expecting 0, 1 or a
// positive code then fails.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the command-line tool built at KRV740_CTL_BINARY with the given arguments and waits up to
// 20 seconds. A fileLimit of 0 applies no limit.
Run ctl(const QStringList &args, rlim_t fileLimit = 0)
{
    QProcess p;
    // The modifier runs in the child after fork and before exec, so the limit reaches the tool and
    // not this test process.
    if (fileLimit)
        p.setChildProcessModifier([fileLimit] { FullDisk::applyInChild(fileLimit); });
    p.start(QStringLiteral(KRV740_CTL_BINARY), args);
    Run r;
    // On timeout the tool is killed and an empty Run with exitCode -1 is returned, so a tool that
    // blocks (for example reading a FIFO) fails the test instead of hanging it.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // A crash or kill counts as -1 rather than as whatever exitCode() reports for it.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

class TstSafeFile : public QObject
{
    Q_OBJECT
private slots:
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void fullDiskConfigurationSave();
    void fullDiskPasswordChange();
    void fullDiskCommandLine_data();
    void fullDiskCommandLine();
    void saveRefusesNonRegularTargets_data();
    void saveRefusesNonRegularTargets();
    void saveFollowsSymlinkToRegularFile();
    void readRefuses_data();
    void readRefuses();
    void commandLineRefusesInputs_data();
    void commandLineRefusesInputs();
    void commandLineRefusesFifoOutput();
    void jsonEscapesFileNames();
    void messagesInBothLanguages();
    void folderTrust_data();
    void folderTrust();
};

// In every row the room is smaller than the save, so each save must fail. "one byte short" puts
// the limit at 961 of 962 bytes, so only the last byte cannot be written.
void TstSafeFile::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("room");   // bytes the "disk" takes
    QTest::addColumn<int>("size");   // bytes to save
    QTest::newRow("nothing fits") << 0 << 962;
    QTest::newRow("half fits") << 500 << 962;
    QTest::newRow("one byte short") << 961 << 962;
    QTest::newRow("large save") << 4096 << 200000;
}

void TstSafeFile::fullDiskKeepsOldFile()
{
    QFETCH(int, room);
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.Krv"));
    const QByteArray old("the old content\r\n");
    writeAll(path, old);
    safefile::Result r;
    {
        // The limit lasts only for this block. The save below, outside it, runs with room.
        FullDisk full{rlim_t(room)};
        r = safefile::saveFileAtomically(path, QByteArray(size, 'x'));
    }
    QCOMPARE(r.status, safefile::Status::CannotWrite);
    QVERIFY(!r.detail.isEmpty());
    // All or nothing: after the failed save the old bytes are still there, not a truncated or
    // partly written file.
    QCOMPARE(readAll(path), old);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("a.Krv")}); // no temporary left behind

    // With room, the same save succeeds.
    QVERIFY(safefile::saveFileAtomically(path, QByteArray(size, 'x')).ok());
    QCOMPARE(readAll(path), QByteArray(size, 'x'));
}

void TstSafeFile::fullDiskConfigurationSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.Krv"));
    writeAll(path, "KRV740DC00 previous backup\r\n");
    ParameterModel model(Language::English);
    configfile::SaveResult r;
    {
        FullDisk full(100);
        // Goes through configfile::saveFile, which must report CannotWrite both in its own status
        // and in r.file, the result of the underlying safefile save.
        r = configfile::saveFile(model, path);
    }
    QCOMPARE(r.status, configfile::SaveStatus::CannotWrite);
    QCOMPARE(r.file.status, safefile::Status::CannotWrite);
    // The previous backup survives byte for byte.
    QCOMPARE(readAll(path), QByteArray("KRV740DC00 previous backup\r\n"));
}

void TstSafeFile::fullDiskPasswordChange()
{
    // A password change that fails on a full disk must not leave an empty pw.dat, with which
    // an empty password would log in as engineer.
    QTemporaryDir dir;
    PasswordStore store(dir.path());
    // Gives levels 1 to 3 their own passwords, so level 3 answers only to "secret" before the
    // failing change is tried.
    QVERIFY(store.changePassword(1, QStringLiteral("one")));
    QVERIFY(store.changePassword(2, QStringLiteral("two")));
    QVERIFY(store.changePassword(3, QStringLiteral("secret")));
    const QByteArray before = readAll(store.passwordFile());
    QString error;
    bool changed = true;
    {
        FullDisk full(10);
        changed = store.changePassword(1, QStringLiteral("op"), &error);
    }
    QVERIFY(!changed);
    // The error text names the password file, so the user can tell which file could not be
    // written.
    QVERIFY(error.contains(QLatin1String("pw.dat")));
    QCOMPARE(readAll(store.passwordFile()), before);
    // login returns the level whose password matches. 0 for the empty string means no level
    // matched, so the unfinished write did not open an empty-password login.
    QCOMPARE(store.login(QString()), 0);
    QCOMPARE(store.login(QStringLiteral("secret")), 3);
}

void TstSafeFile::fullDiskCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("defaults -o") << QStringList{QStringLiteral("defaults"), QStringLiteral("-o")};
    // Both rows must fail the same way with and without --json.
    QTest::newRow("defaults --json -o") << QStringList{QStringLiteral("--json"), QStringLiteral("defaults"), QStringLiteral("-o")};
}

void TstSafeFile::fullDiskCommandLine()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("factory.Krv"));
    writeAll(path, "old file\r\n");
    // The path is appended after -o. A limit of 300 bytes is below the 962 bytes a defaults file
    // takes (see jsonEscapesFileNames), so the tool's save must fail.
    const Run r = ctl(args << path, 300);
    QCOMPARE(r.exitCode, 1);
    // A failed save must print no success line on stdout. stderr must say the file could not be
    // written and is unchanged.
    QVERIFY2(r.out.isEmpty(), r.out.constData()); // no "wrote ..." line
    QVERIFY2(r.err.contains("could not be written") && r.err.contains("unchanged"), r.err.constData());
    QCOMPARE(readAll(path), QByteArray("old file\r\n"));
    // Neither a partial file nor a temporary is left next to the target.
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("factory.Krv")});
}

void TstSafeFile::saveRefusesNonRegularTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << QStringLiteral("fifo");
    QTest::newRow("symlink to a fifo") << QStringLiteral("link-fifo");
    QTest::newRow("directory") << QStringLiteral("dir");
    QTest::newRow("symlink to a directory") << QStringLiteral("link-dir");
    // Only where a failure of the refusal could not replace the system's device node.
    if (geteuid() != 0)
        QTest::newRow("symlink to /dev/null") << QStringLiteral("link-null");
}

void TstSafeFile::saveRefusesNonRegularTargets()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // The FIFO and the sub folder are created in every row, so the FIFO can be checked as
    // untouched even when the target is the folder or /dev/null.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QVERIFY(makeFifo(fifo));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString sub = dir.filePath(QStringLiteral("sub"));
    QString target;
    if (kind == QLatin1String("fifo")) {
        target = fifo;
    } else if (kind == QLatin1String("dir")) {
        target = sub;
    } else {
        target = dir.filePath(QStringLiteral("link"));
        // Any link kind other than link-fifo and link-dir points at /dev/null.
        const QString to = kind == QLatin1String("link-fifo") ? fifo : kind == QLatin1String("link-dir") ? sub
                                                                                                           : QStringLiteral("/dev/null");
        QVERIFY(QFile::link(to, target));
    }
    // QFileInfo follows links for isDir and isFile, but isSymLink reports the link itself.
    // Comparing before and after shows that a link was neither replaced by a file nor removed.
    const QFileInfo before(target);
    const safefile::Result r = safefile::saveFileAtomically(target, "KRV740DC00\r\n");
    QCOMPARE(r.status, safefile::Status::NotRegular);
    // Left alone: still what it was.
    const QFileInfo after(target);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    // Had the save replaced the target by renaming a new file over it, the path would now be a
    // regular file.
    QVERIFY(!after.isFile());
    struct stat st {};
    // stat on the FIFO's own path: it must still be a FIFO whichever row ran, including the rows
    // that reached it through a link.
    QCOMPARE(stat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
}

void TstSafeFile::saveFollowsSymlinkToRegularFile()
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.Krv"));
    const QString link = dir.filePath(QStringLiteral("link.Krv"));
    writeAll(real, "old");
    QVERIFY(QFile::link(real, link));
    // A save through a link to a regular file is allowed: the link stays a link and the file it
    // points to gets the new bytes.
    QVERIFY(safefile::saveFileAtomically(link, "new").ok());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(real), QByteArray("new"));
}

void TstSafeFile::readRefuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("missing") << QStringLiteral("missing") << int(safefile::Status::Missing);
    QTest::newRow("directory") << QStringLiteral("dir") << int(safefile::Status::NotRegular);
    QTest::newRow("fifo (would block)") << QStringLiteral("fifo") << int(safefile::Status::NotRegular);
    QTest::newRow("symlink to a fifo") << QStringLiteral("link-fifo") << int(safefile::Status::NotRegular);
    QTest::newRow("/dev/zero (never ends)") << QStringLiteral("/dev/zero") << int(safefile::Status::NotRegular);
    // A dangling link is reported as CannotRead, not Missing, though its target does not exist.
    QTest::newRow("broken symlink") << QStringLiteral("broken") << int(safefile::Status::CannotRead);
    // Both sides of the limit: MaxInputSize bytes are accepted, one more byte gives TooLarge.
    QTest::newRow("64 KB + 1") << QStringLiteral("big") << int(safefile::Status::TooLarge);
    QTest::newRow("exactly 64 KB") << QStringLiteral("limit") << int(safefile::Status::Ok);
    QTest::newRow("symlink to a regular file") << QStringLiteral("link-file") << int(safefile::Status::Ok);
    // Skipped as root, since root can read the file whatever its permissions.
    if (geteuid() != 0)
        QTest::newRow("no read permission") << QStringLiteral("noperm") << int(safefile::Status::CannotRead);
}

void TstSafeFile::readRefuses()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QTemporaryDir dir;
    // The "missing" kind matches no branch below, so nothing is created at this path.
    QString path = dir.filePath(QStringLiteral("x"));
    if (kind == QLatin1String("dir")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x")));
    } else if (kind == QLatin1String("fifo")) {
        QVERIFY(makeFifo(path));
    } else if (kind == QLatin1String("link-fifo")) {
        QVERIFY(makeFifo(dir.filePath(QStringLiteral("f"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("f")), path));
    } else if (kind.startsWith(QLatin1Char('/'))) {
        path = kind;
    } else if (kind == QLatin1String("broken")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), path));
    } else if (kind == QLatin1String("big")) {
        writeAll(path, QByteArray(safefile::MaxInputSize + 1, '0'));
    } else if (kind == QLatin1String("limit")) {
        writeAll(path, QByteArray(safefile::MaxInputSize, '0'));
    } else if (kind == QLatin1String("link-file")) {
        writeAll(dir.filePath(QStringLiteral("f")), "abc");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("f")), path));
    } else if (kind == QLatin1String("noperm")) {
        writeAll(path, "abc");
        // Leaves the owner only write permission, so the open for reading fails.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    // Starts with "stale" so the check below sees that a failed read empties the buffer. Every row
    // that reads successfully has content ("abc" or zeros), so its data is non-empty.
    QByteArray data("stale");
    const safefile::Result r = safefile::readSmallFile(path, &data);
    QCOMPARE(int(r.status), status);
    if (r.ok())
        QVERIFY(!data.isEmpty());
    else
        QVERIFY(data.isEmpty());
}

void TstSafeFile::commandLineRefusesInputs_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("says");
    // Three verbs times three inputs gives nine rows. Each verb must check its input before
    // reading it.
    for (const char *verb : {"show", "diff", "write"}) {
        QTest::addRow("%s /dev/zero", verb) << QString::fromLatin1(verb) << QStringLiteral("/dev/zero")
                                            << QByteArray("not a regular file");
        QTest::addRow("%s fifo", verb) << QString::fromLatin1(verb) << QStringLiteral("fifo")
                                       << QByteArray("not a regular file");
        QTest::addRow("%s 1 MB file", verb) << QString::fromLatin1(verb) << QStringLiteral("big")
                                            << QByteArray("larger than 64 KB");
    }
}

void TstSafeFile::commandLineRefusesInputs()
{
    QFETCH(QString, verb);
    QFETCH(QString, input);
    QFETCH(QByteArray, says);
    QTemporaryDir dir;
    QString path = input;
    if (input == QLatin1String("fifo")) {
        path = dir.filePath(QStringLiteral("pipe.Krv"));
        QVERIFY(makeFifo(path));
    } else if (input == QLatin1String("big")) {
        path = dir.filePath(QStringLiteral("big.Krv"));
        // 1 << 20 zero bytes after the header, far above the 64 KB input limit.
        writeAll(path, "KRV740DC00" + QByteArray(1 << 20, '0'));
    }
    QStringList args{verb, path};
    // diff gets the same path twice. write gets --port /dev/null before the verb, so the tool gets
    // past the port option and must refuse the input file.
    if (verb == QLatin1String("diff"))
        args << path;
    if (verb == QLatin1String("write"))
        args = QStringList{QStringLiteral("--port"), QStringLiteral("/dev/null"), verb, path};
    const Run r = ctl(args);
    QVERIFY(r.exitCode > 0); // finished (a FIFO read would block), with an error
    QVERIFY2(r.err.contains(says), r.err.constData());
}

void TstSafeFile::commandLineRefusesFifoOutput()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("out.Krv"));
    QVERIFY(makeFifo(fifo));
    const QString link = dir.filePath(QStringLiteral("link.Krv"));
    QVERIFY(QFile::link(fifo, link));
    // Both the FIFO itself and a link to it must be refused. After each run the FIFO must still be
    // a FIFO, and after both runs the link must still be a link.
    for (const QString &target : {fifo, link}) {
        const Run r = ctl({QStringLiteral("defaults"), QStringLiteral("-o"), target});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("not a regular file"), r.err.constData());
        struct stat st {};
        QCOMPARE(stat(QFile::encodeName(fifo).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }
    QVERIFY(QFileInfo(link).isSymLink());
}

void TstSafeFile::jsonEscapesFileNames()
{
    QTemporaryDir dir;
    // The name holds double quotes and a backslash, which JSON must escape. Parsing the output and
    // comparing the "file" value with the path shows that they were escaped correctly.
    const QString a = dir.filePath(QStringLiteral("a \"quoted\" \\ name.Krv"));
    const QString b = dir.filePath(QStringLiteral("b.Krv"));
    Run r = ctl({QStringLiteral("--json"), QStringLiteral("defaults"), QStringLiteral("-o"), a});
    QCOMPARE(r.exitCode, 0);
    QJsonParseError e{};
    const QJsonObject saved = QJsonDocument::fromJson(r.out, &e).object();
    QVERIFY2(e.error == QJsonParseError::NoError, r.out.constData());
    QCOMPARE(saved.value(QStringLiteral("file")).toString(), a);
    QCOMPARE(saved.value(QStringLiteral("bytes")).toInt(), 962);

    QByteArray text = readAll(a);
    // Replaces the five bytes at offset 10 + 5 * 23 = 115 with "00250". The diff below reports
    // register 23 going from 264 to 250, so the test relies on register 23 being those five
    // decimal digits in the defaults file.
    text.replace(10 + 5 * 23, 5, "00250");
    writeAll(b, text);
    r = ctl({QStringLiteral("--json"), QStringLiteral("diff"), a, b});
    // diff exits with 1 when the files differ, and still writes its JSON to stdout.
    QCOMPARE(r.exitCode, 1);
    const QJsonObject diff = QJsonDocument::fromJson(r.out, &e).object();
    QVERIFY2(e.error == QJsonParseError::NoError, r.out.constData());
    QCOMPARE(diff.value(QStringLiteral("a")).toString(), a);
    QCOMPARE(diff.value(QStringLiteral("differ")).toInt(), 1);
    const QJsonArray d = diff.value(QStringLiteral("differences")).toArray();
    QCOMPARE(d.size(), 1);
    QCOMPARE(d.at(0).toObject().value(QStringLiteral("register")).toInt(), 23);
    QCOMPARE(d.at(0).toObject().value(QStringLiteral("a")).toInt(), 264);
    QCOMPARE(d.at(0).toObject().value(QStringLiteral("b")).toInt(), 250);
}

void TstSafeFile::messagesInBothLanguages()
{
    // Every status except Ok. Each message must carry the path in both languages, and the two
    // languages must give different texts.
    for (const auto s : {safefile::Status::Missing, safefile::Status::NotRegular, safefile::Status::TooLarge,
                         safefile::Status::CannotRead, safefile::Status::CannotWrite}) {
        const safefile::Result r{s, QStringLiteral("why")};
        const QString en = safefile::message(r, QStringLiteral("/x/a.Krv"), Language::English);
        const QString zh = safefile::message(r, QStringLiteral("/x/a.Krv"), Language::Chinese);
        QVERIFY(en.contains(QLatin1String("/x/a.Krv")));
        QVERIFY(zh.contains(QLatin1String("/x/a.Krv")));
        QVERIFY(en != zh);
    }
}

void TstSafeFile::folderTrust_data()
{
    using V = trustedfolder::Verdict;
    // Each row gives the facts about a folder and the id of the current user, and the verdict
    // judge must return for them.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<uint>("user");
    QTest::addColumn<V>("verdict");
    QTest::newRow("own, private") << true << true << 1000u << 0700u << 1000u << V::Trusted;
    QTest::newRow("own, readable by all") << true << true << 1000u << 0755u << 1000u << V::Trusted;
    QTest::newRow("root's own") << true << true << 0u << 0700u << 0u << V::Trusted;
    // Another owner gives OtherOwner even on a private folder. With mode 0777 too, the verdict is
    // still OtherOwner, so a foreign owner is reported ahead of write permission for others.
    QTest::newRow("another user's, private") << true << true << 1001u << 0700u << 1000u << V::OtherOwner;
    QTest::newRow("another user's, open to all") << true << true << 1001u << 0777u << 1000u << V::OtherOwner;
    // A root-owned folder counts as trusted only when the user is root.
    QTest::newRow("root's, for a user") << true << true << 0u << 0755u << 1000u << V::OtherOwner;
    QTest::newRow("own, writable by all") << true << true << 1000u << 0777u << 1000u << V::WritableByOthers;
    // Write permission for the group alone is enough to refuse the folder. The sticky bit in 01777
    // does not make a world-writable folder acceptable.
    QTest::newRow("own, writable by the group") << true << true << 1000u << 0770u << 1000u << V::WritableByOthers;
    QTest::newRow("own, sticky and writable by all") << true << true << 1000u << 01777u << 1000u << V::WritableByOthers;
    QTest::newRow("missing") << false << false << 0u << 0u << 1000u << V::Missing;
    QTest::newRow("a file") << true << false << 1000u << 0600u << 1000u << V::NotFolder;
}

// A folder the programs read ports from or write into counts only when it is the user's own
// and nobody else may write into it.
void TstSafeFile::folderTrust()
{
    QFETCH(bool, exists);
    QFETCH(bool, isFolder);
    QFETCH(uint, owner);
    QFETCH(uint, mode);
    QFETCH(uint, user);
    QFETCH(trustedfolder::Verdict, verdict);
    // judge works only on these facts and the user id, so no real folders or owners are needed.
    trustedfolder::Facts f;
    f.exists = exists;
    f.isFolder = isFolder;
    f.owner = owner;
    f.mode = mode;
    QCOMPARE(trustedfolder::judge(f, user), verdict);
}

QTEST_GUILESS_MAIN(TstSafeFile)
#include "tst_safefile.moc"
