#pragma once
// The event history in an SQLite database (Qt SQL). The journal is written ahead (WAL), so a
// crash loses nothing that was committed, and several programs may use the same database at
// once: a writer that finds it locked waits (busy time-out) instead of failing.
#include "history/historyevent.h"

#include <QDateTime>
#include <optional>

namespace krv {

struct HistoryFilter {
    qint64 fromMs = 0;                 // inclusive; 0: from the beginning
    qint64 toMs = 0;                   // inclusive; 0: to the end
    std::optional<EventKind> kind;
    QString text;                      // contained in the text or the detail (any case)
    int limit = 100000;                // newest events first when limited
};

class HistoryStore
{
public:
    static constexpr int BusyTimeoutMs = 5000;

    HistoryStore();
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    // Opens (creating when missing) the database file `path`.
    bool open(const QString &path);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

    // Adds an event (its time is now when timeMs is 0); returns its id, 0 on failure.
    qint64 add(const HistoryEvent &event);
    // Events matching the filter, oldest first.
    QList<HistoryEvent> query(const HistoryFilter &filter = {}) const;
    qint64 count() const;

    // The events as CSV (header and one line per event), times as ISO 8601 with milliseconds.
    static QString toCsv(const QList<HistoryEvent> &events, Language lang = Language::English);

private:
    bool exec(const QString &sql);

    QString m_connection;
    QString m_path;
    mutable QString m_error;
};

} // namespace krv
