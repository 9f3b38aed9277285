// Every widget test runs with a data folder of its own (the backups taken before writes land
// there) and answers the write preview with "Write all", unless the test installs its own answer.
#include "config/ui/writepreviewdialog.h"

#include <QTemporaryDir>

namespace {

struct GuiTestEnv {
    GuiTestEnv()
    {
        static QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        krv::setWritePreviewPresenter([](const krv::WritePreviewRequest &) { return krv::SafeWrite::Choice::All; });
    }
};
const GuiTestEnv env;

} // namespace
