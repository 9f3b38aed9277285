/*
 * Keeps one row per node/device pair seen on the broker and feeds a table view from those rows.
 * Each message goes through apply, which decodes it, updates its row and records the change
 * through changed. notify then tells the views, once per call, about the range of changed shown
 * rows and any rows appended since the last notify. Rows are only ever appended, and m_index maps
 * "node/device" to its row, so a repeated birth reuses the same row. handleMessage applies and
 * notifies at once; queueMessage collects messages for m_batchMs, and flush applies them together.
 */
#include "sparkplug/fleetmodel.h"
#include "sparkplug/devicemetrics.h"

#include <QDateTime>
#include <QSet>

namespace krv::sparkplug {

namespace {
// The array is indexed by Column, so its order must match the enum.
const BiText kHeaders[FleetModel::ColumnCount] = {
    {QT_TRANSLATE_NOOP("krv740", "Controller")}, {QT_TRANSLATE_NOOP("krv740", "Edge node")}, {QT_TRANSLATE_NOOP("krv740", "Status")},       {QT_TRANSLATE_NOOP("krv740", "State")},
    {QT_TRANSLATE_NOOP("krv740", "Alarms")},       {QT_TRANSLATE_NOOP("krv740", "Gens V")},    {QT_TRANSLATE_NOOP("krv740", "Gens Hz")}, {QT_TRANSLATE_NOOP("krv740", "kW")},
    {QT_TRANSLATE_NOOP("krv740", "Battery V")}, {QT_TRANSLATE_NOOP("krv740", "Last seen")},
};
const BiText kOnline{QT_TRANSLATE_NOOP("krv740", "online")};
const BiText kOffline{QT_TRANSLATE_NOOP("krv740", "offline")};
// The order is GensVolts, GensHz, Power, Battery; data indexes this array by the column minus
// GensVolts.
const char *const kReadoutColumns[] = {"Readouts/gens_v1", "Readouts/gens_hz", "Readouts/kw", "Readouts/battery_v"};

// The metrics a row shows; a birth's others (the configuration, lamps ...) are not kept.
bool shown(const QString &name)
{
    // The set is built once, on the first call.
    static const QSet<QString> names = [] {
        QSet<QString> n{metric::State,   metric::Warnings, metric::Shutdowns, metric::Shutdown,
                        metric::Port,    metric::Station,  metric::LinkError};
        for (const char *r : kReadoutColumns)
            n.insert(QLatin1String(r));
        return n;
    }();
    return names.contains(name);
}
} // namespace

FleetModel::FleetModel(Language lang, QObject *parent) : QAbstractTableModel(parent), m_lang(lang)
{
    m_flush.setSingleShot(true);
    connect(&m_flush, &QTimer::timeout, this, &FleetModel::flush);
}

void FleetModel::setLanguage(Language lang)
{
    m_lang = lang;
    // Headers and cells such as Status hold translated text, so both are announced again. With no
    // rows shown there is no valid cell range to announce.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (m_shown > 0)
        emit dataChanged(index(0, 0), index(m_shown - 1, ColumnCount - 1));
}

// Returns the row of node/device, appending a new row when the pair is unseen. The views learn of
// an appended row only at the next notify.
int FleetModel::rowFor(const QString &node, const QString &device)
{
    const QString key = node + QLatin1Char('/') + device;
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd())
        return *it;
    const int row = int(m_rows.size());
    Row r;
    r.node = node;
    r.device = device;
    m_rows.push_back(r);
    m_index.insert(key, row);
    return row;
}

void FleetModel::changed(int row)
{
    // Rows at or past m_shown are announced by notify's insertion, so they need no change range.
    if (row >= m_shown)
        return; // told with its insertion
    // One range is widened over all changed rows. Changes to rows 3 and 10 give 3..10, so the rows
    // in between are announced too.
    m_firstChanged = m_firstChanged < 0 ? row : qMin(m_firstChanged, row);
    m_lastChanged = qMax(m_lastChanged, row);
}

void FleetModel::notify()
{
    if (m_firstChanged >= 0) {
        const int first = m_firstChanged, last = m_lastChanged;
        // The range is cleared before emitting, so the next changes start a fresh range.
        m_firstChanged = m_lastChanged = -1;
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
    }
    // Every row appended since the last call is announced in one begin/end pair, after the change
    // range, which covers only rows already shown.
    if (int(m_rows.size()) > m_shown) {
        beginInsertRows({}, m_shown, int(m_rows.size()) - 1);
        m_shown = int(m_rows.size());
        endInsertRows();
    }
}

void FleetModel::handleMessage(const QString &topic, const QByteArray &payload)
{
    apply(topic, payload);
    notify();
}

void FleetModel::queueMessage(const QString &topic, const QByteArray &payload)
{
    // With a batch time of 0 or less, each message is applied and told at once.
    if (m_batchMs <= 0) {
        handleMessage(topic, payload);
        return;
    }
    m_queue.push_back({topic, payload});
    // The timer starts on the first queued message and later messages do not restart it. A steady
    // stream is therefore flushed every m_batchMs and never held back indefinitely.
    if (!m_flush.isActive())
        m_flush.start(m_batchMs);
}

void FleetModel::flush()
{
    // Stopping the timer lets flush also be called directly. The swap empties m_queue before the
    // queued messages are applied.
    m_flush.stop();
    std::vector<Message> queue;
    queue.swap(m_queue);
    for (const Message &m : queue)
        apply(m.topic, m.payload);
    notify();
}

void FleetModel::apply(const QString &topicText, const QByteArray &bytes)
{
    // The count includes messages whose topic or payload fails to parse.
    ++m_messages;
    Topic t;
    Payload p;
    if (!parseTopic(topicText, &t) || !decode(bytes, &p))
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    switch (t.type) {
    case MessageType::NBirth:
        // Only the bdSeq is kept from an NBIRTH; the node's rows are created by their DBIRTHs.
        if (const Metric *m = p.find(metric::BdSeq))
            m_nodeBdSeq.insert(t.node, m->value.toULongLong());
        return;
    case MessageType::NDeath: {
        const Metric *m = p.find(metric::BdSeq);
        const auto it = m_nodeBdSeq.constFind(t.node);
        // An NDEATH is ignored only when both its bdSeq and the node's last NBIRTH bdSeq are known
        // and they differ. For example, an NBIRTH with bdSeq 5 followed by a late will with bdSeq
        // 4 leaves the rows online. If either value is missing, the death applies.
        if (m && it != m_nodeBdSeq.constEnd() && *it != m->value.toULongLong())
            return; // the will of an older connection
        for (int i = 0; i < int(m_rows.size()); ++i)
            if (m_rows[size_t(i)].node == t.node && m_rows[size_t(i)].online) {
                m_rows[size_t(i)].online = false;
                changed(i);
            }
        return;
    }
    case MessageType::DBirth:
    case MessageType::DData:
    case MessageType::DDeath: {
        // A DDATA or DDEATH for an unseen device still creates its row, which stays offline until
        // a DBIRTH arrives.
        const int row = rowFor(t.node, t.device);
        Row &r = m_rows[size_t(row)];
        if (t.type == MessageType::DBirth) {
            // A birth starts the metric set afresh, so values from before the birth do not linger.
            r.metrics.clear();
            r.online = true;
        } else if (t.type == MessageType::DDeath) {
            r.online = false;
        }
        // Only the metrics the columns use are stored. This includes those of a DDEATH, whose link
        // error feeds the Status tooltip.
        for (const Metric &m : p.metrics)
            if (shown(m.name))
                r.metrics.set(m);
        // Any device message counts as seen, a death included.
        r.lastSeenMs = now;
        changed(row);
        return;
    }
    default:
        return;
    }
}

int FleetModel::rowCount(const QModelIndex &parent) const
{
    // Appended rows stay hidden from the views until notify announces them.
    return parent.isValid() ? 0 : m_shown;
}

int FleetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString FleetModel::metricText(const Row &r, const QString &name) const
{
    const Metric *m = r.metrics.find(name);
    if (!m || m->isNull())
        return {};
    // Doubles go through QString::number; other types use QVariant's own text.
    if (m->type == DataType::Double)
        return QString::number(m->value.toDouble());
    return m->value.toString();
}

QVariant FleetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    const Row &r = m_rows[size_t(index.row())];
    const Metric *shutdown = r.metrics.find(metric::Shutdown);
    switch (role) {
    case OnlineRole: return r.online;
    case ShutdownRole: return shutdown && shutdown->value.toBool();
    case PortRole: return metricText(r, metric::Port);
    // The result is 0 when no Station metric was received.
    case StationRole: return r.metrics.find(metric::Station) ? r.metrics.find(metric::Station)->value.toInt() : 0;
    default: break;
    }
    // The custom roles were answered above; the columns answer only display, sorting and tooltip.
    if (role != Qt::DisplayRole && role != SortRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Controller: return r.device;
    case Node: return r.node;
    case Status:
        // The tooltip of an offline row gives the last link error received, or empty text if none
        // was received.
        if (role == Qt::ToolTipRole && !r.online)
            return metricText(r, metric::LinkError);
        return (r.online ? kOnline : kOffline).text(m_lang);
    case State: return metricText(r, metric::State);
    case Alarms: {
        QStringList parts;
        // Shutdowns come before warnings, and empty entries are left out.
        for (const QString &name : {metric::Shutdowns, metric::Warnings}) {
            const QString t = metricText(r, name);
            if (!t.isEmpty())
                parts << t;
        }
        return parts.join(ListSeparator);
    }
    case GensVolts:
    case GensHz:
    case Power:
    case Battery: {
        const QString name = QLatin1String(kReadoutColumns[index.column() - GensVolts]);
        if (role == SortRole) {
            const Metric *m = r.metrics.find(name);
            // A missing or null readout sorts as -1, below a reading of zero.
            return m && !m->isNull() ? m->value.toDouble() : -1.0;
        }
        return metricText(r, name);
    }
    case LastSeen:
        // The value is epoch milliseconds; 0 means never seen and gives empty text.
        if (role == SortRole)
            return r.lastSeenMs;
        return r.lastSeenMs ? QDateTime::fromMSecsSinceEpoch(r.lastSeenMs).toString(QStringLiteral("HH:mm:ss")) : QString();
    default: return {};
    }
}

QVariant FleetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return kHeaders[section].text(m_lang);
}

int FleetModel::onlineCount() const
{
    // Only shown rows are counted, matching what the views list.
    int n = 0;
    for (int i = 0; i < m_shown; ++i)
        n += m_rows[size_t(i)].online;
    return n;
}

} // namespace krv::sparkplug
