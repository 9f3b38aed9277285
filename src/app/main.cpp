// krv740: the desktop program.
#include "io/apppaths.h"
#include "app/ui/startup.h"
#include "io/safefile.h"
#include "version/buildinfo.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>

namespace {

// --help and --version are answered before any window system is needed; other arguments
// (Qt's own, such as -platform) go to QApplication.
int answerInfoOptions(int argc, char **argv)
{
    // Runs before QApplication exists, so only the raw argv is available.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // Everything after "--" is left unexamined.
        if (a == QLatin1String("--"))
            break;
        // The first information option found wins; "-h -v" prints the help.
        if (a == QLatin1String("-v") || a == QLatin1String("--version")) {
            std::printf("krv740 %s\n", qPrintable(krv::versionText()));
            return 0;
        }
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::printf("usage: krv740 [Qt options]\n"
                        "KRV740 Configurator: configures and monitors a KRV740DC generator-set controller.\n"
                        "Options:\n"
                        "  -h, --help     Show this help.\n"
                        "  -v, --version  Show the version and the commit it was built from.\n"
                        "pw.dat and krv740.ini are kept beside the program when its folder is writable,\n"
                        "otherwise in %s.\n",
                        qPrintable(krv::AppPaths::configFolder()));
            return 0;
        }
    }
    // -1 means "not answered", since main treats any rc >= 0 as an exit code.
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    krv::safefile::ignoreFileSizeSignal();
    if (const int rc = answerInfoOptions(argc, argv); rc >= 0)
        return rc;
    QApplication::setOrganizationName(QLatin1String(krv::AppPaths::Organisation));
    QApplication::setApplicationName(QLatin1String(krv::AppPaths::Application));
    QApplication::setApplicationVersion(krv::versionNumber());
    QApplication::setDesktopFileName(QLatin1String(krv::AppPaths::DesktopFileName));
    // The names above are set before this object is constructed.
    QApplication app(argc, argv);
    return krv::Main(app);
}
