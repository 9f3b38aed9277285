/*
 * Shows a TrafficLog as a table with one row per frame or port event. m_rows holds the row count
 * that the views have been told about, and it follows the log's framesChanged counts with row
 * removals at the front and insertions at the end instead of full resets. A proxy filter hides
 * rows by outcome using a bitmask with one bit per outcome.
 */
#include "history/trafficmodel.h"

#include <QDateTime>

namespace krv {

// Starts with the rows the log already holds.
TrafficModel::TrafficModel(TrafficLog &log, Language lang, QObject *parent)
    : QAbstractTableModel(parent), m_log(log), m_lang(lang), m_rows(log.size())
{
    connect(&log, &TrafficLog::framesChanged, this, &TrafficModel::onFramesChanged);
    connect(&log, &TrafficLog::cleared, this, &TrafficModel::onCleared);
}

BiText TrafficModel::columnTitle(int column)
{
    switch (column) {
    case Time:
        return {QT_TRANSLATE_NOOP("krv740", "Time")};
    case Direction:
        return {QT_TRANSLATE_NOOP("krv740", "Dir")};
    case Station:
        return {QT_TRANSLATE_NOOP("krv740", "Station")};
    case Function:
        return {QT_TRANSLATE_NOOP("krv740", "Function")};
    case Length:
        return {QT_TRANSLATE_NOOP("krv740", "Length")};
    case Bytes:
        return {QT_TRANSLATE_NOOP("krv740", "Bytes")};
    case Crc:
        return {QT_TRANSLATE_NOOP("krv740", "CRC")};
    case ResponseTime:
        return {QT_TRANSLATE_NOOP("krv740", "Response (ms)")};
    case Outcome:
        return {QT_TRANSLATE_NOOP("krv740", "Outcome")};
    }
    return {};
}

int TrafficModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TrafficModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TrafficModel::data(const QModelIndex &index, int role) const
{
    // Checks both counts, so that a row the views still show but the log no longer holds returns
    // nothing.
    if (!index.isValid() || index.row() >= m_rows || index.row() >= m_log.size())
        return {};
    const TrafficFrame &f = m_log.frame(index.row());
    if (role == OutcomeRole)
        return int(f.outcome);
    // Marks the cells to highlight. For frames, the Outcome cell is marked when the exchange was
    // not answered and the CRC cell when the checksum is bad.
    if (role == FaultRole) {
        if (f.direction == TrafficDirection::Event) // all but a reopening are faults of the port
            return f.event != PortEventKind::Reopened && (index.column() == Outcome || index.column() == Bytes);
        return (index.column() == Outcome && f.outcome != TrafficOutcome::Answered)
               || (index.column() == Crc && !f.crcOk);
    }
    if (role != Qt::DisplayRole)
        return {};
    const bool tx = f.direction == TrafficDirection::Request;
    if (f.direction == TrafficDirection::Event) {
        switch (index.column()) {
        case Time:
            return QDateTime::fromMSecsSinceEpoch(f.timeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        case Direction:
            return QStringLiteral("--");
        case Bytes:
            return portEventText(f, m_lang);
        case Outcome:
            return portEventName(f.event).text(m_lang);
        default:
            return {};
        }
    }
    switch (index.column()) {
    case Time:
        return QDateTime::fromMSecsSinceEpoch(f.timeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case Direction:
        return tx ? QStringLiteral("TX") : QStringLiteral("RX");
    case Station:
        return int(f.station());
    case Function:
        // Upper-case hex, as in the Bytes column.
        return QStringLiteral("%1").arg(f.function(), 2, 16, QLatin1Char('0')).toUpper();
    case Length:
        return int(f.bytes.size());
    case Bytes:
        return hexBytes(f.bytes);
    case Crc:
        return f.crcOk ? pick(m_lang, QT_TRANSLATE_NOOP("krv740", "ok")) : pick(m_lang, QT_TRANSLATE_NOOP("krv740", "bad"));
    case ResponseTime:
        return f.responseMs >= 0 ? QVariant(f.responseMs) : QVariant(QStringLiteral("-"));
    case Outcome:
        return trafficOutcomeName(f.outcome).text(m_lang);
    }
    return {};
}

QVariant TrafficModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return columnTitle(section).text(m_lang);
}

// Removals come first, matching the signal's meaning. With a full log of 10000 rows and one
// exchange of two frames, rows 0 and 1 are removed, which leaves 9998, and then rows 9998 and 9999
// are inserted. The removal is clamped to m_rows, and insertion catches up to the log's actual
// size.
void TrafficModel::onFramesChanged(int removed, int added)
{
    if (removed > 0) {
        const int n = qMin(removed, m_rows);
        if (n > 0) {
            beginRemoveRows({}, 0, n - 1);
            m_rows -= n;
            endRemoveRows();
        }
    }
    if (added > 0) {
        const int target = m_log.size();
        if (target > m_rows) {
            beginInsertRows({}, m_rows, target - 1);
            m_rows = target;
            endInsertRows();
        }
    }
}

// A cleared log calls for a full reset instead of row removals.
void TrafficModel::onCleared()
{
    beginResetModel();
    m_rows = m_log.size();
    endResetModel();
}

// Each outcome has one bit, selected by its enum value. invalidateFilter() makes the proxy test
// every row again.
void TrafficFilter::setOutcomeShown(TrafficOutcome o, bool shown)
{
    const unsigned bit = 1u << int(o);
    m_shown = shown ? (m_shown | bit) : (m_shown & ~bit);
    invalidateFilter();
}

// Reads the outcome through OutcomeRole. Port events carry the Connection outcome, so the
// Connection bit shows or hides them.
bool TrafficFilter::filterAcceptsRow(int row, const QModelIndex &parent) const
{
    const QModelIndex i = sourceModel()->index(row, 0, parent);
    return outcomeShown(TrafficOutcome(sourceModel()->data(i, TrafficModel::OutcomeRole).toInt()));
}

} // namespace krv
