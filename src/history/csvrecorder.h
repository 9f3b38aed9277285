#pragma once
// Recording of the polling cycles to CSV: one line per cycle with an ISO 8601 time in
// milliseconds, one column per reading (its unit in the header), the state line and the four
// lists. Each line is flushed as it is written, so a killed program loses at most the line
// being written. A new file is begun each day and when a file reaches its size limit.
//
// Two ways to name files: in a folder ("krv740-20261213-014512.csv", a new name per file), or
// from a given file name (the first file takes it, the next ones get "-2", "-3"... before the
// extension).
//
// Nothing recorded is ever lost or overwritten: a file that exists already is appended to
// (the header is written only into a new or empty file), a target that is not a regular file
// (a FIFO, a device, a folder) is refused before it is opened, a folder is used only when it
// is the user's own, and every write is checked. A write that fails (a full disk, a size
// limit, an I/O error) takes back the part of its line that got through, stops the recording
// and leaves the reason in errorText().
#include "domain/language.h"
#include "io/trustedfolder.h"
#include "monitor/readings.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <memory>

namespace krv {

class CsvRecorder
{
public:
    static constexpr qint64 DefaultMaxFileBytes = 100LL * 1024 * 1024;

    CsvRecorder();
    ~CsvRecorder();

    bool startInDirectory(const QString &dir, QString *error = nullptr);
    bool startFile(const QString &path, QString *error = nullptr);
    void stop();
    bool active() const { return m_active; }

    // Unit of the configurable sensor in the headers of files begun from now on.
    void setSensorTypeIndex(int index) { m_sensorTypeIndex = index; }
    void setMaxFileBytes(qint64 bytes) { m_maxBytes = bytes; }

    // Writes one line (begins a new file first when the day changed or the file is full).
    // False when the line could not be written whole: the recording has stopped then.
    bool write(const LiveSample &sample);

    QString currentFile() const { return m_fd >= 0 ? m_path : QString(); }
    // Every file written since start, in order.
    QStringList files() const { return m_files; }
    // Why the recording could not start or stopped, in the chosen language (empty when it
    // did neither).
    QString errorText(Language lang) const;
    QString errorString() const { return errorText(Language::English); }

    // The header line and a data line, without the line end.
    static QString header(int sensorTypeIndex);
    static QString line(const LiveSample &sample);
    // ISO 8601 local time with milliseconds and the offset from UTC.
    static QString timestamp(qint64 msSinceEpoch);

private:
    enum class Failure { None, Folder, NotRegular, CannotOpen, CannotWrite };

    bool openNext(const QDate &day, QString *error);
    QString nextPath(const QDate &day) const;
    // Appends all of `bytes` or nothing (a partial line is cut off again).
    bool append(const QByteArray &bytes);
    bool fail(Failure f, const QString &path, const QString &detail, QString *error = nullptr);
    void closeFile();

    bool m_active = false;
    QString m_dir;       // folder mode
    QString m_baseFile;  // file mode
    int m_fd = -1;
    QString m_path;
    QDate m_day;
    qint64 m_written = 0;
    qint64 m_maxBytes = DefaultMaxFileBytes;
    int m_sensorTypeIndex = 0;
    QStringList m_files;
    Failure m_failure = Failure::None;
    trustedfolder::Verdict m_folderVerdict = trustedfolder::Verdict::Trusted;
    QString m_failPath;
    QString m_detail; // the system's reason
};

// A CSV field: quoted (with doubled quotes) when it holds a separator, a quote, a line end or
// leading or trailing blanks.
QString csvField(const QString &text);

} // namespace krv
