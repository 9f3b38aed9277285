/*
 * Turns the parameter definitions into one control row each, in the same order, and keeps the
 * result in a function-local static. findControl looks rows up through a hash that is built on
 * first use from that table.
 */
#include "config/controltable.h"
#include "config/parameterdefs.h"

#include <QHash>

namespace krv {

namespace {

QVector<ControlInfo> buildTable()
{
    QVector<ControlInfo> t;
    for (const ParameterDef &d : parameterDefinitions())
        t << ControlInfo{d.id,          d.kind,       d.minimum,      d.maximum, d.step,        d.pageStep, d.valueLabel,
                         d.format,      d.labelUnit,  d.defaultValue, d.vocab,   d.optionGroup, d.caption};
    return t;
}

} // namespace

const QVector<ControlInfo> &controlTable()
{
    static const QVector<ControlInfo> table = buildTable();
    return table;
}

const ControlInfo *findControl(const QString &name)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto &t = controlTable();
        for (int i = 0; i < t.size(); ++i) {
            // QHash::insert overwrites, so if two rows shared a key the later row would win.
            // Spinners are also keyed by their label, which lets a lookup by the up-down's name
            // succeed.
            h.insert(t[i].name, i);
            if (t[i].kind == ControlKind::Spinner)
                h.insert(t[i].label, i);
        }
        return h;
    }();
    const auto it = index.constFind(name);
    // The pointer points into the static table, so it stays valid for the rest of the program.
    return it == index.constEnd() ? nullptr : &controlTable().at(*it);
}

} // namespace krv
