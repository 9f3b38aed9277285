#pragma once
// A second look before an action that cannot be taken back (stopping a set on load, setting a
// counter): a Yes / No question with "Don't ask again this session". The answer comes through
// a callback, so no event loop of its own runs while the question shows.
//
// Tests install a presenter with setConfirmPresenter() that answers without a window.
#include "domain/language.h"

#include <QString>
#include <functional>

class QWidget;

namespace krv {

struct ConfirmRequest {
    QWidget *parent = nullptr;
    QString key;       // which kind of action; "don't ask again" is kept per key
    QString title;
    QString text;
    QString checkText; // "Don't ask again this session"
};

struct ConfirmAnswer {
    bool accepted = false;
    bool dontAskAgain = false;
};

using ConfirmPresenter = std::function<ConfirmAnswer(const ConfirmRequest &)>;

// Asks, unless the user ticked "don't ask again" for `key` earlier in this run, and calls
// `proceed` once the user said Yes (at once when not asked). No is the default button.
void confirmAction(QWidget *parent, const QString &key, Language lang, const QString &title, const QString &text,
                   std::function<void()> proceed);
// Replaces the presenter; an empty function restores the message box.
void setConfirmPresenter(ConfirmPresenter presenter);
// Asks every question again (a new run of the program starts this way).
void forgetConfirmations();

} // namespace krv
