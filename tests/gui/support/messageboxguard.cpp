#include "messageboxguard.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace krv::test {

namespace {

int g_allowed = 0;
int g_closed = 0;

class MessageBoxGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && g_allowed == 0) {
            auto *box = qobject_cast<QMessageBox *>(watched);
            // Only inside a test function: picture programs show boxes of their own, not modally.
            if (box && box->isModal() && QTest::currentTestFunction())
                refuse(box);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void refuse(QMessageBox *box)
    {
        ++g_closed;
        QString text = box->text();
        if (!box->informativeText().isEmpty())
            text += QLatin1Char('\n') + box->informativeText();
        const QString what = QStringLiteral("unexpected message box \"%1\": %2").arg(box->windowTitle(), text);
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
        // Closed from its own event loop, as a click on its escape button would.
        QPointer<QMessageBox> p(box);
        QTimer::singleShot(0, box, [p] {
            if (p)
                p->done(QMessageBox::Cancel);
        });
    }
};

} // namespace

void installMessageBoxGuard()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new MessageBoxGuard(qApp));
}

int messageBoxesClosedByGuard()
{
    return g_closed;
}

AllowMessageBoxes::AllowMessageBoxes()
{
    ++g_allowed;
}

AllowMessageBoxes::~AllowMessageBoxes()
{
    --g_allowed;
}

} // namespace krv::test

// Every widget test program: from the moment its application exists.
namespace {
void installGuardAtStart()
{
    krv::test::installMessageBoxGuard();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(installGuardAtStart)
