// Where the program keeps pw.dat and krv740.ini: beside the program while its folder is
// writable, otherwise in the user's configuration folder. The program-level case runs a copy
// of this test program from a fresh folder with HOME set to a fresh folder; as root (who may
// write anywhere) the copy runs as the user nobody, so that a read-only folder means it.
#include "io/apppaths.h"
#include "app/passwordstore.h"
#include "app/ui/logindialog.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace krv;

namespace {

const char kChildVariable[] = "KRV740_USERFILES_CHILD";
constexpr uid_t kNobody = 65534;

} // namespace

class TstUserFiles : public QObject
{
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void dataFolders();
    void programLogsIn_data();
    void programLogsIn();
};

// The copy's part, run only in the copy that programLogsIn starts.
class UserFilesChild : public QObject
{
    Q_OBJECT
private slots:
    void loginChild();
};

void TstUserFiles::choice_data()
{
    QTest::addColumn<QString>("program"); // under a fresh folder; "" = empty path
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("beside");     // program folder chosen
    QTest::newRow("writable folder") << "prog" << false << true;
    // Root writes into read-only folders: programLogsIn covers this as nobody.
    if (::geteuid() != 0)
        QTest::newRow("read-only folder") << "prog" << true << false;
    QTest::newRow("folder missing") << "gone" << false << false;
    QTest::newRow("a file, not a folder") << "file" << false << false;
    QTest::newRow("no program folder") << "" << false << false;
}

void TstUserFiles::choice()
{
    QFETCH(QString, program);
    QFETCH(bool, readOnly);
    QFETCH(bool, beside);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("prog")));
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = program.isEmpty() ? QString() : dir.filePath(program);
    if (readOnly)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
    const QString config = dir.filePath(QStringLiteral("config"));
    QCOMPARE(AppPaths::chooseUserFilesFolder(path, config), beside ? path : config);
    if (readOnly)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Backups, recordings and the history database sit under the data folder, made on demand.
void TstUserFiles::dataFolders()
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    const QString data = home.filePath(QStringLiteral("data/krv740"));
    QCOMPARE(AppPaths::dataFolder(), data);
    QCOMPARE(AppPaths::configFolder(), home.filePath(QStringLiteral("config/KRV/krv740")));
    QCOMPARE(AppPaths::backupsLocation(), data + QStringLiteral("/backups"));
    QVERIFY(!QFileInfo::exists(data));
    QCOMPARE(AppPaths::backupsFolder(), data + QStringLiteral("/backups"));
    QVERIFY(QFileInfo(data + QStringLiteral("/backups")).isDir());
    QCOMPARE(AppPaths::recordingsFolder(), data + QStringLiteral("/recordings"));
    QVERIFY(QFileInfo(data + QStringLiteral("/recordings")).isDir());
    QCOMPARE(QFileInfo(AppPaths::historyDatabase()).absolutePath(), data);
    QVERIFY(QFileInfo(data).isDir());
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("config")))); // nothing else made
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

void TstUserFiles::programLogsIn_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("installed: read-only program folder") << true;
    QTest::newRow("portable copy: writable program folder") << false;
}

void TstUserFiles::programLogsIn()
{
    QFETCH(bool, readOnly);
    const bool root = ::geteuid() == 0;
    QTemporaryDir top;
    QVERIFY(QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadOther | QFile::ExeOther));
    const QString prog = top.filePath(QStringLiteral("prog"));
    const QString home = top.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(prog));
    QVERIFY(QDir().mkpath(home));
    const QString copy = prog + QStringLiteral("/tst_userfiles");
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    if (root) {
        // The copy runs as nobody: its home is nobody's; a writable program folder too.
        QCOMPARE(::chown(qPrintable(home), kNobody, kNobody), 0);
        if (!readOnly)
            QCOMPARE(::chown(qPrintable(prog), kNobody, kNobody), 0);
    }
    if (readOnly)
        QCOMPARE(::chmod(qPrintable(prog), 0555), 0);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"})
        env.remove(QLatin1String(v));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QLatin1String(kChildVariable), QStringLiteral("1"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList args{QStringLiteral("loginChild")};
    if (root)
        p.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                       QStringLiteral("--clear-groups"), copy} + args);
    else
        p.start(copy, args);
    QVERIFY(p.waitForFinished(60000));
    const QByteArray output = p.readAll();
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("PASS   : UserFilesChild::loginChild()"), output.constData());

    const QString config = home + QStringLiteral("/.config/KRV/krv740");
    const QString expected = readOnly ? config : prog;
    QVERIFY2(QFileInfo::exists(expected + QStringLiteral("/pw.dat")), output.constData());
    QVERIFY(output.contains(("folder: " + expected).toLocal8Bit()));
    QCOMPARE(QFileInfo::exists(config), readOnly);
    QDir progDir(prog);
    QCOMPARE(progDir.entryList(QDir::Files) .size(), readOnly ? 1 : 2); // the copy (and pw.dat)
    ::chmod(qPrintable(prog), 0755);
}

// In the copy: log in with an empty password, as on a first start, through the login dialog
// with its default folder.
void UserFilesChild::loginChild()
{
    setMessagePresenter([](const MessageRequest &r) {
        qWarning("message: %s", qPrintable(r.text));
        return MsgResult::Ok;
    });
    LoginDialog dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QSignalSpy loggedIn(&dlg, &LoginDialog::loggedIn);
    QTest::keyClick(dlg.findChild<QLineEdit *>(QStringLiteral("txtPassword")), Qt::Key_Return);
    QCOMPARE(loggedIn.size(), 1);
    QCOMPARE(loggedIn[0][0].value<Session>().accessLevel, qint16(3));
    std::printf("folder: %s\n", qPrintable(AppPaths::userFilesFolder()));
    std::fflush(stdout);
    setMessagePresenter({});
}

// The copy started by programLogsIn runs the child's part; otherwise the tests run.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    if (!qEnvironmentVariableIsEmpty(kChildVariable)) {
        UserFilesChild child;
        return QTest::qExec(&child, argc, argv);
    }
    TstUserFiles tests;
    return QTest::qExec(&tests, argc, argv);
}
#include "tst_userfiles.moc"
