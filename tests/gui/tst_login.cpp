// Login dialog: languages and pictures, the password box, the login result and its message.
#include "app/passwordstore.h"
#include "app/ui/logindialog.h"
#include "widgets/messages.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace krv;

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. init() runs before each test and each data row, and cleanup() runs after,
// so every row starts with an empty message list.
class TstLogin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensInChinese();
    void pictures_data();
    void pictures();
    void login_data();
    void login();
    void unreadablePasswordFileSaysWhy_data();
    void unreadablePasswordFileSaysWhy();
    void exitButton();

private:
    // Every message the dialog raises is collected here instead of being shown as a box, so tests
    // can read its title, text and icon.
    QList<MessageRequest> m_messages;
};

void TstLogin::init()
{
    m_messages.clear();
    // Answering Ok at once means no modal box can block the test; the presenter captures this, so
    // cleanup() replaces it.
    setMessagePresenter([this](const MessageRequest &r) {
        m_messages << r;
        return MsgResult::Ok;
    });
}

void TstLogin::cleanup()
{
    setMessagePresenter({});
}

void TstLogin::opensInChinese()
{
    // A fresh empty folder for each test, removed at scope end; the dialog looks for its files
    // under this path.
    QTemporaryDir dir;
    LoginDialog dlg(dir.path());
    // With nothing in the folder, the dialog starts in Chinese on port number 1.
    QCOMPARE(dlg.session().language, Language::Chinese);
    QCOMPARE(dlg.session().portNumber, qint16(1));
    QVERIFY(dlg.findChild<QRadioButton *>(QStringLiteral("Language_Option(1)"))->isChecked());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("登录"));
    QCOMPARE(dlg.findChild<QGroupBox *>(QStringLiteral("Frame1"))->title(), QStringLiteral("语言"));
    QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("cmdOK"))->text(), QStringLiteral("确定(&O)"));
    auto *pw = dlg.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    QCOMPARE(pw->echoMode(), QLineEdit::Password);
    QCOMPARE(pw->maxLength(), 16);
    QVERIFY(dlg.findChild<QPushButton *>(QStringLiteral("cmdOK"))->isDefault());
    // With no close button, OK or exit are the only ways out.
    QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
}

void TstLogin::pictures_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("English") << 0 << QSize(48, 16) << "Security Access" << "Enter password:";
    QTest::newRow("Chinese") << 1 << QSize(32, 16) << "登录" << "输入口令：";
}

// A click on a picture selects its option and applies that language.
void TstLogin::pictures()
{
    QFETCH(int, index);
    QFETCH(QSize, size);
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    QTemporaryDir dir;
    LoginDialog dlg(dir.path());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Uses 1 - index, so row 0 first selects option 1 and row 1 selects option 0. The later click
    // on the picture must then change the choice, not find it already checked.
    auto *other = dlg.findChild<QRadioButton *>(QStringLiteral("Language_Option(%1)").arg(1 - index));
    other->click();
    auto *image = dlg.findChild<QLabel *>(QStringLiteral("Image1(%1)").arg(index));
    const QImage img = image->pixmap().toImage();
    QCOMPARE(img.size(), size);
    QVERIFY(img.hasAlphaChannel());
    // Pixel (0, 0) must be fully transparent, so the picture has a see-through background.
    QCOMPARE(qAlpha(img.pixel(0, 0)), 0); // transparent corner
    bool brown = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = QColor::fromRgba(img.pixel(x, y));
            // An opaque pixel with red > green > blue counts as brown, for example (150, 90, 40);
            // one such pixel is enough.
            if (c.alpha() == 255 && c.red() > c.green() && c.green() > c.blue())
                brown = true;
        }
    QVERIFY(brown);

    QTest::mouseClick(image, Qt::LeftButton);
    QVERIFY(dlg.findChild<QRadioButton *>(QStringLiteral("Language_Option(%1)").arg(index))->isChecked());
    QCOMPARE(dlg.session().language, index == 0 ? Language::English : Language::Chinese);
    QCOMPARE(dlg.windowTitle(), title);
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("Label1"))->text(), prompt);
}

void TstLogin::login_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("message");
    // Level 0 means the login is refused. The message column only matters then, and is empty for
    // rows that log in.
    QTest::newRow("en wrong") << 0 << "nope" << 0 << "Password error! Please try again!";
    QTest::newRow("zh wrong") << 1 << "nope" << 0 << "口令错误！ 请重试！";
    QTest::newRow("technician") << 0 << "tech" << 2 << "";
    QTest::newRow("master 5, Chinese") << 1 << "PRUVEK" << 5 << "";
}

void TstLogin::login()
{
    QFETCH(int, lang);
    QFETCH(QString, typed);
    QFETCH(int, level);
    QFETCH(QString, message);
    QTemporaryDir dir;
    PasswordStore store(dir.path());
    QVERIFY(store.changePassword(2, QStringLiteral("tech")));
    QVERIFY(store.changePassword(3, QStringLiteral("eng")));
    LoginDialog dlg(dir.path());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QSignalSpy loggedIn(&dlg, &LoginDialog::loggedIn);
    dlg.findChild<QRadioButton *>(QStringLiteral("Language_Option(%1)").arg(lang))->click();
    auto *pw = dlg.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    QTest::keyClicks(pw, typed);
    QTest::keyClick(pw, Qt::Key_Return); // OK is the default button
    // A refusal shows one Information box titled Error, empties the field, keeps the dialog open,
    // emits no loggedIn and leaves the access level at 0.
    if (level == 0) {
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].title, QStringLiteral("Error"));
        QCOMPARE(m_messages[0].text, message);
        QCOMPARE(m_messages[0].icon, MsgIcon::Information);
        QVERIFY(pw->text().isEmpty());
        QVERIFY(dlg.isVisible());
        QCOMPARE(loggedIn.size(), 0);
        QCOMPARE(dlg.session().accessLevel, qint16(0));
    } else {
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(loggedIn.size(), 1);
        // The first argument of the first emission is the Session the dialog handed out.
        const auto s = loggedIn[0][0].value<Session>();
        QCOMPARE(s.accessLevel, qint16(level));
        QCOMPARE(s.language, lang ? Language::Chinese : Language::English);
        QVERIFY(!dlg.isVisible());
    }
}

void TstLogin::unreadablePasswordFileSaysWhy_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("says");
    QTest::newRow("English") << 0 << "only the master passwords can log in";
    QTest::newRow("Chinese") << 1 << "只能用超级口令登录";
}

void TstLogin::unreadablePasswordFileSaysWhy()
{
    // pw.dat is a folder: an empty password must not log in as engineer.
    QFETCH(int, lang);
    QFETCH(QString, says);
    QTemporaryDir dir;
    // A folder named pw.dat takes the password file's place, so the file cannot be read as one.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pw.dat")));
    LoginDialog dlg(dir.path());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QSignalSpy loggedIn(&dlg, &LoginDialog::loggedIn);
    dlg.findChild<QRadioButton *>(QStringLiteral("Language_Option(%1)").arg(lang))->click();
    auto *pw = dlg.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    // Return with nothing typed tries an empty password.
    QTest::keyClick(pw, Qt::Key_Return);
    QCOMPARE(loggedIn.size(), 0);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, QStringLiteral("Error"));
    // On failure, QVERIFY2 prints the actual message text.
    QVERIFY2(m_messages[0].text.contains(says), qPrintable(m_messages[0].text));
    // The message also names the file it could not read.
    QVERIFY(m_messages[0].text.contains(QLatin1String("pw.dat")));
    QVERIFY(dlg.isVisible());
}

void TstLogin::exitButton()
{
    QTemporaryDir dir;
    LoginDialog dlg(dir.path());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QSignalSpy exit(&dlg, &LoginDialog::exitRequested);
    QTest::keyClick(&dlg, Qt::Key_Escape); // Esc answers like EXIT
    QCOMPARE(exit.size(), 1);
    QVERIFY(!dlg.isVisible());
    // Leaving without a login writes nothing, so pw.dat is still absent from the folder.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pw.dat")))); // no login, no file
}

// QTEST_MAIN generates main(). The .moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TstLogin)
#include "tst_login.moc"
