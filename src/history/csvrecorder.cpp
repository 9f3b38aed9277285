#include "history/csvrecorder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace krv {

namespace {
const char *const kListColumns[] = {"mains_state", "gens_state", "warnings", "shutdowns"};
}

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
    dt = dt.toOffsetFromUtc(dt.offsetFromUtc());
    return dt.toString(Qt::ISODateWithMs);
}

QString CsvRecorder::header(int sensorTypeIndex)
{
    QStringList cols{QStringLiteral("time")};
    for (int i = 0; i < ReadingCount; ++i) {
        const QString unit = readingUnit(i, sensorTypeIndex);
        const QString key = QString::fromLatin1(readingTable()[i].key);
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
    m_dir = dir;
    m_baseFile.clear();
    m_files.clear();
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        m_error = QStringLiteral("cannot create the folder %1").arg(dir);
        if (error)
            *error = m_error;
        return false;
    }
    if (!openNext(QDate::currentDate(), error))
        return false;
    m_active = true;
    return true;
}

bool CsvRecorder::startFile(const QString &path, QString *error)
{
    stop();
    m_dir.clear();
    m_baseFile = path;
    m_files.clear();
    if (!openNext(QDate::currentDate(), error))
        return false;
    m_active = true;
    return true;
}

void CsvRecorder::stop()
{
    if (m_file)
        m_file->close();
    m_file.reset();
    m_active = false;
}

QString CsvRecorder::currentFile() const
{
    return m_file ? m_file->fileName() : QString();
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
    for (int n = 2; QFileInfo::exists(path) || m_files.contains(path); ++n)
        path = m_dir + QStringLiteral("/krv740-%1-%2.csv").arg(stamp).arg(n);
    return path;
}

bool CsvRecorder::openNext(const QDate &day, QString *error)
{
    if (m_file)
        m_file->close();
    const QString path = nextPath(day);
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, m_file->errorString());
        if (error)
            *error = m_error;
        m_file.reset();
        m_active = false;
        return false;
    }
    m_files << path;
    m_day = day;
    m_written = 0;
    const QByteArray head = header(m_sensorTypeIndex).toUtf8() + '\n';
    m_written += m_file->write(head);
    m_file->flush();
    return true;
}

bool CsvRecorder::write(const LiveSample &sample)
{
    if (!m_active || !m_file)
        return false;
    const QDate day = QDateTime::fromMSecsSinceEpoch(sample.timeMs).date();
    const QByteArray bytes = line(sample).toUtf8() + '\n';
    if (day != m_day || m_written + bytes.size() > m_maxBytes) {
        if (!openNext(day, nullptr))
            return false;
    }
    const qint64 n = m_file->write(bytes);
    if (n != bytes.size() || !m_file->flush()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(m_file->fileName(), m_file->errorString());
        return false;
    }
    m_written += n;
    return true;
}

} // namespace krv
