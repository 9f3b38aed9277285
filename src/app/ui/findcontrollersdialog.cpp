/*
 * Lets the user scan a range of station addresses for controllers and pick one of them. Search
 * calls start, which hands the range to the StationScanner built on the given link. The scanner's
 * progress, stationFound and finished signals move the bar and the status text, add rows through
 * onFound and end the run through onFinished. Clicking a row stops the scan, emits stationChosen
 * with that row's station and accepts the dialog. The Cancel button stops a running scan,
 * otherwise closes the dialog, and is relabelled Close once a run ends.
 */
#include "app/ui/findcontrollersdialog.h"
#include "presentation/ui/accessiblenames.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace krv {

namespace {

// As the configuration editor names the module types.
QString moduleText(ModuleType t, Language lang)
{
    // Every type other than AutoStart is named as the AMF module.
    return t == ModuleType::AutoStart ? pick(lang, QT_TRANSLATE_NOOP("krv740", "Auto Start Module")) : pick(lang, QT_TRANSLATE_NOOP("krv740", "AMF Module"));
}

} // namespace

FindControllersDialog::FindControllersDialog(ModbusLink *link, Language lang, QWidget *parent)
    : QDialog(parent), m_scanner(link), m_lang(lang)
{
    setObjectName(QStringLiteral("FindControllersDialog"));
    setWindowTitle(pick(lang, QT_TRANSLATE_NOOP("krv740", "Find controllers")));
    m_status = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({pick(lang, QT_TRANSLATE_NOOP("krv740", "Station")), pick(lang, QT_TRANSLATE_NOOP("krv740", "Module type")),
                             pick(lang, QT_TRANSLATE_NOOP("krv740", "Software version"))});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // However small the dialog is made, the list keeps every column readable (the longest module
    // name, five-digit versions) and a few rows.
    {
        // Each column gets the wider of its header hint and a sample of its widest content plus
        // two M widths of padding. The total width also counts both frame edges and the vertical
        // scroll bar.
        const QFontMetrics fm = m_list->fontMetrics();
        const int pad = 2 * fm.horizontalAdvance(QLatin1Char('M'));
        // The samples are the highest station, the longer of the two module names in the current
        // language, and a five-digit version.
        const QString widest[] = {QStringLiteral("254"),
                                  fm.horizontalAdvance(moduleText(ModuleType::AutoStart, lang))
                                          > fm.horizontalAdvance(moduleText(ModuleType::AMF, lang))
                                      ? moduleText(ModuleType::AutoStart, lang)
                                      : moduleText(ModuleType::AMF, lang),
                                  QStringLiteral("65535")};
        int width = 2 * m_list->frameWidth() + m_list->verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < 3; ++c)
            width += qMax(m_list->header()->sectionSizeHint(c), fm.horizontalAdvance(widest[c]) + pad);
        // The height holds the header and four rows, each the font height plus 4 pixels.
        m_list->setMinimumSize(width, m_list->header()->sizeHint().height() + 4 * (fm.height() + 4)
                                          + 2 * m_list->frameWidth());
    }
    m_cancel = new QPushButton(pick(lang, QT_TRANSLATE_NOOP("krv740", "Cancel")), this);
    m_cancel->setObjectName(QStringLiteral("Cancel_Command"));
    auto *hint = new QLabel(pick(lang, QT_TRANSLATE_NOOP("krv740", "Click a controller to select its station address.")), this);
    hint->setWordWrap(true);

    // The range of stations asked.
    auto station = [this](const char *name) {
        auto *box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(1, 254);
        return box;
    };
    m_from = station("From_Station");
    m_to = station("To_Station");
    // The range starts out covering every station, 1 to 254.
    m_to->setValue(254);
    m_search = new QPushButton(pick(lang, QT_TRANSLATE_NOOP("krv740", "Search")), this);
    m_search->setObjectName(QStringLiteral("Search_Command"));
    auto *range = new QHBoxLayout;
    auto *fromLabel = new QLabel(pick(lang, QT_TRANSLATE_NOOP("krv740", "Stations from")), this);
    auto *toLabel = new QLabel(pick(lang, QT_TRANSLATE_NOOP("krv740", "to")), this);
    labelFields(fromLabel, {m_from});
    labelFields(toLabel, {m_to});
    range->addWidget(fromLabel);
    range->addWidget(m_from);
    range->addWidget(toLabel);
    range->addWidget(m_to);
    range->addStretch(1);
    range->addWidget(m_search);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addWidget(m_list, 1);
    layout->addWidget(hint);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    resize(420, 360);
    // A screen reader knows the list by the window's title and the hint below it; the keyboard
    // goes through the dialog in reading order.
    m_list->setAccessibleName(windowTitle());
    m_list->setAccessibleDescription(hint->text());
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_search);
    setTabOrder(m_search, m_list);
    setTabOrder(m_list, m_cancel);

    // The maximum is taken from each report, so the bar follows the scanner's own count even if
    // that differs from the range set in start.
    connect(&m_scanner, &StationScanner::progress, this, [this](int done, int total, int station) {
        m_progress->setMaximum(total);
        m_progress->setValue(done);
        m_status->setText(pick(m_lang, QT_TRANSLATE_NOOP("krv740", "Asking station %1…")).arg(station));
    });
    connect(&m_scanner, &StationScanner::stationFound, this, &FindControllersDialog::onFound);
    connect(&m_scanner, &StationScanner::finished, this, &FindControllersDialog::onFinished);
    connect(m_list, &QTreeWidget::itemClicked, this, &FindControllersDialog::onClicked);
    connect(m_search, &QPushButton::clicked, this, [this] { start(m_from->value(), m_to->value()); });
    // While a scan runs, Cancel only stops it and the dialog stays open to show the result; a
    // later press closes the dialog.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_scanner.running())
            m_scanner.cancel();
        else
            reject();
    });
}

void FindControllersDialog::start(int from, int to)
{
    // A reversed range is swapped and written back to the boxes. For example, 200 to 10 scans
    // 10..200 and the progress range becomes 0..191.
    if (from > to)
        std::swap(from, to);
    m_from->setValue(from);
    m_to->setValue(to);
    m_list->clear();
    // The choice from a previous run is forgotten.
    m_chosen = 0;
    m_progress->setRange(0, to - from + 1);
    m_progress->setValue(0);
    m_cancel->setText(pick(m_lang, QT_TRANSLATE_NOOP("krv740", "Cancel")));
    setRunning(true);
    // When the scanner does not start, onFinished runs at once, so the controls are enabled again
    // and the status shows the failure or the count.
    if (!m_scanner.start(from, to))
        onFinished(false);
}

void FindControllersDialog::setRunning(bool running)
{
    m_from->setEnabled(!running);
    m_to->setEnabled(!running);
    m_search->setEnabled(!running);
}

void FindControllersDialog::onFound(const FoundStation &s)
{
    auto *item = new QTreeWidgetItem(m_list, {QString::number(s.station), moduleText(s.type, m_lang),
                                              s.version >= 0 ? QString::number(s.version) : QStringLiteral("-")});
    // The station number is kept in column 0's user data, so onClicked reads it without parsing
    // the text. A negative version shows as a dash.
    item->setData(0, Qt::UserRole, s.station);
}

void FindControllersDialog::onFinished(bool cancelled)
{
    const LinkResult &failure = m_scanner.failure();
    // A link failure outranks cancellation in the status text.
    if (!failure.ok())
        m_status->setText(failure.diagnosis(m_lang));
    else if (cancelled)
        m_status->setText(pick(m_lang, QT_TRANSLATE_NOOP("krv740", "Search cancelled: %1 found.")).arg(m_list->topLevelItemCount()));
    else
        m_status->setText(pick(m_lang, QT_TRANSLATE_NOOP("krv740", "%1 controllers found.")).arg(m_list->topLevelItemCount()));
    m_cancel->setText(pick(m_lang, QT_TRANSLATE_NOOP("krv740", "Close")));
    setRunning(false);
}

void FindControllersDialog::onClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    m_chosen = item->data(0, Qt::UserRole).toInt();
    // The scan is cancelled before the station is reported and the dialog accepted.
    m_scanner.cancel();
    emit stationChosen(m_chosen);
    accept();
}

} // namespace krv
