#pragma once
// Where the controller keeps what the tool asks it first: the version and the module type.

namespace krv {

// Register offsets of the identification reads, relative to the live block size.
namespace Ident {
constexpr int VersionRegister = 50;
constexpr int ModuleTypeIndex = 99;  // configuration index of the module type
constexpr int ConfigReadBase = 52;   // configuration register k is read at 52 + k
}

} // namespace krv
