/*
 * Writes polling samples as CSV lines to a file opened with POSIX calls, and starts a new file
 * when a sample's date differs from the open file's day or the line would pass the size limit.
 * Both start methods reset the state and call openNext, which picks a name through nextPath,
 * refuses targets that are not regular files, opens for appending and writes the header only into
 * an empty file. write() then hands each line to append(), which writes all of it or cuts the
 * partial line away. Every failure goes through fail(), which closes the file, clears m_active and
 * keeps the kind, path and system reason for errorText().
 */
#include "history/csvrecorder.h"

#include "io/safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krv {

namespace {
// These follow the state column in the header; line() writes s.lists in their own order, so the
// two orders must agree.
const char *const kListColumns[] = {"mains_state", "gens_state", "warnings", "shutdowns"};
}

// Blanks at either end are quoted too, so that a reader that trims fields keeps them: say "hi"
// becomes "say ""hi""" within quotes.
QString csvField(const QString &text)
{
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
                       || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
                       || text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
    if (!quote)
        return text;
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

CsvRecorder::CsvRecorder() = default;

CsvRecorder::~CsvRecorder()
{
    stop();
}

QString CsvRecorder::timestamp(qint64 msSinceEpoch)
{
    QDateTime dt = QDateTime::fromMSecsSinceEpoch(msSinceEpoch);
    // Turned into a fixed offset so that the ISO text ends with that offset, such as +01:00.
    dt = dt.toOffsetFromUtc(dt.offsetFromUtc());
    return dt.toString(Qt::ISODateWithMs);
}

QString CsvRecorder::header(int sensorTypeIndex)
{
    QStringList cols{QStringLiteral("time")};
    for (int i = 0; i < ReadingCount; ++i) {
        const QString unit = readingUnit(i, sensorTypeIndex);
        const QString key = QString::fromLatin1(readingTable()[i].key);
        // A reading with a unit becomes "key [unit]", and csvField quotes it when the key or unit
        // holds a comma or quote.
        cols << csvField(unit.isEmpty() ? key : QStringLiteral("%1 [%2]").arg(key, unit));
    }
    cols << QStringLiteral("state");
    for (const char *c : kListColumns)
        cols << QString::fromLatin1(c);
    return cols.join(QLatin1Char(','));
}

QString CsvRecorder::line(const LiveSample &s)
{
    QStringList cols{timestamp(s.timeMs)};
    for (int i = 0; i < ReadingCount; ++i)
        cols << (s.live ? formatReading(i, s.values[i]) : QString());
    cols << csvField(s.live ? s.stateLine : QString());
    for (const QStringList &l : s.lists)
        cols << csvField(s.status ? l.join(QStringLiteral("; ")) : QString());
    return cols.join(QLatin1Char(','));
}

bool CsvRecorder::startInDirectory(const QString &dir, QString *error)
{
    stop();
    m_failure = Failure::None;
    m_dir = dir;
    m_baseFile.clear();
    m_files.clear();
    // The folder has to pass before any file is opened; the verdict is kept so that errorText()
    // can explain a refusal.
    m_folderVerdict = trustedfolder::ensure(dir);
    if (m_folderVerdict != trustedfolder::Verdict::Trusted)
        return fail(Failure::Folder, dir, {}, error);
    if (!openNext(QDate::currentDate(), error))
        return false;
    // Set only after a file is open, so a failed start leaves the recorder inactive.
    m_active = true;
    return true;
}

bool CsvRecorder::startFile(const QString &path, QString *error)
{
    stop();
    m_failure = Failure::None;
    m_dir.clear();
    // File mode does not check the folder the way startInDirectory() does.
    m_baseFile = path;
    m_files.clear();
    if (!openNext(QDate::currentDate(), error))
        return false;
    m_active = true;
    return true;
}

void CsvRecorder::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // m_fd of -1 means no file is open, which currentFile() and write() rely on.
    m_fd = -1;
}

void CsvRecorder::stop()
{
    closeFile();
    m_active = false;
}

bool CsvRecorder::fail(Failure f, const QString &path, const QString &detail, QString *error)
{
    closeFile();
    m_active = false;
    m_failure = f;
    m_failPath = path;
    m_detail = detail;
    if (error)
        *error = errorString();
    return false;
}

QString CsvRecorder::errorText(Language lang) const
{
    const QString why = m_detail.isEmpty() ? QString() : pick(lang, QT_TRANSLATE_NOOP("krv740", " (%1)")).arg(m_detail);
    switch (m_failure) {
    case Failure::None:
        return {};
    case Failure::Folder:
        return trustedfolder::message(m_folderVerdict, m_failPath, lang);
    case Failure::NotRegular:
        return safefile::message(safefile::Result{safefile::Status::NotRegular, {}}, m_failPath, lang);
    case Failure::CannotOpen:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "%1 cannot be opened for recording%2")).arg(m_failPath, why);
    case Failure::CannotWrite:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "writing %1 failed%2: the recording stopped; the lines recorded before are kept"))
            .arg(m_failPath, why);
    }
    return {};
}

QString CsvRecorder::nextPath(const QDate &) const
{
    if (!m_baseFile.isEmpty()) {
        if (m_files.isEmpty())
            return m_baseFile;
        const QFileInfo fi(m_baseFile);
        const QString suffix = fi.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + fi.completeSuffix();
        return fi.path() + QLatin1Char('/') + fi.baseName() + QStringLiteral("-%1").arg(m_files.size() + 1) + suffix;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = m_dir + QStringLiteral("/krv740-%1.csv").arg(stamp);
    // The stamp has one-second resolution, so a name already on disk or already used in this run
    // gets -2, -3 and so on until it is free.
    for (int n = 2; QFileInfo::exists(path) || m_files.contains(path); ++n)
        path = m_dir + QStringLiteral("/krv740-%1-%2.csv").arg(stamp).arg(n);
    return path;
}

bool CsvRecorder::openNext(const QDate &day, QString *error)
{
    closeFile();
    const QString path = nextPath(day);
    const QByteArray name = QFile::encodeName(path);
    // Refused before opening: opening a FIFO blocks until a reader comes, a device has effects
    // of its own (and /dev/full or /dev/null would swallow the recording).
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(Failure::NotRegular, path, {}, error);
    // Appended to, never truncated; opened without blocking and checked again on the open
    // file in case the name was swapped meanwhile.
    // Read access only to look at the last byte; a file that may only be written is fine too.
    const int flags = O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Read access is tried first so that the last byte can be checked with pread below.
    int fd = ::open(name.constData(), O_RDWR | flags, 0666);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_WRONLY | flags, 0666);
    if (fd < 0)
        return fail(Failure::CannotOpen, path, QString::fromLocal8Bit(std::strerror(errno)), error);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(Failure::NotRegular, path, {}, error);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_path = path;
    m_files << path;
    m_day = day;
    // Starts from the size the file already has, so the size limit counts what was in it before.
    m_written = qint64(st.st_size);
    QByteArray head;
    if (st.st_size == 0) {
        head = header(m_sensorTypeIndex).toUtf8() + '\n';
    } else {
        // A file that ends inside a line (cut off by someone else) gets its line ended first.
        char last = '\n';
        // Reads the byte at offset size - 1; if the read fails, last stays '\n' and no separator
        // is added.
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
            head = "\n";
    }
    // append() has already called fail() without an error pointer, so only the message is copied
    // here.
    if (!head.isEmpty() && !append(head)) {
        if (error)
            *error = errorString();
        return false;
    }
    return true;
}

bool CsvRecorder::append(const QByteArray &bytes)
{
    // O_APPEND puts writes at the end, so this offset is where the new line starts and where a cut
    // goes back to.
    const off_t before = ::lseek(m_fd, 0, SEEK_END);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 without error is treated as a full disk.
        const int err = n < 0 ? errno : ENOSPC;
        // The part of the line that got through is taken back: the file ends with a whole line.
        if (done > 0 && before >= 0) {
            // The result of the truncation is ignored; the recording stops either way.
            [[maybe_unused]] const int cut = ::ftruncate(m_fd, before);
        }
        return fail(Failure::CannotWrite, m_path, QString::fromLocal8Bit(std::strerror(err)));
    }
    m_written += done;
    return true;
}

bool CsvRecorder::write(const LiveSample &sample)
{
    if (!m_active || m_fd < 0)
        return false;
    // The day is taken from the sample's own time, not from the clock, so a late sample stamped
    // before midnight stays in the same file.
    const QDate day = QDateTime::fromMSecsSinceEpoch(sample.timeMs).date();
    const QByteArray bytes = line(sample).toUtf8() + '\n';
    // With the 100 MiB default, a file 10 bytes short of the limit and a 50-byte line start a new
    // file before the line is written.
    if (day != m_day || m_written + bytes.size() > m_maxBytes) {
        if (!openNext(day, nullptr))
            return false;
    }
    return append(bytes);
}

} // namespace krv
