/*
 * Keeps the station-address editors of the pages in step with one StationAddress. The address
 * holds the value: editors write it through set() and follow it through its changed signal. One
 * binding joins a text box to its spinner, the other joins a pair of sliders to their labels. Each
 * binding is built from signal connections whose context objects are the editors, so a connection
 * ends when its editor is destroyed. StationAddressEdit lays out a text box and spinner pair and
 * binds it with bindTextBox.
 */
#include "widgets/stationaddressbinder.h"
#include "presentation/ui/selectonfocus.h"
#include "session/stationaddress.h"

#include <QAbstractSlider>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>

namespace krv {

namespace StationAddressBinder {

void bindTextBox(StationAddress &address, QLineEdit *textBox, QSpinBox *upDown)
{
    // The range is set before the value, because setValue clamps to the current range and QSpinBox
    // starts out at 0..99.
    upDown->setRange(StationAddress::Minimum, StationAddress::Maximum);
    upDown->setSingleStep(1);
    upDown->setValue(address.value());
    textBox->setText(QString::number(address.value()));

    // The normalised number goes back into the box and into the spinner. If it differs from the
    // spinner's value, valueChanged then sets the address; an equal value emits nothing.
    QObject::connect(textBox, &QLineEdit::editingFinished, textBox, [textBox, upDown] {
        const int v = StationAddress::normaliseText(textBox->text());
        textBox->setText(QString::number(v));
        upDown->setValue(v);
    });
    // The QPointer turns a write to a destroyed address into no write. Setting the text here also
    // echoes the arrows' steps into the visible box.
    QObject::connect(upDown, &QSpinBox::valueChanged, textBox, [textBox, a = QPointer(&address)](int v) {
        textBox->setText(QString::number(v));
        if (a)
            a->set(v);
    });
    // The echo back to the spinner stops there, because setValue with an equal value emits no
    // valueChanged.
    QObject::connect(&address, &StationAddress::changed, upDown, [textBox, upDown](int v) {
        upDown->setValue(v);
        textBox->setText(QString::number(v));
    });
}

void bindSliders(StationAddress &address, QAbstractSlider *current, QLabel *currentLabel,
                 QAbstractSlider *setting, QLabel *settingLabel)
{
    // Both sliders get the same range and steps, so setting->setValue(v) below never clamps a
    // value that current accepted.
    for (QAbstractSlider *s : {current, setting}) {
        s->setRange(StationAddress::Minimum, StationAddress::Maximum);
        s->setSingleStep(1);
        s->setPageStep(10);
    }
    current->setValue(address.value());
    setting->setValue(address.value());
    currentLabel->setText(QString::number(current->value()));
    settingLabel->setText(QString::number(setting->value()));

    // Only slider 0 writes the address, and it also drags slider 1 along. The address is set from
    // the label's text, which at this point holds v.
    QObject::connect(current, &QAbstractSlider::valueChanged, currentLabel,
                     [currentLabel, setting, a = QPointer(&address)](int v) {
                         currentLabel->setText(QString::number(v));
                         setting->setValue(v);
                         if (a)
                             a->set(currentLabel->text().toInt());
                     });
    QObject::connect(setting, &QAbstractSlider::valueChanged, settingLabel,
                     [settingLabel](int v) { settingLabel->setText(QString::number(v)); });
    // A change of the address moves only slider 0. Its valueChanged handler then updates its label
    // and slider 1 and sets the address again with the same value.
    QObject::connect(&address, &StationAddress::changed, current, [current](int v) { current->setValue(v); });
}

} // namespace StationAddressBinder

StationAddressEdit::StationAddressEdit(StationAddress &address, QWidget *parent) : QWidget(parent)
{
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Soft_ADDR_TextBox"));
    m_text->setFixedWidth(44);
    selectAllOnFocus(m_text);
    m_upDown = new QSpinBox(this);
    m_upDown->setObjectName(QStringLiteral("Soft_ADDR_UpDown"));
    // Only the arrows of the spinner show; the text box beside it is the number.
    m_upDown->setFixedWidth(18);
    m_upDown->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    m_upDown->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; selection-color: transparent; }"));
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(m_text);
    l->addWidget(m_upDown);
    l->addStretch(); // extra room goes after the pair, the arrows stay beside the box
    StationAddressBinder::bindTextBox(address, m_text, m_upDown);
}

} // namespace krv
