#include "app/ui/pageinstall.h"
#include "io/apppaths.h"
#include "app/ui/mainwindow.h"
#include "calibration/ui/adjustpage.h"
#include "config/ui/configmanager.h"
#include "curves/ui/curvedialog.h"
#include "monitor/ui/monitorpage.h"
#include "presentation/ui/configeditorpage.h"

namespace krv {

namespace {

// The monitoring page's hooks, with the identification's version read also shown to the editor
// (the version gate of its two shared-input frames).
class MonitorWithEditor : public QObject, public MonitorHooks
{
public:
    MonitorWithEditor(MonitorPage *monitor, ConfigEditorPage *editor)
        : QObject(monitor), m_monitor(monitor), m_editor(editor)
    {
    }
    void applyCaptions(Language l) override { m_monitor->applyCaptions(l); }
    void applyDisplay(const DisplayUpdate &u) override { m_monitor->applyDisplay(u); }
    void monitoringEntered() override { m_monitor->monitoringEntered(); }
    void applyAcSystemRule(int ac, const QString &module) override { m_monitor->applyAcSystemRule(ac, module); }
    void identificationResult(bool ok) override { m_monitor->identificationResult(ok); }
    void versionRead(int v) override
    {
        m_monitor->versionRead(v);
        m_editor->versionRead(v);
    }
    void captionsRead(const QByteArray &rx) override { m_monitor->captionsRead(rx); }
    void sampleTick() override { m_monitor->sampleTick(); }
    void alarmsTick() override { m_monitor->alarmsTick(); }
    void clockTick() override { m_monitor->clockTick(); }

private:
    MonitorPage *m_monitor;
    ConfigEditorPage *m_editor;
};

} // namespace

void installPages(MainWindow &window)
{
    // Tab 1: the configuration editor; its parameter model also serves the configuration
    // manager (tab 0) and the curve editors.
    auto *editor = new ConfigEditorPage(&window);
    window.setEditorPage(editor, editor);
    ParameterModel &model = editor->model();
    editor->setCurveEditorOpener(
        [editor, &model](const QString &button) { openCurveEditorForButton(editor, model, button); });
    auto *manager = new ConfigManager(window, model, &window);
    manager->setBackupFolder(AppPaths::backupsLocation());
    window.setConfigManagerHooks(manager);

    // Tab 2: the monitoring page. The "Engine  Run" tab of the editor sends its counter requests
    // to the polling cycle and shows its read-outs and version reads.
    auto *monitor = new MonitorPage(window);
    window.setMonitorPage(monitor, new MonitorWithEditor(monitor, editor));
    editor->bindPollingCycle(monitor->cycle());

    // Tab 4: calibration.
    auto *adjust = new AdjustPage(window);
    window.setAdjustPage(adjust, adjust);
}

} // namespace krv
