#include "app/ui/startup.h"
#include "app/ui/frmaccess.h"
#include "app/ui/frmmain740c.h"
#include "app/ui/pageinstall.h"
#include "presentation/ui/formslanguage.h"

#include <QApplication>
#include <QScreen>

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

int Main(QApplication &app)
{
    installCaptionFonts();
    // The login dialog is the only window until a password matches; it never returns.
    auto *login = new FrmAccess;
    login->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(login, &FrmAccess::exitRequested, &app, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    QObject::connect(login, &FrmAccess::loggedIn, &app, [](const Session &session) {
        auto *main = new FrmMain740C(session);
        main->setAttribute(Qt::WA_DeleteOnClose);
        installPages(*main);
        main->Form_Load();
        centreOnScreen(main);
        main->show();
    });
    login->show();
    centreOnScreen(login);
    app.setQuitOnLastWindowClosed(false);
    return app.exec();
}

} // namespace krv
