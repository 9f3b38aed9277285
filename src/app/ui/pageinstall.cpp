#include "app/ui/pageinstall.h"
#include "app/ui/frmmain740c.h"
#include "calibration/ui/adjustpage.h"
#include "config/ui/configmanager.h"
#include "curves/ui/curvedialog.h"
#include "monitor/ui/monitorpage.h"
#include "presentation/ui/configeditorpage.h"

namespace krv {

void installPages(FrmMain740C &window)
{
    // Tab 1: the configuration editor; its parameter model also serves the configuration
    // manager (tab 0) and the curve editors.
    auto *editor = new ConfigEditorPage(&window);
    window.setEditorPage(editor, editor);
    ParameterModel &model = editor->model();
    editor->setCurveEditorOpener(
        [editor, &model](const QString &button) { openCurveEditorForButton(editor, model, button); });
    auto *manager = new ConfigManager(window, model, &window);
    window.setConfigManagerHooks(manager);

    // Tab 2: the monitoring page; counter writes take their values from the "Engine  Run" boxes.
    auto *monitor = new MonitorPage(window, window.context().stationAddress);
    window.setMonitorPage(monitor, monitor);
    monitor->setCounterInputs([editor] { return editor->counterInputs(); });

    // Tab 4: calibration.
    auto *adjust = new AdjustPage(window);
    window.setAdjustPage(adjust, adjust);
}

} // namespace krv
