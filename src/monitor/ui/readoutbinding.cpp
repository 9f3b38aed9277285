/*
 * Binds a page's read-out labels by object name and copies live texts into them; several rows may
 * name one read-out, and each of its labels then gets the text.
 */
#include "monitor/ui/readoutbinding.h"

#include <QLabel>
#include <QWidget>

namespace krv {

void ReadoutBinding::bind(QWidget *page, const ReadoutNames &names)
{
    for (auto &labels : m_labels)
        labels.clear();
    m_unbound.clear();
    for (const ReadoutName &n : names) {
        auto *label = page->findChild<QLabel *>(QLatin1String(n.name));
        if (label)
            m_labels[int(n.readout)].append(label);
        else
            m_unbound.append(QLatin1String(n.name));
    }
}

void ReadoutBinding::apply(const LiveReadings &r) const
{
    for (int i = 0; i < ReadoutCount; ++i) {
        // Unknown read-outs keep their last text; only clear() empties them.
        if (!r.known[i])
            continue;
        // Labels deleted since bind() turn null and are skipped; setText runs only on a change.
        for (const QPointer<QLabel> &label : m_labels[i])
            if (label && label->text() != r.texts[i])
                label->setText(r.texts[i]);
    }
}

void ReadoutBinding::clear() const
{
    for (const auto &labels : m_labels)
        for (const QPointer<QLabel> &label : labels)
            if (label)
                label->clear();
}

} // namespace krv
