#pragma once
// "Find controllers…": asks every station of the open line for its identification and lists
// those that answer; a click on one selects its station address. Reads only.
#include "domain/language.h"
#include "session/stationscanner.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace krv {

class FindControllersDialog : public QDialog
{
    Q_OBJECT
public:
    FindControllersDialog(ModbusLink *link, Language lang, QWidget *parent = nullptr);

    // Starts the scan of stations from..to.
    void start(int from = 1, int to = 254);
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

    StationScanner m_scanner;
    Language m_lang;
    QLabel *m_status;
    QProgressBar *m_progress;
    QTreeWidget *m_list;
    QPushButton *m_cancel;
    int m_chosen = 0;
};

} // namespace krv
