// krv740ctl: scripted access to a controller (identify, and more verbs per command file).
#include "clicommon.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

using namespace krv;
using namespace krv::cli;

int main(int argc, char **argv)
{
    safefile::ignoreFileSizeSignal();
    // The report draws text and charts: it needs QtGui, on the offscreen platform unless told
    // otherwise. Every other verb stays a plain console program.
    bool drawing = false;
    for (int i = 1; i < argc; ++i)
        drawing |= qstrcmp(argv[i], "report") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (drawing) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("krv740ctl"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runCli(QCoreApplication::arguments(), out, err);
}
