/*
 * Lays out four buttons and creates each window on first request, as a child of the bar, deleting
 * them in the destructor. The QPointer fields turn null if a window is destroyed elsewhere, so the
 * next request builds a new one. The Record button and LiveData's recording state are kept in step
 * through recordingChanged and syncRecordButton, and recordingFailed brings a non-modal warning.
 * The traffic dock lives in the trends window, so opening the traffic list first creates that
 * window.
 */
#include "history/ui/livedatabar.h"
#include "io/apppaths.h"
#include "history/historystore.h"
#include "history/livedata.h"
#include "history/ui/historywindow.h"
#include "history/ui/livedatatexts.h"
#include "history/ui/trafficdock.h"
#include "history/ui/trendwindow.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>

namespace krv {

LiveDataBar::LiveDataBar(LiveData &data, HistoryStore *history, Language lang, QWidget *parent)
    : QWidget(parent), m_data(data), m_store(history), m_lang(lang)
{
    setObjectName(QStringLiteral("LiveData_Bar"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(3);
    const auto button = [&](const char *name, const BiText &caption) {
        auto *b = new QPushButton(caption.text(lang));
        b->setObjectName(QLatin1String(name));
        // Reached with Tab, not taken by a click (the page keeps the focus it had).
        b->setFocusPolicy(Qt::TabFocus);
        // The same padding appears in both of syncRecordButton's styles, so the button keeps its
        // size when it changes colour.
        b->setStyleSheet(QStringLiteral("QPushButton { padding: 1px 6px; }"));
        h->addWidget(b);
        return b;
    };
    connect(button("Trends_Command", livetext::Trends), &QPushButton::clicked, this, [this] { openTrends(); });
    m_record = button("Record_Command", livetext::Record);
    m_record->setCheckable(true);
    // Toggled rather than clicked: a screen reader's toggle action turns it without a click. The
    // button follows the recording, which then already is as the button says.
    connect(m_record, &QPushButton::toggled, this, [this](bool on) {
        // syncRecordButton's setChecked emits toggled again; this check stops that echo from
        // starting or stopping the recording a second time.
        if (on != m_data.recording())
            setRecording(on);
    });
    connect(button("History_Command", livetext::History), &QPushButton::clicked, this, [this] { openHistory(); });
    connect(button("Traffic_Command", livetext::Traffic), &QPushButton::clicked, this, [this] { openTraffic(); });
    connect(&m_data, &LiveData::recordingChanged, this, &LiveDataBar::syncRecordButton);
    connect(&m_data, &LiveData::recordingFailed, this, &LiveDataBar::showRecordingFailure);
}

void LiveDataBar::showRecordingFailure()
{
    // Not modal: the failure comes in the middle of a polling cycle, which goes on.
    auto *box = new QMessageBox(QMessageBox::Warning, livetext::Record.text(m_lang),
                                livetext::RecordingStopped.text(m_lang).arg(m_data.recorder().errorText(m_lang)),
                                QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("RecordingStopped_Box"));
    // Nothing else keeps the box, so it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

LiveDataBar::~LiveDataBar()
{
    // A window already destroyed leaves a null QPointer, and deleting null does nothing.
    delete m_traffic;
    delete m_trends;
    delete m_history;
}

TrendWindow *LiveDataBar::trends()
{
    if (!m_trends) {
        m_trends = new TrendWindow(m_data, m_lang, this);
        // The bar is the parent, so the window is freed with it, but the Window flag makes it a
        // separate top-level window.
        m_trends->setWindowFlag(Qt::Window);
    }
    return m_trends;
}

TrendWindow *LiveDataBar::openTrends()
{
    TrendWindow *w = trends();
    w->show();
    w->raise();
    w->activateWindow();
    // The traffic list docks into the trends window when both are open.
    if (m_traffic && m_traffic->isVisible() && m_traffic->isFloating()) {
        w->addDockWidget(Qt::BottomDockWidgetArea, m_traffic);
        m_traffic->setFloating(false);
    }
    return w;
}

HistoryWindow *LiveDataBar::openHistory()
{
    if (!m_history) {
        // Without a store, a default HistoryStore is made and owned by m_noStore. It lives as long
        // as the bar, so the window's reference stays valid.
        if (!m_store) {
            m_noStore = std::make_unique<HistoryStore>();
            m_store = m_noStore.get();
        }
        m_history = new HistoryWindow(*m_store, m_lang, this);
    }
    m_history->show();
    m_history->raise();
    // showEvent reloads only when the window was hidden; this call also refreshes a window that
    // was already open.
    m_history->reload();
    return m_history;
}

TrafficDock *LiveDataBar::openTraffic()
{
    TrendWindow *host = trends();
    if (!m_traffic) {
        // The dock is parented to the trends window and docked at its bottom on creation.
        m_traffic = new TrafficDock(m_data.traffic(), m_lang, host);
        host->addDockWidget(Qt::BottomDockWidgetArea, m_traffic);
    }
    if (!host->isVisible()) {
        // On its own while the trends window is closed; it docks there once both are open.
        m_traffic->setFloating(true);
        m_traffic->resize(980, 360);
    }
    m_traffic->show();
    m_traffic->raise();
    return m_traffic;
}

bool LiveDataBar::setRecording(bool on)
{
    if (!on) {
        m_data.stopRecording();
        return true;
    }
    QString why;
    // On failure, the button the user checked is set back from the actual state, and the toggled
    // handler then sees no difference and does nothing.
    if (!m_data.startRecording(AppPaths::recordingsLocation(), &why)) {
        syncRecordButton();
        QMessageBox::warning(window(), livetext::Record.text(m_lang),
                             livetext::CannotRecord.text(m_lang).arg(m_data.recorder().errorText(m_lang)));
        return false;
    }
    return true;
}

// Runs on every recordingChanged, so the caption, tooltip and red style follow the recording
// whoever started or stopped it.
void LiveDataBar::syncRecordButton()
{
    const bool on = m_data.recording();
    m_record->setChecked(on);
    m_record->setText(on ? livetext::StopRecord.text(m_lang) : livetext::Record.text(m_lang));
    m_record->setToolTip(on ? livetext::RecordingTo.text(m_lang).arg(m_data.recorder().currentFile()) : QString());
    m_record->setStyleSheet(on ? QStringLiteral("QPushButton { padding: 1px 6px; color: white; background: #c00000; }")
                               : QStringLiteral("QPushButton { padding: 1px 6px; }"));
}

} // namespace krv
