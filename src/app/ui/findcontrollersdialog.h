#pragma once
// "Find controllers…": asks every station of a range (From/To, 1..254 at first) of the open line
// for its identification and lists those that answer; a click on one selects its station
// address. Reads only.
#include "domain/language.h"
#include "session/stationscanner.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace krv {

class FindControllersDialog : public QDialog
{
    Q_OBJECT
public:
    FindControllersDialog(ModbusLink *link, Language lang, QWidget *parent = nullptr);

    // Starts the scan of stations from..to (shown in the From/To fields; swapped when from > to).
    void start(int from = 1, int to = 254);
    QSpinBox *fromBox() const { return m_from; }
    QSpinBox *toBox() const { return m_to; }
    QPushButton *searchButton() const { return m_search; }
    StationScanner &scanner() { return m_scanner; }
    QTreeWidget *list() const { return m_list; }
    // The station the user clicked (0: none).
    int chosenStation() const { return m_chosen; }

signals:
    void stationChosen(int station);

private:
    void onFound(const FoundStation &s);
    void onFinished(bool cancelled);
    void onClicked(QTreeWidgetItem *item);
    void setRunning(bool running);

    StationScanner m_scanner;
    Language m_lang;
    QLabel *m_status;
    QProgressBar *m_progress;
    QTreeWidget *m_list;
    QPushButton *m_cancel;
    QSpinBox *m_from;
    QSpinBox *m_to;
    QPushButton *m_search;
    int m_chosen = 0;
};

} // namespace krv
