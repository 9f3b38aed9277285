/*
 * Keeps history events in one SQLite table through a named Qt SQL connection that is private to
 * each store. open() checks the folder, opens the file, sets the busy time-out, WAL and
 * synchronous mode, and creates the table and its time index; any failing step removes the
 * connection again. add() inserts one event, query() builds a filtered SELECT of the newest rows,
 * and count() counts them. Every step that fails leaves its reason in m_error, which errorString()
 * returns. Methods other than open() report failure or return empty results while the store is
 * closed.
 */
#include "history/historystore.h"
#include "history/csvrecorder.h"
#include "io/trustedfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <atomic>

namespace krv {

namespace {
// Numbers the connection names, so that several stores in one process never share a Qt SQL
// connection; it is atomic because stores may be created on different threads.
std::atomic<int> g_connections{0};

// A null text would be bound as NULL.
QString notNull(const QString &s)
{
    // Every text column is NOT NULL, so a NULL would make the insert fail.
    return s.isNull() ? QStringLiteral("") : s;
}

const char *const kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time_ms INTEGER NOT NULL,"
    " kind TEXT NOT NULL,"
    " text TEXT NOT NULL DEFAULT '',"
    " detail TEXT NOT NULL DEFAULT '',"
    " module TEXT NOT NULL DEFAULT '',"
    " station INTEGER NOT NULL DEFAULT 0,"
    " port TEXT NOT NULL DEFAULT '',"
    " access_level INTEGER NOT NULL DEFAULT 0,"
    " program TEXT NOT NULL DEFAULT '')";
const char *const kIndex = "CREATE INDEX IF NOT EXISTS events_time ON events(time_ms)";
} // namespace

HistoryStore::HistoryStore()
    : m_connection(QStringLiteral("krv740-history-%1").arg(++g_connections))
{
}

HistoryStore::~HistoryStore()
{
    close();
}

// False after close() or a failed open(), because both remove the named connection.
bool HistoryStore::isOpen() const
{
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

bool HistoryStore::exec(const QString &sql)
{
    // Runs one statement on this store's connection and records the driver's message on failure.
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(sql)) {
        m_error = q.lastError().text();
        return false;
    }
    return true;
}

bool HistoryStore::open(const QString &path)
{
    // Closing first frees the connection name, so open() can be called again on the same store.
    close();
    m_path = path;
    if (path.isEmpty()) { // SQLite would open a private in-memory database
        m_error = QStringLiteral("no folder for the history database");
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        m_error = QStringLiteral("the SQLite driver of Qt SQL is not installed");
        return false;
    }
    // Only the folder is checked and created; the file itself is created when SQLite opens it.
    const QString folder = QFileInfo(path).absolutePath();
    if (const auto v = trustedfolder::ensure(folder); v != trustedfolder::Verdict::Trusted) {
        m_error = trustedfolder::message(v, folder, Language::English);
        return false;
    }
    {
        // The handle lives in this inner scope because Qt warns when removeDatabase() runs while a
        // QSqlDatabase still refers to the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
        if (!db.open()) {
            m_error = db.lastError().text();
            // Drops the handle before the connection is removed, for the same reason.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            return false;
        }
    }
    // WAL: readers do not block the writer and a crash keeps every committed event.
    // NORMAL synchronisation is durable against a crash of the program in WAL mode.
    const bool ok = exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(BusyTimeoutMs))
                    && exec(QStringLiteral("PRAGMA journal_mode=WAL")) && exec(QStringLiteral("PRAGMA synchronous=NORMAL"))
                    && exec(QString::fromLatin1(kSchema)) && exec(QString::fromLatin1(kIndex));
    // The reason of the failing step is kept, and the half-open connection is removed, so isOpen()
    // reports false afterwards.
    if (!ok) {
        const QString why = m_error;
        close();
        m_error = why;
        return false;
    }
    return true;
}

void HistoryStore::close()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

qint64 HistoryStore::add(const HistoryEvent &e)
{
    if (!isOpen()) {
        m_error = QStringLiteral("the history is not open");
        return 0;
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO events (time_ms, kind, text, detail, module, station, port, access_level, "
                             "program) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // A time of 0 is taken to mean now.
    q.addBindValue(e.timeMs ? e.timeMs : QDateTime::currentMSecsSinceEpoch());
    q.addBindValue(eventKindKey(e.kind));
    q.addBindValue(notNull(e.text));
    q.addBindValue(notNull(e.detail));
    q.addBindValue(notNull(e.source.module));
    q.addBindValue(e.source.station);
    q.addBindValue(notNull(e.source.port));
    q.addBindValue(e.source.accessLevel);
    q.addBindValue(notNull(e.source.program));
    if (!q.exec()) {
        m_error = q.lastError().text();
        return 0;
    }
    // The id SQLite gave the new row (AUTOINCREMENT), which is always above 0, so 0 can stand for
    // failure.
    return q.lastInsertId().toLongLong();
}

QList<HistoryEvent> HistoryStore::query(const HistoryFilter &f) const
{
    QList<HistoryEvent> out;
    if (!isOpen())
        return out;
    // "WHERE 1=1" lets each filter below simply append an AND clause.
    QString sql = QStringLiteral("SELECT id, time_ms, kind, text, detail, module, station, port, access_level, program "
                                 "FROM events WHERE 1=1");
    // A bound of 0 or below means no limit on that side.
    if (f.fromMs > 0)
        sql += QStringLiteral(" AND time_ms >= :from");
    if (f.toMs > 0)
        sql += QStringLiteral(" AND time_ms <= :to");
    if (f.kind)
        sql += QStringLiteral(" AND kind = :kind");
    // Case-insensitive substring match. The same text is bound under two names, so that each named
    // placeholder is used only once.
    if (!f.text.isEmpty())
        sql += QStringLiteral(" AND (instr(lower(text), lower(:t1)) > 0 OR instr(lower(detail), lower(:t2)) > 0)");
    // The newest `limit` events, shown oldest first.
    sql = QStringLiteral("SELECT * FROM (%1 ORDER BY time_ms DESC, id DESC LIMIT :limit) ORDER BY time_ms, id").arg(sql);
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(sql);
    if (f.fromMs > 0)
        q.bindValue(QStringLiteral(":from"), f.fromMs);
    if (f.toMs > 0)
        q.bindValue(QStringLiteral(":to"), f.toMs);
    if (f.kind)
        q.bindValue(QStringLiteral(":kind"), eventKindKey(*f.kind));
    if (!f.text.isEmpty()) {
        q.bindValue(QStringLiteral(":t1"), f.text);
        q.bindValue(QStringLiteral(":t2"), f.text);
    }
    // A limit of 0 or below still returns one row.
    q.bindValue(QStringLiteral(":limit"), qMax(1, f.limit));
    if (!q.exec()) {
        m_error = q.lastError().text();
        return out;
    }
    while (q.next()) {
        HistoryEvent e;
        e.id = q.value(0).toLongLong();
        e.timeMs = q.value(1).toLongLong();
        // Such a row is left out instead of being shown under a wrong kind.
        if (!eventKindFromKey(q.value(2).toString(), &e.kind))
            continue; // a kind written by a newer program
        e.text = q.value(3).toString();
        e.detail = q.value(4).toString();
        e.source.module = q.value(5).toString();
        e.source.station = q.value(6).toInt();
        e.source.port = q.value(7).toString();
        e.source.accessLevel = q.value(8).toInt();
        e.source.program = q.value(9).toString();
        out.append(e);
    }
    return out;
}

// Returns 0 both for an empty table and when the store is closed or the query fails.
qint64 HistoryStore::count() const
{
    if (!isOpen())
        return 0;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM events")) || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

// English output uses the stored keys, so a file can be read back by key; other languages use the
// translated names. A station or access level of 0 is written as an empty field. Each line has the
// same nine columns as the header.
QString HistoryStore::toCsv(const QList<HistoryEvent> &events, Language lang)
{
    QString out = QStringLiteral("time,kind,text,detail,module,station,port,access_level,program\n");
    for (const HistoryEvent &e : events) {
        const QStringList cols{CsvRecorder::timestamp(e.timeMs),
                               csvField(lang == Language::English ? eventKindKey(e.kind) : eventKindName(e.kind).text(lang)),
                               csvField(e.text),
                               csvField(e.detail),
                               csvField(e.source.module),
                               e.source.station ? QString::number(e.source.station) : QString(),
                               csvField(e.source.port),
                               e.source.accessLevel ? QString::number(e.source.accessLevel) : QString(),
                               csvField(e.source.program)};
        out += cols.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}

} // namespace krv
