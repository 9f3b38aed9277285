/*
 * Shows a modal message and returns the pressed button as MsgResult. The request goes to the
 * presenter installed by setMessagePresenter, or, when that is empty, to a QMessageBox built from
 * it. The box maps the request's icon and button set to Qt's standard buttons and maps the pressed
 * button back. The presenter sits in one function-local static, so a replacement applies to every
 * later call in the process.
 */
#include "widgets/messages.h"

#include <QMessageBox>

namespace krv {

namespace {

MessagePresenter &presenter()
{
    static MessagePresenter p;
    return p;
}

MsgResult showBox(const MessageRequest &r)
{
    // Any icon other than Warning or NoIcon shows as Information.
    QMessageBox box(r.icon == MsgIcon::Warning ? QMessageBox::Warning
                    : r.icon == MsgIcon::NoIcon ? QMessageBox::NoIcon
                                                : QMessageBox::Information,
                    r.title,
                    r.text, QMessageBox::NoButton, r.parent);
    if (!r.detail.isEmpty())
        box.setInformativeText(r.detail);
    switch (r.buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgButtons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    case MsgButtons::SaveDiscardCancel:
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        break;
    }
    // exec() runs a nested event loop and blocks this call until the box closes.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MsgResult::Ok;
    case QMessageBox::Retry:
        return MsgResult::Retry;
    case QMessageBox::Save:
        return MsgResult::Save;
    case QMessageBox::Discard:
        return MsgResult::Discard;
    // Cancel, Escape and closing the window all end here. An Ok-only box reports Ok for them, and
    // every other button set reports Cancel.
    default:
        return r.buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
    }
}

} // namespace

MsgResult showMessage(QWidget *parent, MsgIcon icon, const QString &title, const QString &text,
                      MsgButtons buttons, const QString &detail)
{
    const MessageRequest r{parent, icon, title, text, buttons, detail};
    return presenter() ? presenter()(r) : showBox(r);
}

void setMessagePresenter(MessagePresenter p)
{
    presenter() = std::move(p);
}

} // namespace krv
