/*
 * Builds a dialog with two masked boxes for a new password and its repetition, captioned from the
 * password form's caption rows in the chosen language. OK closes the dialog only when both boxes
 * hold the same text, and SetPassword() then reports true. Cancel and Esc both end in onCancel, so
 * SetPassword() reports false. The caller reads password() after the dialog has closed.
 */
#include "app/ui/passworddialog.h"
#include "widgets/messages.h"
#include "app/ui/shellcaptions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace krv {

namespace {
// Each box takes at most 16 characters and masks its input. The object name lets the caption rows
// and tests find it.
QLineEdit *passwordBox(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(16);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    e->setMinimumWidth(180);
    return e;
}
} // namespace

PasswordDialog::PasswordDialog(Language lang, QWidget *parent) : QDialog(parent), m_lang(lang)
{
    setObjectName(QStringLiteral("PasswordDialog"));
    // With CustomizeWindowHint and only WindowTitleHint, the title bar shows a title without a
    // close button, so the dialog ends through OK, Cancel or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *l1 = new QLabel(this);
    l1->setObjectName(QStringLiteral("Label1"));
    auto *l2 = new QLabel(this);
    l2->setObjectName(QStringLiteral("Label2"));
    m_password = passwordBox("txtPassword", this);
    m_repeat = passwordBox("txtPassword_Re", this);
    // The buddies let a mnemonic in a label's caption move focus to its box.
    l1->setBuddy(m_password);
    l2->setBuddy(m_repeat);
    auto *ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &PasswordDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, &PasswordDialog::onCancel);

    auto *grid = new QGridLayout;
    grid->addWidget(l1, 0, 0);
    grid->addWidget(m_password, 1, 0);
    grid->addWidget(l2, 2, 0);
    grid->addWidget(m_repeat, 3, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    // English is the designed language; another language's captions are set over it.
    applyShellCaptions(this, QString::fromLatin1(kPasswordForm), Language::English);
    if (lang != Language::English)
        applyShellCaptions(this, QString::fromLatin1(kPasswordForm), lang);
    // The size is fixed to what the captions of the chosen language need, so the dialog cannot be
    // resized.
    setFixedSize(sizeHint());
}

QString PasswordDialog::password() const
{
    return m_password->text();
}

void PasswordDialog::onOk()
{
    // On a mismatch the dialog stays open, both texts are kept, focus returns to the first box and
    // m_setPassword keeps its value.
    if (m_password->text() != m_repeat->text()) {
        showMessage(this, MsgIcon::Information, pick(m_lang, QT_TRANSLATE_NOOP("krv740", "Warning")),
                    pick(m_lang, QT_TRANSLATE_NOOP("krv740", "New passwords error, Please try again!")));
        m_password->setFocus();
        return;
    }
    m_setPassword = true;
    accept();
}

void PasswordDialog::onCancel()
{
    m_setPassword = false;
    // QDialog::reject is named with its class because this class's reject() calls onCancel. An
    // unqualified call would recurse without end.
    QDialog::reject();
}

void PasswordDialog::reject()
{
    onCancel();
}

} // namespace krv
