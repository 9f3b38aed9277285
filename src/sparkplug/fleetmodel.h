#pragma once
// The fleet as a Sparkplug host sees it: one row per device (controller) of a group, from the
// births, data and deaths on the broker. Online from its DBIRTH until its DDEATH or its node's
// NDEATH (a will of an older connection, with another bdSeq, is ignored); state line, alarms,
// key read-outs and the time of the last message.
#include "domain/language.h"
#include "sparkplug/payload.h"
#include "sparkplug/topic.h"

#include <QAbstractTableModel>
#include <QHash>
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

    // One message of the group's topics.
    void handleMessage(const QString &topic, const QByteArray &payload);
    void setLanguage(Language lang);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    int onlineCount() const;

private:
    struct Row {
        QString node;
        QString device;
        bool online = false;
        MetricSet metrics;
        qint64 lastSeenMs = 0;
    };
    int rowFor(const QString &node, const QString &device);
    void changed(int row);
    QString metricText(const Row &r, const QString &name) const;

    Language m_lang;
    std::vector<Row> m_rows;
    QHash<QString, int> m_index;        // "node/device" -> row
    QHash<QString, quint64> m_nodeBdSeq; // node -> bdSeq of its last NBIRTH
};

} // namespace krv::sparkplug
