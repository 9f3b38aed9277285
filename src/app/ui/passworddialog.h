#pragma once
// The dialog that asks for a new password twice.
#include "domain/language.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace krv {

class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PasswordDialog(Language lang, QWidget *parent = nullptr);

    // True after a confirmed entry, false after Cancel.
    bool SetPassword() const { return m_setPassword; }
    QString password() const;

    QLineEdit *passwordEdit() const { return m_password; }
    QLineEdit *repeatEdit() const { return m_repeat; }

    void onOk();
    void onCancel();

protected:
    void reject() override; // Esc answers like Cancel

private:
    Language m_lang;
    QLineEdit *m_password;
    QLineEdit *m_repeat;
    bool m_setPassword = false;
};

} // namespace krv
