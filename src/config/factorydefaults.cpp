#include "config/factorydefaults.h"
#include "config/configfile.h"
#include "config/krvfile.h"
#include "config/parametermodel.h"

namespace krv {

const QVector<int> &factoryRegisters()
{
    static const QVector<int> registers = [] {
        const ParameterModel fresh;
        QVector<int> r = configfile::fileRegisters(fresh);
        r[100] = 0; // a file repeats the module type there; a controller holds a coefficient
        return r;
    }();
    return registers;
}

QByteArray factoryFileLine()
{
    QVector<int> registers = factoryRegisters();
    registers[100] = registers[99];
    // Every default lies within its control's range, so every field fits.
    return krvfile::format(registers).value_or(QByteArray());
}

} // namespace krv
