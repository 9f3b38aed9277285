/*
 * Builds the Qt application and exits with krv::Main's result.
 */
#include <QApplication>
#include "app/ui/startup.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return krv::Main(app);
}
