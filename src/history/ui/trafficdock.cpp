/*
 * Assembles the traffic dock. The TrafficLog feeds TrafficModel, TrafficFilter hides the outcomes
 * unticked in the checkboxes, and FaultColours on top paints fault cells red for the QTableView.
 * Buttons pause and clear the log and save the shown rows as text, and the counter line follows
 * the log's statsChanged. The view keeps scrolling to the newest row only while the user has left
 * it at its end.
 */
#include "history/ui/trafficdock.h"
#include "history/ui/livedatatexts.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace krv {

namespace {
// Faults in red.
class FaultColours : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the foreground role changes: the source's FaultRole maps true to red and anything else
    // to no value, so the view's default colour applies.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::ForegroundRole)
            return QIdentityProxyModel::data(index, TrafficModel::FaultRole).toBool() ? QVariant(QColor(Qt::red))
                                                                                      : QVariant();
        return QIdentityProxyModel::data(index, role);
    }
};
} // namespace

TrafficDock::TrafficDock(TrafficLog &log, Language lang, QWidget *parent)
    : QDockWidget(livetext::Traffic.text(lang), parent), m_log(log), m_lang(lang)
{
    setObjectName(QStringLiteral("TrafficDock"));
    // The dock may sit only at the top or bottom of its host, where the wide table fits.
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    auto *body = new QWidget;
    auto *v = new QVBoxLayout(body);
    v->setContentsMargins(4, 4, 4, 4);

    auto *bar = new QHBoxLayout;
    m_pause = new QPushButton(livetext::Pause.text(lang));
    m_pause->setObjectName(QStringLiteral("Traffic_Pause"));
    m_pause->setCheckable(true);
    auto *clear = new QPushButton(livetext::Clear.text(lang));
    clear->setObjectName(QStringLiteral("Traffic_Clear"));
    bar->addWidget(m_pause);
    bar->addWidget(clear);
    bar->addSpacing(10);
    m_model = new TrafficModel(log, lang, this);
    m_filter = new TrafficFilter(this);
    m_filter->setSourceModel(m_model);
    // One checkbox per outcome, all ticked to match the filter's default of all shown; the object
    // name carries the outcome number, e.g. Traffic_Show(0).
    for (int o = 0; o < TrafficOutcomeCount; ++o) {
        auto *box = new QCheckBox(trafficOutcomeName(TrafficOutcome(o)).text(lang));
        box->setObjectName(QStringLiteral("Traffic_Show(%1)").arg(o));
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, [this, o](bool on) { m_filter->setOutcomeShown(TrafficOutcome(o), on); });
        bar->addWidget(box);
    }
    bar->addStretch();
    auto *save = new QPushButton(livetext::SaveText.text(lang));
    save->setObjectName(QStringLiteral("Traffic_Save"));
    bar->addWidget(save);
    v->addLayout(bar);

    // The chain runs model, filter, colours, view, so the colour proxy and the view see only
    // filtered rows.
    auto *colours = new FaultColours(this);
    colours->setSourceModel(m_filter);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("Traffic_Table"));
    m_table->setAccessibleName(livetext::Traffic.text(lang));
    m_table->setModel(colours);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->horizontalHeader()->setStretchLastSection(false);
    // Only the Bytes column stretches, taking the spare width; the others get fixed widths from
    // text measured below.
    m_table->horizontalHeader()->setSectionResizeMode(TrafficModel::Bytes, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(false);
    const QFontMetrics fm = m_table->fontMetrics();
    // The sample string is as wide as a full timestamp, plus padding.
    m_table->setColumnWidth(TrafficModel::Time, fm.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00.000")) + 12);
    for (int c : {TrafficModel::Direction, TrafficModel::Station, TrafficModel::Function, TrafficModel::Length,
                  TrafficModel::Crc})
        m_table->setColumnWidth(c, fm.horizontalAdvance(TrafficModel::columnTitle(c).text(lang)) + 20);
    m_table->setColumnWidth(TrafficModel::ResponseTime,
                            fm.horizontalAdvance(TrafficModel::columnTitle(TrafficModel::ResponseTime).text(lang)) + 16);
    // Wide enough for the longer of this sample text and the Refused port event name, plus
    // padding.
    m_table->setColumnWidth(TrafficModel::Outcome, qMax(fm.horizontalAdvance(QStringLiteral("exception code")),
                                                            fm.horizontalAdvance(portEventName(PortEventKind::Refused).text(lang)))
                                                           + 16);
    v->addWidget(m_table, 1);

    m_counters = new QLabel;
    m_counters->setObjectName(QStringLiteral("Traffic_Counters"));
    v->addWidget(m_counters);
    setWidget(body);
    resize(980, 360);

    connect(m_pause, &QPushButton::toggled, this, [this](bool on) { m_log.setPaused(on); });
    connect(clear, &QPushButton::clicked, &m_log, &TrafficLog::clear);
    connect(save, &QPushButton::clicked, this, &TrafficDock::saveAsked);
    connect(&m_log, &TrafficLog::statsChanged, this, &TrafficDock::updateCounters);
    // Keep the newest frame in sight while the list is scrolled to its end.
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Records whether the user left the view at its end, which decides auto-scrolling below.
        m_atBottom = value >= m_table->verticalScrollBar()->maximum();
    });
    // Listens on the top proxy, so frames hidden by the filter do not trigger a scroll.
    connect(colours, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_atBottom && isVisible())
            m_table->scrollToBottom();
    });
    updateCounters();
}

QString TrafficDock::countersText() const
{
    const TrafficStats &s = m_log.stats();
    QStringList parts;
    for (int o = 0; o < TrafficOutcomeCount; ++o)
        parts << QStringLiteral("%1 %2").arg(trafficOutcomeName(TrafficOutcome(o)).text(m_lang)).arg(s.counts[o]);
    // With no timed responses, there is no mean, so dashes go in all three places.
    const QString times =
        s.responses ? livetext::ResponseTimes.text(m_lang)
                          .arg(s.minMs)
                          .arg(QString::number(s.meanMs, 'f', 1))
                          .arg(s.maxMs)
                    : livetext::ResponseTimes.text(m_lang).arg(QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"));
    // Joined outcome counts, then the response times, then the frame count, separated by wide
    // spacing.
    return parts.join(QStringLiteral(" · ")) + QStringLiteral("    ") + times + QStringLiteral("    ")
           + livetext::Frames.text(m_lang).arg(m_log.size());
}

void TrafficDock::updateCounters()
{
    // While hidden, the text is not rebuilt on each statsChanged; the empty check lets the
    // constructor's first call fill it anyway.
    if (isVisible() || m_counters->text().isEmpty())
        m_counters->setText(countersText());
}

bool TrafficDock::saveText(const QString &path, safefile::Result *why) const
{
    QByteArray text;
    // Walks the filtered rows in view order and maps each to its source row to fetch the frame
    // from the log. The file holds only the outcomes shown, followed by the counter line.
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        const int source = m_filter->mapToSource(m_filter->index(row, 0)).row();
        text += trafficLine(m_log.frame(source), m_lang).toUtf8() + '\n';
    }
    text += countersText().toUtf8() + '\n';
    // The text is built fully in memory and written in one atomic save.
    const safefile::Result r = safefile::saveFileAtomically(path, text);
    if (why)
        *why = r;
    return r.ok();
}

void TrafficDock::saveAsked()
{
    const QString path = QFileDialog::getSaveFileName(this, livetext::SaveText.text(m_lang), QStringLiteral("traffic.txt"),
                                                      QStringLiteral("Text (*.txt)"));
    safefile::Result why;
    if (!path.isEmpty() && !saveText(path, &why))
        QMessageBox::warning(this, windowTitle(), safefile::message(why, path, m_lang));
}

} // namespace krv
