/*
 * Keeps the registers of the model's last controller read in a single child object per model. A
 * read stores the registers decoded from the answered image. A finished safe write stores its
 * snapshot with the acknowledged values. changed fires only when the stored registers really
 * change.
 */
#include "config/lastread.h"
#include "config/parametermodel.h"
#include "config/parametertext.h"
#include "config/safewrite.h"
#include "config/writeplan.h"

namespace krv {

LastRead &LastRead::of(ParameterModel &model)
{
    // Only direct children are searched. The new object is parented to the model, so the model
    // owns and deletes it.
    if (auto *r = model.findChild<LastRead *>(QString(), Qt::FindDirectChildrenOnly))
        return *r;
    return *new LastRead(model);
}

LastRead::LastRead(ParameterModel &model) : QObject(&model) {}

void LastRead::configurationRead(const QByteArray &image)
{
    set(imageRegisters(image));
}

void LastRead::safeWriteFinished(const SafeWriteOutcome &outcome)
{
    // An empty snapshot means the write never read the controller.
    if (outcome.snapshot.isEmpty())
        return;
    // A value in flight when the write stopped may have been taken: counted as taken.
    set(imageRegisters(imageAfter(outcome.snapshot, outcome.sent, outcome.stoppedAt, outcome.stoppedValue)));
}

void LastRead::set(const QVector<int> &registers)
{
    // Storing the same registers again emits nothing.
    if (m_registers == registers)
        return;
    m_registers = registers;
    emit changed();
}

} // namespace krv
