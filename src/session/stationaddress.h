#pragma once
// The station address and the rule of its editors.
//
// Three editors show the address and always the same value: the text box Soft_ADDR_TextBox
// with its spinner Soft_ADDR_UpDown (monitoring page, range 1..254) and the slider
// Soft_Addr_HScroll(0) "Current" with its label Soft_ADDR_Label(0) (module page of the
// configuration editor). The slider Soft_Addr_HScroll(1) "Setting" follows the current
// address but may be moved on its own.
//
// StationAddress holds the one value (owned by the ControllerSession, whose reads go to it);
// every editor sets it and follows its changed() signal (widgets/stationaddressbinder.h binds
// widgets). set() of the same value emits nothing, so editors that follow each other come to
// rest.
#include <QObject>
#include <QString>

namespace krv {

class StationAddress : public QObject
{
    Q_OBJECT
public:
    static constexpr int Minimum = 1;
    static constexpr int Maximum = 254;

    explicit StationAddress(QObject *parent = nullptr);

    int value() const { return m_value; }
    quint8 station() const { return quint8(m_value); }
    // Clamps to 1..254; emits changed() when the value changes.
    void set(int value);

    // The text box rule when it loses the focus: leading value, then 254 at most, 1 at least.
    static int normaliseText(const QString &text);

signals:
    void changed(int value);

private:
    int m_value = 1;
};

} // namespace krv
