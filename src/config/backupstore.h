#pragma once
// Snapshots of a controller's configuration taken before each write, kept as .Krv files in
// a folder the program chooses (the user's backups folder), one file per write, named by date,
// time, module type and station: "2026-12-13_01-37-05_AMF_st1.Krv".
//
// A snapshot holds the controller's own register values, calibration coefficients included;
// the file loader ignores the registers that have no editor, so it loads like any other file.
#include "domain/moduletype.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace krv {

struct BackupEntry {
    QString path;
    QDateTime taken;       // from the file name (local time)
    ModuleType moduleType = ModuleType::AMF;
    int station = 0;
    qint64 size = 0;
};

class BackupStore
{
public:
    explicit BackupStore(QString folder) : m_folder(std::move(folder)) {}
    QString folder() const { return m_folder; }

    // File name of a snapshot ("2026-12-13_01-37-05_AMF_st1.Krv").
    static QString fileName(const QDateTime &when, ModuleType type, int station);
    // Saves a configuration image (register k at bytes 2k+3, 2k+4) as a snapshot; returns the
    // path, "" when it could not be written (`error` says why). A name already taken in the
    // same second gets a counter.
    QString save(const QByteArray &image, int station, const QDateTime &when = QDateTime::currentDateTime(),
                 QString *error = nullptr) const;
    // The snapshots in the folder, newest first; files of other names are left out.
    QVector<BackupEntry> list() const;
    // Reads a snapshot or any .Krv file back into an image of all 190 registers; empty when the
    // file cannot be read or is not a configuration file.
    static QByteArray loadImage(const QString &path);

private:
    QString m_folder;
};

// The 190 register values of an image as file text (without CR LF).
QByteArray imageFileLine(const QByteArray &image);

} // namespace krv
