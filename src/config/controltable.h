#pragma once
// The editor controls of the configuration pages: the parameter definitions seen from the
// widgets, one row per control, in page order.
#include "presentation/controls.h"

#include <QString>
#include <QVector>

namespace krv {

// The whole table, in page order.
const QVector<ControlInfo> &controlTable();
// nullptr when the name is unknown. Also finds a spinner by its up-down's name.
const ControlInfo *findControl(const QString &name);

} // namespace krv
