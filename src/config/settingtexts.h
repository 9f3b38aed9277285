/*
 * String constants for the krv740ctl get and set commands: errors about a key or its value, the
 * prompts before a write, and the outcome of the write and its check. Each is a BiText built with
 * QT_TRANSLATE_NOOP in the context "krv740", so the text is marked for translation but not
 * translated here. The placeholders are numbered in the order in which the caller fills them in.
 */
#pragma once
// Texts of reading and changing parameters by key (krv740ctl get and set), in both languages.
// %1 is always the key as the user wrote it.
#include "domain/language.h"

namespace krv::settingtext {

inline constexpr BiText NotAssignment{QT_TRANSLATE_NOOP("krv740", "%1: write KEY=VALUE")};
// %2 is the list of keys that come closest to the one given.
inline constexpr BiText UnknownKey{QT_TRANSLATE_NOOP("krv740", "%1: no parameter has this key; nearest: %2")};
inline constexpr BiText GivenTwice{QT_TRANSLATE_NOOP("krv740", "%1: given more than once")};
inline constexpr BiText NotANumber{QT_TRANSLATE_NOOP("krv740", "%1: \"%2\" is not a number")};
inline constexpr BiText WrongUnit{QT_TRANSLATE_NOOP("krv740", "%1: the unit is %2, not %3")};
inline constexpr BiText NoUnit{QT_TRANSLATE_NOOP("krv740", "%1: takes a number without a unit, not %2")};
// %3 and %4 are the lower and upper bounds of the parameter.
inline constexpr BiText OutOfRange{QT_TRANSLATE_NOOP("krv740", "%1: %2 is outside the range %3 … %4")};
// For a value that lies between two allowed steps; %3 and %4 are the allowed values on either side
// of it.
inline constexpr BiText BetweenSteps{QT_TRANSLATE_NOOP("krv740", "%1: %2 is not an allowed value; the nearest are %3 and %4")};
inline constexpr BiText NotInList{QT_TRANSLATE_NOOP("krv740", "%1: \"%2\" is not one of its values: %3")};
// For a text that matches several entries of a list; %3 lists the keys that tell them apart.
inline constexpr BiText Ambiguous{QT_TRANSLATE_NOOP("krv740", "%1: \"%2\" names more than one value; use a key: %3")};
inline constexpr BiText NotOnOff{QT_TRANSLATE_NOOP("krv740", "%1: takes on or off, not \"%2\"")};
inline constexpr BiText CrankSource{QT_TRANSLATE_NOOP("krv740", "%1: generator frequency or magnetic pickup must stay on")};
inline constexpr BiText NoRegister{QT_TRANSLATE_NOOP("krv740", "%1: is not part of the configuration (it has no register)")};
inline constexpr BiText Refused{QT_TRANSLATE_NOOP("krv740", "%1: the value %2 is not accepted")};
inline constexpr BiText NeedsVersion{QT_TRANSLATE_NOOP("krv740", "%1: the controller (software version %2) does not have this parameter; it exists from version %3 on")};
inline constexpr BiText NotToAutoStart{QT_TRANSLATE_NOOP("krv740", "%1: is not written to an Auto Start Module")};
// Only levels 4 and 5 may write the module type, and the text names the command-line option that
// selects such a level.
inline constexpr BiText NeedsLevel{QT_TRANSLATE_NOOP("krv740", "%1: the module type is written only at access level 4 or 5 (--level 4)")};
inline constexpr BiText NothingWritten{QT_TRANSLATE_NOOP("krv740", "nothing was written")};
// Here %1 is a count of registers, not a key, and %2 is the file that was written.
inline constexpr BiText FileChanged{QT_TRANSLATE_NOOP("krv740", "%1 registers changed, saved to %2")};
inline constexpr BiText FileUnchanged{QT_TRANSLATE_NOOP("krv740", "%1 already holds these values; saved unchanged to %2")};
inline constexpr BiText NoKeys{QT_TRANSLATE_NOOP("krv740", "set needs at least one KEY=VALUE")};
// The trailing blank leaves the answer on the same line as the question.
inline constexpr BiText Confirm{QT_TRANSLATE_NOOP("krv740", "Write these changes to the controller? [y/N] ")};
inline constexpr BiText NeedsYes{QT_TRANSLATE_NOOP("krv740", "not on a terminal, nobody to ask: give --yes to write")};
inline constexpr BiText NotConfirmed{QT_TRANSLATE_NOOP("krv740", "not confirmed")};
inline constexpr BiText Written{QT_TRANSLATE_NOOP("krv740", "wrote %1 registers to %2; backup: %3")};
inline constexpr BiText WrittenNoBackup{QT_TRANSLATE_NOOP("krv740", "wrote %1 registers to %2")};
inline constexpr BiText Verified{QT_TRANSLATE_NOOP("krv740", "verified: the controller holds the %1 registers written")};
inline constexpr BiText VerifyFailed{QT_TRANSLATE_NOOP("krv740", "the controller does not hold what was written: %1")};
// %1 is the reason, %2 and %3 are the registers written and the total, and %4 is the backup file.
inline constexpr BiText WriteStopped{QT_TRANSLATE_NOOP("krv740", "the write stopped (%1) after %2 of %3 registers; backup: %4")};
inline constexpr BiText SnapshotFailed{QT_TRANSLATE_NOOP("krv740", "cannot read the controller's configuration; nothing was written")};
inline constexpr BiText BackupFailed{QT_TRANSLATE_NOOP("krv740", "cannot save the backup (%1); nothing was written")};
inline constexpr BiText On{QT_TRANSLATE_NOOP("krv740", "on")};
// The third argument gives "off" its own translation context, so it is not merged with another
// "off" in the same context.
inline constexpr BiText Off{QT_TRANSLATE_NOOP3("krv740", "off", "settingtexts")};

} // namespace krv::settingtext
