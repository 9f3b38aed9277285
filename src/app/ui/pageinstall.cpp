#include "app/ui/pageinstall.h"
#include "app/ui/frmmain740c.h"

// Each subsystem's page is plugged in when its subsystem provides it.
#if __has_include("presentation/ui/configeditorpage.h")
#include "presentation/ui/configeditorpage.h"
#define KRV_HAVE_EDITOR 1
#endif
#if __has_include("monitor/ui/monitorpage.h")
#include "monitor/ui/monitorpage.h"
#define KRV_HAVE_MONITOR 1
#endif
#if __has_include("config/ui/configmanager.h")
#include "config/ui/configmanager.h"
#define KRV_HAVE_MANAGER 1
#endif
#if __has_include("curves/ui/curvedialog.h")
#include "curves/ui/curvedialog.h"
#define KRV_HAVE_CURVES 1
#endif
#include "calibration/ui/adjustpage.h"

namespace krv {

void installPages(FrmMain740C &window)
{
#ifdef KRV_HAVE_EDITOR
    auto *editor = new ConfigEditorPage(&window);
    window.setEditorPage(editor, editor);
    ParameterModel &model = editor->model();
#ifdef KRV_HAVE_CURVES
    editor->setCurveEditorOpener(
        [editor, &model](const QString &button) { openCurveEditorForButton(editor, model, button); });
#endif
#ifdef KRV_HAVE_MANAGER
    auto *manager = new ConfigManager(window, model, &window);
    window.setConfigManagerHooks(manager);
#endif
#endif

#ifdef KRV_HAVE_MONITOR
    auto *monitor = new MonitorPage(window, window.context().stationAddress);
    window.setMonitorPage(monitor, monitor);
#ifdef KRV_HAVE_EDITOR
    monitor->setCounterInputs([editor] { return editor->counterInputs(); });
    editor->setCounterRequestHandler([monitor](int request) { monitor->cycle().setCounterRequest(request); });
#endif
#endif

    auto *adjust = new AdjustPage(window);
    window.setAdjustPage(adjust, adjust);
}

} // namespace krv
