#pragma once
// Puts the caption-table texts on the shell's own widgets (found by objectName under root).
#include "presentation/captions.h"

class QWidget;

namespace krv {

// Every child of `root` (and root's window title) that has a Caption / WindowTitle row of
// `form` gets that row's text in `lang`.
void applyShellCaptions(QWidget *root, QStringView form, Language lang);

} // namespace krv
