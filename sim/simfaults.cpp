/*
 * Chooses the fault for each request and mangles the controller's answer to match. FaultPlan::next
 * is called once per request and picks a pending one-shot fault or the periodic one; applyFault
 * then alters, replaces or drops the answer.
 */
#include "simfaults.h"
#include "simcrc.h"

namespace krv::sim {

Fault FaultPlan::next()
{
    // The count advances on every call, including calls that return the one-shot fault.
    ++count;
    if (once != Fault::None) {
        const Fault f = once;
        once = Fault::None;
        return f;
    }
    // With every 3 the periodic fault fires on requests 3, 6, 9; with every 0 it never fires.
    if (every > 0 && count % every == 0)
        return periodic;
    return Fault::None;
}

QByteArray applyFault(Fault fault, const QByteArray &request, QByteArray answer)
{
    // An empty answer stays empty, so no fault makes a station answer a request it would have
    // ignored.
    if (answer.isEmpty())
        return answer;
    switch (fault) {
    case Fault::NoAnswer:
        return {};
    case Fault::BadCrc:
        // XOR with 0x5A always changes the CRC high byte.
        answer[answer.size() - 1] = char(answer.at(answer.size() - 1) ^ 0x5A);
        break;
    case Fault::ExtraByte:
        answer.append(char(0x00));
        break;
    case Fault::ShortAnswer:
        answer.chop(1);
        break;
    case Fault::Exception: {
        QByteArray e;
        e.append(request.at(0));
        e.append(char(quint8(request.at(1)) | 0x80));
        // Code 4 is sent with the request's own address and function.
        e.append(char(4));
        appendCrc16(e);
        return e;
    }
    case Fault::None:
        break;
    }
    return answer;
}

} // namespace krv::sim
