#pragma once
// Modal message boxes of the program, behind one replaceable presenter.
//
// Every page shows its messages with showMessage(); tests install a presenter with
// setMessagePresenter() that records the request and answers it without a window.
#include <QString>
#include <functional>

class QWidget;

namespace krv {

enum class MsgIcon { Information, Warning, NoIcon };
enum class MsgButtons { Ok, OkCancel, RetryCancel, SaveDiscardCancel };
enum class MsgResult { Ok, Cancel, Retry, Save, Discard };

struct MessageRequest {
    QWidget *parent = nullptr;
    MsgIcon icon = MsgIcon::Information;
    QString title;
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
    // A line below the text that says why (e.g. what failed on the link); empty for none.
    QString detail;
};

using MessagePresenter = std::function<MsgResult(const MessageRequest &)>;

// Shows the message modally (QMessageBox) and returns the button pressed.
MsgResult showMessage(QWidget *parent, MsgIcon icon, const QString &title, const QString &text,
                      MsgButtons buttons = MsgButtons::Ok, const QString &detail = QString());
// Replaces the presenter; an empty function restores the QMessageBox presenter.
void setMessagePresenter(MessagePresenter presenter);

} // namespace krv
