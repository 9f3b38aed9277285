#include "app/ui/pageinstall.h"
#include "app/ui/frmmain740c.h"
#include "calibration/ui/adjustpage.h"

namespace krv {

void installPages(FrmMain740C &window)
{
    // The pages of the configuration editor, the monitoring page, the calibration page and
    // the configuration manager's actions are added here as they become available.
    Q_UNUSED(window);
    auto *adjust = new AdjustPage(window);
    window.setAdjustPage(adjust, adjust);
}

} // namespace krv
