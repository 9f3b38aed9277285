#include "app/ui/startup.h"
#include "session/appevents.h"
#include "io/apppaths.h"
#include "app/windowfit.h"
#include "app/ui/logindialog.h"
#include "app/ui/mainwindow.h"
#include "app/ui/pageinstall.h"
#include "history/eventrecorder.h"
#include "presentation/ui/captionapplier.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace krv {

void centreOnScreen(QWidget *w)
{
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->availableGeometry();
    const QSize size = w->frameGeometry().size();
    w->move(s.x() + (s.width() - size.width()) / 2, s.y() + (s.height() - size.height()) / 2);
}

namespace {

QMargins frameMargins(const QWidget *w)
{
    const QRect f = w->frameGeometry(), g = w->geometry();
    if (w->isVisible() && f != g)
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    // Before the window system has framed the window: a usual title bar and border.
    return QMargins(4, 30, 4, 4);
}

QScreen *screenOf(const QWidget *w)
{
    return w->screen() ? w->screen() : QGuiApplication::primaryScreen();
}

} // namespace

void placeMainWindow(QWidget *w)
{
    const QScreen *screen = screenOf(w);
    if (!screen)
        return;
    // The pages' own needs count too: below them their widgets would be squeezed.
    const QSize minimum = MainWindow::MinimumSize.expandedTo(w->minimumSizeHint());
    const WindowFit fit = fitWindow(MainWindow::PreferredSize.expandedTo(minimum), minimum,
                                    screen->availableGeometry(), frameMargins(w));
    w->setMinimumSize(fit.minimum);
    w->setGeometry(fit.geometry);
}

void keepOnScreen(QWidget *w)
{
    const QScreen *screen = screenOf(w);
    if (!screen || w->isMaximized() || w->isFullScreen())
        return;
    const QRect available = screen->availableGeometry();
    const QMargins m = frameMargins(w);
    QRect frame = w->geometry().marginsAdded(m);
    if (available.contains(frame))
        return;
    const QSize room(available.width() - m.left() - m.right(), available.height() - m.top() - m.bottom());
    if (w->width() > room.width() || w->height() > room.height()) {
        w->setMinimumSize(w->minimumSize().boundedTo(room));
        w->resize(w->size().boundedTo(room));
        frame = w->geometry().marginsAdded(m);
    }
    const QRect on = keepOnArea(frame, available);
    w->move(w->pos() + (on.topLeft() - frame.topLeft()));
}

int Main(QApplication &app)
{
    installCaptionFonts();
    // The login dialog is the only window until a password matches; it never returns.
    auto *login = new LoginDialog;
    login->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(login, &LoginDialog::exitRequested, &app, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    QObject::connect(login, &LoginDialog::loggedIn, &app, [](const Session &session) {
        auto *main = new MainWindow(session);
        main->setAttribute(Qt::WA_DeleteOnClose);
        // The event history in the user's data folder; without it the program goes on.
        AppContext *ctx = &main->context();
        auto events = std::make_shared<EventRecorder>([ctx] { return eventSource(*ctx); });
        if (events->open(AppPaths::historyDatabase()))
            ctx->events = events;
        else
            qWarning("krv740: no event history: %s", qPrintable(events->errorString()));
        installPages(*main);
        main->startUp();
        placeMainWindow(main);
        main->show();
        // Once framed by the window system, and whenever the screen's free area changes
        // (a panel appears, the resolution or the scale changes), the frame stays on it.
        QTimer::singleShot(300, main, [main] { keepOnScreen(main); });
        if (QScreen *screen = screenOf(main))
            QObject::connect(screen, &QScreen::availableGeometryChanged, main, [main] { keepOnScreen(main); });
        QObject::connect(main->windowHandle(), &QWindow::screenChanged, main, [main](QScreen *s) {
            keepOnScreen(main);
            if (s)
                QObject::connect(s, &QScreen::availableGeometryChanged, main, [main] { keepOnScreen(main); },
                                 Qt::UniqueConnection);
        });
    });
    login->show();
    centreOnScreen(login);
    app.setQuitOnLastWindowClosed(false);
    return app.exec();
}

} // namespace krv
