#pragma once
// The two module types of the controller, as the tool learns them from the controller
// (configuration register 99) and as the user selects them in the editor.
#include <QByteArray>
#include <QString>

namespace krv {

enum class ModuleType { AMF, AutoStart };

// Module type from the identification answer (three registers from configuration index 99):
// bit 0 of the low byte of the first register set means "Auto Start Module".
inline ModuleType moduleTypeFromIdent(const QByteArray &response)
{
    return response.size() > 4 && (quint8(response.at(4)) & 1) ? ModuleType::AutoStart : ModuleType::AMF;
}

// The module type's name as the vocabulary spells it in English: "Auto Start Module" or
// "AMF Module". It is also the value the editor's module-type layout is chosen by.
inline QString moduleTypeName(ModuleType t)
{
    return t == ModuleType::AutoStart ? QStringLiteral("Auto Start Module") : QStringLiteral("AMF Module");
}

// A name as moduleTypeName() gives it; anything else counts as the AMF module.
inline ModuleType moduleTypeFromName(const QString &name)
{
    return name == QLatin1String("Auto Start Module") ? ModuleType::AutoStart : ModuleType::AMF;
}

// Short module caption shown beside the mimic display: "ASM" or "AMF".
inline QString moduleShortCaption(ModuleType t)
{
    return t == ModuleType::AutoStart ? QStringLiteral("ASM") : QStringLiteral("AMF");
}

} // namespace krv
