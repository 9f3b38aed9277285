#pragma once
// The dockable "Traffic" window: every frame on the line with its time, direction, station,
// function, length, bytes, CRC, response time and outcome; counters per outcome and the
// response times; pause, clear, filter by outcome and save as text.
#include "io/safefile.h"
#include "history/trafficmodel.h"

#include <QDockWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace krv {

class TrafficDock : public QDockWidget
{
    Q_OBJECT
public:
    TrafficDock(TrafficLog &log, Language lang, QWidget *parent = nullptr);

    TrafficFilter &filter() { return *m_filter; }
    QTableView *table() const { return m_table; }
    QString countersText() const;
    // The frames shown (after the filter), one text line each.
    // Saved all or nothing; `why` tells a failure.
    bool saveText(const QString &path, safefile::Result *why = nullptr) const;

private:
    void updateCounters();
    void saveAsked();

    TrafficLog &m_log;
    Language m_lang;
    TrafficModel *m_model;
    TrafficFilter *m_filter;
    QTableView *m_table;
    QLabel *m_counters;
    QPushButton *m_pause;
    bool m_atBottom = true;
};

} // namespace krv
