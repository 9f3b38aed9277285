/*
 * A top-level window that subscribes to one Sparkplug group on an MQTT broker and shows the fleet
 * in a sortable, filterable table. The connection fields start from
 * FleetConnection::fromEnvironment() and are read or set as a whole through connection() and
 * setConnection(). Connect turns them into BrokerOptions and replaces any earlier MqttClient. Each
 * time that client connects, the window subscribes to the group and announces itself as an online
 * host. Received messages go to FleetModel::queueMessage, FleetProxy adds sorting, filtering and
 * row colours, and the status line joins the model's counts with the latest connection text kept
 * in m_connection.
 */
#include "sparkplug/ui/fleetwindow.h"
#include "presentation/ui/accessiblenames.h"
#include "sparkplug/fleetmodel.h"
#include "sparkplug/mqttclient.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace krv::sparkplug {

namespace {

// Sorting and filtering over every column, and the row colours: a shutdown red, an offline
// controller grey.
class FleetProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Colours come from the source row's roles, so every cell of a row looks the same; other roles
    // pass through unchanged.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
            const QModelIndex src = mapToSource(index);
            const bool shutdown = src.data(FleetModel::ShutdownRole).toBool();
            const bool online = src.data(FleetModel::OnlineRole).toBool();
            // Shutdown is checked before online, so a shutdown row that is also offline shows
            // white on red, not grey.
            if (role == Qt::BackgroundRole && shutdown)
                return QBrush(QColor(0xF0, 0x40, 0x40));
            if (role == Qt::ForegroundRole && shutdown)
                return QBrush(Qt::white);
            if (role == Qt::ForegroundRole && !online)
                return QBrush(Qt::gray);
            // A normal online row returns no brush, leaving the view's default colours.
            return {};
        }
        return QSortFilterProxyModel::data(index, role);
    }
};

} // namespace

FleetWindow::FleetWindow(Language lang, QWidget *parent)
    : QWidget(parent, Qt::Window), m_lang(lang), m_model(new FleetModel(lang, this)), m_proxy(new FleetProxy(this))
{
    setObjectName(QStringLiteral("FleetWindow"));
    setWindowTitle(pick(lang, QT_TRANSLATE_NOOP("krv740", "Fleet")));
    // Every field, the password included, is prefilled from the environment.
    const FleetConnection c = FleetConnection::fromEnvironment();
    m_broker = new QLineEdit(c.url, this);
    m_broker->setObjectName(QStringLiteral("Fleet_Broker"));
    m_broker->setMinimumWidth(220);
    m_broker->setToolTip(pick(lang, QT_TRANSLATE_NOOP("krv740", "mqtt://HOST:PORT, or mqtts://HOST:PORT for TLS")));
    m_group = new QLineEdit(c.group, this);
    m_group->setObjectName(QStringLiteral("Fleet_Group"));
    m_group->setPlaceholderText(pick(lang, QT_TRANSLATE_NOOP("krv740", "Sparkplug group")));
    m_user = new QLineEdit(c.username, this);
    m_user->setObjectName(QStringLiteral("Fleet_User"));
    m_user->setPlaceholderText(pick(lang, QT_TRANSLATE_NOOP("krv740", "none")));
    m_password = new QLineEdit(c.password, this);
    m_password->setObjectName(QStringLiteral("Fleet_Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_caFile = fileEntry("Fleet_CaFile", c.caFile, pick(lang, QT_TRANSLATE_NOOP("krv740", "CA certificate of the broker")));
    m_certFile = fileEntry("Fleet_CertFile", c.certFile, pick(lang, QT_TRANSLATE_NOOP("krv740", "Client certificate")));
    m_keyFile = fileEntry("Fleet_KeyFile", c.keyFile, pick(lang, QT_TRANSLATE_NOOP("krv740", "Client key")));
    auto *connectButton = new QPushButton(pick(lang, QT_TRANSLATE_NOOP("krv740", "Connect")), this);
    connectButton->setObjectName(QStringLiteral("Fleet_Connect"));
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("Fleet_Filter"));
    m_filter->setPlaceholderText(pick(lang, QT_TRANSLATE_NOOP("krv740", "Filter")));
    m_filter->setClearButtonEnabled(true);

    m_proxy->setSourceModel(m_model);
    // -1 lets the filter text match in any column.
    m_proxy->setFilterKeyColumn(-1);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Sorts by the model's SortRole rather than by the shown text.
    m_proxy->setSortRole(FleetModel::SortRole);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("Fleet_Table"));
    m_table->setModel(m_proxy);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(FleetModel::Controller, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Fleet_Status"));

    auto *top = new QHBoxLayout;
    auto *brokerLabel = new QLabel(pick(lang, QT_TRANSLATE_NOOP("krv740", "Broker")), this);
    auto *groupLabel = new QLabel(pick(lang, QT_TRANSLATE_NOOP("krv740", "Group")), this);
    labelFields(brokerLabel, {m_broker});
    labelFields(groupLabel, {m_group});
    // Without a label: the filter is known by its placeholder, the table by the window's title.
    m_filter->setAccessibleName(m_filter->placeholderText());
    m_table->setAccessibleName(windowTitle());
    top->addWidget(brokerLabel);
    top->addWidget(m_broker, 2);
    top->addWidget(groupLabel);
    top->addWidget(m_group, 1);
    top->addWidget(connectButton);
    top->addSpacing(12);
    top->addWidget(m_filter, 1);
    // Sign-in and TLS, as the broker asks: a file entry with its browse button each.
    auto *security = new QHBoxLayout;
    auto *userLabel = new QLabel(pick(lang, QT_TRANSLATE_NOOP("krv740", "User")), this);
    auto *passwordLabel = new QLabel(pick(lang, QT_TRANSLATE_NOOP("krv740", "Password")), this);
    labelFields(userLabel, {m_user});
    labelFields(passwordLabel, {m_password});
    security->addWidget(userLabel);
    security->addWidget(m_user, 1);
    security->addWidget(passwordLabel);
    security->addWidget(m_password, 1);
    // The keyboard goes through the window as it reads: the top row, this row, the table.
    QList<QWidget *> tabOrder{m_broker, m_group, connectButton, m_filter, m_user, m_password};
    const BiText fileLabels[] = {{QT_TRANSLATE_NOOP("krv740", "CA file")}, {QT_TRANSLATE_NOOP("krv740", "Certificate")}, {QT_TRANSLATE_NOOP3("krv740", "Key", "fleetwindow")}};
    QLineEdit *const files[] = {m_caFile, m_certFile, m_keyFile};
    // fileLabels and files are parallel arrays of three entries.
    for (int i = 0; i < 3; ++i) {
        auto *fileLabel = new QLabel(pick(lang, fileLabels[i]), this);
        labelFields(fileLabel, {files[i]});
        security->addWidget(fileLabel);
        security->addWidget(files[i], 2);
        auto *browse = new QToolButton(this);
        browse->setText(QStringLiteral("…"));
        // Each browse button is named after its field's label plus "…", so assistive tools can
        // tell the three apart.
        browse->setAccessibleName(captionName(fileLabel) + QStringLiteral(" …"));
        tabOrder << files[i] << browse;
        browse->setObjectName(files[i]->objectName() + QStringLiteral("_Browse"));
        // Each button's dialog opens at the field's current text, titled by its tooltip.
        // Cancelling returns an empty name, which leaves the field as it was.
        QLineEdit *entry = files[i];
        connect(browse, &QToolButton::clicked, this, [this, entry] {
            const QString f = QFileDialog::getOpenFileName(this, entry->toolTip(), entry->text());
            if (!f.isEmpty())
                entry->setText(f);
        });
        security->addWidget(browse);
    }
    tabOrder << m_table;
    // Chains consecutive pairs: broker, group, Connect, filter, user, password, then each file
    // field and its button, then the table.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(security);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_status);
    resize(980, 460);

    connect(connectButton, &QPushButton::clicked, this, &FleetWindow::connectToBroker);
    // Filters live on every keystroke, as plain text rather than a pattern.
    connect(m_filter, &QLineEdit::textChanged, m_proxy, &QSortFilterProxyModel::setFilterFixedString);
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // Sorting and filtering reorder rows, so the view's index is mapped to the source before
        // reading roles.
        const QModelIndex src = m_proxy->mapToSource(index);
        const QString port = src.data(FleetModel::PortRole).toString();
        // Rows without a port are ignored on double-click.
        if (!port.isEmpty())
            emit openController(port, src.data(FleetModel::StationRole).toInt());
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &FleetWindow::updateStatus);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &FleetWindow::updateStatus);
    // The columns fitted to the first rows (the last seen time whole); the user's widths after.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        // Fitting happens once, at the first insert. Later rows never resize the columns, so
        // widths the user sets stay.
        if (m_model->rowCount() > 0 && !m_fitted) {
            m_fitted = true;
            m_table->resizeColumnsToContents();
        }
    });
    // Before any connection the status shows the initial counts and an empty connection text.
    updateStatus();
}

FleetWindow::~FleetWindow() = default;

QLineEdit *FleetWindow::fileEntry(const char *name, const QString &value, const QString &title)
{
    // The tooltip doubles as the caption of the browse dialog.
    auto *e = new QLineEdit(value, this);
    e->setObjectName(QLatin1String(name));
    e->setToolTip(title);
    e->setPlaceholderText(pick(m_lang, QT_TRANSLATE_NOOP("krv740", "PEM file")));
    return e;
}

FleetConnection FleetWindow::connection() const
{
    // Fields are passed on as typed, untrimmed; fleetBrokerOptions turns them into options.
    FleetConnection c;
    c.url = m_broker->text();
    c.group = m_group->text();
    c.username = m_user->text();
    c.password = m_password->text();
    c.caFile = m_caFile->text();
    c.certFile = m_certFile->text();
    c.keyFile = m_keyFile->text();
    return c;
}

void FleetWindow::setConnection(const FleetConnection &c)
{
    m_broker->setText(c.url);
    m_group->setText(c.group);
    m_user->setText(c.username);
    m_password->setText(c.password);
    m_caFile->setText(c.caFile);
    m_certFile->setText(c.certFile);
    m_keyFile->setText(c.keyFile);
}

void FleetWindow::connectToBroker()
{
    BrokerOptions o;
    QString why;
    // On invalid settings only the reason is shown, and any existing client is left running.
    if (!fleetBrokerOptions(connection(), m_lang, &o, &why)) {
        m_connection = why;
        updateStatus();
        return;
    }
    const QString group = m_group->text().trimmed();
    // Assigning destroys the previous client, and Qt drops that client's signal connections with
    // it.
    m_client = std::make_unique<MqttClient>(o);
    // For example, group "plant" gives "spBv1.0/plant/#", which covers every node and device topic
    // of the group.
    const QString pattern = QStringLiteral("spBv1.0/%1/#").arg(group);
    connect(m_client.get(), &MqttClient::connected, this, [this, pattern] {
        // Runs on every connected signal, reconnects included, so the subscription and the online
        // state are renewed after each reconnect, both at QoS 1.
        m_client->subscribe(pattern, 1);
        // Edge nodes birth again for a host that comes online, so the table fills at once.
        m_client->publish(stateTopic(m_client->options().clientId),
                          hostStatePayload(true, QDateTime::currentMSecsSinceEpoch()), 1);
        m_connection = pick(m_lang, QT_TRANSLATE_NOOP("krv740", "Connected to %1")).arg(m_broker->text());
        updateStatus();
    });
    connect(m_client.get(), &MqttClient::disconnected, this, [this](const QString &reason) {
        m_connection = pick(m_lang, QT_TRANSLATE_NOOP("krv740", "No connection: %1")).arg(reason);
        updateStatus();
    });
    connect(m_client.get(), &MqttClient::messageReceived, m_model, &FleetModel::queueMessage);
    // Set before connecting, so whichever result signal follows replaces it.
    m_connection = pick(m_lang, QT_TRANSLATE_NOOP("krv740", "Connecting…"));
    updateStatus();
    m_client->connectToBroker();
}

void FleetWindow::updateStatus()
{
    // For example, 12 rows with 9 online give "12 controllers, 9 online" followed by four spaces
    // and the connection text.
    m_status->setText(pick(m_lang, QT_TRANSLATE_NOOP("krv740", "%1 controllers, %2 online"))
                          .arg(m_model->rowCount())
                          .arg(m_model->onlineCount())
                      + QStringLiteral("    ") + m_connection);
}

} // namespace krv::sparkplug
