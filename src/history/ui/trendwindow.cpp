/*
 * Builds and runs the trend window: a checklist of readings beside a chart, with a status line
 * below it. Checking or unchecking items calls rebuildSeries, which keeps one value axis per unit
 * in use and one or more line series per reading. refresh then picks the time window: either the
 * latest span ending at the ring's newest sample, or a fixed zoomed stretch. updateView fills the
 * series from the trend ring's runs and rescales the axes. New samples start a single-shot redraw
 * whose delay depends on the span, and the chart view reports mouse moves for the cursor and drags
 * for the zoom.
 */
#include "history/ui/trendwindow.h"
#include "presentation/ui/accessiblenames.h"
#include "history/livedata.h"
#include "history/ui/livedatatexts.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QBuffer>
#include <QFileDialog>
#include <QGraphicsLineItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>

namespace krv {

// The chart view: reports the mouse position for the cursor and turns a horizontal drag
// into a zoom to the dragged stretch of time.
class TrendChartView : public QChartView
{
public:
    // Called with the scene position on every mouse move, even with no button held, because mouse
    // tracking is on; when unset, nothing is reported.
    std::function<void(const QPointF &)> moved;
    // Called with the two ends of a drag in ms since the epoch, smaller first.
    std::function<void(qint64, qint64)> zoomed;

    explicit TrendChartView(QChart *chart) : QChartView(chart)
    {
        setMouseTracking(true);
        setRenderHint(QPainter::Antialiasing, false);
        // Qt's own rubber band is off; the drag is handled by the press and release handlers below
        // instead.
        setRubberBand(QChartView::NoRubberBand);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton) {
            // Keeps the start of the drag in view coordinates; the base handler still runs, so the
            // chart sees the press too.
            m_dragFrom = e->position();
            m_dragging = true;
        }
        QChartView::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (moved)
            moved(mapToScene(e->position().toPoint()));
        QChartView::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (m_dragging && e->button() == Qt::LeftButton) {
            m_dragging = false;
            // Each end is mapped from view to scene to chart to value, so x becomes a time in ms
            // on the date-time axis.
            const QPointF a = chart()->mapToValue(chart()->mapFromScene(mapToScene(m_dragFrom.toPoint())));
            const QPointF b = chart()->mapToValue(chart()->mapFromScene(mapToScene(e->position().toPoint())));
            // A drag of 8 pixels or less, such as a plain click, zooms nothing; both times are
            // truncated to whole ms.
            if (std::abs(e->position().x() - m_dragFrom.x()) > 8 && zoomed)
                zoomed(qint64(qMin(a.x(), b.x())), qint64(qMax(a.x(), b.x())));
        }
        QChartView::mouseReleaseEvent(e);
    }

private:
    QPointF m_dragFrom;
    bool m_dragging = false;
};

namespace {
// Upper bound on the points asked from the ring per reading per redraw (passed to runs()).
constexpr int MaxPointsPerSeries = 1500;
// Readings plotted when the window first opens.
const char *const kDefaultPlotted[] = {"gens_v1", "gens_hz", "kw"};
} // namespace

// Built once and shared; the span combo box is filled in this order, so its index is the index
// into this list.
const QList<TrendWindow::SpanChoice> &TrendWindow::spans()
{
    static const QList<SpanChoice> s = {
        {60LL * 1000, {QT_TRANSLATE_NOOP("krv740", "1 min")}},      {5LL * 60 * 1000, {QT_TRANSLATE_NOOP("krv740", "5 min")}},
        {15LL * 60 * 1000, {QT_TRANSLATE_NOOP("krv740", "15 min")}}, {60LL * 60 * 1000, {QT_TRANSLATE_NOOP("krv740", "1 h")}},
        {6LL * 3600 * 1000, {QT_TRANSLATE_NOOP("krv740", "6 h")}},    {24LL * 3600 * 1000, {QT_TRANSLATE_NOOP("krv740", "24 h")}},
    };
    return s;
}

TrendWindow::TrendWindow(LiveData &data, Language lang, QWidget *parent)
    : QMainWindow(parent), m_data(data), m_lang(lang)
{
    setObjectName(QStringLiteral("TrendWindow"));
    setWindowTitle(livetext::Trends.text(lang));
    // Closing only hides the window, so the checked readings, span and zoom survive; while it is
    // hidden, onSample's isVisible check stops redraws.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *central = new QWidget;
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(4, 4, 4, 4);

    auto *bar = new QHBoxLayout;
    auto *spanLabel = new QLabel(livetext::Span.text(lang));
    bar->addWidget(spanLabel);
    m_span = new QComboBox;
    labelFields(spanLabel, {m_span});
    m_span->setObjectName(QStringLiteral("Trend_Span"));
    for (const SpanChoice &s : spans())
        m_span->addItem(s.caption.text(lang));
    // Starts at the second span, 5 min.
    m_span->setCurrentIndex(1);
    bar->addWidget(m_span);
    m_pause = new QPushButton(livetext::Pause.text(lang));
    m_pause->setObjectName(QStringLiteral("Trend_Pause"));
    // Checked means paused; setFollowing and onZoomed set this state with signals blocked, so the
    // button follows them without calling back.
    m_pause->setCheckable(true);
    bar->addWidget(m_pause);
    auto *reset = new QPushButton(livetext::ResetZoom.text(lang));
    reset->setObjectName(QStringLiteral("Trend_ResetZoom"));
    bar->addWidget(reset);
    bar->addStretch();
    auto *png = new QPushButton(livetext::ExportPng.text(lang));
    png->setObjectName(QStringLiteral("Trend_ExportPng"));
    auto *csv = new QPushButton(livetext::ExportCsv.text(lang));
    csv->setObjectName(QStringLiteral("Trend_ExportCsv"));
    bar->addWidget(png);
    bar->addWidget(csv);
    v->addLayout(bar);

    auto *split = new QSplitter;
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("Trend_Readings"));
    m_list->setHeaderLabel(livetext::Readings.text(lang));
    m_list->setAccessibleName(livetext::Readings.text(lang));
    m_list->setMinimumWidth(200);
    split->addWidget(m_list);

    m_chart = new QChart;
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_timeAxis = new QDateTimeAxis;
    m_timeAxis->setTickCount(7);
    m_chart->addAxis(m_timeAxis, Qt::AlignBottom);
    m_view = new TrendChartView(m_chart);
    m_view->setObjectName(QStringLiteral("Trend_Chart"));
    m_view->setMinimumSize(520, 320);
    // A child of the chart, drawn above the series at z 20; it stays hidden until setCursorTime
    // places it.
    m_cursorLine = new QGraphicsLineItem(m_chart);
    m_cursorLine->setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
    m_cursorLine->setZValue(20);
    m_cursorLine->hide();
    split->addWidget(m_view);
    // The chart, not the checklist, takes any extra width when the window grows.
    split->setStretchFactor(1, 1);
    v->addWidget(split, 1);

    m_cursorLabel = new QLabel(livetext::NoData.text(lang));
    m_cursorLabel->setObjectName(QStringLiteral("Trend_Cursor"));
    m_cursorLabel->setWordWrap(true);
    m_cursorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(m_cursorLabel);
    setCentralWidget(central);
    resize(960, 560);

    // Must run before the first rebuildSeries, because plotted() reads the items it creates.
    buildChecklist();

    // Choosing a span drops any zoom and follows the newest samples over the new span.
    connect(m_span, &QComboBox::currentIndexChanged, this, [this] {
        setFollowing(true);
        refresh();
    });
    connect(m_pause, &QPushButton::toggled, this, [this](bool paused) { setFollowing(!paused); });
    connect(reset, &QPushButton::clicked, this, [this] { setFollowing(true); });
    connect(png, &QPushButton::clicked, this, &TrendWindow::exportPngAsked);
    connect(csv, &QPushButton::clicked, this, &TrendWindow::exportCsvAsked);
    // Any check change, including a tristate group checking or unchecking its children, rebuilds
    // the series.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int) { rebuildSeries(); });
    m_view->moved = [this](const QPointF &p) { onCursorMoved(p); };
    m_view->zoomed = [this](qint64 a, qint64 b) { onZoomed(a, b); };
    connect(&m_data, &LiveData::sampled, this, &TrendWindow::onSample);
    // Single-shot, so samples that arrive while a redraw is pending add no further redraw.
    m_redraw.setSingleShot(true);
    connect(&m_redraw, &QTimer::timeout, this, &TrendWindow::refresh);

    // The first build, with the default readings, creates the axes and series.
    rebuildSeries();
}

TrendWindow::~TrendWindow() = default;

QString TrendWindow::readingName(int reading) const
{
    // `reading` must lie in [0, ReadingCount): it indexes the table unchecked.
    return readingTable()[reading].name.text(m_lang);
}

QString TrendWindow::unitOf(int reading) const
{
    // The unit depends on the sensor type that the live data currently reports.
    return readingUnit(reading, m_data.sensorTypeIndex());
}

void TrendWindow::buildChecklist()
{
    // Blocked so that setting each item's check state does not fire itemChanged and rebuild the
    // series once per item.
    QSignalBlocker block(m_list);
    QHash<int, QTreeWidgetItem *> groups;
    QSet<QString> defaults;
    for (const char *k : kDefaultPlotted)
        defaults.insert(QLatin1String(k));
    for (int i = 0; i < ReadingCount; ++i) {
        const ReadingInfo &r = readingTable()[i];
        // A reference into the hash: a new group is inserted as null and created once, so the
        // readings of a group share one parent, and groups appear in the order of their first
        // reading.
        QTreeWidgetItem *&g = groups[int(r.group)];
        if (!g) {
            g = new QTreeWidgetItem(m_list, {groupName(r.group).text(m_lang)});
            // Auto-tristate: the group's box shows and sets the state of all of its children.
            g->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            g->setExpanded(true);
        }
        const QString unit = unitOf(i);
        auto *item = new QTreeWidgetItem(g, {unit.isEmpty() ? readingName(i)
                                                            : QStringLiteral("%1 [%2]").arg(readingName(i), unit)});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Checked only when the reading's key is listed in kDefaultPlotted.
        item->setCheckState(0, defaults.contains(QLatin1String(r.key)) ? Qt::Checked : Qt::Unchecked);
        item->setData(0, Qt::UserRole, i);
        m_items.insert(i, item);
    }
}

void TrendWindow::setPlotted(const QList<int> &readings)
{
    {
        // Signals are blocked until the inner scope ends, so the many check changes lead to one
        // rebuild; indices with no item are ignored.
        QSignalBlocker block(m_list);
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
            it.value()->setCheckState(0, readings.contains(it.key()) ? Qt::Checked : Qt::Unchecked);
    }
    rebuildSeries();
}

QList<int> TrendWindow::plotted() const
{
    // In ascending reading index, and only items fully Checked; group items are not in m_items.
    QList<int> out;
    for (int i = 0; i < ReadingCount; ++i)
        if (m_items.value(i) && m_items.value(i)->checkState(0) == Qt::Checked)
            out << i;
    return out;
}

void TrendWindow::setSpanIndex(int i)
{
    // Out-of-range indices are clamped, e.g. 9 becomes 5; a changed index emits
    // currentIndexChanged, which resumes following.
    m_span->setCurrentIndex(qBound(0, i, int(spans().size()) - 1));
}

int TrendWindow::spanIndex() const
{
    return m_span->currentIndex();
}

void TrendWindow::setFollowing(bool on)
{
    m_following = on;
    {
        // Blocking stops toggled from calling setFollowing again. Turning following on moves the
        // window to the newest span, while turning it off keeps the current window and only
        // redraws.
        QSignalBlocker block(m_pause);
        m_pause->setChecked(!on);
        m_pause->setText(on ? livetext::Pause.text(m_lang) : livetext::Follow.text(m_lang));
    }
    refresh();
}

void TrendWindow::zoomTo(qint64 fromMs, qint64 toMs)
{
    onZoomed(fromMs, toMs);
}

void TrendWindow::onZoomed(qint64 fromMs, qint64 toMs)
{
    // Keeps at least 2 s: 10000..10500 becomes 10000..12000, and a reversed pair becomes
    // fromMs..fromMs+2000.
    if (toMs - fromMs < 2000)
        toMs = fromMs + 2000;
    m_from = fromMs;
    m_to = toMs;
    // Set directly rather than through setFollowing(false), whose refresh would only redraw the
    // old window before this one.
    m_following = false;
    {
        QSignalBlocker block(m_pause);
        m_pause->setChecked(true);
        m_pause->setText(livetext::Follow.text(m_lang));
    }
    updateView();
}

QStringList TrendWindow::axisUnits() const
{
    QStringList out;
    // Order as the chart lists its vertical axes; the "unit" property is set when rebuildSeries
    // creates the axis.
    for (QAbstractAxis *a : m_chart->axes(Qt::Vertical))
        out << a->property("unit").toString();
    return out;
}

int TrendWindow::seriesPoints(int reading) const
{
    // -1 means not plotted, as distinct from 0, which means plotted with no points in the window.
    if (!m_series.contains(reading))
        return -1;
    int n = 0;
    for (const QLineSeries *s : m_series.value(reading))
        n += int(s->count());
    return n;
}

int TrendWindow::seriesRuns(int reading) const
{
    int n = 0;
    // Counts only non-empty series, since spare series are emptied rather than removed; a reading
    // that is not plotted gives 0.
    for (const QLineSeries *s : m_series.value(reading))
        n += s->count() > 0 ? 1 : 0;
    return n;
}

QString TrendWindow::statusText() const
{
    return m_cursorLabel->text();
}

// Attaches the series to the time axis and to its unit's axis, so that axis must already exist;
// rebuildSeries creates it first.
QLineSeries *TrendWindow::addRunSeries(int reading)
{
    QList<QLineSeries *> &list = m_series[reading];
    auto *s = new QLineSeries;
    s->setName(readingName(reading));
    s->setProperty("reading", reading);
    m_chart->addSeries(s);
    s->attachAxis(m_timeAxis);
    s->attachAxis(m_axes.value(unitOf(reading)));
    if (!list.isEmpty()) {
        // A further run of the same reading: its colour, no entry of its own in the legend.
        s->setPen(list.first()->pen());
        for (QLegendMarker *m : m_chart->legend()->markers(s))
            m->setVisible(false);
    }
    list.append(s);
    return s;
}

void TrendWindow::rebuildSeries()
{
    // Order matters: series are removed before unused axes are deleted, and axes are created
    // before new series attach to them.
    const QList<int> want = plotted();
    // Remove what is no longer plotted.
    for (auto it = m_series.begin(); it != m_series.end();) {
        if (!want.contains(it.key())) {
            for (QLineSeries *s : std::as_const(it.value())) {
                m_chart->removeSeries(s);
                delete s;
            }
            it = m_series.erase(it);
        } else {
            ++it;
        }
    }
    // One axis per unit in use: the first on the left, then alternating sides.
    QSet<QString> units;
    for (int r : want)
        units.insert(unitOf(r));
    // An axis goes when no wanted reading has its unit.
    for (auto it = m_axes.begin(); it != m_axes.end();) {
        if (!units.contains(it.key())) {
            m_chart->removeAxis(it.value());
            delete it.value();
            it = m_axes.erase(it);
        } else {
            ++it;
        }
    }
    for (int r : want) {
        const QString unit = unitOf(r);
        QValueAxis *axis = m_axes.value(unit);
        if (!axis) {
            axis = new QValueAxis;
            axis->setProperty("unit", unit);
            axis->setTitleText(unit.isEmpty() ? QStringLiteral("—") : unit);
            axis->setLabelFormat(QStringLiteral("%.1f"));
            // Sides alternate by the number of axes already present: 0 gives left, 1 gives right,
            // 2 gives left.
            m_chart->addAxis(axis, m_axes.size() % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight);
            m_axes.insert(unit, axis);
        }
        // Only the first series is made here; updateView adds more as the number of runs requires.
        if (!m_series.contains(r))
            addRunSeries(r);
    }
    refresh();
}

void TrendWindow::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Redraws on showing, because onSample skips redraws while the window is hidden.
    refresh();
}

void TrendWindow::onSample()
{
    // Skips when paused, when hidden, or when a redraw is already pending, since the pending
    // redraw reads the ring and picks up these samples too.
    if (!m_following || !isVisible() || m_redraw.isActive())
        return;
    // Redrawn from the event loop, so that samples arriving together make one redraw. Long spans
    // need fewer redraws: about one per pixel column of new time.
    const qint64 span = spans().at(spanIndex()).ms;
    // E.g. 5 min is 300000/1500 − 1000, which is below 0, so 0 (redraw on the next pass of the
    // event loop); 1 h gives 1400 ms; 24 h gives 86400000/1500 − 1000 = 56600 ms.
    const qint64 interval = qMax<qint64>(0, span / 1500 - 1000);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Waits for what is left of the interval since the last redraw, clamped to [0, interval]: with
    // an interval of 56600 and a redraw 20000 ms ago, this is 36600.
    m_redraw.start(int(qBound<qint64>(0, m_lastRedraw + interval - now, interval)));
}

void TrendWindow::refresh()
{
    if (m_following) {
        const qint64 span = spans().at(spanIndex()).ms;
        const TrendRing &ring = m_data.ring();
        // The window ends at the newest sample, or at the present time when the ring is empty, and
        // reaches one span back.
        m_to = ring.isEmpty() ? QDateTime::currentMSecsSinceEpoch() : ring.lastTime();
        m_from = m_to - span;
    }
    updateView();
}

void TrendWindow::updateView()
{
    // Stamped on every redraw, manual ones included, as the base for onSample's delay.
    m_lastRedraw = QDateTime::currentMSecsSinceEpoch();
    const TrendRing &ring = m_data.ring();
    QHash<QString, QPair<double, double>> ranges;
    for (int reading : m_series.keys()) {
        // Each run is a list of points that the ring returns as one joined stretch, capped at
        // MaxPointsPerSeries; several runs mean gaps.
        const QList<QList<QPointF>> runs = ring.runs(reading, m_from, m_to, MaxPointsPerSeries);
        // Series are only ever added here, never removed; surplus series are emptied below and
        // reused later.
        while (m_series.value(reading).size() < runs.size())
            addRunSeries(reading);
        const QList<QLineSeries *> &series = m_series[reading];
        for (int i = 0; i < series.size(); ++i) {
            const QList<QPointF> pts = i < runs.size() ? runs[i] : QList<QPointF>();
            // A run of one sample between two gaps has no line to draw: it shows as a dot.
            series[i]->setPointsVisible(pts.size() == 1);
            series[i]->replace(pts);
        }
        const QString unit = unitOf(reading);
        // The minimum and maximum are gathered per unit across every reading that shares that
        // axis.
        for (const QList<QPointF> &run : runs)
            for (const QPointF &p : run) {
                auto r = ranges.find(unit);
                if (r == ranges.end())
                    ranges.insert(unit, {p.y(), p.y()});
                else
                    r.value() = {qMin(r->first, p.y()), qMax(r->second, p.y())};
            }
    }
    m_timeAxis->setRange(QDateTime::fromMSecsSinceEpoch(m_from), QDateTime::fromMSecsSinceEpoch(m_to));
    const qint64 span = m_to - m_from;
    // Spans up to 1 h show seconds; longer spans show day and hour.
    m_timeAxis->setFormat(span <= 3600LL * 1000 ? QStringLiteral("HH:mm:ss") : QStringLiteral("dd HH:mm"));
    for (auto it = m_axes.begin(); it != m_axes.end(); ++it) {
        // A unit with no points in the window gets 0..1.
        const auto r = ranges.value(it.key(), {0.0, 1.0});
        double lo = r.first, hi = r.second;
        // E.g. values 10..20 are padded by 0.8 to 9.2..20.8; a flat 230 becomes 218.5..241.5; a
        // flat 0 becomes −1..1.
        const double pad = qMax(1e-3, (hi - lo) * 0.08);
        if (hi - lo < 1e-9) {
            lo -= qMax(1.0, std::abs(lo) * 0.05);
            hi += qMax(1.0, std::abs(hi) * 0.05);
        } else {
            lo -= pad;
            hi += pad;
        }
        it.value()->setRange(lo, hi);
    }
    // A placed cursor is re-read at its time so that its text follows new data; otherwise the line
    // shows the summary.
    if (m_cursorTime > 0 && m_cursorLine->isVisible())
        setCursorTime(m_cursorTime);
    else
        m_cursorLabel->setText(summaryText());
}

QString TrendWindow::summaryText() const
{
    const TrendRing &ring = m_data.ring();
    const int first = ring.lowerBound(m_from);
    // Using m_to + 1 as the end bound makes samples at exactly m_to count as shown.
    const int end = ring.lowerBound(m_to + 1);
    if (end <= first)
        return livetext::NoData.text(m_lang);
    int without = 0;
    for (int i = first; i < end; ++i)
        without += ring.hasValues(i) ? 0 : 1;
    // This threshold is 24 h, not the axis's 1 h, so the summary keeps seconds longer than the
    // axis labels do.
    const QString format = m_to - m_from <= 24LL * 3600 * 1000 ? QStringLiteral("HH:mm:ss") : QStringLiteral("dd HH:mm");
    QString text = livetext::SamplesShown.text(m_lang).arg(end - first).arg(
        QDateTime::fromMSecsSinceEpoch(ring.time(first)).toString(format),
        QDateTime::fromMSecsSinceEpoch(ring.time(end - 1)).toString(format));
    if (without > 0)
        text += livetext::Separator.text(m_lang) + livetext::PollsWithoutValues.text(m_lang).arg(without);
    return text;
}

void TrendWindow::onCursorMoved(const QPointF &scenePos)
{
    const QPointF inChart = m_chart->mapFromScene(scenePos);
    // Outside the plot area the move is ignored, and the cursor keeps its last time and text.
    if (!m_chart->plotArea().contains(inChart)) {
        return;
    }
    const QPointF value = m_chart->mapToValue(inChart);
    setCursorTime(qint64(value.x()));
}

QString TrendWindow::setCursorTime(qint64 timeMs)
{
    m_cursorTime = timeMs;
    const TrendRing &ring = m_data.ring();
    const int i = ring.nearest(timeMs);
    // Negative when the ring has no sample to offer.
    if (i < 0) {
        m_cursorLabel->setText(livetext::NoData.text(m_lang));
        m_cursorLine->hide();
        return m_cursorLabel->text();
    }
    const qint64 t = ring.time(i);
    QStringList parts;
    for (int r : plotted()) {
        const float v = ring.value(i, r);
        const QString unit = unitOf(r);
        // A NaN value shows as a dash; a unit, when there is one, follows after a space.
        parts << QStringLiteral("%1 = %2%3").arg(readingName(r),
                                                   std::isnan(v) ? QStringLiteral("—") : formatReading(r, double(v)),
                                                   unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
    }
    const QString text = QStringLiteral("%1 %2:  %3")
                             .arg(livetext::Cursor.text(m_lang),
                                  QDateTime::fromMSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                  parts.join(QStringLiteral(";  ")));
    m_cursorLabel->setText(text);
    // The line at the sample's time across the plot area.
    const QRectF area = m_chart->plotArea();
    // Positions are mapped with a plotted series (all share the time axis), or with null when
    // nothing is plotted.
    QLineSeries *any = m_series.isEmpty() || m_series.begin()->isEmpty() ? nullptr : m_series.begin()->first();
    const QPointF at = m_chart->mapToPosition(QPointF(double(t), 0), any);
    // The line shows only when the sample's time falls within the plot area horizontally.
    if (at.x() >= area.left() && at.x() <= area.right()) {
        m_cursorLine->setLine(at.x(), area.top(), at.x(), area.bottom());
        m_cursorLine->show();
    } else {
        m_cursorLine->hide();
    }
    return text;
}

bool TrendWindow::exportPng(const QString &path, safefile::Result *why)
{
    // Hidden so that it is left out of the picture; it stays hidden until setCursorTime is next
    // called.
    m_cursorLine->hide();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Stays as CannotWrite naming PNG when encoding fails; otherwise it is replaced by the result
    // of saving the file.
    safefile::Result r{safefile::Status::CannotWrite, QStringLiteral("PNG")};
    if (m_view->grab().save(&buffer, "PNG"))
        r = safefile::saveFileAtomically(path, png);
    if (why)
        *why = r;
    return r.ok();
}

bool TrendWindow::exportCsv(const QString &path, safefile::Result *why) const
{
    QByteArray text;
    // Columns follow plotted() order, and the rows cover the same window as the view, with m_to
    // included.
    const QList<int> cols = plotted();
    QStringList head{QStringLiteral("time")};
    for (int r : cols) {
        const QString unit = unitOf(r);
        const QString key = QString::fromLatin1(readingTable()[r].key);
        head << (unit.isEmpty() ? key : QStringLiteral("%1 [%2]").arg(key, unit));
    }
    text += head.join(QLatin1Char(',')).toUtf8() + '\n';
    const TrendRing &ring = m_data.ring();
    const int end = ring.lowerBound(m_to + 1);
    for (int i = ring.lowerBound(m_from); i < end; ++i) {
        // Each row holds the sample's time, then one formatted value per column.
        QStringList line{CsvRecorder::timestamp(ring.time(i))};
        for (int r : cols)
            line << formatReading(r, double(ring.value(i, r)));
        text += line.join(QLatin1Char(',')).toUtf8() + '\n';
    }
    const safefile::Result r = safefile::saveFileAtomically(path, text);
    if (why)
        *why = r;
    return r.ok();
}

void TrendWindow::exportPngAsked()
{
    const QString path = QFileDialog::getSaveFileName(this, livetext::ExportPng.text(m_lang),
                                                      QStringLiteral("trends.png"), QStringLiteral("PNG (*.png)"));
    safefile::Result why;
    // An empty path means the dialog was cancelled; only a failed save shows a warning.
    if (!path.isEmpty() && !exportPng(path, &why))
        QMessageBox::warning(this, windowTitle(), safefile::message(why, path, m_lang));
}

void TrendWindow::exportCsvAsked()
{
    const QString path = QFileDialog::getSaveFileName(this, livetext::ExportCsv.text(m_lang),
                                                      QStringLiteral("trends.csv"), QStringLiteral("CSV (*.csv)"));
    safefile::Result why;
    if (!path.isEmpty() && !exportCsv(path, &why))
        QMessageBox::warning(this, windowTitle(), safefile::message(why, path, m_lang));
}

} // namespace krv
