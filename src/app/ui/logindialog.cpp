/*
 * Builds the login dialog: one radio option and one drawn name picture per translated language, a
 * password box, and OK and Exit buttons. Choosing a language, by option or by picture, stores it
 * in the session and re-captions the dialog and Qt's own texts. OK asks the password store for an
 * access level. A level above zero closes the dialog with accept() and then emits loggedIn with
 * the session. Exit, Esc and a close from outside all run one exit path, guarded by m_done, which
 * rejects the dialog and emits exitRequested.
 */
#include "app/ui/logindialog.h"
#include "app/ui/qttranslation.h"
#include "app/passwordstore.h"
#include "widgets/messages.h"
#include "app/ui/shellcaptions.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace krv {

namespace {

// A language's name in itself, as its picture shows it and a screen reader says it.
QString ownName(Language lang)
{
    return lang.nativeName();
}

} // namespace

QPixmap languagePicture(Language lang)
{
    const bool zh = lang == Language::Chinese;
    const QString name = ownName(lang);
    QFont f;
    // Chinese glyphs are drawn at 14 px and not bold; other names are drawn at 12 px and bold.
    f.setPixelSize(zh ? 14 : 12);
    f.setBold(!zh);
    // Other languages are measured in the picture's own font plus 4 pixels of margin, so a name 60
    // pixels wide gives a 64 x 16 picture. English and Chinese keep fixed widths.
    const int width = zh ? 32 : lang == Language::English ? 48 : QFontMetrics(f).horizontalAdvance(name) + 4;
    QPixmap pm(width, 16);
    // The transparent fill lets the picture take the dialog's background behind the brown text.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(0x80, 0x40, 0x00)); // brown
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, name);
    return pm;
}

// The dialog owns m_store and deletes it in the destructor.
LoginDialog::LoginDialog(const QString &folder, QWidget *parent)
    : QDialog(parent), m_store(new PasswordStore(folder))
{
    setObjectName(QStringLiteral("LoginDialog"));
    // The window has a title bar but no close box, so leaving goes through Exit, Esc or
    // closeEvent.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_session.portNumber = 1;

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    // Every language with a translation; pseudo-languages (en_XA) are for tests only.
    for (Language lang : Language::available())
        if (!lang.code().endsWith(QLatin1String("_XA")))
            m_languages << lang;
    // Options and pictures share the index of m_languages. The event filter and onLanguageChosen
    // rely on this to map a widget back to its language.
    for (int i = 0; i < m_languages.size(); ++i) {
        m_options << new QRadioButton(frame);
        m_options[i]->setObjectName(QStringLiteral("Language_Option(%1)").arg(i));
        m_images << new QLabel(frame);
        m_images[i]->setObjectName(QStringLiteral("Image1(%1)").arg(i));
        const Language lang = m_languages[i];
        m_images[i]->setPixmap(languagePicture(lang));
        m_images[i]->setCursor(Qt::PointingHandCursor);
        // The dialog filters the picture's mouse events, so a click on the picture can select the
        // option beside it.
        m_images[i]->installEventFilter(this);
        // The option's caption is the picture beside it.
        m_options[i]->setAccessibleName(ownName(lang));
        m_images[i]->setAccessibleName(ownName(lang));
        grid->addWidget(m_options[i], i, 0);
        grid->addWidget(m_images[i], i, 1, Qt::AlignLeft | Qt::AlignVCenter);
        // Toggled rather than clicked: a screen reader's toggle action checks the option without a click.
        connect(m_options[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                onLanguageChosen(i);
        });
    }
    grid->setColumnStretch(2, 1);

    auto *prompt = new QLabel(this);
    prompt->setObjectName(QStringLiteral("Label1"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(16);
    // "*" for each character, whatever the style's own mask character.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    prompt->setBuddy(m_password);

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    // Enter in the password box presses OK; Exit is not auto-default, so it never takes over
    // Enter.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &LoginDialog::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &LoginDialog::onCancel);

    auto *right = new QVBoxLayout;
    right->addWidget(prompt);
    right->addWidget(m_password);
    right->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    right->addLayout(buttons);

    auto *top = new QHBoxLayout(this);
    top->addWidget(frame);
    top->addSpacing(8);
    top->addLayout(right, 1);

    // The dialog opens in Chinese.
    m_options[1]->setChecked(true);
    onLanguageChosen(1);
    // The size is fixed at the layout's hint, and at least 380 x 130. It is taken after the
    // opening language's captions are set, so those texts fit.
    setFixedSize(sizeHint().expandedTo(QSize(380, 130)));
    m_password->setFocus();
}

LoginDialog::~LoginDialog()
{
    delete m_store;
}

bool LoginDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only a mouse release on one of the pictures is taken here; every other event goes on to
    // QDialog's filter.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < m_images.size(); ++i) {
            if (watched == m_images[i]) {
                // A click on a picture selects its option, which runs the option click.
                m_options[i]->setChecked(true);
                onLanguageChosen(i);
                // Returning true keeps the release from reaching the label itself.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The index is not used: the language is read from the checked option. Calls from the picture and
// from toggled therefore give the same result.
void LoginDialog::onLanguageChosen(int /*index*/)
{
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked())
            m_session.language = m_languages[i];
    applyCaptions();
}

void LoginDialog::applyCaptions()
{
    // The dialog's widgets are re-captioned from the login form's texts, and then Qt's own
    // translation is switched to the same language.
    applyShellCaptions(this, QString::fromLatin1(kLoginForm), m_session.language);
    useQtTranslation(m_session.language);
}

void LoginDialog::onOk()
{
    // The level is stored in the session even when the login fails, so a failed try leaves
    // whatever level the store returned.
    const LoginResult result = m_store->tryLogin(m_password->text());
    const int level = result.level;
    m_session.accessLevel = qint16(level);
    if (level > 0) {
        // m_done is set before accept(), so reject() and closeEvent() no longer treat the closing
        // as Exit. loggedIn is emitted after the dialog has closed.
        m_done = true;
        accept();
        emit loggedIn(m_session);
        return;
    }
    // A failed try clears the box. A problem reported by the store shows the store's own text as a
    // warning; a plain mismatch shows the password-error note.
    m_password->clear();
    const Language lang = m_session.language;
    if (result.problem != LoginProblem::None)
        showMessage(this, MsgIcon::Warning, QStringLiteral("Error"), PasswordStore::problemText(result, lang));
    else
        showMessage(this, MsgIcon::Information, QStringLiteral("Error"),
                    pick(lang, QT_TRANSLATE_NOOP("krv740", "Password error! Please try again!")));
    m_password->setFocus();
}

void LoginDialog::onCancel()
{
    // m_done is set first, so any later reject() or close takes the plain path and the exit signal
    // is emitted only once.
    m_done = true;
    QDialog::reject();
    emit exitRequested();
}

void LoginDialog::reject()
{
    // Esc calls reject(). The first time, it runs the Exit path; after that, only the base
    // behaviour runs.
    if (!m_done) {
        onCancel();
        return;
    }
    QDialog::reject();
}

void LoginDialog::closeEvent(QCloseEvent *event)
{
    // No close box; closing from outside (window manager) counts as Exit.
    if (!m_done) {
        // The close is ignored, and the dialog is rejected through onCancel instead, which also
        // emits exitRequested.
        event->ignore();
        onCancel();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace krv
