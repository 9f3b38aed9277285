#include "sparkplug/ui/fleetwindow.h"
#include "sparkplug/fleetmodel.h"
#include "sparkplug/mqttclient.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace krv::sparkplug {

namespace {

// Sorting and filtering over every column, and the row colours: a shutdown red, an offline
// controller grey.
class FleetProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
            const QModelIndex src = mapToSource(index);
            const bool shutdown = src.data(FleetModel::ShutdownRole).toBool();
            const bool online = src.data(FleetModel::OnlineRole).toBool();
            if (role == Qt::BackgroundRole && shutdown)
                return QBrush(QColor(0xF0, 0x40, 0x40));
            if (role == Qt::ForegroundRole && shutdown)
                return QBrush(Qt::white);
            if (role == Qt::ForegroundRole && !online)
                return QBrush(Qt::gray);
            return {};
        }
        return QSortFilterProxyModel::data(index, role);
    }
};

QString envOr(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

} // namespace

FleetWindow::FleetWindow(Language lang, QWidget *parent)
    : QWidget(parent, Qt::Window), m_lang(lang), m_model(new FleetModel(lang, this)), m_proxy(new FleetProxy(this))
{
    setObjectName(QStringLiteral("FleetWindow"));
    setWindowTitle(pick(lang, "Fleet", "机组群"));
    m_broker = new QLineEdit(envOr("KRV740_FLEET_BROKER", QStringLiteral("mqtt://127.0.0.1:1883")), this);
    m_broker->setObjectName(QStringLiteral("Fleet_Broker"));
    m_broker->setMinimumWidth(220);
    m_group = new QLineEdit(envOr("KRV740_FLEET_GROUP", QString()), this);
    m_group->setObjectName(QStringLiteral("Fleet_Group"));
    m_group->setPlaceholderText(pick(lang, "Sparkplug group", "Sparkplug 组"));
    auto *connectButton = new QPushButton(pick(lang, "Connect", "连接"), this);
    connectButton->setObjectName(QStringLiteral("Fleet_Connect"));
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("Fleet_Filter"));
    m_filter->setPlaceholderText(pick(lang, "Filter", "筛选"));
    m_filter->setClearButtonEnabled(true);

    m_proxy->setSourceModel(m_model);
    m_proxy->setFilterKeyColumn(-1);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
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
    top->addWidget(new QLabel(pick(lang, "Broker", "代理服务器"), this));
    top->addWidget(m_broker, 2);
    top->addWidget(new QLabel(pick(lang, "Group", "组"), this));
    top->addWidget(m_group, 1);
    top->addWidget(connectButton);
    top->addSpacing(12);
    top->addWidget(m_filter, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_status);
    resize(980, 460);

    connect(connectButton, &QPushButton::clicked, this, &FleetWindow::connectToBroker);
    connect(m_filter, &QLineEdit::textChanged, m_proxy, &QSortFilterProxyModel::setFilterFixedString);
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        const QModelIndex src = m_proxy->mapToSource(index);
        const QString port = src.data(FleetModel::PortRole).toString();
        if (!port.isEmpty())
            emit openController(port, src.data(FleetModel::StationRole).toInt());
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &FleetWindow::updateStatus);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &FleetWindow::updateStatus);
    updateStatus();
}

FleetWindow::~FleetWindow() = default;

void FleetWindow::connectToBroker()
{
    BrokerOptions o;
    QString why;
    const QString group = m_group->text().trimmed();
    if (!parseBrokerUrl(m_broker->text().trimmed(), &o, &why) || !isTopicElement(group)) {
        m_connection = group.isEmpty() || !isTopicElement(group)
                           ? pick(m_lang, "Give the broker (mqtt://HOST:PORT) and the group.", "请输入代理服务器 (mqtt://HOST:PORT) 和组。")
                           : why;
        updateStatus();
        return;
    }
    o.clientId = QStringLiteral("krv740-fleet-%1").arg(QCoreApplication::applicationPid());
    m_client = std::make_unique<MqttClient>(o);
    const QString pattern = QStringLiteral("spBv1.0/%1/#").arg(group);
    connect(m_client.get(), &MqttClient::connected, this, [this, pattern] {
        m_client->subscribe(pattern, 1);
        m_connection = pick(m_lang, "Connected to %1", "已连接 %1").arg(m_broker->text());
        updateStatus();
    });
    connect(m_client.get(), &MqttClient::disconnected, this, [this](const QString &reason) {
        m_connection = pick(m_lang, "No connection: %1", "未连接：%1").arg(reason);
        updateStatus();
    });
    connect(m_client.get(), &MqttClient::messageReceived, m_model, &FleetModel::queueMessage);
    m_connection = pick(m_lang, "Connecting…", "正在连接…");
    updateStatus();
    m_client->connectToBroker();
}

void FleetWindow::updateStatus()
{
    m_status->setText(pick(m_lang, "%1 controllers, %2 online", "%1 个控制器，%2 个在线")
                          .arg(m_model->rowCount())
                          .arg(m_model->onlineCount())
                      + QStringLiteral("    ") + m_connection);
}

} // namespace krv::sparkplug
