#pragma once
// Saving the editor's configuration to a .Krv file and loading one back.
//
// A file is one line: the model tag and the 190 registers as five-digit fields (config/krvfile.h).
// Saving takes every register from the controls (custom curves from column 1); loading turns
// the fields into a configuration image and decodes it with decodeImage, as a read does.
#include "io/safefile.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace krv {

class ParameterModel;

namespace configfile {

enum class SaveStatus {
    Saved,
    NotCollected, // a value could not be taken from its control (a number box without a number)
    DoesNotFit,   // a value has no five-digit form (a list without a selection)
    CannotWrite,  // the file could not be written, or is not a regular file; an existing
                  // file is left as it was (`file` says why)
};

struct SaveResult {
    SaveStatus status = SaveStatus::Saved;
    int k = -1;        // the register that stopped the save
    QByteArray line;   // the file's line without CR LF (Saved)
    safefile::Result file; // why the file could not be written (CannotWrite)
};

// saveFields: the 190 fields from the controls; register 100 repeats register 99.
SaveResult saveFields(const ParameterModel &model);
// The values of saveFields, in register order (empty unless Saved).
QVector<int> fileRegisters(const ParameterModel &model, SaveResult *result = nullptr);
// The name a save writes: ".Krv" added when the chosen name has no extension of its own
// ("backup" -> "backup.Krv", "backup." -> "backup.Krv"; "backup.txt" stays).
QString withFileSuffix(const QString &path);
// Writes saveFields and CR LF to `path` through a temporary file that replaces the old
// one only when it is complete (safefile::saveFileAtomically).
SaveResult saveFile(const ParameterModel &model, const QString &path);

enum class LoadStatus {
    Loaded,
    CannotRead, // no action (`file` says why: missing, not a regular file, too large, unreadable)
    WrongTag,   // "Load in the mistake doCument!"
    BadField,   // a field outside 0..65535: nothing changes
};

struct LoadResult {
    LoadStatus status = LoadStatus::Loaded;
    int k = -1;       // first bad field (BadField)
    int fields = 0;   // fields taken (Loaded)
    QByteArray image; // the configuration image handed to the decoder (Loaded)
    safefile::Result file; // why the file could not be read (CannotRead)
};

// Fields a load takes: 154 below version 20, otherwise all 190.
int fieldCount(int version);
// Checks and parses a file's text without touching any control.
LoadResult parse(const QByteArray &text, int version);
// loadText: parse and, when the whole text is good, decode into the controls.
LoadResult loadText(const QByteArray &text, ParameterModel &model, int version);
LoadResult loadFile(const QString &path, ParameterModel &model, int version);
// The text of a configuration file: a regular file of at most 64 KB (safefile::readSmallFile).
safefile::Result readFile(const QString &path, QByteArray *text);

// What the editor shows for register k ("276V", "Close to activate", "checked", ...), for
// listings of a configuration; curve registers show the register value itself.
QString shownValue(const ParameterModel &model, int k);

} // namespace configfile
} // namespace krv
