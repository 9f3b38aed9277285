#pragma once
// "Fleet…": the controllers that Sparkplug edge nodes publish on a broker, one row each
// (online/offline, state line, alarms, key read-outs, last seen), live, sortable and filterable,
// a shutdown row in red, an offline one greyed. A double click asks the main window to open that
// controller over the port its birth names. Needs nothing but the broker; a user name and
// password and TLS files as the broker asks (fleetconnection.h).
#include "domain/language.h"
#include "sparkplug/fleetconnection.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace krv::sparkplug {

class FleetModel;
class MqttClient;

class FleetWindow : public QWidget
{
    Q_OBJECT
public:
    explicit FleetWindow(Language lang, QWidget *parent = nullptr);
    ~FleetWindow() override;

    FleetModel &model() { return *m_model; }
    QTableView *table() const { return m_table; }
    // The broker, group, user name, password and TLS files in the entries.
    FleetConnection connection() const;
    void setConnection(const FleetConnection &c);
    // Connects to the broker URL and group in the entries (Connect does the same).
    void connectToBroker();

signals:
    void openController(const QString &port, int station);

private:
    void updateStatus();
    QLineEdit *fileEntry(const char *name, const QString &value, const QString &title);

    Language m_lang;
    FleetModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QTableView *m_table;
    QLineEdit *m_broker;
    QLineEdit *m_group;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLineEdit *m_caFile;
    QLineEdit *m_certFile;
    QLineEdit *m_keyFile;
    QLineEdit *m_filter;
    QLabel *m_status;
    std::unique_ptr<MqttClient> m_client;
    QString m_connection; // the last message of the connection
    bool m_fitted = false;
};

} // namespace krv::sparkplug
