#pragma once
// Recording of the polling cycles to CSV: one line per cycle with an ISO 8601 time in
// milliseconds, one column per reading (its unit in the header), the state line and the four
// lists. Each line is flushed as it is written, so a killed program loses at most the line
// being written. A new file is begun each day and when a file reaches its size limit.
//
// Two ways to name files: in a folder ("krv740-20261213-014512.csv", a new name per file), or
// from a given file name (the first file takes it, the next ones get "-2", "-3"... before the
// extension).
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
    bool write(const LiveSample &sample);

    QString currentFile() const;
    // Every file written since start, in order.
    QStringList files() const { return m_files; }
    QString errorString() const { return m_error; }

    // The header line and a data line, without the line end.
    static QString header(int sensorTypeIndex);
    static QString line(const LiveSample &sample);
    // ISO 8601 local time with milliseconds and the offset from UTC.
    static QString timestamp(qint64 msSinceEpoch);

private:
    bool openNext(const QDate &day, QString *error);
    QString nextPath(const QDate &day) const;

    bool m_active = false;
    QString m_dir;       // folder mode
    QString m_baseFile;  // file mode
    std::unique_ptr<QFile> m_file;
    QDate m_day;
    qint64 m_written = 0;
    qint64 m_maxBytes = DefaultMaxFileBytes;
    int m_sensorTypeIndex = 0;
    QStringList m_files;
    QString m_error;
};

// A CSV field: quoted (with doubled quotes) when it holds a separator, a quote, a line end or
// leading or trailing blanks.
QString csvField(const QString &text);

} // namespace krv
