/*
 * Builds the counter editors of the engine-run page and keeps pointers to them in fixed slots by
 * index: createEntry makes an entry box with its spinner, createSetButton makes a button that asks
 * for confirmation before passing its request on, and createReading makes a read-out label.
 * inputs(), applyReadings() and clearReadings() later find the widgets through those slots, and a
 * slot whose creator was never called reads as an empty text or is skipped. A confirmed Set click
 * goes to the request handler first, when one is set, and is then announced with setRequested.
 */
#include "presentation/ui/enginerun.h"
#include "presentation/ui/selectonfocus.h"
#include "widgets/confirm.h"
#include "presentation/ui/updown.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace krv {

namespace {

// Maps each Set button's objectName to its request number; a button created under any other name
// gets request 0 from requestOf.
const struct {
    const char *button;
    int request;
} kSetButtons[] = {
    {"RuntimeSet_Command", CounterRequest::RunTime},
    {"RunNumSet_Command", CounterRequest::Starts},
    {"RunEnergySet_Command", CounterRequest::Energy},
};

} // namespace

EngineRunEditors::EngineRunEditors(QObject *parent) : QObject(parent) {}

int EngineRunEditors::requestOf(const QString &buttonName)
{
    for (const auto &b : kSetButtons)
        if (buttonName == QLatin1String(b.button))
            return b.request;
    return 0;
}

// i indexes m_entries, m_upDowns and RunTextMaximum, so it must lie in 0..3; calling twice with
// the same i replaces the stored pointers and the earlier widgets are no longer tracked.
QWidget *EngineRunEditors::createEntry(int i)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *edit = new QLineEdit(QStringLiteral("0"));
    edit->setObjectName(item("RunText", i));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Sized for nine digits plus 12 pixels of frame and padding, whatever the box currently holds.
    edit->setFixedWidth(QFontMetrics(edit->font()).horizontalAdvance(QStringLiteral("000000000")) + 12);
    // Only these entry boxes get the key filtering of eventFilter.
    edit->installEventFilter(this);
    selectAllOnFocus(edit);
    auto *upDown = new UpDown;
    upDown->setObjectName(item("UpDown14", i));
    // The spinner's range is int, so RunTextMaximum[i] is cast down to int here.
    upDown->setRange(0, int(RunTextMaximum[i]));
    upDown->setBuddy(edit);
    layout->addWidget(edit);
    layout->addWidget(upDown);
    layout->addStretch(1);
    m_entries[i] = edit;
    m_upDowns[i] = upDown;
    // Every box's text change runs onTextChanged, which only ever corrects box 1.
    connect(edit, &QLineEdit::textChanged, this, &EngineRunEditors::onTextChanged);
    // Steps from the number read out of the typed text rather than the spinner's stored value, in
    // 64 bits, clamped to the spinner's range: text "0" stepped down gives -1, clamped to the
    // minimum 0, so the text stays "0".
    connect(upDown, &UpDown::stepped, this, [edit, upDown](int direction) {
        const qint64 v = std::clamp<qint64>(runTextValue(edit->text()) + direction * upDown->singleStep(),
                                            upDown->minimum(), upDown->maximum());
        upDown->setValue(int(v));
        // This setText fires textChanged again, so the minutes check runs after every step too.
        edit->setText(QString::number(v));
    });
    return box;
}

QPushButton *EngineRunEditors::createSetButton(const QString &name)
{
    auto *b = new QPushButton;
    b->setObjectName(name);
    // The request number is looked up once, when the button is made, and captured by the click
    // handler.
    const int request = requestOf(name);
    connect(b, &QPushButton::clicked, this, [this, b, request] {
        // A counter setting overwrites the controller's count for good: asked first.
        QPointer<EngineRunEditors> self(this);
        confirmAction(b->window(), QStringLiteral("counter-set"), m_lang, CounterSetTitle.text(m_lang),
                      counterSetQuestion(request, inputs(), m_lang), [self, request] {
                          if (!self)
                              return;
                          if (self->m_handler)
                              self->m_handler(request);
                          emit self->setRequested(request);
                      });
    });
    return b;
}

// i indexes m_readings (three slots, 0..2); the objectName Run_Label(i) is what reading() and
// readoutNames() match on.
QLabel *EngineRunEditors::createReading(int i)
{
    auto *l = new QLabel;
    l->setObjectName(item("Run_Label", i));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Minimum width fits the sample "99999999:59".
    l->setMinimumWidth(QFontMetrics(l->font()).horizontalAdvance(QStringLiteral("99999999:59")) + 12);
    m_readings[i] = l;
    return l;
}

CounterInputs EngineRunEditors::inputs() const
{
    // A slot without a box gives an empty string, so the result always carries four texts.
    auto text = [this](int i) { return m_entries[i] ? m_entries[i]->text() : QString(); };
    return CounterInputs{text(0), text(1), text(2), text(3)};
}

// Built once; each name must equal an objectName given by createReading, or that read-out stays
// unbound.
const ReadoutNames &EngineRunEditors::readoutNames()
{
    static const ReadoutNames names = {
        {Readout::RunTime, "Run_Label(0)"},
        {Readout::Starts, "Run_Label(1)"},
        {Readout::Energy, "Run_Label(2)"},
    };
    return names;
}

// Matches by objectName, not by slot index; nullptr when no created label has that name.
QLabel *EngineRunEditors::reading(const char *name) const
{
    for (QLabel *l : m_readings)
        if (l && l->objectName() == QLatin1String(name))
            return l;
    return nullptr;
}

QStringList EngineRunEditors::unboundReadoutNames() const
{
    QStringList missing;
    for (const ReadoutName &n : readoutNames())
        if (!reading(n.name))
            missing << QLatin1String(n.name);
    return missing;
}

// A label that is missing, or whose read-out is absent from this block, keeps the text it had.
void EngineRunEditors::applyReadings(const LiveReadings &readings)
{
    for (const ReadoutName &n : readoutNames())
        if (QLabel *l = reading(n.name); l && readings.has(n.readout))
            l->setText(readings.text(n.readout));
}

void EngineRunEditors::clearReadings()
{
    for (QLabel *l : m_readings)
        if (l)
            l->clear();
}

// Whichever box changed, box 1 is rewritten through runMinutesText; setText runs only when the
// text differs, which ends the recursion because setText fires textChanged again.
void EngineRunEditors::onTextChanged()
{
    // Any box: the minutes never read more than 59.
    if (QLineEdit *minutes = m_entries[1]) {
        const QString t = runMinutesText(minutes->text());
        if (t != minutes->text())
            minutes->setText(t);
    }
}

// Returning true drops the key press; Select All and Copy skip the key check, and every other
// event passes to the default handling.
bool EngineRunEditors::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Selecting and copying are editing keys, not characters typed into the box.
        if (k->matches(QKeySequence::SelectAll) || k->matches(QKeySequence::Copy))
            return QObject::eventFilter(watched, event);
        if (!runTextKeyAccepted(k->key(), k->text()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace krv
