// Keyboard use of the main window: the keys of load, save and read, the mnemonics of the tabs
// and of the configuration manager's buttons, the Tab order of that page; and the names and
// state words that the monitoring page's read-outs and lamps give to assistive technology.
#include "app/ui/mainwindow.h"
#include "widgets/messages.h"
#include "app/ui/pageinstall.h"
#include "widgets/pagehooks.h"
#include "monitor/ui/indicators.h"
#include "monitor/ui/readoutnames.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace krv;

namespace {

class RecordingHooks : public ConfigManagerHooks
{
public:
    void readFromController() override { calls << QStringLiteral("read"); }
    void writeToController() override { calls << QStringLiteral("write"); }
    void saveToDisk() override { calls << QStringLiteral("save"); }
    void loadFromDisk() override { calls << QStringLiteral("load"); }
    QStringList calls;
};

// A main window without ports, its configuration manager recording the clicks.
struct Window {
    explicit Window(Language lang, int level = 3)
    {
        setMessagePresenter([](const MessageRequest &) { return MsgResult::Ok; });
        Session s;
        s.accessLevel = qint16(level);
        s.language = lang;
        w = std::make_unique<MainWindow>(s);
        w->setProgramDir(dir.path());
        w->setTerminate([] {});
        w->setPortDiscovery([] { return PortMap::fromDevices({}); });
        w->setConfigManagerHooks(&hooks);
        w->startUp();
        w->show();
        w->tabs()->setCurrentIndex(0);
        w->activateWindow();
    }
    ~Window()
    {
        w.reset();
        setMessagePresenter({});
    }
    QPushButton *button(const char *name) const { return w->findChild<QPushButton *>(QLatin1String(name)); }

    QTemporaryDir dir;
    RecordingHooks hooks;
    std::unique_ptr<MainWindow> w;
};

} // namespace

class TstKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void tabMnemonics_data();
    void tabMnemonics();
    void tabOrderOfTheManagerPage();
    void tabOrderFollowsReading();
    void readoutsAndLamps_data();
    void readoutsAndLamps();
};

void TstKeyboard::keys_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("tab");         // tab shown when the key is pressed
    QTest::addColumn<bool>("enabled");    // window enabled (a write disables it)
    QTest::addColumn<QString>("action");  // what the page is asked to do; empty: nothing
    QTest::addColumn<int>("level");
    const QKeySequence ctrlO(Qt::CTRL | Qt::Key_O), ctrlS(Qt::CTRL | Qt::Key_S), f5(Qt::Key_F5);
    for (int lang = 0; lang < 2; ++lang) {
        const char *l = lang ? "zh" : "en";
        QTest::addRow("%s Ctrl+O loads", l) << lang << ctrlO << 0 << true << "load" << 3;
        QTest::addRow("%s Ctrl+S saves", l) << lang << ctrlS << 0 << true << "save" << 3;
        QTest::addRow("%s F5 reads", l) << lang << f5 << 0 << true << "read" << 3;
        QTest::addRow("%s Alt+R reads", l) << lang << QKeySequence(Qt::ALT | Qt::Key_R) << 0 << true << "read" << 3;
        QTest::addRow("%s Alt+W writes", l) << lang << QKeySequence(Qt::ALT | Qt::Key_W) << 0 << true << "write" << 3;
        QTest::addRow("%s Alt+S saves", l) << lang << QKeySequence(Qt::ALT | Qt::Key_S) << 0 << true << "save" << 3;
        QTest::addRow("%s Alt+L loads", l) << lang << QKeySequence(Qt::ALT | Qt::Key_L) << 0 << true << "load" << 3;
    }
    // The keys act from every page as the buttons do; not while a write runs, not for a user
    // without the configuration manager page.
    QTest::newRow("F5 on the setup page") << 0 << f5 << 3 << true << "read" << 3;
    QTest::newRow("Ctrl+O on the editor page") << 0 << ctrlO << 1 << true << "load" << 3;
    QTest::newRow("Ctrl+S on the monitoring page") << 1 << ctrlS << 2 << true << "save" << 3;
    QTest::newRow("Ctrl+S while the window is disabled") << 0 << ctrlS << 0 << false << "" << 3;
    QTest::newRow("F5 for an operator") << 0 << f5 << 2 << true << "" << 1;
}

void TstKeyboard::keys()
{
    QFETCH(int, lang);
    QFETCH(QKeySequence, keys);
    QFETCH(int, tab);
    QFETCH(bool, enabled);
    QFETCH(QString, action);
    QFETCH(int, level);
    Window win(lang ? Language::Chinese : Language::English, level);
    QVERIFY(QTest::qWaitForWindowActive(win.w.get()));
    win.w->tabs()->setCurrentIndex(tab);
    win.w->setEnabled(enabled);
    QTest::keySequence(win.w.get(), keys);
    // A mnemonic clicks its button with a short animation; the other keys click at once. The
    // keys that must do nothing are all of the second kind: had they acted, it would show now.
    if (action.isEmpty()) {
        QCoreApplication::processEvents();
        QCOMPARE(win.hooks.calls, QStringList());
    } else {
        QTRY_COMPARE(win.hooks.calls, QStringList{action});
        // A read starts from the configuration manager page, as its button does.
        if (action == QLatin1String("read"))
            QCOMPARE(win.w->tabs()->currentIndex(), 0);
    }
}

void TstKeyboard::tabMnemonics_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("tab");
    for (int lang = 0; lang < 2; ++lang) {
        const char *l = lang ? "zh" : "en";
        QTest::addRow("%s Alt+E editor", l) << lang << int(Qt::Key_E) << 1;
        QTest::addRow("%s Alt+M monitoring", l) << lang << int(Qt::Key_M) << 2;
        QTest::addRow("%s Alt+T setup", l) << lang << int(Qt::Key_T) << 3;
        QTest::addRow("%s Alt+C manager", l) << lang << int(Qt::Key_C) << 0;
    }
}

void TstKeyboard::tabMnemonics()
{
    QFETCH(int, lang);
    QFETCH(int, key);
    QFETCH(int, tab);
    Window win(lang ? Language::Chinese : Language::English);
    QVERIFY(QTest::qWaitForWindowActive(win.w.get()));
    win.w->tabs()->setCurrentIndex(tab == 0 ? 3 : 0);
    QTest::keyClick(win.w.get(), Qt::Key(key), Qt::AltModifier);
    QCOMPARE(win.w->tabs()->currentIndex(), tab);
}

void TstKeyboard::tabOrderOfTheManagerPage()
{
    Window win(Language::English);
    QVERIFY(QTest::qWaitForWindowActive(win.w.get()));
    win.button("Read_Command")->setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"Read_Command", "Write_Command", "Save_Command", "Load_Command", "Exit_Command"}));
    QCOMPARE(win.button("Save_Command")->toolTip(), QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText));
    QCOMPARE(win.w->findChild<QLabel *>(QStringLiteral("Access_Label"))->accessibleName(), QStringLiteral("Access level"));
}

// On every page and tab of the main window, within each frame, Tab goes on to the right in a
// row and then down to the next row, never back up or to the left of the row it is in.
void TstKeyboard::tabOrderFollowsReading()
{
    QTemporaryDir dir;
    setMessagePresenter([](const MessageRequest &) { return MsgResult::Ok; });
    Session s;
    s.accessLevel = 5;
    s.language = Language::English;
    MainWindow w(s);
    w.setProgramDir(dir.path());
    w.setTerminate([] {});
    w.setPortDiscovery([] { return PortMap::fromDevices({}); });
    installPages(w);
    w.startUp();
    w.resize(1280, 1000);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QStringList faults;
    const auto checkShownPage = [&](const QString &where) {
        // The focus chain as Tab follows it: shown, enabled widgets that take the Tab key.
        QList<QWidget *> chain;
        QWidget *first = w.nextInFocusChain();
        for (QWidget *x = first; x != &w; x = x->nextInFocusChain())
            if ((x->focusPolicy() & Qt::TabFocus) && x->isVisibleTo(&w) && x->isEnabled() && !x->focusProxy())
                chain << x;
        for (qsizetype i = 1; i < chain.size(); ++i) {
            QWidget *a = chain[i - 1], *b = chain[i];
            const auto frame = [](QWidget *x) {
                for (QWidget *p = x->parentWidget(); p; p = p->parentWidget())
                    if (auto *g = qobject_cast<QGroupBox *>(p))
                        return static_cast<QWidget *>(g);
                return static_cast<QWidget *>(nullptr);
            };
            if (!frame(a) || frame(a) != frame(b))
                continue;
            const QRect ra(a->mapTo(&w, QPoint()), a->size()), rb(b->mapTo(&w, QPoint()), b->size());
            const bool sameRow = rb.center().y() >= ra.top() && rb.center().y() <= ra.bottom();
            const bool readingOn = sameRow ? rb.left() >= ra.left() : rb.top() > ra.center().y();
            if (!readingOn)
                faults << QStringLiteral("%1: %2 -> %3").arg(where, a->objectName(), b->objectName());
        }
    };
    const std::function<void(QTabWidget *, const QString &)> visit = [&](QTabWidget *tabs, const QString &where) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            const QString here = where + QLatin1Char('/') + tabs->tabText(i).trimmed();
            // The outermost tab control shown on the page (children come outer first).
            QTabWidget *nested = nullptr;
            for (QTabWidget *t : tabs->widget(i)->findChildren<QTabWidget *>())
                if (!nested && t->isVisibleTo(&w))
                    nested = t;
            if (nested)
                visit(nested, here);
            else
                checkShownPage(here);
        }
    };
    visit(w.tabs(), QString());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    setMessagePresenter({});
}

void TstKeyboard::readoutsAndLamps_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("lampName");
    QTest::addColumn<QString>("offText");
    QTest::addColumn<QString>("onText");
    QTest::addColumn<QString>("frequencyName");
    QTest::newRow("English") << 0 << "Mains normal" << "Mains normal: off" << "Mains normal: on (green)"
                             << "Generator frequency";
    QTest::newRow("Chinese") << 1 << "市电正常" << "市电正常: 灭" << "市电正常: 亮（绿）" << "发电频率";
}

// With the program's own pages: every read-out and lamp has a name; a lamp's tooltip and
// description follow its fill.
void TstKeyboard::readoutsAndLamps()
{
    QFETCH(int, lang);
    QFETCH(QString, lampName);
    QFETCH(QString, offText);
    QFETCH(QString, onText);
    QFETCH(QString, frequencyName);
    QTemporaryDir dir;
    setMessagePresenter([](const MessageRequest &) { return MsgResult::Ok; });
    Session s;
    s.accessLevel = 3;
    s.language = lang ? Language::Chinese : Language::English;
    MainWindow w(s);
    w.setProgramDir(dir.path());
    w.setTerminate([] {});
    w.setPortDiscovery([] { return PortMap::fromDevices({}); });
    installPages(w);
    w.startUp();

    auto *lamp = w.findChild<LampShape *>(QStringLiteral("Test_Lamp(0)"));
    QVERIFY(lamp);
    QCOMPARE(lamp->accessibleName(), lampName);
    QCOMPARE(lamp->toolTip(), offText);
    describeFill(lamp, Fill::Green, s.language);
    QCOMPARE(lamp->toolTip(), onText);
    QCOMPARE(lamp->accessibleDescription(), fillStateText(Fill::Green, s.language));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("GENS_Freq_Label"))->accessibleName(), frequencyName);

    // Every lamp and every read-out value box is named, in the language chosen.
    for (auto *l : w.findChildren<LampShape *>())
        QVERIFY2(!l->accessibleName().isEmpty() && !l->toolTip().isEmpty(), qPrintable(l->objectName()));
    for (auto *b : w.findChildren<QPushButton *>(QRegularExpression(QStringLiteral("_LED$"))))
        QVERIFY2(!b->accessibleName().isEmpty() && b->toolTip().contains(fillStateText(Fill::White, s.language)),
                 qPrintable(b->objectName()));
    for (const char *name : {"Wt_Label", "Op_Label", "Load_Power_Label", "GRunTime_Label", "StateDelay_Label"}) {
        const QString n = w.findChild<QLabel *>(QLatin1String(name))->accessibleName();
        QVERIFY2(!n.isEmpty() && !n.endsWith(QLatin1Char(':')), name);
    }
    setMessagePresenter({});
}

QTEST_MAIN(TstKeyboard)
#include "tst_keyboard.moc"
