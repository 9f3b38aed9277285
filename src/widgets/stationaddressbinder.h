#pragma once
// Binds the station-address editors of the pages to the one StationAddress (app/stationaddress.h).
//
// Monitoring page:   bindTextBox(address, Soft_ADDR_TextBox, Soft_ADDR_UpDown)
//   - the text box, on losing the focus (or Enter), shows its normalised value (leading number,
//     1..254) and sets the spinner to it;
//   - a spinner change writes the text box and sets the address (= the "Current" slider).
// Configuration editor: bindSliders(address, Soft_Addr_HScroll(0), Soft_ADDR_Label(0),
//                                   Soft_Addr_HScroll(1), Soft_ADDR_Label(1))
//   - each slider writes its label; slider 0 also moves slider 1 and sets the address.
// Every bound editor follows StationAddress::changed(). A page that keeps the sliders in its
// own model (ParameterModel) connects that model's change to StationAddress::set() and
// StationAddress::changed() back to the model instead of calling bindSliders().
// Or use StationAddressEdit: a ready text box + spinner pair with the right names and ranges.
#include <QWidget>

class QAbstractSlider;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace krv {

class StationAddress;

namespace StationAddressBinder {
void bindTextBox(StationAddress &address, QLineEdit *textBox, QSpinBox *upDown);
void bindSliders(StationAddress &address, QAbstractSlider *current, QLabel *currentLabel,
                 QAbstractSlider *setting, QLabel *settingLabel);
} // namespace StationAddressBinder

// Soft_ADDR_TextBox with its spinner Soft_ADDR_UpDown beside it, bound to `address`.
class StationAddressEdit : public QWidget
{
    Q_OBJECT
public:
    explicit StationAddressEdit(StationAddress &address, QWidget *parent = nullptr);
    QLineEdit *textBox() const { return m_text; }
    QSpinBox *upDown() const { return m_upDown; }

private:
    QLineEdit *m_text;
    QSpinBox *m_upDown;
};

} // namespace krv
