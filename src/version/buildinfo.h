#pragma once
// What the programs answer to --version: the project version, and the commit when the build
// came from a git checkout. Linked into the three programs only, so that a new commit relinks
// them and nothing else.
#include <QString>

namespace krv {

// "3.2", from the project version in CMake.
QString versionNumber();
// Short commit hash ("4ad8cd8", "4ad8cd8-dirty"), empty when not built from a checkout.
QString gitCommit();
// "3.2 (git 4ad8cd8)" or "3.2".
QString versionText();

} // namespace krv
