// ConfigManager: the tools of the page: backups, comparison and the configuration report.
#include "config/ui/configmanager.h"
#include "config/lastread.h"
#include "session/appevents.h"
#include "link/linkdiagnosis.h"
#include "config/changetracker.h"
#include "history/eventrecorder.h"
#include "session/controllersession.h"
#include "session/appcontext.h"
#include "presentation/modulecaption.h"
#include "widgets/messages.h"
#include "config/configfile.h"
#include "config/factorydefaults.h"
#include "config/parameterdefs.h"
#include "config/parametermodel.h"
#include "config/registermap.h"
#include "config/backupstore.h"
#include "config/parametertext.h"
#include "config/registercaptions.h"
#include "config/safewritetexts.h"
#include "config/transfertexts.h"
#include "config/ui/backupsdialog.h"
#include "config/ui/comparedialog.h"
#include "config/ui/deliverdialog.h"
#include "config/ui/reminder.h"
#include "config/ui/writepreviewdialog.h"
#include "config/writeplan.h"
#include "link/modbuslink.h"
#include "report/configreport.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QMetaEnum>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace krv {

using namespace transfertext;

void ConfigManager::installTools()
{
    using namespace safewritetext;
    QWidget *main = m_shell.mainWidget();
    QWidget *page = main ? main->findChild<QWidget *>(QStringLiteral("ConfigManagerPage")) : nullptr;
    auto *row = page ? qobject_cast<QBoxLayout *>(page->layout()) : nullptr;
    // The right column is the layout of the page layout's last item; any missing step in the
    // lookup leaves it null and the group is then not inserted.
    QBoxLayout *right = row && row->count() ? qobject_cast<QBoxLayout *>(row->itemAt(row->count() - 1)->layout()) : nullptr;
    m_tools = new QGroupBox(page);
    m_tools->setObjectName(QStringLiteral("WriteTools_Frame"));
    auto *v = new QVBoxLayout(m_tools);
    m_verifyCheck = new QCheckBox(m_tools);
    m_verifyCheck->setObjectName(QStringLiteral("VerifyAfterWrite_Check"));
    // Verification starts switched on; startSafeWrite reads the box at each write.
    m_verifyCheck->setChecked(true);
    v->addWidget(m_verifyCheck);
    auto *buttons = new QHBoxLayout;
    m_backupsButton = new QPushButton(m_tools);
    m_backupsButton->setObjectName(QStringLiteral("Backups_Command"));
    m_compareButton = new QPushButton(m_tools);
    m_compareButton->setObjectName(QStringLiteral("Compare_Command"));
    m_reportButton = new QPushButton(m_tools);
    m_reportButton->setObjectName(QStringLiteral("Report_Command"));
    buttons->addWidget(m_backupsButton);
    buttons->addWidget(m_compareButton);
    buttons->addWidget(m_reportButton);
    buttons->addStretch();
    v->addLayout(buttons);
    m_lastWriteCaption = new QLabel(m_tools);
    m_lastWriteCaption->setObjectName(QStringLiteral("LastWrite_Caption"));
    m_lastWrite = new QLabel(m_tools);
    m_lastWrite->setObjectName(QStringLiteral("LastWrite_Label"));
    m_lastWrite->setWordWrap(true);
    m_lastWrite->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(m_lastWriteCaption);
    v->addWidget(m_lastWrite);
    connect(m_backupsButton, &QPushButton::clicked, this, &ConfigManager::showBackups);
    connect(m_compareButton, &QPushButton::clicked, this, &ConfigManager::showCompare);
    connect(m_reportButton, &QPushButton::clicked, this, &ConfigManager::showReport);
    // The save dialog offers PDF only; showReport still appends the extension when the chosen name
    // lacks it.
    m_chooseReport = [this](bool) {
        return QFileDialog::getSaveFileName(m_shell.mainWidget(), QString(), QString(), QStringLiteral("PDF (*.pdf)"));
    };
    // Only a successful read is kept: its image supplies the calibration registers for the report,
    // and the source becomes the controller.
    connect(m_reader, &ConfigReader::finished, this, [this](bool ok) {
        if (!ok)
            return;
        m_lastReadImage = m_reader->image();
        LastRead::of(m_model).configurationRead(m_lastReadImage);
        setSource(ReportInput::Origin::Controller, safewritetext::CompareController.text(language()));
    });
    if (right)
        right->insertWidget(1, m_tools);
    applyCaptions(language());
}

void ConfigManager::loadBackup(const QString &path)
{
    // Only a Loaded result changes anything; other statuses leave the link buffer, shell and
    // report source as they were.
    const configfile::LoadResult r = configfile::loadFile(path, m_model, m_shell.context().session.moduleVersion);
    if (r.status == configfile::LoadStatus::Loaded) {
        m_link->setReceiveBuffer(r.image);
        m_shell.setFileLoaded(QFileInfo(path).fileName());
        setSource(ReportInput::Origin::File, QFileInfo(path).fileName());
    }
}

void ConfigManager::setSource(ReportInput::Origin origin, const QString &name)
{
    m_sourceOrigin = origin;
    m_sourceName = name;
    // A copy of the editor's registers at this moment, against which showReport counts later
    // edits.
    m_sourceRegisters = editorRegisters(m_model);
}

void ConfigManager::showBackups()
{
    BackupsDialog dialog(m_backupFolder, language(), m_shell.mainWidget());
    // Loading happens inside the dialog, which is then closed.
    connect(&dialog, &BackupsDialog::loadRequested, this, [this, &dialog](const QString &path) {
        loadBackup(path);
        dialog.accept();
    });
    connect(&dialog, &BackupsDialog::restoreRequested, this, [this, &dialog](const QString &path) {
        // The restore is posted to the event loop so it begins after exec returns and the stack
        // dialog is gone.
        dialog.accept();
        QTimer::singleShot(0, this, [this, path] { restoreBackup(path); });
    });
    dialog.exec();
}

void ConfigManager::showReport()
{
    using namespace safewritetext;
    const Language lang = language();
    ReportInput input;
    // The report uses the editor's values, with calibration registers overwritten from the last
    // controller read.
    input.registers = editorRegisters(m_model);
    // Calibration coefficients come with a read of the controller only.
    for (int k : {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 100, 117})
        input.registers[k] = imageRegister(m_lastReadImage, k);
    input.version = m_shell.context().session.moduleVersion;
    input.lang = lang;
    input.source = m_sourceName.isEmpty() ? QStringLiteral("-") : m_sourceName;
    input.origin = m_sourceOrigin;
    // With a known source, each differing row counts once as an edit made since the source was
    // taken.
    if (m_sourceOrigin != ReportInput::Origin::Other) {
        // Parameters edited since: the source holds other values than the report shows.
        for (const CompareRow &row :
             compareConfigurations(m_sourceRegisters, editorRegisters(m_model), input.version, lang))
            input.editedSinceSource += row.differs ? 1 : 0;
    }

    QMessageBox box(QMessageBox::NoIcon, ReportTitle.text(lang), ReportTitle.text(lang), QMessageBox::NoButton,
                    m_shell.mainWidget());
    box.setObjectName(QStringLiteral("ReportChoice"));
    QPushButton *pdf = box.addButton(ReportSavePdf.text(lang), QMessageBox::AcceptRole);
    QPushButton *print = box.addButton(ReportPrint.text(lang), QMessageBox::ActionRole);
    box.addButton(Cancel.text(lang), QMessageBox::RejectRole);
    box.setDefaultButton(pdf);
    box.exec();
    // Cancel or closing the box matches neither button and does nothing.
    if (box.clickedButton() == pdf) {
        QString path = m_chooseReport(true);
        if (path.isEmpty())
            return;
        // The extension check ignores case: "a.PDF" stays as it is, "report" becomes "report.pdf".
        if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        writeReportPdf(input, path);
    } else if (box.clickedButton() == print) {
        QPrinter printer(QPrinter::HighResolution);
        // Printing uses A4 at high resolution.
        printer.setPageSize(QPageSize(QPageSize::A4));
        QPrintDialog dialog(&printer, m_shell.mainWidget());
        if (dialog.exec() == QDialog::Accepted)
            paintReport(&printer, input);
    }
}

void ConfigManager::showCompare()
{
    using namespace safewritetext;
    const Language lang = language();
    CompareDialog dialog(lang, m_shell.mainWidget());
    // A separate reader without a model, so comparing does not touch the page's own reader or its
    // last read image.
    TransferEnv env = transferEnv(nullptr);
    ConfigReader reader(env);
    const int version = m_shell.context().session.moduleVersion;
    // The lambda captures by reference; with the dialog as context it is disconnected when the
    // dialog is destroyed at the end of this method.
    connect(&reader, &ConfigReader::finished, &dialog, [&](bool ok) {
        if (ok)
            dialog.setConfigurations(editorRegisters(m_model), imageRegisters(reader.image()), reader.version(),
                                     CompareController.text(lang));
        else
            showMessage(&dialog, MsgIcon::Warning, CompareTitle.text(lang), CompareReadFailed.text(lang), MsgButtons::Ok,
                        lastFailure(*m_link, lang));
    });
    connect(&dialog, &CompareDialog::otherRequested, this, [&](CompareDialog::Other other) {
        switch (other) {
        case CompareDialog::Other::Controller:
            // A controller read is skipped while another transfer is running; the dialog then
            // keeps its current comparison.
            if (!transferRunning(m_link))
                reader.read();
            break;
        case CompareDialog::Other::File: {
            const QString path = m_chooseFile(false);
            QFile f(path);
            // A cancelled choice or a file that cannot be opened ends silently.
            if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
                break;
            // The file is parsed with the session's module version, which is also used for the
            // comparison.
            const configfile::LoadResult r = configfile::parse(f.readAll(), version);
            if (r.status != configfile::LoadStatus::Loaded) {
                showMessage(&dialog, MsgIcon::Information, ErrorTitle.text(lang), WrongDocument.text(lang));
                break;
            }
            dialog.setConfigurations(editorRegisters(m_model), imageRegisters(r.image), version, QFileInfo(path).fileName());
            break;
        }
        case CompareDialog::Other::Defaults:
            dialog.setConfigurations(editorRegisters(m_model), factoryRegisters(), version, CompareDefaults.text(lang));
            break;
        }
    });
    dialog.exec();
    // A read still running ends with the dialog: its answer has nowhere to go.
    if (reader.running())
        m_link->dropQueued();
}

} // namespace krv
