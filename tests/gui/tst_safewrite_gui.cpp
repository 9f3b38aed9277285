// The configuration manager's safe write: preview, backup, check, restore offer; the new dialogs.
#include "app/appcontext.h"
#include "app/ui/messages.h"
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
#include "simharness.h"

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

struct FakeShell : ShellApi {
    explicit FakeShell(SimHarness &harness, Language lang) : h(harness)
    {
        ctx.controller = new ControllerSession(h.link, &ctx.session, &main);
        ctx.session.UI_Language = lang;
        ctx.session.Access_Level = 3;
        h.link.setTimeouts(250, 120);
    }
    AppContext &context() override { return ctx; }
    QWidget *mainWidget() override { return &main; }
    bool Open_Selected_Port() override
    {
        return h.link.isOpen() || h.link.open(h.line.devicePath()) == ModbusLink::OpenResult::Ok;
    }
    void closePort() override { h.link.close(); }
    void SSTab1_Click() override {}
    void SSTab2_Click(int) override {}
    void setFileLoaded(const QString &) override {}
    void setModuleLabel(const QString &) override {}
    SimHarness &h;
    AppContext ctx;
    QWidget main;
};

// The controller holds exactly what the editor would write.
void align(SimHarness &h, const ParameterModel &model)
{
    const QVector<int> regs = editorRegisters(model);
    for (int k = 0; k < cfg::RegisterCount; ++k)
        h.controller.setConfig(k, quint16(regs.at(k)));
}

QVector<int> controllerRegisters(const SimHarness &h)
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
    void cleanup() { setWritePreviewPresenter([](const WritePreviewRequest &) { return SafeWrite::Choice::All; }); }
    void oneThresholdPreviewedWrittenVerified_data();
    void oneThresholdPreviewedWrittenVerified();
    void cancelledWriteOffersRestore();
    void screenshots();

private:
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
    SimHarness h;
    QVERIFY(h.ok);
    FakeShell shell(h, lang);
    ParameterModel model(lang);
    QVERIFY(model.setValue(QStringLiteral("Module_Option(1)"), 1));
    align(h, model);
    const int ov = model.value(QStringLiteral("Gens_OV_HScroll"));
    QVERIFY(model.setValue(QStringLiteral("Gens_OV_HScroll"), ov + 2));
    ConfigManager manager(shell, model);
    const QString folder = m_dir.filePath(QStringLiteral("one-") + QString::number(int(lang)));
    manager.setBackupFolder(folder);
    QList<MessageRequest> boxes;
    setMessagePresenter([&](const MessageRequest &r) {
        boxes << r;
        return MsgResult::Cancel;
    });
    auto restoreBoxes = qScopeGuard([] { setMessagePresenter({}); });
    WritePreviewRequest seen;
    setWritePreviewPresenter([&](const WritePreviewRequest &r) {
        seen = r;
        return SafeWrite::Choice::ChangedOnly;
    });
    QSignalSpy done(&manager, &ConfigManager::safeWriteEnded);
    manager.writeToController();
    QVERIFY(done.wait(15000));

    QCOMPARE(seen.rows.size(), 1);
    QCOMPARE(seen.rows.at(0).k, 23);
    QCOMPARE(seen.rows.at(0).caption, registerCaption(23, lang));
    QCOMPARE(seen.rows.at(0).page, 4);
    QCOMPARE(seen.rows.at(0).left, QString::number(ov));
    QCOMPARE(seen.rows.at(0).right, QString::number(ov + 2));
    QCOMPARE(seen.rows.at(0).unit, QStringLiteral("V"));
    const SafeWriteOutcome o = done.first().first().value<SafeWriteOutcome>();
    QVERIFY(o.verified());
    QCOMPARE(o.sent.size(), 1);
    QCOMPARE(int(h.controller.config(23)), ov + 2);
    QVERIFY2(manager.lastWriteLabel()->text().contains(safewritetext::Verified.text(lang).arg(1)),
             qPrintable(manager.lastWriteLabel()->text()));
    QVERIFY(boxes.isEmpty());
    const QVector<BackupEntry> backups = BackupStore(folder).list();
    QCOMPARE(backups.size(), 1);
    QCOMPARE(imageRegister(BackupStore::loadImage(backups.at(0).path), 23), ov);
}

void TstSafeWriteGui::cancelledWriteOffersRestore()
{
    SimHarness h;
    QVERIFY(h.ok);
    FakeShell shell(h, Language::English);
    ParameterModel model(Language::English);
    QVERIFY(model.setValue(QStringLiteral("Module_Option(1)"), 1));
    // The controller differs from the editor in every register up to the curves.
    align(h, model);
    for (int k = 0; k < cfg::FirstCurveRegister; ++k)
        if (k != 99)
            h.controller.setConfig(k, quint16(h.controller.config(k) + 1));
    const QVector<int> before = controllerRegisters(h);
    ConfigManager manager(shell, model);
    manager.setBackupFolder(m_dir.filePath(QStringLiteral("cancel")));
    QList<MessageRequest> boxes;
    setMessagePresenter([&](const MessageRequest &r) {
        boxes << r;
        return r.buttons == MsgButtons::OkCancel ? MsgResult::Ok : MsgResult::Cancel; // yes, restore
    });
    auto restoreBoxes = qScopeGuard([] { setMessagePresenter({}); });
    setWritePreviewPresenter([](const WritePreviewRequest &) { return SafeWrite::Choice::ChangedOnly; });
    bool cancelled = false;
    connect(&h.line, &sim::SimLine::frameLogged, this, [&](const sim::LoggedFrame &lf) {
        if (!cancelled && lf.received && quint8(lf.bytes.at(1)) == 6 && quint8(lf.bytes.at(3)) == 40) {
            cancelled = true;
            manager.writer().cancel();
        }
    });
    QSignalSpy done(&manager, &ConfigManager::safeWriteEnded);
    manager.writeToController();
    QVERIFY(done.wait(15000));
    const SafeWriteOutcome stopped = done.first().first().value<SafeWriteOutcome>();
    QCOMPARE(stopped.result, ConfigWriter::Result::Cancelled);
    QCOMPARE(stopped.sent.size(), 41); // registers 0..40
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().text.contains(QStringLiteral("The write stopped after 41 of")), qPrintable(boxes.first().text));
    QVERIFY(boxes.first().text.contains(registerCaption(2, Language::English)));
    QVERIFY(boxes.first().text.contains(safewritetext::OfferRestore.text(Language::English)));
    // The restore runs on: the controller holds its own configuration again.
    QVERIFY(waitFor([&] { return done.size() == 2; }, 15000));
    const SafeWriteOutcome restored = done.at(1).first().value<SafeWriteOutcome>();
    QVERIFY(restored.verified());
    QCOMPARE(restored.sent.size(), 41);
    QCOMPARE(controllerRegisters(h), before);
    QCOMPARE(boxes.last().text, safewritetext::Restored.text(Language::English));
}

void TstSafeWriteGui::screenshots()
{
    const QString dir = qEnvironmentVariable("KRV740_SHOTS");
    if (dir.isEmpty())
        QSKIP("KRV740_SHOTS not set");
    QDir().mkpath(dir);
    auto save = [&](QWidget *w, const QString &name) {
        w->show();
        QTest::qWait(150);
        QVERIFY(w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
        w->hide();
    };
    for (Language lang : {Language::English, Language::Chinese}) {
        const QString suffix = lang == Language::Chinese ? QStringLiteral("_zh") : QStringLiteral("_en");
        ParameterModel model(lang);
        const QVector<int> defaults = editorRegisters(model);
        QVector<int> changed = defaults;
        changed[23] += 4;
        changed[7] += 10;
        changed[52] = 3;
        WritePreviewRequest r;
        r.lang = lang;
        for (const CompareRow &row : compareConfigurations(defaults, changed, 20, lang))
            if (row.differs)
                r.rows << row;
        WritePreviewDialog preview(r);
        save(&preview, QStringLiteral("writepreview") + suffix);

        const QString folder = m_dir.filePath(QStringLiteral("shots") + suffix);
        BackupStore store(folder);
        store.save(makeImage(defaults), 1, QDateTime(QDate(2026, 12, 13), QTime(1, 37, 5)));
        QVector<int> asm_ = defaults;
        asm_[99] = 21;
        store.save(makeImage(asm_), 7, QDateTime(QDate(2026, 12, 13), QTime(2, 5, 41)));
        BackupsDialog backups(folder, lang);
        save(&backups, QStringLiteral("backups") + suffix);

        CompareDialog compare(lang);
        compare.otherCombo()->setCurrentIndex(2);
        compare.setConfigurations(changed, defaults, 20, safewritetext::CompareDefaults.text(lang));
        save(&compare, QStringLiteral("compare") + suffix);

        SimHarness h;
        FakeShell shell(h, lang);
        ConfigManager manager(shell, model);
        manager.lastWriteLabel()->setText(safewritetext::ChangedWritten.text(lang).arg(1) + QLatin1Char('\n')
                                          + safewritetext::Verified.text(lang).arg(1));
        save(manager.toolsFrame(), QStringLiteral("writetools") + suffix);
    }
}

QTEST_MAIN(TstSafeWriteGui)
#include "tst_safewrite_gui.moc"
