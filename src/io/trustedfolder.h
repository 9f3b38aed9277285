#pragma once
// Folders the programs read ports from or write files into are used only when nobody else
// can put anything there: the folder must belong to the user running the program and must
// not be writable by its group or by others. A folder in /tmp, which anyone can create
// first, would otherwise let another local user hand this user's programs a device or a
// file of their choosing.
#include "domain/language.h"

#include <QString>

namespace krv::trustedfolder {

enum class Verdict {
    Trusted,
    Missing,
    NotFolder,        // exists but is a file, device, ... (links are followed)
    OtherOwner,       // belongs to another user
    WritableByOthers, // its group or everybody may write into it
    CannotCreate,     // ensure(): could not be made
};

// What the checks look at, as stat() reports it for the folder (links followed).
struct Facts {
    bool exists = false;
    bool isFolder = false;
    uint owner = 0;
    uint mode = 0; // permission bits
};

// The rule itself, on given facts: trusted when it is a folder owned by `user` that neither
// its group nor others may write to.
Verdict judge(const Facts &facts, uint user);
// The facts of `path` on this machine.
Facts factsOf(const QString &path);
// judge(factsOf(path), the effective user).
Verdict check(const QString &path);
// Makes a missing folder (its parents as usual, the folder itself private to the user) and
// checks it.
Verdict ensure(const QString &path);

// One sentence for the user: why `path` is not used (empty for Trusted).
QString message(Verdict v, const QString &path, Language lang);

} // namespace krv::trustedfolder
