// Pictures of the configuration manager's dialogs and message boxes, the safe write's dialogs and
// the curve editors in both languages, for review. Not part of the test suite: run by
// scripts/screenshots.sh with KRV740_SHOTS naming the folder of the pictures.
#include "session/appcontext.h"
#include "widgets/messages.h"
#include "config/backupstore.h"
#include "config/parametermodel.h"
#include "config/parametertext.h"
#include "config/registermap.h"
#include "config/safewritetexts.h"
#include "config/transfertexts.h"
#include "config/ui/backupsdialog.h"
#include "config/ui/comparedialog.h"
#include "config/ui/configmanager.h"
#include "config/ui/deliverdialog.h"
#include "config/ui/reminder.h"
#include "config/ui/writepreviewdialog.h"
#include "curves/ui/curvedialog.h"
#include "session/controllersession.h"
#include "sparkplug/ui/fleetwindow.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace krv;

namespace {

// The configuration manager needs a window around it; no controller is reached.
struct QuietShell : ShellApi {
    // Sets language and access level 3 in the session that ConfigManager is shown with; the
    // ControllerSession is built on that session, with &main as its second argument.
    explicit QuietShell(Language lang)
    {
        ctx.controller = new ControllerSession(&ctx.session, &main);
        ctx.session.language = lang;
        ctx.session.accessLevel = 3;
    }
    AppContext &context() override { return ctx; }
    QWidget *mainWidget() override { return &main; }
    // No port ever opens: the shell reports failure, and the manager's other calls to it do
    // nothing.
    bool openSelectedPort() override { return false; }
    void closePort() override {}
    void rerunTabHandling() override {}
    void editorTabChanged(int) override {}
    void setFileLoaded(const QString &) override {}
    void setModuleLabel(const QString &) override {}
    AppContext ctx;
    QWidget main;
};

} // namespace

// Each slot writes PNG pictures into the folder from KRV740_SHOTS, mostly through save, once per
// language with an _en or _zh suffix.
class ShotsDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void transferDialogsAndMessages();
    void safeWriteDialogs();
    void curveEditors_data();
    void curveEditors();
    void fleetWindow();

private:
    // Shows the widget, waits 150 ms so it paints, grabs it into <name>.png under m_out and hides
    // it again; a failed save fails the current slot.
    void save(QWidget *w, const QString &name);
    QString m_out;
    // Holds the backup folders of safeWriteDialogs and is removed with the object.
    QTemporaryDir m_dir;
};

void ShotsDialogs::initTestCase()
{
    // initTestCase runs before every other slot, so an unset or empty variable stops the run
    // before any picture is taken.
    m_out = qEnvironmentVariable("KRV740_SHOTS");
    QVERIFY2(!m_out.isEmpty(), "KRV740_SHOTS names the folder of the pictures");
    QVERIFY(QDir().mkpath(m_out));
}

void ShotsDialogs::save(QWidget *w, const QString &name)
{
    w->show();
    QTest::qWait(150); // let the window paint
    QVERIFY(w->grab().save(m_out + QLatin1Char('/') + name + QStringLiteral(".png")));
    w->hide();
}

void ShotsDialogs::transferDialogsAndMessages()
{
    using namespace transfertext;
    for (Language lang : {Language::English, Language::Chinese}) {
        const QString suffix = lang == Language::Chinese ? QStringLiteral("_zh") : QStringLiteral("_en");
        DeliverDialog d;
        d.start(lang);
        // A progress of 45 makes the picture show a part-filled bar rather than an empty one.
        d.setProgress(45);
        save(&d, QStringLiteral("deliverdialog") + suffix);
        Reminder r;
        r.applyLanguage(lang);
        save(&r, QStringLiteral("reminder") + suffix);
        // Each row gives one message box: its picture name, icon, two-language title and text, and
        // buttons; "read_fail" becomes msg_read_fail_en.png and msg_read_fail_zh.png.
        const struct {
            const char *name;
            QMessageBox::Icon icon;
            BiText title, text;
            QMessageBox::StandardButtons buttons;
        } boxes[] = {
            {"read_ok", QMessageBox::NoIcon, ReadSuccessTitle, ReadSuccess, QMessageBox::Ok},
            {"read_fail", QMessageBox::Warning, ReadFailureTitle, ReadFailure, QMessageBox::Retry | QMessageBox::Cancel},
            {"com", QMessageBox::Warning, ErrorTitle, ComCantOpen, QMessageBox::Ok},
            {"mismatch", QMessageBox::Warning, ErrorTitle, ModuleMismatch, QMessageBox::Ok},
            {"wrongdoc", QMessageBox::Information, ErrorTitle, WrongDocument, QMessageBox::Ok},
            {"nofit", QMessageBox::Warning, ErrorTitle, ValueDoesNotFit, QMessageBox::Ok},
        };
        for (const auto &b : boxes) {
            QString text = b.text.text(lang);
            // Only texts that hold a %1 placeholder get the sample parameter name; the rest are
            // shown as written.
            if (text.contains(QLatin1String("%1")))
                text = text.arg(QStringLiteral("Function of relay output 3"));
            QMessageBox box(b.icon, b.title.text(lang), text, b.buttons);
            save(&box, QStringLiteral("msg_") + QLatin1String(b.name) + suffix);
        }
    }
}

void ShotsDialogs::safeWriteDialogs()
{
    for (Language lang : {Language::English, Language::Chinese}) {
        const QString suffix = lang == Language::Chinese ? QStringLiteral("_zh") : QStringLiteral("_en");
        ParameterModel model(lang);
        const QVector<int> defaults = editorRegisters(model);
        QVector<int> changed = defaults;
        // Three registers are changed so the comparison has rows that differ; the indexes require
        // the register vector to have at least 100 entries (register 99 is used below).
        changed[23] += 4;
        changed[7] += 10;
        changed[52] = 3;
        WritePreviewRequest r;
        r.lang = lang;
        // Only the differing rows go into the write preview.
        for (const CompareRow &row : compareConfigurations(defaults, changed, 20, lang))
            if (row.differs)
                r.rows << row;
        WritePreviewDialog preview(r);
        save(&preview, QStringLiteral("writepreview") + suffix);

        // Each language gets its own backup folder, so each dialog lists only the two backups made
        // in its pass.
        const QString folder = m_dir.filePath(QStringLiteral("shots") + suffix);
        BackupStore store(folder);
        // Fixed timestamps keep the picture the same from run to run; the second backup differs
        // from the first in register 99.
        store.save(makeImage(defaults), 1, QDateTime(QDate(2026, 12, 13), QTime(1, 37, 5)));
        QVector<int> asm_ = defaults;
        asm_[99] = 21;
        store.save(makeImage(asm_), 7, QDateTime(QDate(2026, 12, 13), QTime(2, 5, 41)));
        BackupsDialog backups(folder, lang);
        save(&backups, QStringLiteral("backups") + suffix);

        CompareDialog compare(lang);
        compare.otherCombo()->setCurrentIndex(2);
        // The changed registers are compared against the defaults, labelled with the
        // CompareDefaults text.
        compare.setConfigurations(changed, defaults, 20, safewritetext::CompareDefaults.text(lang));
        save(&compare, QStringLiteral("compare") + suffix);

        QuietShell shell(lang);
        ConfigManager manager(shell, model);
        // Sample text for the last write, two lines joined by a newline; only the tools frame is
        // pictured, not the whole manager.
        manager.lastWriteLabel()->setText(safewritetext::ChangedWritten.text(lang).arg(1) + QLatin1Char('\n')
                                          + safewritetext::Verified.text(lang).arg(168).arg(1));
        save(manager.toolsFrame(), QStringLiteral("writetools") + suffix);
    }
}

void ShotsDialogs::curveEditors_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("chinese");
    // Three buttons in two languages give six rows, tagged for example Analog1_Command_zh; the tag
    // becomes part of the file name.
    for (const char *b : {"OPCurve_Command", "TemFuelCurve_Command", "Analog1_Command"}) {
        QTest::newRow(QByteArray(b) + "_en") << QString::fromLatin1(b) << false;
        QTest::newRow(QByteArray(b) + "_zh") << QString::fromLatin1(b) << true;
    }
}

void ShotsDialogs::curveEditors()
{
    QFETCH(QString, button);
    QFETCH(bool, chinese);
    ParameterModel pm(chinese ? Language::Chinese : Language::English);
    QWidget mainWindow;
    mainWindow.show();
    // The QPointer goes null if the dialog is deleted; the check after it fails when the button
    // name opens no editor.
    QPointer<CurveDialog> d = openCurveEditorForButton(&mainWindow, pm, button);
    QVERIFY(d);
    QVERIFY(QTest::qWaitForWindowExposed(d));
    // Clicking Dot(3) selects that point and the Up key moves it, so the picture shows an edited
    // curve; the 50 ms wait lets it repaint.
    QTest::mouseClick(d->findChild<QWidget *>(QStringLiteral("Dot(3)")), Qt::LeftButton);
    QTest::keyClick(d, Qt::Key_Up);
    QTest::qWait(50);
    // The file name is the dialog's object name, an underscore and the data tag.
    const QString file = m_out + QLatin1Char('/') + d->objectName() + QLatin1Char('_')
                         + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png");
    QVERIFY(d->grab().save(file));
    // The dialog is only rejected, so the curve's change is not kept.
    d->reject();
}

// The fleet view as it opens (sign-in and TLS row, empty table), in both languages; the
// picture carries the scale factor the program runs at (QT_SCALE_FACTOR).
void ShotsDialogs::fleetWindow()
{
    // With QT_SCALE_FACTOR unset the name carries "1"; with 1.5 it carries "at_1.5".
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    for (const Language lang : {Language::English, Language::Chinese}) {
        sparkplug::FleetWindow w(lang);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        save(&w, QStringLiteral("fleet_%1_at_%2").arg(lang.code(), scale));
    }
}

// The test main runs initTestCase first, then the slots in their declared order.
QTEST_MAIN(ShotsDialogs)
#include "shots_dialogs.moc"
