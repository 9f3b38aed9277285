#pragma once
// The traffic log as a table for the Traffic window: one row per frame, newest last, and a
// filter that keeps the frames of chosen outcomes.
#include "history/trafficlog.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

namespace krv {

class TrafficModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Time, Direction, Station, Function, Length, Bytes, Crc, ResponseTime, Outcome, ColumnCount };
    // Role giving a row's outcome as an int.
    static constexpr int OutcomeRole = Qt::UserRole + 1;
    // True for the cells that show a fault (a bad CRC, an outcome other than answered).
    static constexpr int FaultRole = Qt::UserRole + 2;

    explicit TrafficModel(TrafficLog &log, Language lang, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    static BiText columnTitle(int column);

private:
    void onFramesChanged(int removed, int added);
    void onCleared();

    TrafficLog &m_log;
    Language m_lang;
    int m_rows = 0;
};

class TrafficFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Outcomes shown; all by default.
    void setOutcomeShown(TrafficOutcome o, bool shown);
    bool outcomeShown(TrafficOutcome o) const { return m_shown & (1u << int(o)); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;

private:
    unsigned m_shown = (1u << TrafficOutcomeCount) - 1;
};

} // namespace krv
