#pragma once
// An inventory of controllers: a CSV file with the header line "name,port,station" and one
// controller a line. Blank lines and lines starting with # are skipped; a field may be quoted
// ("..." with "" for a quote), as spreadsheets write them.
//
// A line that names no usable controller is kept as an error with its line number, so that
// the other lines can still be run; only a file without the header is refused as a whole.
#include "domain/language.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace krv {

struct Site {
    QString name;    // the start of its backup's file name
    QString port;    // as --port takes it: a device, COMn or tcp://HOST:PORT
    int station = 1; // 1..254
    int line = 0;    // line number in the file
};

struct InventoryError {
    enum class Kind {
        FieldCount,   // not three fields
        BadName,      // empty, or a name that is no plain file name
        DuplicateName,
        NoPort,
        BadStation,
    };
    Kind kind = Kind::FieldCount;
    int line = 0;
    QString name;   // the name field as written (may be empty)
    int firstLine = 0; // DuplicateName: the line that has the name already

    QString text(Language lang) const;
};

struct Inventory {
    std::vector<Site> sites;
    std::vector<InventoryError> errors;
};

// Why a whole inventory is refused.
enum class InventoryFailure { None, NoHeader, NoSites };
QString inventoryFailureText(InventoryFailure f, Language lang);

// Parses the text of an inventory.
InventoryFailure parseInventory(const QByteArray &text, Inventory *inv);

// Whether a name can be used as the start of a file name inside the backup folder: not empty,
// at most 100 characters, no path separator or character that file systems refuse, no control
// character, not starting with a dot (so neither "." nor ".." nor a hidden file).
bool isUsableSiteName(const QString &name);

// The fields of one CSV line (quoted fields unquoted, others trimmed).
QStringList splitCsvLine(const QString &line);

} // namespace krv
