#pragma once
// A page's controls bound to the display items it shows: one name table per page, looked up only
// among the page's own children. A page applies the items of its table and leaves the others
// to the page that shows them.
#include "monitor/displayupdate.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <array>

class QWidget;

namespace krv {

// The kind of control a row names; a control of another kind does not bind.
enum class DisplayControl {
    Label,    // QLabel: text, visibility, heading colours
    Button,   // QAbstractButton: caption, visibility, enabled
    Frame,    // QFrame: visibility, enabled
    GroupBox, // QGroupBox: title, visibility
    List,     // QListWidget: visibility
    ComboBox, // QComboBox: list index
};

// One row of a page's display name table.
struct DisplayName {
    DisplayItem item;
    const char *name;
    DisplayControl control;
};
using DisplayNames = QList<DisplayName>;

// Style sheet of a heading in these colours.
QString headingStyleSheet(const HeadingStyle &style);

class DisplayBinding
{
public:
    // Finds the control of every row under `page`. A row whose name is not exactly one control
    // of its kind there is kept in `unbound()` ("name: why"), for the page's tests to report.
    void bind(QWidget *page, const DisplayNames &names);
    // Applies the items of `u` this page shows.
    void apply(const DisplayUpdate &u) const;
    const QStringList &unbound() const { return m_unbound; }

private:
    QWidget *control(DisplayItem item) const { return m_controls[int(item)]; }

    std::array<QPointer<QWidget>, DisplayItemCount> m_controls;
    QStringList m_unbound;
};

} // namespace krv
