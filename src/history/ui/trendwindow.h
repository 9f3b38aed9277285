#pragma once
// The "Trends" window: a checklist of the live readings grouped as on the mimic, a plot of the
// chosen ones against time (one axis per unit), spans from 1 min to 24 h, follow or pause,
// zoom by dragging with the mouse, a cursor that reads every plotted value at one time, and
// export of the picture (PNG) and of the plotted samples (CSV). It only reads the trend ring.
#include "io/safefile.h"
#include "monitor/readings.h"
#include "domain/language.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QGraphicsLineItem;
class QLabel;
class QLineSeries;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QValueAxis;

namespace krv {

class LiveData;
class TrendChartView;

class TrendWindow : public QMainWindow
{
    Q_OBJECT
public:
    struct SpanChoice {
        qint64 ms;
        BiText caption;
    };
    static const QList<SpanChoice> &spans();

    TrendWindow(LiveData &data, Language lang, QWidget *parent = nullptr);
    ~TrendWindow() override;

    // Chooses the plotted readings (by index).
    void setPlotted(const QList<int> &readings);
    QList<int> plotted() const;
    void setSpanIndex(int i);
    int spanIndex() const;
    void setFollowing(bool on);
    bool following() const { return m_following; }
    // Shows the stretch between two times (what a mouse drag does); pauses following.
    void zoomTo(qint64 fromMs, qint64 toMs);
    // Places the cursor at a time; returns the text it shows.
    QString setCursorTime(qint64 timeMs);
    qint64 viewFrom() const { return m_from; }
    qint64 viewTo() const { return m_to; }
    // Units that have an axis, in axis order.
    QStringList axisUnits() const;
    // Points plotted of a reading, and the runs they are drawn in (more than one: gaps).
    int seriesPoints(int reading) const;
    int seriesRuns(int reading) const;
    // The line under the plot: the cursor's values, or what the plotted stretch holds.
    QString statusText() const;

    // Saved all or nothing; `why` tells a failure.
    bool exportPng(const QString &path, safefile::Result *why = nullptr);
    bool exportCsv(const QString &path, safefile::Result *why = nullptr) const;
    // Redraws now (the window otherwise redraws on new samples, at most as often as the span needs).
    void refresh();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void buildChecklist();
    void rebuildSeries();
    void updateView();
    void onSample();
    // A further series of a reading for its next run.
    QLineSeries *addRunSeries(int reading);
    QString summaryText() const;
    void onCursorMoved(const QPointF &scenePos);
    void onZoomed(qint64 fromMs, qint64 toMs);
    void exportPngAsked();
    void exportCsvAsked();
    QString unitOf(int reading) const;
    QString readingName(int reading) const;

    LiveData &m_data;
    Language m_lang;
    QTreeWidget *m_list = nullptr;
    QComboBox *m_span = nullptr;
    QPushButton *m_pause = nullptr;
    QLabel *m_cursorLabel = nullptr;
    TrendChartView *m_view = nullptr;
    QChart *m_chart = nullptr;
    QDateTimeAxis *m_timeAxis = nullptr;
    QGraphicsLineItem *m_cursorLine = nullptr;
    // Per reading its runs of joined points, one series each (a series draws no gap): the
    // first carries the legend; the others are kept for reuse when there are fewer runs.
    QHash<int, QList<QLineSeries *>> m_series;
    QHash<QString, QValueAxis *> m_axes;
    QHash<int, QTreeWidgetItem *> m_items;
    bool m_following = true;
    qint64 m_from = 0;
    qint64 m_to = 0;
    qint64 m_cursorTime = 0;
    qint64 m_lastRedraw = 0;
    QTimer m_redraw;
};

} // namespace krv
