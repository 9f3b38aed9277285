#pragma once
// What the tool learns from a controller when it identifies it.
#include <QByteArray>
#include <QString>

namespace krv {

enum class ModuleType { AMF, AutoStart };

// Register offsets of the identification reads, relative to the live block size.
namespace Ident {
constexpr int VersionRegister = 50;
constexpr int ModuleTypeIndex = 99;  // configuration index of the module type
constexpr int ConfigReadBase = 52;   // configuration register k is read at 52 + k
}

// Module type from a TypeCom_Normal response: bit 0 of byte 4 set means "Auto Start Module".
inline ModuleType moduleTypeFromIdent(const QByteArray &response)
{
    return response.size() > 4 && (quint8(response.at(4)) & 1) ? ModuleType::AutoStart : ModuleType::AMF;
}

inline QString moduleTypeName(ModuleType t)
{
    return t == ModuleType::AutoStart ? QStringLiteral("Auto Start Module") : QStringLiteral("AMF Module");
}

inline QString moduleShortCaption(ModuleType t)
{
    return t == ModuleType::AutoStart ? QStringLiteral("ASM") : QStringLiteral("AMF");
}

} // namespace krv
