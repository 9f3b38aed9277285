#pragma once
// The monitoring page's row of live-data buttons: "Trends", "Record", "History", "Traffic".
// It opens the windows (made when first asked for) and starts and stops the recording.
#include "history/ui/historywindow.h"
#include "history/ui/trafficdock.h"
#include "history/ui/trendwindow.h"
#include "domain/language.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace krv {

class LiveData;

class LiveDataBar : public QWidget
{
    Q_OBJECT
public:
    // `history` may be null: the History window then says that there is none.
    LiveDataBar(LiveData &data, HistoryStore *history, Language lang, QWidget *parent = nullptr);
    ~LiveDataBar() override;

    TrendWindow *openTrends();
    HistoryWindow *openHistory();
    TrafficDock *openTraffic();
    // Starts or stops the recording as the "Record" button does; false when it cannot start.
    bool setRecording(bool on);

    TrendWindow *trendWindow() const { return m_trends; }
    HistoryWindow *historyWindow() const { return m_history; }
    TrafficDock *trafficDock() const { return m_traffic; }

private:
    TrendWindow *trends();
    void syncRecordButton();
    void showRecordingFailure();

    LiveData &m_data;
    HistoryStore *m_store;
    std::unique_ptr<HistoryStore> m_noStore;
    Language m_lang;
    QPushButton *m_record;
    QPointer<TrendWindow> m_trends;
    QPointer<HistoryWindow> m_history;
    QPointer<TrafficDock> m_traffic;
};

} // namespace krv
