#pragma once
// The login dialog: language choice and password.
#include "domain/session.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace krv {

class PasswordStore;

// A small picture of a language's name, drawn at run time in brown on a transparent
// background: "English" 48 x 16, "中文" 32 x 16, another language as wide as its name.
QPixmap languagePicture(Language lang);

class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    // `folder` holds pw.dat and the settings (empty: AppPaths::userFilesFolder()).
    explicit LoginDialog(const QString &folder = {}, QWidget *parent = nullptr);
    ~LoginDialog() override;

    const Session &session() const { return m_session; }
    void setSession(const Session &s) { m_session = s; }

    // Language_Option click; index 0 English, 1 Chinese, then the other translated languages.
    void onLanguageChosen(int index);
    // OK click: the login.
    void onOk();
    // Exit click.
    void onCancel();

signals:
    // A password matched: session() holds the access level and the language. The dialog has closed.
    void loggedIn(const krv::Session &session);
    // Exit: the program ends.
    void exitRequested();

protected:
    void reject() override;          // Esc answers like the exit button
    void closeEvent(QCloseEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyCaptions();

    Session m_session;
    PasswordStore *m_store;
    QList<Language> m_languages; // one option each
    QList<QRadioButton *> m_options;
    QList<QLabel *> m_images;
    QLineEdit *m_password;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_done = false;
};

} // namespace krv
