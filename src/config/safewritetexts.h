/*
 * Holds the user-visible texts of the safe-write features as constants, grouped by the screen or
 * message they appear in. Each is wrapped in QT_TRANSLATE_NOOP, so the translation tools collect
 * the English text under one context while the constant keeps the source text. %1 and %2 are
 * placeholders filled in by the code that shows the text.
 */
#pragma once
// Texts of the backups, the write preview, the check after a write, the compare view and the
// configuration report, in both languages.
#include "domain/language.h"

namespace krv::safewritetext {

// Configuration-manager page.
inline constexpr BiText ToolsFrame{QT_TRANSLATE_NOOP("krv740", "Safe writing")};
// Wording of the check SafeWrite runs after a completed write when verify is on.
inline constexpr BiText VerifyCheck{QT_TRANSLATE_NOOP("krv740", "Check the controller after writing")};
inline constexpr BiText BackupsButton{QT_TRANSLATE_NOOP("krv740", "Backups...")};
inline constexpr BiText CompareButton{QT_TRANSLATE_NOOP("krv740", "Compare...")};
inline constexpr BiText ReportButton{QT_TRANSLATE_NOOP("krv740", "Report...")};
inline constexpr BiText LastWriteCaption{QT_TRANSLATE_NOOP("krv740", "Last write")};

// Snapshot before a write.
inline constexpr BiText SnapshotFailure{QT_TRANSLATE_NOOP("krv740", "The configuration on the controller could not be read for the backup.\n"
                                        "Nothing has been written.")};
// Title for the snapshot failure message; a failed snapshot read, other than a missing port, ends
// at Stage::Snapshot before any write.
inline constexpr BiText SnapshotFailureTitle{QT_TRANSLATE_NOOP("krv740", "Backup")};
// "Nothing has been written" holds for both Stage::Snapshot and Stage::Backup, which finish before
// the writer runs; %1 takes a reason such as the outcome's backupError.
inline constexpr BiText BackupFailure{QT_TRANSLATE_NOOP("krv740", "The backup could not be saved (%1).\nNothing has been written.")};

// Preview.
inline constexpr BiText PreviewTitle{QT_TRANSLATE_NOOP("krv740", "Write preview")};
// %1 is a count of changed parameters; differingRegisters can return none, which is the case
// PreviewNone covers.
inline constexpr BiText PreviewCount{QT_TRANSLATE_NOOP("krv740", "%1 parameters will change on the controller.")};
inline constexpr BiText PreviewNone{QT_TRANSLATE_NOOP("krv740", "The controller already holds these values.")};
inline constexpr BiText PreviewParameter{QT_TRANSLATE_NOOP("krv740", "Parameter")};
inline constexpr BiText PreviewController{QT_TRANSLATE_NOOP("krv740", "Controller")};
inline constexpr BiText PreviewNew{QT_TRANSLATE_NOOP("krv740", "New")};
inline constexpr BiText PreviewUnit{QT_TRANSLATE_NOOP("krv740", "Unit")};
// Column of the parameter keys, which curve points lack.
inline constexpr BiText PreviewKey{QT_TRANSLATE_NOOP("krv740", "Key")};
// The three buttons match SafeWrite::Choice: ChangedOnly, All and Cancel.
inline constexpr BiText WriteChangedOnly{QT_TRANSLATE_NOOP("krv740", "Write changed only")};
inline constexpr BiText WriteAll{QT_TRANSLATE_NOOP("krv740", "Write all")};
inline constexpr BiText Cancel{QT_TRANSLATE_NOOP("krv740", "Cancel")};
// These two explain a changed-only request that became a full write; the outcome's fallback field
// records such a case.
inline constexpr BiText FallbackVersion{QT_TRANSLATE_NOOP("krv740", "The controller's software version is below 20: every parameter will be written.")};
inline constexpr BiText FallbackModuleType{QT_TRANSLATE_NOOP("krv740", "The module type changes: every parameter will be written.")};

// Outcome.
// %1 registers read back and compared (the whole configuration this write covers), %2 of them written.
inline constexpr BiText Verified{QT_TRANSLATE_NOOP("krv740", "Verified: the controller holds the whole configuration (%1 registers checked, %2 written).")};
// %1 is the backup path, which is empty when no backup was saved.
inline constexpr BiText VerifiedWithBackup{QT_TRANSLATE_NOOP("krv740", "Backup: %1")};
// %1 takes the registers listed in the outcome's mismatches.
inline constexpr BiText VerifyMismatch{QT_TRANSLATE_NOOP("krv740", "The controller does not hold what was written:\n%1")};
// For a check whose read failed (verifyReadOk false), including when another transfer held the
// link.
inline constexpr BiText VerifyReadFailed{QT_TRANSLATE_NOOP("krv740", "The configuration could not be read back to check it.")};
inline constexpr BiText VerifyTitle{QT_TRANSLATE_NOOP("krv740", "Check after writing")};
// For a completed write whose check did not run.
inline constexpr BiText NotVerified{QT_TRANSLATE_NOOP("krv740", "Written, not checked.")};
inline constexpr BiText StoppedTitle{QT_TRANSLATE_NOOP("krv740", "Write stopped")};
// %1 and %2 are register counts.
inline constexpr BiText Stopped{QT_TRANSLATE_NOOP("krv740", "The write stopped after %1 of %2 registers.")};
inline constexpr BiText StoppedWritten{QT_TRANSLATE_NOOP("krv740", "Written:\n%1")};
// For a stopped write that sent nothing, where partial() is false.
inline constexpr BiText StoppedNothing{QT_TRANSLATE_NOOP("krv740", "Nothing was written.")};
// A restore suits partial(); setKnownController lets it skip the snapshot, since the controller's
// image is already known.
inline constexpr BiText OfferRestore{QT_TRANSLATE_NOOP("krv740", "Restore the configuration the controller held before the write?")};
inline constexpr BiText Restored{QT_TRANSLATE_NOOP("krv740", "The previous configuration has been restored.")};
// %1 is the backup path.
inline constexpr BiText RestoreFailed{QT_TRANSLATE_NOOP("krv740", "The previous configuration could not be restored completely.\nBackup: %1")};
inline constexpr BiText FellBack{QT_TRANSLATE_NOOP("krv740", "Every register was written: %1")};
// %1 is a count of registers.
inline constexpr BiText ChangedWritten{QT_TRANSLATE_NOOP("krv740", "%1 changed registers written.")};

// Backups dialog.
inline constexpr BiText BackupsTitle{QT_TRANSLATE_NOOP("krv740", "Backups")};
inline constexpr BiText BackupsDate{QT_TRANSLATE_NOOP("krv740", "Date")};
inline constexpr BiText BackupsModule{QT_TRANSLATE_NOOP("krv740", "Module")};
inline constexpr BiText BackupsStation{QT_TRANSLATE_NOOP("krv740", "Station")};
inline constexpr BiText BackupsSize{QT_TRANSLATE_NOOP("krv740", "Size")};
inline constexpr BiText BackupsFolder{QT_TRANSLATE_NOOP("krv740", "Folder: %1")};
inline constexpr BiText BackupsLoad{QT_TRANSLATE_NOOP("krv740", "Load")};
inline constexpr BiText BackupsRestore{QT_TRANSLATE_NOOP("krv740", "Restore")};
inline constexpr BiText Close{QT_TRANSLATE_NOOP("krv740", "Close")};
// Backups come from the snapshot that onSnapshot saves through BackupStore.
inline constexpr BiText BackupsEmpty{QT_TRANSLATE_NOOP("krv740", "No backups yet: one is made before every write.")};

// Compare dialog.
inline constexpr BiText CompareTitle{QT_TRANSLATE_NOOP("krv740", "Compare")};
inline constexpr BiText CompareWith{QT_TRANSLATE_NOOP("krv740", "Compare the editor with:")};
// The three sources match those ConfigurationText names: the controller, a file and the factory
// defaults.
inline constexpr BiText CompareController{QT_TRANSLATE_NOOP("krv740", "the controller")};
inline constexpr BiText CompareFile{QT_TRANSLATE_NOOP("krv740", "a file...")};
inline constexpr BiText CompareDefaults{QT_TRANSLATE_NOOP("krv740", "the factory defaults")};
inline constexpr BiText CompareEditor{QT_TRANSLATE_NOOP("krv740", "Editor")};
// Filters the rows on CompareRow::differs.
inline constexpr BiText CompareOnlyDifferences{QT_TRANSLATE_NOOP("krv740", "Only differences")};
// compareCsv builds the exported text.
inline constexpr BiText CompareExport{QT_TRANSLATE_NOOP("krv740", "Export CSV...")};
// %1 is the number of differing rows and %2 the number of listed parameters.
inline constexpr BiText CompareSummary{QT_TRANSLATE_NOOP("krv740", "%1 of %2 parameters differ.")};
inline constexpr BiText CompareReadFailed{QT_TRANSLATE_NOOP("krv740", "The configuration could not be read from the controller.")};

// Report.
inline constexpr BiText ReportTitle{QT_TRANSLATE_NOOP("krv740", "Configuration report")};
inline constexpr BiText ReportModule{QT_TRANSLATE_NOOP("krv740", "Module type")};
inline constexpr BiText ReportVersion{QT_TRANSLATE_NOOP("krv740", "Software version")};
inline constexpr BiText ReportStation{QT_TRANSLATE_NOOP("krv740", "Station")};
inline constexpr BiText ReportDate{QT_TRANSLATE_NOOP("krv740", "Date")};
inline constexpr BiText ReportTool{QT_TRANSLATE_NOOP("krv740", "Tool version")};
inline constexpr BiText ReportSource{QT_TRANSLATE_NOOP("krv740", "Source")};
// %1 names the source, and %2 counts the parameters that differ from it.
inline constexpr BiText ReportSourceEditedFile{QT_TRANSLATE_NOOP("krv740", "%1 (edited since: %2 parameters differ from the file)")};
inline constexpr BiText ReportSourceEditedController{QT_TRANSLATE_NOOP("krv740", "%1 (edited since: %2 parameters differ from the controller)")};
inline constexpr BiText ReportValue{QT_TRANSLATE_NOOP("krv740", "Value")};
inline constexpr BiText ReportDefault{QT_TRANSLATE_NOOP("krv740", "Factory default")};
// Legend for the asterisk that marks values differing from the factory default.
inline constexpr BiText ReportChangedMark{QT_TRANSLATE_NOOP("krv740", "* differs from the factory default")};
inline constexpr BiText ReportCurves{QT_TRANSLATE_NOOP("krv740", "Sender curves")};
// The calibration coefficients are registers 84..97, 100 and 117, which the register map gives
// fixed captions.
inline constexpr BiText ReportCalibration{QT_TRANSLATE_NOOP("krv740", "Calibration coefficients")};
// %1 is the page number and %2 the page total.
inline constexpr BiText ReportPage{QT_TRANSLATE_NOOP("krv740", "Page %1 of %2")};
inline constexpr BiText ReportPrint{QT_TRANSLATE_NOOP("krv740", "Print...")};
inline constexpr BiText ReportSavePdf{QT_TRANSLATE_NOOP("krv740", "Save PDF...")};

} // namespace krv::safewritetext
