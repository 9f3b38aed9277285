// The configuration-manager buttons with their message boxes, progress dialog and hint.
#include "session/appcontext.h"
#include "session/controllersession.h"
#include "widgets/messages.h"
#include "config/configfile.h"
#include "config/parametermodel.h"
#include "config/transfertexts.h"
#include "config/ui/configmanager.h"
#include "config/ui/deliverdialog.h"
#include "config/ui/reminder.h"
#include "simcontroller.h"
#include "simports.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>

using namespace krv;
using namespace krv::test;

namespace {

// The same device name registers the simulated controller with SimPorts and is the one the shell
// opens.
const QString Port = QStringLiteral("/dev/ttySIM0");

// A simulated controller on a port in memory; time is simulated.
struct Harness {
    // The members are built in declaration order. Ports and controller therefore exist before line
    // is bound to the wire that ports.add returns for them.
    explicit Harness(const sim::SimOptions &opt = {}) : controller(opt), line(ports.add(Port, &controller)) {}
    template <typename F>
    bool run(F done, qint64 ms) { return ports.run(done, ms); }
    SimPorts ports;
    sim::SimController controller;
    // This is a reference into ports. It stays valid only as long as the harness.
    SimWire &line;
};

// The shell opens the port straight away with a 250 ms read time-out. The failure rows of
// readOutcome expect that figure in their diagnosis.
struct FakeShell : ShellApi {
    explicit FakeShell(Harness &harness, Language lang) : h(harness)
    {
        ctx.controller = new ControllerSession(&ctx.session, &main, h.ports.env());
        ctx.session.language = lang;
        ctx.session.accessLevel = 3;
        link().setTimeouts(250, 120);
        ctx.controller->openPort(Port);
    }
    ModbusLink &link() { return ctx.controller->link(); }
    AppContext &context() override { return ctx; }
    QWidget *mainWidget() override { return &main; }
    // With portUsable false this refuses without touching the port. Otherwise it reopens the port
    // through the controller session when needed.
    bool openSelectedPort() override { return portUsable && ctx.controller->ensurePortOpen(Port); }
    void closePort() override { ctx.controller->closePort(); }
    void rerunTabHandling() override {}
    void editorTabChanged(int) override {}
    // Every label is appended, so the tests can check the order as well as the last value.
    void setFileLoaded(const QString &text) override { fileLoaded << text; }
    void setModuleLabel(const QString &) override {}

    Harness &h;
    AppContext ctx;
    QWidget main;
    QStringList fileLoaded;
    // This is cleared by writeRefused to make the write's port step fail.
    bool portUsable = true;
};

// Records every message box and answers Cancel (or OK).
struct Messages {
    Messages()
    {
        setMessagePresenter([this](const MessageRequest &r) {
            seen << r;
            return r.buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
        });
    }
    // This resets the presenter, so the lambda holding this is not called after the object is
    // gone.
    ~Messages() { setMessagePresenter({}); }
    QList<MessageRequest> seen;
};

QString zh(const char *s)
{
    // The Chinese literals are UTF-8 encoded and are read as such.
    return QString::fromUtf8(s);
}

} // namespace

class TstConfigManager : public QObject
{
    Q_OBJECT
private slots:
    void readOutcome_data();
    void readOutcome();
    void writeRefused_data();
    void writeRefused();
    void writeWithProgress_data();
    void writeWithProgress();
    void fileButtons_data();
    void fileButtons();
    void fileRefusalsAreShown_data();
    void fileRefusalsAreShown();
    void saveNameSuffix_data();
    void saveNameSuffix();
    void openDialogOffersAllFiles();

private:
    // One temporary folder serves all tests of the object. The backup folders and in.Krv/out.Krv
    // live there.
    QTemporaryDir m_dir;
};

void TstConfigManager::readOutcome_data()
{
    QTest::addColumn<Language>("lang");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fileLoaded");
    QTest::addColumn<QString>("why"); // end of the diagnosis line under the text
    // The icons are stored as int because the column is declared as int.
    const int none = int(MsgIcon::NoIcon), warn = int(MsgIcon::Warning);
    QTest::newRow("English, success") << Language::English << false << none << "Complete"
                                      << "Read the config successfully!" << QStringList{"Module current config"} << QString();
    // The texts are compared exactly, including the leading and trailing spaces and the \r\n.
    QTest::newRow("Chinese, success") << Language::Chinese << false << none << zh("完成")
                                      << zh("     读配置完成！     \r\n") << QStringList{zh("模块当前配置")} << QString();
    QTest::newRow("English, failure") << Language::English << true << warn << "Read the config error"
                                      << "Communication failure!" << QStringList()
                                      << ", station 1, function 3 at register 50: no answer within 250 ms";
    QTest::newRow("Chinese, failure") << Language::Chinese << true << warn << zh("读配置错误")
                                      << zh("    通讯失败！             \r\n") << QStringList()
                                      << zh("，站号 1，功能码 3，寄存器 50：250 毫秒内无应答");
}

void TstConfigManager::readOutcome()
{
    QFETCH(Language, lang);
    QFETCH(bool, silent);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QStringList, fileLoaded);
    QFETCH(QString, why);
    Harness h;
    // The line is made silent before the shell exists, so even the first request goes unanswered.
    h.line.setSilent(silent);
    FakeShell shell(h, lang);
    ParameterModel model(lang);
    ConfigManager manager(shell, model);
    Messages msgs;
    QSignalSpy done(&manager.reader(), &ConfigReader::finished);
    manager.readFromController();
    manager.readFromController(); // a second click while the read runs does nothing
    QVERIFY(h.run([&] { return !done.isEmpty(); }, 5000));
    // Two calls still give a single finished signal and a single box.
    QCOMPARE(done.size(), 1);
    QCOMPARE(msgs.seen.size(), 1);
    const MessageRequest &m = msgs.seen.first();
    QCOMPARE(int(m.icon), icon);
    QCOMPARE(m.title, title);
    QCOMPARE(m.text, text);
    // A failure offers Retry and Cancel. The Messages helper answers Cancel, so the read is not
    // repeated.
    QCOMPARE(m.buttons, silent ? MsgButtons::RetryCancel : MsgButtons::Ok);
    QCOMPARE(m.parent, &shell.main);
    QCOMPARE(shell.fileLoaded, fileLoaded);
    QVERIFY2(why.isEmpty() ? m.detail.isEmpty() : m.detail.endsWith(why), qPrintable(m.detail));
    // The read closes the link afterwards, whether it succeeded or not.
    QVERIFY(!shell.link().isOpen());
    // A silent read stops after its first unanswered request. A successful one sends three.
    QCOMPARE(h.line.requests().size(), silent ? 1 : 3);
}

void TstConfigManager::writeRefused_data()
{
    QTest::addColumn<Language>("lang");
    QTest::addColumn<bool>("portUsable");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("English, port") << Language::English << false << "The COM can't open!" << "Error";
    QTest::newRow("Chinese, port") << Language::Chinese << false << zh("COM口打开错误！       ") << zh("错误");
    QTest::newRow("English, module type") << Language::English << true << "Module type not match!" << "Error";
    QTest::newRow("Chinese, module type") << Language::Chinese << true << zh("模块类型不匹配！写入配置被终止！")
                                          << zh("错误");
}

void TstConfigManager::writeRefused()
{
    QFETCH(Language, lang);
    QFETCH(bool, portUsable);
    QFETCH(QString, text);
    QFETCH(QString, title);
    Harness h({1, 20, true}); // the controller is an Auto Start Module
    FakeShell shell(h, lang);
    shell.portUsable = portUsable;
    // The open port is closed and the shell refuses to reopen it, so the write fails at the port
    // step.
    if (!portUsable)
        shell.closePort();
    ParameterModel model(lang);
    QVERIFY(model.setValue(QStringLiteral("Module_Option(1)"), 1)); // AMF selected
    ConfigManager manager(shell, model);
    // The backups go into the temporary folder, not next to the program.
    manager.setBackupFolder(m_dir.filePath(QStringLiteral("backups")));
    Messages msgs;
    QSignalSpy ended(&manager, &ConfigManager::writeEnded);
    manager.writeToController();
    QVERIFY(h.run([&] { return !ended.isEmpty(); }, 5000));
    QCOMPARE(msgs.seen.size(), 1);
    QCOMPARE(msgs.seen.first().icon, MsgIcon::Warning);
    QCOMPARE(msgs.seen.first().text.section(QLatin1Char('\n'), 0, 0), text); // the text as it was
    QCOMPARE(msgs.seen.first().title, title);
    if (portUsable) {
        // Below it: which two module types.
        const QString detail = msgs.seen.first().text.section(QLatin1Char('\n'), 1);
        const QString expected = lang == Language::Chinese
                                     ? zh("控制器为自起动模块，而配置为市电检测自起动模块。")
                                     : QStringLiteral("The controller is an Auto Start Module; the configuration is for an AMF Module.");
        QCOMPARE(detail, expected);
    }
    QVERIFY(!manager.deliverDialog()->isVisible());
    QVERIFY(shell.main.isEnabled());
    // Byte 1 of a Modbus RTU request is its function code, and 6 writes a single register. No
    // register may have been written.
    for (const QByteArray &r : h.line.requests())
        QVERIFY(r.at(1) != 6);
}

void TstConfigManager::writeWithProgress_data()
{
    QTest::addColumn<Language>("lang");
    QTest::addColumn<bool>("cancelAt20");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("English") << Language::English << false << "File transfer progress" << "Write the config successfully!";
    QTest::newRow("Chinese") << Language::Chinese << false << zh("文件传送进程") << zh("写入完成");
    QTest::newRow("English, Cancel at 20 %") << Language::English << true << "File transfer progress" << QString();
}

void TstConfigManager::writeWithProgress()
{
    QFETCH(Language, lang);
    QFETCH(bool, cancelAt20);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    Harness h;
    FakeShell shell(h, lang);
    // The access level is raised from the shell's 3 to 5 for this test.
    shell.ctx.session.accessLevel = 5;
    ParameterModel model(lang);
    ConfigManager manager(shell, model);
    manager.setBackupFolder(m_dir.filePath(QStringLiteral("backups")));
    Messages msgs;
    DeliverDialog *dlg = manager.deliverDialog();
    bool sawDisabled = false;
    bool hintShown = false;
    QList<int> labels;
    // A report of 100 is skipped. For every other report the handler notes whether the main widget
    // was disabled while the dialog showed, and reads the dialog's percent label with its last
    // character removed.
    connect(&manager.writer(), &ConfigWriter::progressChanged, this, [&](int p) {
        if (p == 100)
            return;
        sawDisabled = sawDisabled || (!shell.main.isEnabled() && dlg->isVisible());
        labels << dlg->percentLabel()->text().chopped(1).toInt();
        // Cancel is clicked once, at the first report of 20 or more. The visibility check stops
        // further clicks once the dialog has closed.
        if (cancelAt20 && p >= 20 && dlg->isVisible())
            dlg->cancelButton()->click();
    });
    // The hint counts as shown when the reminder dialog finishes.
    connect(manager.reminder(), &QDialog::finished, this, [&] { hintShown = true; });
    QSignalSpy ended(&manager, &ConfigManager::writeEnded);
    manager.writeToController();
    QVERIFY(h.run([&] { return !ended.isEmpty(); }, 15000));
    QVERIFY(sawDisabled);
    QCOMPARE(dlg->windowTitle(), caption);
    QVERIFY(!dlg->isVisible());
    QVERIFY(shell.main.isEnabled());
    QCOMPARE(ended.first().first().value<ConfigWriter::Result>(),
             cancelAt20 ? ConfigWriter::Result::Cancelled : ConfigWriter::Result::Completed);
    QCOMPARE(hintShown, !cancelAt20);
    if (!cancelAt20) {
        QCOMPARE(manager.reminder()->label()->text(), hint);
        QCOMPARE(labels.last(), 99);
    } else {
        // Nothing after the register in progress when Cancel was pressed.
        QCOMPARE(labels.last(), 20);
        // After Cancel the dialog's bar is back at 0.
        QCOMPARE(dlg->progress(), 0);
    }
    // Neither completing nor cancelling the write raises a message box.
    QVERIFY(msgs.seen.isEmpty());
}

void TstConfigManager::fileButtons_data()
{
    QTest::addColumn<Language>("lang");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("labelled");
    // The good file is the ten-character tag followed by 190 fields of five digits, 960 bytes in
    // all.
    QByteArray good = "KRV740DC00";
    for (int k = 0; k < 190; ++k)
        good += "00000";
    QByteArray bad = good;
    // The eighth field, at offset 10 + 5 × 7 = 45, becomes 99999. That is too large for a 16-bit
    // register.
    bad.replace(10 + 5 * 7, 5, "99999");
    QTest::newRow("English, good file") << Language::English << good << QString() << true;
    QTest::newRow("English, wrong tag") << Language::English << QByteArray("XRV740DC00") << "Load in the mistake doCument!      "
                                        << false;
    QTest::newRow("Chinese, wrong tag") << Language::Chinese << QByteArray("KRV740DX00") << zh("载入错误的文件！        ")
                                        << false;
    QTest::newRow("English, field above 65535") << Language::English << bad << "Load in the mistake doCument!      "
                                                << false;
}

void TstConfigManager::fileButtons()
{
    QFETCH(Language, lang);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(bool, labelled);
    Harness h;
    FakeShell shell(h, lang);
    ParameterModel model(lang);
    ConfigManager manager(shell, model);
    Messages msgs;
    const QString path = m_dir.filePath(QStringLiteral("in.Krv"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Saving gets out.Krv and loading gets in.Krv, both in the shared folder.
    manager.setFileChooser([&](bool save) { return save ? m_dir.filePath(QStringLiteral("out.Krv")) : path; });
    // This snapshot lets a refused file be shown to leave the model's registers untouched.
    const auto before = configfile::fileRegisters(model);
    manager.loadFromDisk();
    QCOMPARE(shell.fileLoaded, labelled ? QStringList{QStringLiteral("in.Krv")} : QStringList());
    QCOMPARE(msgs.seen.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(msgs.seen.first().text, message);
        QCOMPARE(msgs.seen.first().icon, MsgIcon::Information);
        QCOMPARE(configfile::fileRegisters(model), before);
    } else {
        QCOMPARE(shell.link().receiveBuffer().size(), 385); // the loaded image replaces receiveBuffer
    }
    manager.saveToDisk();
    QCOMPARE(shell.fileLoaded.last(), QStringLiteral("out.Krv"));
    // Saving works after either outcome of the load, and always writes a file of the same size.
    QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("out.Krv"))).size(), 962);
    // A cancelled file dialog does nothing.
    manager.setFileChooser([](bool) { return QString(); });
    // This remembers the label count, since a cancelled dialog must add no label.
    const int labels = int(shell.fileLoaded.size());
    manager.saveToDisk();
    manager.loadFromDisk();
    QCOMPARE(shell.fileLoaded.size(), labels);
}

void TstConfigManager::fileRefusalsAreShown_data()
{
    QTest::addColumn<Language>("lang");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("target"); // "fifo" or a path
    QTest::addColumn<QString>("says");
    QTest::newRow("load /dev/zero") << Language::English << false << "/dev/zero" << "not a regular file";
    QTest::newRow("load a FIFO, Chinese") << Language::Chinese << false << "fifo" << zh("不是普通文件");
    QTest::newRow("save over a FIFO") << Language::English << true << "fifo" << "not a regular file";
    QTest::newRow("save into a missing folder, Chinese") << Language::Chinese << true << "missing/out.Krv"
                                                         << zh("无法写入");
}

void TstConfigManager::fileRefusalsAreShown()
{
    QFETCH(Language, lang);
    QFETCH(bool, save);
    QFETCH(QString, target);
    QFETCH(QString, says);
    Harness h;
    FakeShell shell(h, lang);
    ParameterModel model(lang);
    ConfigManager manager(shell, model);
    Messages msgs;
    QTemporaryDir dir;
    // An absolute target such as /dev/zero is used as it stands. A relative one is placed in the
    // test's own folder.
    QString path = target.startsWith(QLatin1Char('/')) ? target : dir.filePath(target);
    if (target == QLatin1String("fifo") && save)
        path += QStringLiteral(".Krv"); // a name without extension would be saved with one
    if (target == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    manager.setFileChooser([&](bool) { return path; });
    const auto before = configfile::fileRegisters(model);
    if (save)
        manager.saveToDisk();
    else
        manager.loadFromDisk(); // returns at once: a FIFO is never opened
    QCOMPARE(msgs.seen.size(), 1);
    QVERIFY2(msgs.seen.first().text.contains(says), qPrintable(msgs.seen.first().text));
    QCOMPARE(msgs.seen.first().icon, MsgIcon::Warning);
    QVERIFY(shell.fileLoaded.isEmpty());
    QCOMPARE(configfile::fileRegisters(model), before);
    // The FIFO must still be a FIFO afterwards: a refused save does not replace it with a regular
    // file.
    if (target == QLatin1String("fifo")) {
        struct stat st {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }
}

void TstConfigManager::saveNameSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "backup" << "backup.Krv";
    QTest::newRow("trailing dot") << "backup." << "backup.Krv";
    QTest::newRow("own extension kept") << "backup.txt" << "backup.txt";
    QTest::newRow("Krv kept") << "site 3.Krv" << "site 3.Krv";
    // A leading dot does not count as an extension, and neither does a dot in a folder name. Both
    // names still get .Krv.
    QTest::newRow("hidden name") << ".backup" << ".backup.Krv";
    QTest::newRow("dot in a folder only") << "v1.2/backup" << "v1.2/backup.Krv";
}

// A name typed without an extension is saved as a configuration file that Load then lists.
void TstConfigManager::saveNameSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    Harness h;
    FakeShell shell(h, Language::English);
    ParameterModel model;
    ConfigManager manager(shell, model);
    QTemporaryDir dir;
    // The v1.2 folder is made first so the last row has somewhere to write.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("v1.2")));
    manager.setFileChooser([&](bool) { return dir.filePath(typed); });
    manager.saveToDisk();
    QCOMPARE(QFileInfo(dir.filePath(written)).size(), 962);
    // When the suffix is added, no file may also appear under the typed name.
    if (typed != written)
        QVERIFY(!QFileInfo::exists(dir.filePath(typed)));
    // The label gets the file name only, so "v1.2/backup" shows as "backup.Krv".
    QCOMPARE(shell.fileLoaded, QStringList{QFileInfo(written).fileName()});
}

void TstConfigManager::openDialogOffersAllFiles()
{
    // With true the filter lists only *.Krv files. With false it adds an all-files entry whose
    // caption follows the language.
    QCOMPARE(ConfigManager::fileFilter(true, Language::English), QStringLiteral("Config Files (*.Krv)"));
    QCOMPARE(ConfigManager::fileFilter(false, Language::English),
             QStringLiteral("Config Files (*.Krv);;All files (*)"));
    QCOMPARE(ConfigManager::fileFilter(false, Language::Chinese), zh("Config Files (*.Krv);;所有文件 (*)"));
}

QTEST_MAIN(TstConfigManager)
#include "tst_configmanager.moc"
