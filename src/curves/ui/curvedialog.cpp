/*
 * Modal editor dialog for one sender curve. It builds a CurveEditModel for the chosen target and
 * shows its chart beside a value panel with step arrows, Ohm and unit read-outs, and OK/Cancel.
 * Every change (chart drag, arrow buttons, arrow keys, typing, focus moves) goes to the model
 * first, and refresh then copies the model's texts and values back into the widgets. An event
 * filter on the child widgets sees keys before the focused control, so arrow keys always edit the
 * curve and characters typed into the X boxes are checked by the model. While shown, the dialog
 * disables its owner window, and done or the destructor enables it again.
 */
#include "curves/ui/curvedialog.h"
#include "presentation/ui/accessiblenames.h"
#include "widgets/messages.h"
#include "config/parametermodel.h"
#include "curves/ui/curvechart.h"

#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace krv {

namespace {

// Falls back to target number 1 of the same editor when curveTarget finds no target for the given
// number.
CurveTarget targetOrFirst(CurveEditorKind editor, int targetNumber)
{
    if (auto t = curveTarget(editor, targetNumber))
        return *t;
    return *curveTarget(editor, 1);
}

} // namespace

CurveDialog::CurveDialog(ParameterModel &model, const CurveTarget &target, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_model(std::make_unique<CurveEditModel>(model, target)),
      m_captions(curveCaptions(target.editor, target.quantity, model.language()))
{
    setObjectName(target.editor == CurveEditorKind::Pressure ? QStringLiteral("OPCurve") : QStringLiteral("TemFuelCurve"));
    build();
}

CurveDialog::~CurveDialog()
{
    // Also covers a dialog that is destroyed without going through done; enableOwner does nothing
    // once m_owner is cleared.
    enableOwner();
}

void CurveDialog::build()
{
    setWindowTitle(m_captions.windowTitle);
    setModal(true);

    m_chart = new CurveChart(*m_model, m_captions, this);
    // Drags and selections on the chart update the value panel through refresh.
    connect(m_chart, &CurveChart::edited, this, &CurveDialog::refresh);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("valuePanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *pv = new QVBoxLayout(panel);
    pv->setContentsMargins(12, 12, 12, 12);
    pv->setSpacing(8);

    auto *caption = new QLabel(m_captions.valueCaption, panel);
    caption->setObjectName(QStringLiteral("valueCaption"));
    pv->addWidget(caption);

    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    m_value = new QLineEdit(panel);
    m_value->setObjectName(QStringLiteral("Display_PIS"));
    m_value->setReadOnly(true);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setFixedWidth(84);
    QFont big = m_value->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_value->setFont(big);
    row->addWidget(m_value);

    m_upDown = new QWidget(panel);
    m_upDown->setObjectName(QStringLiteral("UpDown1"));
    auto *ud = new QVBoxLayout(m_upDown);
    ud->setContentsMargins(0, 0, 0, 0);
    ud->setSpacing(0);
    QToolButton *arrows[2];
    for (int dir : {+1, -1}) {
        auto *b = new QToolButton(m_upDown);
        // Slot 0 holds the up arrow and slot 1 the down arrow, the order in which nameStepArrows
        // takes them.
        arrows[dir > 0 ? 0 : 1] = b;
        b->setObjectName(dir > 0 ? QStringLiteral("UpDown1_Up") : QStringLiteral("UpDown1_Down"));
        b->setArrowType(dir > 0 ? Qt::UpArrow : Qt::DownArrow);
        // Holding an arrow repeats clicked, so stepSpinner runs again for each repeat.
        b->setAutoRepeat(true);
        // Clicking an arrow never moves the focus, so no focus-out reaches a text box and
        // leaveText is not triggered.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(20, 15);
        connect(b, &QToolButton::clicked, this, [this, dir] { stepSpinner(dir); });
        ud->addWidget(b);
    }
    row->addWidget(m_upDown);
    labelFields(caption, {m_value});
    nameStepArrows(arrows[0], arrows[1], m_captions.lang);
    auto *unit = new QLabel(m_captions.yUnit, panel);
    unit->setObjectName(QStringLiteral("valueUnit"));
    row->addSpacing(4);
    row->addWidget(unit);
    row->addStretch();
    pv->addLayout(row);

    m_ohms = new QLabel(panel);
    m_ohms->setObjectName(QStringLiteral("display_Ohms"));
    pv->addWidget(m_ohms);

    const bool op = m_model->target().editor == CurveEditorKind::Pressure;
    m_read1 = new QLabel(panel);
    m_read1->setObjectName(op ? QStringLiteral("Label3") : QStringLiteral("OFPSI"));
    m_read2 = new QLabel(panel);
    m_read2->setObjectName(op ? QStringLiteral("Label4") : QStringLiteral("OFBAR"));
    for (QLabel *l : {m_read1, m_read2}) {
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 1.1);
        l->setFont(f);
        pv->addWidget(l);
    }
    // The temperature/fuel editor uses only the first read-out; refresh never sets the second
    // one's text for it.
    if (!op)
        m_read2->hide(); // OFBAR is never shown
    pv->addStretch();

    m_ok = new QPushButton(m_captions.ok, this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    // OK is the default button, so Enter keeps the work (the order check may still stop it);
    // Escape and Cancel drop it.
    m_ok->setAutoDefault(false);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(m_captions.cancel, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &CurveDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CurveDialog::reject);

    auto *side = new QVBoxLayout;
    side->addWidget(panel);
    side->addStretch(1);
    side->addWidget(m_ok);
    side->addWidget(m_cancel);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(12, 12, 16, 12);
    outer->setSpacing(14);
    outer->addWidget(m_chart, 0, Qt::AlignTop);
    outer->addLayout(side);
    // The dialog takes the size of its layout and cannot be resized; the chart already has a fixed
    // size.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    for (int i = 0; i < CurveEditModel::Points; ++i) {
        QLineEdit *t = m_chart->textBox(i);
        // textEdited fires only for user edits, not for setText, so refresh writing a box does not
        // feed back into the model.
        connect(t, &QLineEdit::textEdited, this, [this, i](const QString &s) {
            m_model->setText(i, s);
            // Only the Ohm read-out is updated here, not the whole dialog, so the box being typed
            // into is not rewritten mid-edit.
            m_ohms->setText(m_model->displayOhms()); // the read-out follows the typing
        });
    }
    // The form sees every key first (arrow keys work whichever control has the focus).
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    refresh();
}

void CurveDialog::refresh()
{
    m_chart->sync();
    for (int i = 0; i < CurveEditModel::Points; ++i) {
        QLineEdit *t = m_chart->textBox(i);
        // Only boxes whose text differs are rewritten, so a box that is being edited keeps its
        // cursor when the model agrees with it.
        if (t->text() != m_model->text(i))
            t->setText(m_model->text(i));
    }
    m_value->setText(m_model->valueText());
    // Range and current value are kept as dynamic properties on UpDown1; the arrow buttons
    // themselves step through stepSpinner.
    m_upDown->setProperty("minimum", 0);
    m_upDown->setProperty("maximum", m_model->fullScale());
    m_upDown->setProperty("value", m_model->spinnerValue());
    m_ohms->setText(m_model->displayOhms());
    if (m_model->target().editor == CurveEditorKind::Pressure) {
        m_read1->setText(m_model->barText());
        m_read2->setText(m_model->psiText());
    } else {
        m_read1->setText(m_model->fahrenheitText());
        m_read1->setVisible(m_model->fahrenheitVisible());
    }
}

void CurveDialog::stepSpinner(int direction)
{
    // The model receives the stepped value, and refresh then shows whatever value the model kept.
    m_model->setSpinnerValue(m_model->spinnerValue() + direction);
    refresh();
}

// Returns false for any key other than the four arrows, so the caller leaves that key to its
// normal handling.
bool CurveDialog::arrowKey(int key)
{
    using A = CurveEditModel::Arrow;
    switch (key) {
    case Qt::Key_Left: m_model->arrowKey(A::Left); break;
    case Qt::Key_Right: m_model->arrowKey(A::Right); break;
    case Qt::Key_Up: m_model->arrowKey(A::Up); break;
    case Qt::Key_Down: m_model->arrowKey(A::Down); break;
    default: return false;
    }
    refresh();
    return true;
}

int CurveDialog::textIndex(QObject *o) const
{
    for (int i = 0; i < CurveEditModel::Points; ++i)
        if (m_chart->textBox(i) == o)
            return i;
    return -1;
}

bool CurveDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // The keypad modifier is ignored so keypad arrows count too. Any other modifier leaves the
        // key to the focused control. Arrows are consumed here, before a line edit could move its
        // cursor.
        if ((k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && arrowKey(k->key()))
            return true;
        const int i = textIndex(watched);
        // Selecting and copying are editing keys, not characters typed into the box.
        if (i >= 0 && (k->matches(QKeySequence::SelectAll) || k->matches(QKeySequence::Copy)))
            return QDialog::eventFilter(watched, event);
        if (i >= 0 && !k->text().isEmpty()) {
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab: break; // dialog keys, not characters for the box
            default: {
                // Backspace goes to the model as code 8, and any other key as the first UTF-16
                // unit of its text. If keyPress returns false the key is swallowed and refresh
                // restores the box from the model; otherwise the key reaches the line edit.
                const int code = k->key() == Qt::Key_Backspace ? 8 : int(k->text().at(0).unicode());
                if (!m_model->keyPress(i, code)) {
                    refresh();
                    return true;
                }
            }
            }
        }
    } else if (event->type() == QEvent::FocusIn) {
        const int i = textIndex(watched);
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus moves caused by window activation or popups, such as the order message box, do not
        // count as entering or leaving a box.
        if (i >= 0 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_model->focusText(i);
            refresh();
        }
    } else if (event->type() == QEvent::FocusOut) {
        const int i = textIndex(watched);
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (i >= 0 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_model->leaveText(i);
            refresh();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CurveDialog::keyPressEvent(QKeyEvent *e)
{
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && arrowKey(e->key()))
        return;
    QDialog::keyPressEvent(e);
}

void CurveDialog::showEvent(QShowEvent *e)
{
    // The main window is disabled while an editor is open; the editor itself stays usable.
    if (!m_owner && parentWidget()) {
        QWidget *owner = parentWidget()->window();
        // A window that is already disabled is not captured, so enableOwner will not enable it
        // later.
        if (owner && owner != this && owner->isEnabled()) {
            m_owner = owner;
            owner->setEnabled(false);
            // Disabling the owner also disables its child widgets, this dialog among them, so the
            // dialog is enabled again here.
            setEnabled(true);
        }
    }
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restore; only the
    // program's own show moves the focus to OK.
    if (!e->spontaneous())
        m_ok->setFocus(); // the default button; the arrow keys work from any control
}

void CurveDialog::enableOwner()
{
    if (m_owner) {
        m_owner->setEnabled(true);
        // Clearing the pointer makes a second call, from the destructor after done, do nothing.
        m_owner = nullptr;
    }
}

void CurveDialog::accept()
{
    // When the model refuses, the dialog stays open.
    if (!m_model->accept()) {
        // Say which point breaks the rising order and put the cursor in its box.
        const int point = m_model->firstOutOfOrder();
        refresh();
        showMessage(this, MsgIcon::Warning, m_captions.windowTitle,
                    m_model->orderMessage(point, m_model->language()));
        if (QLineEdit *box = m_chart->textBox(point)) {
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
        }
        return;
    }
    QDialog::accept();
}

void CurveDialog::reject()
{
    QDialog::reject();
}

void CurveDialog::done(int r)
{
    // The owner is enabled before QDialog::done hides and closes the dialog.
    enableOwner();
    QDialog::done(r);
}

PressureCurveDialog::PressureCurveDialog(ParameterModel &model, int targetNumber, QWidget *parent)
    : CurveDialog(model, targetOrFirst(CurveEditorKind::Pressure, targetNumber), parent)
{
}

TemperatureCurveDialog::TemperatureCurveDialog(ParameterModel &model, int targetNumber, QWidget *parent)
    : CurveDialog(model, targetOrFirst(CurveEditorKind::TemperatureFuel, targetNumber), parent)
{
}

CurveDialog *openCurveEditor(QWidget *parent, ParameterModel &model, CurveEditorKind editor, int targetNumber)
{
    // An unknown target gives nullptr and no dialog, so the subclasses' fallback to target 1 is
    // reached only when they are constructed directly.
    if (!curveTarget(editor, targetNumber))
        return nullptr;
    CurveDialog *d = editor == CurveEditorKind::Pressure ? static_cast<CurveDialog *>(new PressureCurveDialog(model, targetNumber, parent))
                                                         : new TemperatureCurveDialog(model, targetNumber, parent);
    // The dialog deletes itself after it closes, so the returned pointer is only valid while it is
    // open.
    d->setAttribute(Qt::WA_DeleteOnClose);
    // open shows the dialog window-modal and returns at once, without waiting for a result.
    d->open();
    return d;
}

CurveDialog *openCurveEditorForButton(QWidget *parent, ParameterModel &model, const QString &button)
{
    // The target is chosen from the button name together with the current value of
    // Comb_Sensor_Type.
    const auto t = curveTargetForButton(button, model.value(QStringLiteral("Comb_Sensor_Type")));
    if (!t)
        return nullptr;
    return openCurveEditor(parent, model, t->editor, t->targetNumber);
}

} // namespace krv
