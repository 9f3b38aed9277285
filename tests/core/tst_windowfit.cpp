// Placement of the main window on screens from a small laptop at 200 % to a large monitor.
#include "app/windowfit.h"

#include <QtTest>

using namespace krv;

class TstWindowFit : public QObject
{
    Q_OBJECT
private slots:
    void fit_data();
    void fit();
    void keepOnArea_data();
    void keepOnArea();
};

namespace {
const QSize Preferred(1000, 720);
const QSize Minimum(720, 480);
const QMargins Frame(4, 30, 4, 4);
}

void TstWindowFit::fit_data()
{
    QTest::addColumn<QRect>("available"); // logical pixels
    QTest::addColumn<QSize>("size");      // client size chosen
    // Screens in logical pixels: physical size / scale factor, less a 40-pixel panel.
    QTest::newRow("2560x1440 @1") << QRect(0, 0, 2560, 1400) << Preferred;
    QTest::newRow("2560x1440 @2") << QRect(0, 0, 1280, 680) << QSize(1000, 646);
    QTest::newRow("1920x1080 @1") << QRect(0, 0, 1920, 1040) << Preferred;
    QTest::newRow("1920x1080 @1.5") << QRect(0, 0, 1280, 680) << QSize(1000, 646);
    QTest::newRow("1024x640 @1") << QRect(0, 0, 1024, 600) << QSize(1000, 566);
    QTest::newRow("1600x1000 @2") << QRect(0, 0, 800, 460) << QSize(792, 426);
    QTest::newRow("second monitor right of the first") << QRect(1920, 0, 1366, 728) << QSize(1000, 694);
    QTest::newRow("panel on the left") << QRect(64, 0, 960, 640) << QSize(952, 606);
    QTest::newRow("tiny screen") << QRect(0, 0, 640, 400) << QSize(632, 366);
}

// The frame lies on the available area and is centred there; the client area is as large as
// the screen allows up to the preferred size, and never below the minimum the screen allows.
void TstWindowFit::fit()
{
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    const WindowFit f = fitWindow(Preferred, Minimum, available, Frame);
    QCOMPARE(f.geometry.size(), size);
    const QRect frame = f.geometry.marginsAdded(Frame);
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    QVERIFY(qAbs((frame.left() - available.left()) - (available.right() - frame.right())) <= 1);
    QVERIFY(qAbs((frame.top() - available.top()) - (available.bottom() - frame.bottom())) <= 1);
    QVERIFY(f.minimum.width() <= f.geometry.width() && f.minimum.height() <= f.geometry.height());
    QCOMPARE(f.minimum, Minimum.boundedTo(available.size().shrunkBy(Frame)));
}

void TstWindowFit::keepOnArea_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("topLeft");
    const QRect area(0, 0, 1280, 680);
    QTest::newRow("already on the area") << QRect(100, 20, 800, 600) << QPoint(100, 20);
    QTest::newRow("title bar above the screen") << QRect(140, -84, 1008, 754) << QPoint(140, 0);
    QTest::newRow("beyond the right and bottom edges") << QRect(900, 300, 800, 600) << QPoint(480, 80);
    QTest::newRow("larger than the area: top-left kept") << QRect(-50, -30, 1500, 800) << QPoint(0, 0);
}

void TstWindowFit::keepOnArea()
{
    QFETCH(QRect, frame);
    QFETCH(QPoint, topLeft);
    const QRect on = krv::keepOnArea(frame, QRect(0, 0, 1280, 680));
    QCOMPARE(on.topLeft(), topLeft);
    QCOMPARE(on.size(), frame.size());
}

QTEST_GUILESS_MAIN(TstWindowFit)
#include "tst_windowfit.moc"
