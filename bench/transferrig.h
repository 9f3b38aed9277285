#pragma once
// A controller session on a port with what a whole configuration transfer over it needs: the
// parameters of an AMF module and the run's values at the access level given.
#include "config/parametermodel.h"
#include "config/transfer.h"
#include "domain/session.h"
#include "link/modbuslink.h"
#include "session/controllersession.h"

namespace krv::bench {

struct TransferRig {
    ControllerSession controller;
    ModbusLink &link = controller.link();
    ParameterModel model;
    Session session;
    TransferEnv env;
    TransferRig(const QString &device, qint16 accessLevel)
    {
        controller.openPort(device);
        env = sessionTransfer(controller, &model, &session);
        session.accessLevel = accessLevel;
        model.setValue(QStringLiteral("Module_Option(1)"), 1); // AMF Module
    }
};

} // namespace krv::bench
