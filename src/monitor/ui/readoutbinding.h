#pragma once
// A page's read-out labels bound to the read-outs they show: one name table per page, looked up
// only among the page's own children.
#include "monitor/readouts.h"
#include "monitor/statusdisplay.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <array>

class QLabel;
class QWidget;

namespace krv {

// One row of a page's name table: the read-out and the object name of the label showing it.
struct ReadoutName {
    Readout readout;
    const char *name;
};
using ReadoutNames = QList<ReadoutName>;

// Rows of a page's lamp and list tables.
struct LampName {
    Lamp lamp;
    const char *name;
};
using LampNames = QList<LampName>;
struct ListName {
    StateList list;
    const char *name;
};
using ListNames = QList<ListName>;

class ReadoutBinding
{
public:
    // Finds the labels of `names` under `page`. Names without a label there are kept in
    // `unbound()`, for the page's tests to report.
    void bind(QWidget *page, const ReadoutNames &names);
    // Shows the known read-outs of `r`.
    void apply(const LiveReadings &r) const;
    // Empties every label (the values came from another controller).
    void clear() const;
    const QStringList &unbound() const { return m_unbound; }

private:
    std::array<QList<QPointer<QLabel>>, ReadoutCount> m_labels;
    QStringList m_unbound;
};

} // namespace krv
