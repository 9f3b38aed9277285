/*
 * Joins the krv740 folder onto Qt's generic writable data location, without creating it.
 */
#include "history/datalocation.h"

#include <QStandardPaths>

namespace krv {

QString dataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/krv740");
}

} // namespace krv
