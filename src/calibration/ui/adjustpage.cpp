/*
 * Builds the Adjust page and ties it to its AdjustCycle. The constructor lays out a link banner,
 * the TXD/RXD lamps and four group boxes inside a scroll area, then wires the cycle's signals to
 * lamp, reading, banner and event-history updates. Each row's target box feeds its text into the
 * cycle, and the buttons only record requests. adjustTick hands the cycle the current link and
 * live-register count before each tick. applyCaptions sets every caption from the caption table by
 * object name and can run again on a language change.
 */
#include "calibration/ui/adjustpage.h"
#include "presentation/ui/selectonfocus.h"
#include "session/appevents.h"
#include "session/appcontext.h"
#include "widgets/linkbanner.h"
#include "session/controllersession.h"
#include "widgets/messages.h"
#include "calibration/ui/adjustupdown.h"
#include "history/eventrecorder.h"
#include "presentation/captions.h"
#include "presentation/ui/accessiblenames.h"

#include <QGridLayout>
#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace krv {

using namespace adjust;

namespace {
// Repeated widgets get names built from a base and an index through arrayName; applyCaptions looks
// their captions up by these names.
QString indexed(const char *base, int i)
{
    return arrayName(QString::fromLatin1(base), i);
}
}

AdjustPage::AdjustPage(ShellApi &shell, QWidget *parent)
    : QWidget(parent), m_shell(shell), m_cycle(&shell.context().controller->link())
{
    setObjectName(QStringLiteral("AdjustPage"));
    AppContext &ctx = m_shell.context();
    // The station is taken from the controller each time the cycle asks, so a change applies at
    // the next cycle.
    m_cycle.setStationSource([this] { return m_shell.context().controller->station(); });
    m_cycle.setLanguage(ctx.session.language);
    // Message boxes open from the event loop, never from inside a link callback; the cycle
    // goes on once the box is closed.
    m_cycle.setMessageBox([this](const QString &title, const QString &text, std::function<void()> closed) {
        QTimer::singleShot(0, this, [this, title, text, closed = std::move(closed)] {
            showMessage(m_shell.mainWidget(), MsgIcon::Warning, title, text, MsgButtons::Ok);
            closed();
        });
    });

    // The rows scroll when the window is smaller than they need.
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    m_banner = new LinkBanner(this);
    page->addWidget(m_banner);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("Adjust_Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("Adjust_Content"));
    scroll->setWidget(content);
    page->addWidget(scroll);
    auto *outer = new QVBoxLayout(content);
    auto *lamps = new QHBoxLayout;
    lamps->addStretch(1);
    // Each tuple gives the lamp member to fill, its object name and its tag text; both lamps start
    // white.
    for (auto [lamp, name, text] : {std::tuple{&m_txd, "ShpTxd", "TXD"}, std::tuple{&m_rxd, "ShpRxd", "RXD"}}) {
        auto *tag = new QLabel(QString::fromLatin1(text), this);
        *lamp = new QLabel(this);
        (*lamp)->setObjectName(QString::fromLatin1(name));
        (*lamp)->setFixedSize(14, 14);
        setLamp(*lamp, false);
        lamps->addWidget(tag);
        lamps->addWidget(*lamp);
        lamps->addSpacing(8);
    }
    outer->addLayout(lamps);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // Groups 0 to 2 stack in the left column; group 3, with seven rows, spans all three grid rows
    // on the right.
    grid->addWidget(buildGroup(0), 0, 0);
    grid->addWidget(buildGroup(1), 1, 0);
    grid->addWidget(buildGroup(2), 2, 0);
    grid->addWidget(buildGroup(3), 0, 1, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addStretch(1);

    connect(&m_cycle, &AdjustCycle::readingsChanged, this, &AdjustPage::showReadings);
    connect(&m_cycle, &AdjustCycle::txdLamp, this, [this](bool on) { setLamp(m_txd, on); });
    connect(&m_cycle, &AdjustCycle::rxdLamp, this, [this](bool on) { setLamp(m_rxd, on); });
    connect(&m_cycle, &AdjustCycle::cycleFinished, this, &AdjustPage::onCycleFinished);
    connect(&m_cycle, &AdjustCycle::coefficientWritten, this, [this](int reg, qint32 value) {
        recordEvent(m_shell.context(), EventKind::CalibrationSet, QStringLiteral("register %1").arg(reg),
                    QString::number(value));
    });
    applyCaptions(ctx.session.language);
}

QGroupBox *AdjustPage::buildGroup(int g)
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(indexed("Frame8", g));
    m_frame[g] = frame;
    auto *grid = new QGridLayout(frame);
    grid->setColumnStretch(0, 1);
    int count = 0;
    // Rows are laid out by index within the group, not in the Set All order of Groups.
    const auto layout = layoutRows(g, &count);
    for (int n = 0; n < count; ++n) {
        const int i = layout[n];
        const Row &row = rows()[i];
        auto *caption = new QLabel(frame);
        caption->setObjectName(indexed("LblCaption", i));
        // The reading and the target start from the cycle's texts, so the page shows the table's
        // initial text and preset before the first reading.
        auto *reading = new QLabel(m_cycle.readingText(i), frame);
        reading->setObjectName(indexed("LblAdjDis", i));
        reading->setFrameShape(QFrame::Panel);
        reading->setFrameShadow(QFrame::Sunken);
        reading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        reading->setFixedWidth(96);
        auto *target = new QLineEdit(m_cycle.targetText(i), frame);
        target->setObjectName(indexed("TxtAdjDis", i));
        target->setAlignment(Qt::AlignRight);
        target->setFixedWidth(64);
        selectAllOnFocus(target);
        auto *spinner = new AdjustUpDown(target, row.spinMin, row.spinMax, frame);
        spinner->setObjectName(indexed("UDAdjDis", i));
        auto *set = new QPushButton(frame);
        set->setObjectName(indexed("Command2", i));

        // The spinner starts at the preset; the box keeps the preset text as it is.
        {
            const QSignalBlocker block(target);
            spinner->setValue(QString::fromUtf8(row.preset).toInt());
            target->setText(m_cycle.targetText(i));
        }
        // Units beside the reading and the target: what the typed number means.
        auto *unit = new QLabel(rowUnit(i), frame);
        unit->setObjectName(indexed("LblAdjUnit", i));
        auto *meaning = new QLabel(targetMeaning(i, target->text()), frame);
        meaning->setObjectName(indexed("LblAdjTarget", i));
        // Wide enough for the longest meaning of the row's unit, so the unit at its end stays visible.
        meaning->setMinimumWidth(meaning->fontMetrics().horizontalAdvance(targetMeaning(i, QStringLiteral("65535"))));
        // Each edit updates the cycle's target for row i at once, so the next Set uses what is in
        // the box, and it refreshes the meaning label.
        connect(target, &QLineEdit::textChanged, this, [this, i, meaning](const QString &t) {
            m_cycle.setTargetText(i, t);
            meaning->setText(targetMeaning(i, t));
        });
        // A click overwrites whatever request is pending, so of several clicks before a cycle only
        // the last is carried out.
        connect(set, &QPushButton::clicked, this, [this, i] { m_cycle.requestSetRow(i); });

        auto *box = new QHBoxLayout;
        box->setSpacing(0);
        box->addWidget(target);
        box->addWidget(spinner);
        grid->addWidget(caption, n, 0);
        grid->addWidget(reading, n, 1);
        grid->addWidget(unit, n, 2);
        grid->addLayout(box, n, 3);
        grid->addWidget(meaning, n, 4);
        grid->addWidget(set, n, 5);
        m_caption[i] = caption;
        m_reading[i] = reading;
        m_target[i] = target;
        m_spinner[i] = spinner;
        m_set[i] = set;
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_setAll[g] = new QPushButton(frame);
    m_setAll[g]->setObjectName(indexed("Command3", g));
    m_default[g] = new QPushButton(frame);
    m_default[g]->setObjectName(indexed("Command4", g));
    for (QPushButton *b : {m_setAll[g], m_default[g]}) {

        buttons->addWidget(b);
    }
    connect(m_setAll[g], &QPushButton::clicked, this, [this, g] { m_cycle.requestSetAll(g); });
    connect(m_default[g], &QPushButton::clicked, this, [this, g] { m_cycle.requestDefault(g); });
    // The button row goes under the count data rows and spans all six columns, from caption to set
    // button.
    grid->addLayout(buttons, count, 0, 1, 6);
    grid->setRowStretch(count + 1, 1); // rows stay together at the top of a tall frame
    return frame;
}

void AdjustPage::applyCaptions(Language lang)
{
    // The cycle's language picks the texts of its warning messages, and the banner is redrawn in
    // the new language.
    m_cycle.setLanguage(lang);
    m_banner->showState(m_watch, lang);
    for (int g = 0; g < GroupCount; ++g) {
        m_frame[g]->setTitle(caption(m_frame[g]->objectName(), lang));
        m_setAll[g]->setText(caption(m_setAll[g]->objectName(), lang));
        m_default[g]->setText(caption(m_default[g]->objectName(), lang));
    }
    for (int i = 0; i < RowCount; ++i) {
        m_caption[i]->setText(caption(m_caption[i]->objectName(), lang));
        m_set[i]->setText(caption(m_set[i]->objectName(), lang));
        // A screen reader tells the rows apart by their captions: the target box is the
        // caption's buddy, its arrows and its set button are named after it.
        labelFields(m_caption[i], {m_target[i]});
        nameStepArrows(m_spinner[i]->upButton(), m_spinner[i]->downButton(), lang);
        // The & mnemonic marker is stripped from the button text before it is joined with the
        // caption's name.
        m_set[i]->setAccessibleName(
            QStringLiteral("%1 %2").arg(m_set[i]->text().remove(QLatin1Char('&')), captionName(m_caption[i])));
    }
    // Buttons of one kind share a width, never less than their caption needs (a minimum
    // below the caption would let a narrow window cut it).
    const auto evenWidths = [](auto &buttons, int least) {
        // On each call the width starts from least and takes the widest hint again, so after a
        // language change a shorter caption can shrink the shared width back.
        int w = least;
        for (QPushButton *b : buttons) {
            b->setMinimumWidth(0);
            w = std::max(w, b->sizeHint().width());
        }
        for (QPushButton *b : buttons)
            b->setMinimumWidth(w);
    };
    evenWidths(m_set, 72);
    evenWidths(m_setAll, 90);
    evenWidths(m_default, 90);
}

void AdjustPage::adjustTick()
{
    const AppContext &ctx = m_shell.context();
    // Link and live-register count are refreshed before each tick, so a reconnect or a changed
    // session count applies to the next cycle.
    m_cycle.setLink(&ctx.controller->link());
    m_cycle.setLiveRegCount(ctx.session.liveRegisterCount);
    m_cycle.tick();
}

void AdjustPage::showReadings()
{
    for (int i = 0; i < RowCount; ++i)
        m_reading[i]->setText(m_cycle.readingText(i));
}

void AdjustPage::onCycleFinished(bool readsOk)
{
    // Every cycle, whether it succeeded or not, passes its outcome to the watch; only when update
    // returns true are the banner and every reading's stale mark redone from its lost state.
    if (!m_watch.update(readsOk))
        return;
    m_banner->showState(m_watch, m_cycle.language());
    for (QLabel *reading : m_reading)
        markStale(reading, m_watch.lost());
}

void AdjustPage::setLamp(QLabel *lamp, bool green)
{
    // A 14 × 14 label with a 7 px radius draws as a round lamp: green #00c000 when on, white when
    // off.
    lamp->setStyleSheet(QStringLiteral("background:%1; border:1px solid #555; border-radius:7px;")
                            .arg(green ? QStringLiteral("#00c000") : QStringLiteral("white")));
}

} // namespace krv
