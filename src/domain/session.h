#pragma once
// Values shared by the whole run: chosen at login or learnt from the controller.
#include "domain/language.h"
#include <QtGlobal>

namespace krv {

struct Session {
    Language language = Language::Chinese;
    qint16 accessLevel = 0;
    qint16 portNumber = 1;
    qint16 moduleVersion = 20;
    int liveRegisterCount = 52;
    int parameterRegisterCount = 126;
    int curveRegisterCount = 64;
    quint8 fuelInputType = 0;
    quint8 sensorInputType = 0;
};

} // namespace krv

#include <QMetaType>
Q_DECLARE_METATYPE(krv::Session)
