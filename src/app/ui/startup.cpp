#include "app/ui/startup.h"
#include <QApplication>
namespace krv {
int Main(QApplication &app)
{
    return app.exec();
}
}
