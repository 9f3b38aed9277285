#pragma once
// The counter editors of the "Engine  Run" page: the entry boxes RunText(0..3) with their
// spinners UpDown14(0..3), the three "Set" buttons and the read-outs Run_Label(0..2).
// The rules (accepted keys, the minutes limit, the values written) are the monitoring core's
// (monitor/remotecommands.h); the requests go to whoever carries them out (the polling cycle).
#include "monitor/remotecommands.h"
#include "domain/controlname.h"
#include "monitor/ui/readoutbinding.h"

#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace krv {

class UpDown;

class EngineRunEditors : public QObject
{
    Q_OBJECT
public:
    explicit EngineRunEditors(QObject *parent = nullptr);

    // Entry box i with its spinner (one widget), a "Set" button, a read-out.
    QWidget *createEntry(int i);
    QPushButton *createSetButton(const QString &name);
    QLabel *createReading(int i);

    // Texts of the four boxes, as the counter write takes them.
    CounterInputs inputs() const;

    // Where a "Set" click goes (1 run time, 2 starts, 3 energy). Without one the click is
    // only announced with setRequested().
    void setRequestHandler(std::function<void(int request)> handler) { m_handler = std::move(handler); }
    // Language of the question a "Set" click asks before the counter is overwritten.
    void setLanguage(Language lang) { m_lang = lang; }

    // Read-outs Run_Label(0..2) from a decoded live block.
    void applyReadings(const LiveReadings &readings);
    // Empties the controller readings (they came from another controller).
    void clearReadings();
    // The read-outs this page shows, by the object names of their labels.
    static const ReadoutNames &readoutNames();
    // Names of the table that have no read-out label (made by createReading).
    QStringList unboundReadoutNames() const;

    QLineEdit *entry(int i) const { return m_entries[i]; }
    UpDown *upDown(int i) const { return m_upDowns[i]; }

    // Request number of a "Set" button by its objectName, 0 when unknown.
    static int requestOf(const QString &buttonName);

signals:
    void setRequested(int request);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTextChanged();
    QLabel *reading(const char *name) const;

    QLineEdit *m_entries[4] = {};
    UpDown *m_upDowns[4] = {};
    QLabel *m_readings[3] = {};
    std::function<void(int)> m_handler;
    Language m_lang = Language::English;
};

} // namespace krv
