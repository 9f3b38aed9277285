#pragma once
// The fleet as a Sparkplug host sees it: one row per device (controller) of a group, from the
// births, data and deaths on the broker. Online from its DBIRTH until its DDEATH or its node's
// NDEATH (a will of an older connection, with another bdSeq, is ignored); state line, alarms,
// key read-outs and the time of the last message.
//
// Messages from a broker are queued and applied together a moment later (queueMessage): a
// fleet of hundreds sends hundreds of messages a second, and the views (sorting, filtering,
// painting) then see one insertion of the new rows and one change of the rows that changed per
// batch instead of one per message.
#include "domain/language.h"
#include "sparkplug/payload.h"
#include "sparkplug/topic.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QTimer>
#include <vector>

namespace krv::sparkplug {

class FleetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Controller, Node, Status, State, Alarms, GensVolts, GensHz, Power, Battery, LastSeen, ColumnCount };
    enum Role {
        OnlineRole = Qt::UserRole + 1, // bool
        ShutdownRole,                  // bool: a shutdown alarm stands
        PortRole,                      // the port its birth names
        StationRole,                   // int
        SortRole,                      // numbers sort as numbers
    };

    explicit FleetModel(Language lang = Language::English, QObject *parent = nullptr);

    // One message of the group's topics, applied and told at once.
    void handleMessage(const QString &topic, const QByteArray &payload);
    // The same, applied with the others that arrive within the batch time (250 ms by default).
    void queueMessage(const QString &topic, const QByteArray &payload);
    // 0: every message applied and told at once (for comparisons).
    void setBatchTime(int ms) { m_batchMs = ms; }
    // Applies the queued messages now.
    void flush();
    void setLanguage(Language lang);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    int onlineCount() const;
    // Messages applied since the start.
    quint64 messageCount() const { return m_messages; }

private:
    struct Row {
        QString node;
        QString device;
        bool online = false;
        MetricSet metrics;
        qint64 lastSeenMs = 0;
    };
    struct Message {
        QString topic;
        QByteArray payload;
    };
    int rowFor(const QString &node, const QString &device);
    void apply(const QString &topic, const QByteArray &payload);
    void changed(int row);
    // Tells the views of the rows added and changed since the last time.
    void notify();
    QString metricText(const Row &r, const QString &name) const;

    Language m_lang;
    std::vector<Row> m_rows;   // the views know the first m_shown
    int m_shown = 0;
    int m_firstChanged = -1; // changed rows among the shown ones, -1: none
    int m_lastChanged = -1;
    std::vector<Message> m_queue;
    QTimer m_flush;
    quint64 m_messages = 0;
    int m_batchMs = 250;
    QHash<QString, int> m_index;        // "node/device" -> row
    QHash<QString, quint64> m_nodeBdSeq; // node -> bdSeq of its last NBIRTH
};

} // namespace krv::sparkplug
