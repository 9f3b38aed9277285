#pragma once
// The parameter catalogue as a document other programs read (krv740ctl params --json): one
// entry per parameter definition with its key, register and bits, type, range, step, default,
// unit, decimals, captions and help in both languages, list entries with their keys, when it
// is written and the software versions that have it. The layout is described in the README;
// `format_version` changes whenever a field changes meaning or goes away.
#include "domain/language.h"

#include <QJsonObject>

namespace krv {

inline constexpr char ParameterMetadataFormat[] = "krv740-parameters";
inline constexpr int ParameterMetadataVersion = 1;

// The whole document; `lang` chooses the texts of the fields kept from before the format had
// a version (caption, unit, entries).
QJsonObject parameterMetadata(Language lang);

} // namespace krv
