#include "config/factorydefaults.h"
#include "config/krvfile.h"
#include "config/parametermodel.h"
#include "config/parametertext.h"

namespace krv {

const QVector<int> &factoryRegisters()
{
    static const QVector<int> registers = [] {
        const ParameterModel fresh;
        return editorRegisters(fresh);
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
