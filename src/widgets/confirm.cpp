/*
 * Asks a Yes / No question before an action and runs the action's callback only on Yes. The "don't
 * ask again" choices are kept per key in a process-wide set that lives for the run. When
 * setConfirmPresenter has installed a presenter, it answers at once and no window is built.
 * Otherwise a QMessageBox is opened without a nested event loop, and the answer arrives through
 * its finished signal. forgetConfirmations empties the set, so every key is asked again.
 */
#include "widgets/confirm.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QSet>

namespace krv {

namespace {

ConfirmPresenter &presenter()
{
    static ConfirmPresenter p;
    return p;
}

// Keys the user chose not to be asked about again; held for the run of the program.
QSet<QString> &silenced()
{
    static QSet<QString> s;
    return s;
}

} // namespace

void confirmAction(QWidget *parent, const QString &key, Language lang, const QString &title, const QString &text,
                   std::function<void()> proceed)
{
    // A silenced key skips both the presenter and the box, and proceed runs before confirmAction
    // returns.
    if (silenced().contains(key)) {
        proceed();
        return;
    }
    const ConfirmRequest r{parent, key, title, text,
                           pick(lang, QT_TRANSLATE_NOOP("krv740", "Don't ask again this session"))};
    if (presenter()) {
        const ConfirmAnswer a = presenter()(r);
        if (!a.accepted)
            return;
        if (a.dontAskAgain)
            silenced().insert(key);
        proceed();
        return;
    }
    // The box belongs to parent and deletes itself once closed, so nothing else has to free it.
    auto *box = new QMessageBox(QMessageBox::Question, r.title, r.text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    auto *check = new QCheckBox(r.checkText, box);
    box->setCheckBox(check);
    // proceed is moved into the lambda. Escape, the window's close button and No all leave
    // clickedButton other than Yes, so each of them counts as a refusal.
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, check, key, proceed = std::move(proceed)](int) {
                         if (box->clickedButton() != box->button(QMessageBox::Yes))
                             return;
                         if (check->isChecked())
                             silenced().insert(key);
                         proceed();
                     });
    // open() returns at once, so confirmAction returns before the user answers and proceed runs
    // later from the finished signal.
    box->open();
}

void setConfirmPresenter(ConfirmPresenter p)
{
    presenter() = std::move(p);
}

void forgetConfirmations()
{
    silenced().clear();
}

} // namespace krv
