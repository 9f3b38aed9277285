#pragma once
// Messages and captions of the configuration read, write, save and load, in both languages.
// The blanks inside the texts are part of them.
#include "domain/language.h"

namespace krv::transfertext {

// Read from controller.
inline constexpr BiText ReadSuccess{QT_TRANSLATE_NOOP("krv740", "Read the config successfully!")};
inline constexpr BiText ReadSuccessTitle{QT_TRANSLATE_NOOP("krv740", "Complete")};
inline constexpr BiText ReadFailure{QT_TRANSLATE_NOOP3("krv740", "Communication failure!", "transfertexts")};
inline constexpr BiText ReadFailureTitle{QT_TRANSLATE_NOOP("krv740", "Read the config error")};
inline constexpr BiText ModuleCurrentConfig{QT_TRANSLATE_NOOP("krv740", "Module current config")};

// Write to controller.
inline constexpr BiText ComCantOpen{QT_TRANSLATE_NOOP("krv740", "The COM can't open!")};
inline constexpr BiText ModuleMismatch{QT_TRANSLATE_NOOP("krv740", "Module type not match!")};
// The line below it: which two module types (%1 the controller's, %2 the configuration's).
inline constexpr BiText ModuleMismatchDetail{QT_TRANSLATE_NOOP("krv740", "The controller is an %1; the configuration is for an %2.")};
inline constexpr BiText ErrorTitle{QT_TRANSLATE_NOOP("krv740", "Error")};

// Load from disk.
inline constexpr BiText WrongDocument{QT_TRANSLATE_NOOP("krv740", "Load in the mistake doCument!      ")};
// Save to disk: a value that has no five-digit form (%1: the parameter's name).
inline constexpr BiText ValueDoesNotFit{QT_TRANSLATE_NOOP("krv740", "The value of \"%1\" does not fit a configuration file field.\n"
                                        "The file was not saved.")};

// Progress dialog of a write.
inline constexpr BiText DeliverCaption{QT_TRANSLATE_NOOP("krv740", "File transfer progress")};
inline constexpr BiText DeliverHeading{QT_TRANSLATE_NOOP("krv740", "Write progress")};
inline constexpr BiText DeliverCompleted{QT_TRANSLATE_NOOP("krv740", "Have already completed")};
inline constexpr BiText DeliverCancel{QT_TRANSLATE_NOOP("krv740", "Cancel")};

// Success hint after a write.
inline constexpr BiText ReminderCaption{QT_TRANSLATE_NOOP("krv740", "HINT")};
inline constexpr BiText ReminderText{QT_TRANSLATE_NOOP("krv740", "Write the config successfully!")};

// File dialog filter of both buttons; the open dialog also offers every file, so that a
// configuration saved under another name can still be found.
inline constexpr char FileFilter[] = "Config Files (*.Krv)";
inline constexpr BiText AllFilesFilter{QT_TRANSLATE_NOOP("krv740", "All files (*)")};

} // namespace krv::transfertext
