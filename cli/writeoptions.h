#pragma once
// The write and restore verbs share one sequence: snapshot, write, check.
#include "clicommon.h"

namespace krv::cli {

// `raw`: write the file's register values as they are (a restore), not the editor's encoding
// of them.
int runWrite(Context &ctx, bool raw);

} // namespace krv::cli
