#pragma once
// The station address and the rule of its editors.
//
// Three editors show the address and always the same value: the text box Soft_ADDR_TextBox
// with its spinner Soft_ADDR_UpDown (monitoring page, range 1..254) and the slider
// Soft_Addr_HScroll(0) "Current" with its label Soft_ADDR_Label(0) (module page of the
// configuration editor). Station_Addr follows them. The slider Soft_Addr_HScroll(1)
// "Setting" follows the current address but may be moved on its own.
//
// StationAddress holds the one value; every editor sets it and follows its changed() signal
// (app/ui/stationaddressbinder.h binds widgets). set() of the same value emits nothing, so
// editors that follow each other come to rest.
#include <QObject>
#include <QString>

namespace krv {

struct AppContext;

class StationAddress : public QObject
{
    Q_OBJECT
public:
    static constexpr int Minimum = 1;
    static constexpr int Maximum = 254;

    // `ctx` (optional) gets Station_Addr written on every change.
    explicit StationAddress(AppContext *ctx = nullptr, QObject *parent = nullptr);

    int value() const { return m_value; }
    // Clamps to 1..254; updates Station_Addr and emits changed() when the value changes.
    void set(int value);

    // Leading numeric value of a text ("12ab" 12, "" and "abc" 0, " 7" 7, "-3" -3, "2.5" 2);
    // a text without a leading number counts as 0.
    static int leadingValue(const QString &text);
    // The text box rule when it loses the focus: leading value, then 254 at most, 1 at least.
    static int normaliseText(const QString &text);

signals:
    void changed(int value);

private:
    AppContext *m_ctx;
    int m_value = 1;
};

} // namespace krv
