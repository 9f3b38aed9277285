#pragma once
// Reading and writing the program's small files safely.
//
// Every file the program writes (configurations, pw.dat, the setup log, and whatever is saved
// later) goes through saveFileAtomically: the new content is written to a temporary file in
// the same folder, every byte is checked to have reached the disk, and only then does the
// temporary file replace the old one. A failed write (a full disk, a quota, a size limit)
// reports failure and leaves the old file exactly as it was.
//
// Files the program reads (configurations, pw.dat) are small; readSmallFile refuses anything
// that is not a regular file (a FIFO would block, a device like /dev/zero never ends) and
// anything larger than the limit, before reading a byte.
#include "domain/language.h"

#include <QByteArray>
#include <QString>

namespace krv::safefile {

// A configuration file is 962 bytes and pw.dat about 1 KB: 64 KB is far beyond both.
constexpr qint64 MaxInputSize = 64 * 1024;

enum class Status {
    Ok,
    Missing,     // reading: no such file
    NotRegular,  // a directory, FIFO, device node or socket (symlinks are followed)
    TooLarge,    // reading: more than the limit
    CannotRead,  // reading: exists but cannot be opened or read (permissions, I/O error)
    CannotWrite, // writing: the new content could not be written completely; old file intact
};

struct Result {
    Status status = Status::Ok;
    QString detail; // the system's reason, when there is one
    bool ok() const { return status == Status::Ok; }
};

// Reads the whole of `path` when it is a regular file of at most `maxSize` bytes.
Result readSmallFile(const QString &path, QByteArray *data, qint64 maxSize = MaxInputSize);

// Replaces `path` by `data`, all or nothing. A target that exists and is not a regular file
// (after following symlinks) is refused and left alone; a symlink to a regular file has its
// target replaced.
Result saveFileAtomically(const QString &path, const QByteArray &data);

// A file-size limit (ulimit -f) kills a program that writes past it with SIGXFSZ unless the
// signal is ignored; ignored, the write fails with "File too large" and is reported like any
// other failed write. Every program calls this first.
void ignoreFileSizeSignal();

// One sentence for the user: what went wrong with `path`, in the chosen language.
QString message(const Result &r, const QString &path, Language lang);

} // namespace krv::safefile
