// krv740ctl: scripted access to a controller (identify, and more verbs per command file).
#include "clicommon.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace krv;
using namespace krv::cli;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("krv740ctl"));
    return runCli(QCoreApplication::arguments());
}
