// The configuration manager's safe write: preview, backup, check, restore offer. The controller is
// on a line in memory and time is simulated.
#include "session/appcontext.h"
#include "widgets/messages.h"
#include "config/backupstore.h"
#include "config/parametermodel.h"
#include "config/parametertext.h"
#include "config/registercaptions.h"
#include "config/registermap.h"
#include "config/safewritetexts.h"
#include "config/ui/backupsdialog.h"
#include "config/ui/comparedialog.h"
#include "config/ui/configmanager.h"
#include "config/ui/writepreviewdialog.h"
#include "session/controllersession.h"
#include "simcontroller.h"
#include "simports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

// Name under which SimPorts registers the simulated controller; openSelectedPort opens this same
// name.
const QString Port = QStringLiteral("/dev/ttySIM0");

// A simulated controller on a port in memory.
struct Harness {
    // line binds to the wire that ports.add returns. It must stay declared after ports and
    // controller, which members construct in declaration order.
    Harness() : line(ports.add(Port, &controller)) {}
    SimPorts ports;
    sim::SimController controller;
    SimWire &line;
};

struct FakeShell : ShellApi {
    explicit FakeShell(Harness &harness, Language lang) : h(harness)
    {
        // The session is built on the simulated ports' environment, so all its traffic reaches the
        // in-memory controller.
        ctx.controller = new ControllerSession(&ctx.session, &main, h.ports.env());
        ctx.session.language = lang;
        ctx.session.accessLevel = 3;
        ctx.controller->link().setTimeouts(250, 120);
    }
    AppContext &context() override { return ctx; }
    QWidget *mainWidget() override { return &main; }
    // Always opens the fixed simulated port, whatever the shell would have selected.
    bool openSelectedPort() override { return ctx.controller->ensurePortOpen(Port); }
    void closePort() override { ctx.controller->closePort(); }
    void rerunTabHandling() override {}
    void editorTabChanged(int) override {}
    void setFileLoaded(const QString &) override {}
    void setModuleLabel(const QString &) override {}
    Harness &h;
    AppContext ctx;
    QWidget main;
};

// The controller holds exactly what the editor would write.
void align(Harness &h, const ParameterModel &model)
{
    // Copies every register the editor would write, truncated to 16 bits, so the preview lists
    // only what a test changes after this call.
    const QVector<int> regs = editorRegisters(model);
    for (int k = 0; k < cfg::RegisterCount; ++k)
        h.controller.setConfig(k, quint16(regs.at(k)));
}

// Reads all cfg::RegisterCount registers back, for comparing the whole configuration before and
// after a write.
QVector<int> controllerRegisters(const Harness &h)
{
    QVector<int> out;
    for (int k = 0; k < cfg::RegisterCount; ++k)
        out << h.controller.config(k);
    return out;
}

} // namespace

class TstSafeWriteGui : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test and installs a presenter that captures nothing. The tests' own
    // presenters capture locals by reference, which would dangle once the test returns.
    void cleanup() { setWritePreviewPresenter([](const WritePreviewRequest &) { return SafeWrite::Choice::All; }); }
    void oneThresholdPreviewedWrittenVerified_data();
    void oneThresholdPreviewedWrittenVerified();
    void cancelledWriteOffersRestore();

private:
    // One temporary directory is shared by all tests, so each test and data row uses its own
    // subfolder.
    QTemporaryDir m_dir;
};

void TstSafeWriteGui::oneThresholdPreviewedWrittenVerified_data()
{
    QTest::addColumn<Language>("lang");
    QTest::newRow("English") << Language::English;
    QTest::newRow("Chinese") << Language::Chinese;
}

void TstSafeWriteGui::oneThresholdPreviewedWrittenVerified()
{
    QFETCH(Language, lang);
    Harness h;
    FakeShell shell(h, lang);
    ParameterModel model(lang);
    QVERIFY(model.setValue(QStringLiteral("Module_Option(1)"), 1));
    align(h, model);
    const int ov = model.value(QStringLiteral("Gens_OV_HScroll"));
    // Raising the value by 2 after align leaves exactly one register, 23, differing from the
    // controller.
    QVERIFY(model.setValue(QStringLiteral("Gens_OV_HScroll"), ov + 2));
    ConfigManager manager(shell, model);
    const QString folder = m_dir.filePath(QStringLiteral("one-") + QString::number(int(lang)));
    manager.setBackupFolder(folder);
    QList<MessageRequest> boxes;
    setMessagePresenter([&](const MessageRequest &r) {
        boxes << r;
        return MsgResult::Cancel;
    });
    // Clears the presenter on every exit, including an early return from a failed QVERIFY.
    auto restoreBoxes = qScopeGuard([] { setMessagePresenter({}); });
    WritePreviewRequest seen;
    setWritePreviewPresenter([&](const WritePreviewRequest &r) {
        seen = r;
        return SafeWrite::Choice::ChangedOnly;
    });
    QSignalSpy done(&manager, &ConfigManager::safeWriteEnded);
    manager.writeToController();
    // Advances the simulated ports until safeWriteEnded has fired, giving up after 15000.
    QVERIFY(h.ports.run([&] { return !done.isEmpty(); }, 15000));

    QCOMPARE(seen.rows.size(), 1);
    QCOMPARE(seen.rows.at(0).k, 23);
    QCOMPARE(seen.rows.at(0).caption, registerCaption(23, lang));
    QCOMPARE(seen.rows.at(0).page, 4);
    QCOMPARE(seen.rows.at(0).left, QString::number(ov));
    QCOMPARE(seen.rows.at(0).right, QString::number(ov + 2));
    QCOMPARE(seen.rows.at(0).unit, QStringLiteral("V"));
    // Takes the first argument of the first emission.
    const SafeWriteOutcome o = done.first().first().value<SafeWriteOutcome>();
    QVERIFY(o.verified());
    QCOMPARE(o.sent.size(), 1);
    QCOMPARE(int(h.controller.config(23)), ov + 2);
    // The check covered the whole configuration, not only the one register written.
    QVERIFY(o.checked.contains(23) && o.checked.size() > 100);
    // The label must contain the Verified text filled with the number of registers checked and 1
    // register sent.
    QVERIFY2(manager.lastWriteLabel()->text().contains(safewritetext::Verified.text(lang).arg(o.checked.size()).arg(1)),
             qPrintable(manager.lastWriteLabel()->text()));
    QVERIFY(boxes.isEmpty());
    const QVector<BackupEntry> backups = BackupStore(folder).list();
    QCOMPARE(backups.size(), 1);
    // The backup holds the old value ov, so it was taken before the write.
    QCOMPARE(imageRegister(BackupStore::loadImage(backups.at(0).path), 23), ov);
}

void TstSafeWriteGui::cancelledWriteOffersRestore()
{
    Harness h;
    FakeShell shell(h, Language::English);
    ParameterModel model(Language::English);
    QVERIFY(model.setValue(QStringLiteral("Module_Option(1)"), 1));
    // The controller differs from the editor in every register up to the curves.
    align(h, model);
    for (int k = 0; k < cfg::FirstCurveRegister; ++k)
        if (k != 99)
            h.controller.setConfig(k, quint16(h.controller.config(k) + 1));
    // Snapshot of the controller's own configuration, compared in full after the restore.
    const QVector<int> before = controllerRegisters(h);
    ConfigManager manager(shell, model);
    manager.setBackupFolder(m_dir.filePath(QStringLiteral("cancel")));
    QList<MessageRequest> boxes;
    setMessagePresenter([&](const MessageRequest &r) {
        boxes << r;
        // Answers Ok only to an Ok/Cancel box, which accepts the restore offer; any other box gets
        // Cancel.
        return r.buttons == MsgButtons::OkCancel ? MsgResult::Ok : MsgResult::Cancel; // yes, restore
    });
    auto restoreBoxes = qScopeGuard([] { setMessagePresenter({}); });
    setWritePreviewPresenter([](const WritePreviewRequest &) { return SafeWrite::Choice::ChangedOnly; });
    bool cancelled = false;
    // The flag makes the cancel fire once, on the first request with 6 in its second byte and 40
    // in its fourth. Later requests, including those of the restore, pass through untouched.
    h.line.setRequestHook([&](const QByteArray &request) {
        if (!cancelled && quint8(request.at(1)) == 6 && quint8(request.at(3)) == 40) {
            cancelled = true;
            manager.writer().cancel();
        }
    });
    QSignalSpy done(&manager, &ConfigManager::safeWriteEnded);
    manager.writeToController();
    QVERIFY(h.ports.run([&] { return !done.isEmpty(); }, 15000));
    const SafeWriteOutcome stopped = done.first().first().value<SafeWriteOutcome>();
    QCOMPARE(stopped.result, ConfigWriter::Result::Cancelled);
    QCOMPARE(stopped.sent.size(), 41); // registers 0..40
    // At this point only the stop box has appeared, and it carries the restore offer.
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().text.contains(QStringLiteral("The write stopped after 41 of")), qPrintable(boxes.first().text));
    QVERIFY(boxes.first().text.contains(registerCaption(2, Language::English)));
    QVERIFY(boxes.first().text.contains(safewritetext::OfferRestore.text(Language::English)));
    // The restore runs on: the controller holds its own configuration again.
    QVERIFY(h.ports.run([&] { return done.size() == 2; }, 15000));
    const SafeWriteOutcome restored = done.at(1).first().value<SafeWriteOutcome>();
    QVERIFY(restored.verified());
    // The restore sends the same 41 registers, and the controller then matches the snapshot
    // register for register.
    QCOMPARE(restored.sent.size(), 41);
    QCOMPARE(controllerRegisters(h), before);
    // A second box, the last one, confirms the restore.
    QCOMPARE(boxes.last().text, safewritetext::Restored.text(Language::English));
}

QTEST_MAIN(TstSafeWriteGui)
#include "tst_safewrite_gui.moc"
