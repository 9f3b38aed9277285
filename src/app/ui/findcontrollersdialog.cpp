#include "app/ui/findcontrollersdialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace krv {

namespace {

QString moduleText(ModuleType t, Language lang)
{
    return t == ModuleType::AutoStart ? pick(lang, "Auto Start Module", "自启动模块") : pick(lang, "AMF Module", "AMF 模块");
}

} // namespace

FindControllersDialog::FindControllersDialog(ModbusLink *link, Language lang, QWidget *parent)
    : QDialog(parent), m_scanner(link), m_lang(lang)
{
    setObjectName(QStringLiteral("FindControllersDialog"));
    setWindowTitle(pick(lang, "Find controllers", "查找控制器"));
    m_status = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({pick(lang, "Station", "站号"), pick(lang, "Module type", "模块类型"),
                             pick(lang, "Software version", "软件版本")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_cancel = new QPushButton(pick(lang, "Cancel", "取消"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel_Command"));
    auto *hint = new QLabel(pick(lang, "Click a controller to select its station address.", "单击控制器以选择其站号。"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addWidget(m_list, 1);
    layout->addWidget(hint);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    resize(420, 360);

    connect(&m_scanner, &StationScanner::progress, this, [this](int done, int total, int station) {
        m_progress->setMaximum(total);
        m_progress->setValue(done);
        m_status->setText(pick(m_lang, "Asking station %1…", "正在询问站号 %1...").arg(station));
    });
    connect(&m_scanner, &StationScanner::stationFound, this, &FindControllersDialog::onFound);
    connect(&m_scanner, &StationScanner::finished, this, &FindControllersDialog::onFinished);
    connect(m_list, &QTreeWidget::itemClicked, this, &FindControllersDialog::onClicked);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_scanner.running())
            m_scanner.cancel();
        else
            reject();
    });
}

void FindControllersDialog::start(int from, int to)
{
    m_list->clear();
    m_chosen = 0;
    m_progress->setRange(0, to - from + 1);
    m_progress->setValue(0);
    m_cancel->setText(pick(m_lang, "Cancel", "取消"));
    if (!m_scanner.start(from, to))
        onFinished(false);
}

void FindControllersDialog::onFound(const FoundStation &s)
{
    auto *item = new QTreeWidgetItem(m_list, {QString::number(s.station), moduleText(s.type, m_lang),
                                              s.version >= 0 ? QString::number(s.version) : QStringLiteral("-")});
    item->setData(0, Qt::UserRole, s.station);
}

void FindControllersDialog::onFinished(bool cancelled)
{
    const LinkResult &failure = m_scanner.failure();
    if (!failure.ok())
        m_status->setText(failure.diagnosis(m_lang == Language::Chinese));
    else if (cancelled)
        m_status->setText(pick(m_lang, "Search cancelled: %1 found.", "查找已取消：找到 %1 个。").arg(m_list->topLevelItemCount()));
    else
        m_status->setText(pick(m_lang, "%1 controllers found.", "找到 %1 个控制器。").arg(m_list->topLevelItemCount()));
    m_cancel->setText(pick(m_lang, "Close", "关闭"));
}

void FindControllersDialog::onClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    m_chosen = item->data(0, Qt::UserRole).toInt();
    m_scanner.cancel();
    emit stationChosen(m_chosen);
    accept();
}

} // namespace krv
