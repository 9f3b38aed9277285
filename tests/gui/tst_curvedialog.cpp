// The curve editor dialogs with real input events: dragging a dot, keys in the X boxes,
// key preview of the arrow keys, every way of closing.
#include "widgets/messages.h"
#include "config/parametermodel.h"
#include "curves/ui/curvechart.h"
#include "curves/ui/curvedialog.h"
#include "support/messageboxguard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace krv;

namespace {

// Parameter that OK is expected to set to 1 after the oil pressure curve was edited, matching the
// list index 1 that the column reads below use.
const QString OilList = QStringLiteral("Edit_OilIn_Combo");

// pm and mainWindow are declared before dialog, so both already exist when the constructor hands
// them to openCurveEditorForButton.
struct Fixture {
    ParameterModel pm;
    QWidget mainWindow;
    // QPointer turns null once the dialog object is deleted, which lets the tests wait with
    // QTRY_VERIFY(!f.dialog) for the dialog to go away after any kind of closing.
    QPointer<CurveDialog> dialog;

    explicit Fixture(const QString &button)
    {
        mainWindow.resize(300, 200);
        // The tests check that this window is disabled while the dialog is open and enabled again
        // after it closes.
        mainWindow.show();
        // The result may be null, so the wait for exposure is skipped in that case and each test
        // checks f.dialog before using it.
        dialog = openCurveEditorForButton(&mainWindow, pm, button);
        if (dialog)
            (void)QTest::qWaitForWindowExposed(dialog);
    }
    // Dereferences dialog, so it may only be called while the dialog still exists.
    template <typename T> T *find(const QString &name) const { return dialog->findChild<T *>(name); }
    // Reads the curve from the parameter model, not from the dialog's own model(), so it shows
    // only what the dialog has written back.
    QStringList column(CurveInput in, CurveAxis a, int c) const { return pm.curves().column(in, a, c); }
};

} // namespace

class TestCurveDialog : public QObject
{
    Q_OBJECT
private slots:
    void dragDotWithMouse();
    void closing_data();
    void closing();
    void backspaceInXBox_data();
    void backspaceInXBox();
    void selectAllInXBox();
    void arrowKeysFromAnyControl();
    void enterKeepsWork();
    void okChecksOrder();
    void unansweredMessageFailsAtOnce();
};

// Drags point 3 of the oil pressure curve by the mouse, checks the clamping at both edges of the
// box and the halfway value, drags the handle, then presses OK and checks what reached the
// parameter model.
void TestCurveDialog::dragDotWithMouse()
{
    Fixture f(QStringLiteral("OPCurve_Command"));
    QVERIFY(f.dialog);
    QCOMPARE(f.dialog->objectName(), QStringLiteral("OPCurve"));
    // The main window stays disabled while the dialog is open and is enabled again at the end
    // (107).
    QVERIFY(!f.mainWindow.isEnabled());
    QVERIFY(f.dialog->isEnabled());
    // Without a close button in the title bar, only the dialog's own buttons, keys and close() can
    // end it.
    QVERIFY(!(f.dialog->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(f.find<QLabel>(QStringLiteral("display_Ohms"))->text(), QStringLiteral("Ohms"));

    auto *dot = f.find<QWidget>(QStringLiteral("Dot(3)"));
    auto *handle = f.find<QWidget>(QStringLiteral("DotB"));
    auto *shape = f.find<QWidget>(QStringLiteral("Shape1"));
    auto *value = f.find<QLineEdit>(QStringLiteral("Display_PIS"));
    QVERIFY(dot && handle && shape && value);
    // Display_PIS shows the Y value of the selected point, which is "0" before any selection.
    QCOMPARE(value->text(), QStringLiteral("0"));

    // Press on Dot(3) selects it and moves the handle onto it; the same press drags.
    const QPoint c = dot->rect().center();
    // This one press both selects point 3 (Y 400, X shown as "86 Ohms") and starts the drag that
    // the following moves continue.
    QTest::mousePress(dot, Qt::LeftButton, {}, c);
    QCOMPARE(f.dialog->model().selected(), 3);
    QCOMPARE(handle->pos(), dot->pos());
    QCOMPARE(value->text(), QStringLiteral("400"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("display_Ohms"))->text(), QStringLiteral("86 Ohms"));

    // Far above the box: full scale, dot on the top edge.
    const QPoint aboveBox = dot->mapFromParent(shape->mapToParent(QPoint(0, -80)));
    QTest::mouseMove(dot, QPoint(c.x(), aboveBox.y()));
    // The value is clamped to the full scale of 1200, and the Bar and Psi labels follow the
    // dragged value.
    QCOMPARE(value->text(), QStringLiteral("1200"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("12.0Bar"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("Label4"))->text(), QStringLiteral("174.0Psi"));
    // The dot's centre sits exactly on the shape's top edge at full scale.
    QCOMPARE(dot->geometry().center().y(), shape->geometry().top());

    // Below the box: 0. Then into the middle.
    const QPoint belowBox = dot->mapFromParent(shape->mapToParent(QPoint(0, shape->height() + 80)));
    QTest::mouseMove(dot, QPoint(c.x(), belowBox.y()));
    // Below the box the value is clamped to 0.
    QCOMPARE(value->text(), QStringLiteral("0"));
    const QPoint middle = dot->mapFromParent(shape->mapToParent(QPoint(0, shape->height() / 2)));
    QTest::mouseMove(dot, QPoint(c.x(), middle.y()));
    const int mid = value->text().toInt();
    // Half the box height gives half of 1200, with 5 allowed for pixel rounding.
    QVERIFY2(qAbs(mid - 600) <= 5, qPrintable(value->text()));
    QTest::mouseRelease(dot, Qt::LeftButton, {}, QPoint(c.x(), middle.y()));

    // Dragging the handle itself moves the selected point.
    QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
    // The handle is moved to 10 px above the box, so point 3, which is still selected, is clamped
    // back to 1200.
    QTest::mouseMove(handle, handle->mapFromParent(shape->mapToParent(QPoint(0, -10))));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromParent(shape->mapToParent(QPoint(0, -10))));
    QCOMPARE(value->text(), QStringLiteral("1200"));

    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("okButton")), Qt::LeftButton);
    QTRY_VERIFY(!f.dialog);
    QVERIFY(f.mainWindow.isEnabled());
    QCOMPARE(f.pm.value(OilList), 1);
    // Only index 3 changes, to 1200, and the X column keeps 86 at index 3: the drag changed only
    // Y.
    QCOMPARE(f.column(CurveInput::OilPressure, CurveAxis::Y, 1),
             QString("0 100 200 1200 500 700 1000 1000").split(' '));
    QCOMPARE(f.column(CurveInput::OilPressure, CurveAxis::X, 1),
             QString("15 30 50 86 100 132 168 200").split(' '));
}

void TestCurveDialog::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("window closed") << "close";
    QTest::newRow("dialog destroyed") << "delete";
}

// Edits a point's X text and Y value, closes the dialog in the way named by the row, and checks
// that nothing was written back.
void TestCurveDialog::closing()
{
    QFETCH(QString, how);
    Fixture f(QStringLiteral("TemFuelCurve_Command"));
    QVERIFY(f.dialog);
    QCOMPARE(f.dialog->objectName(), QStringLiteral("TemFuelCurve"));
    // Snapshot of both columns and the list parameter, taken before any edit, to compare with
    // after closing.
    const QStringList x = f.column(CurveInput::Temperature, CurveAxis::X, 1);
    const QStringList y = f.column(CurveInput::Temperature, CurveAxis::Y, 1);
    const int list = f.pm.value(QStringLiteral("Edit_TemIn_Combo"));

    // Change a point and an X value first.
    auto *text2 = f.find<QLineEdit>(QStringLiteral("Text1(2)"));
    text2->setFocus();
    // The "5" is typed into X box 2 before the arrow keys, so cancelling must also discard a typed
    // X value.
    QTest::keyClicks(text2, "5");
    // Sent to the dialog itself: each Up raises the selected point by 1, so 100 becomes 102.
    QTest::keyClick(f.dialog, Qt::Key_Up);
    QTest::keyClick(f.dialog, Qt::Key_Up);
    // Focusing the box of point 2 selected it (Y 100): the arrows move that point.
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("Display_PIS"))->text(), QStringLiteral("102"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("OFPSI"))->text(), QStringLiteral("216°F"));

    // The last branch deletes the dialog directly, bypassing the dialog's own closing path.
    if (how == "cancel")
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("cancelButton")), Qt::LeftButton);
    else if (how == "escape")
        QTest::keyClick(text2, Qt::Key_Escape);
    else if (how == "close")
        f.dialog->close();
    else
        delete f.dialog;
    // For cancel, Escape and close, this only passes if the dialog deletes itself after closing.
    QTRY_VERIFY(!f.dialog);
    QVERIFY(f.mainWindow.isEnabled());
    QCOMPARE(f.column(CurveInput::Temperature, CurveAxis::X, 1), x);
    QCOMPARE(f.column(CurveInput::Temperature, CurveAxis::Y, 1), y);
    QCOMPARE(f.pm.value(QStringLiteral("Edit_TemIn_Combo")), list);
}

// X box 1 holds "30" for the oil curve and "21" for the temperature curve; a second Backspace
// turns the oil box to "0" but leaves the temperature box empty, and both show "0" once the focus
// leaves.
void TestCurveDialog::backspaceInXBox_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("afterOne");  // "30"/"21" with one Backspace
    QTest::addColumn<QString>("afterTwo");  // and a second one
    QTest::addColumn<QString>("afterLeave");
    QTest::newRow("oil box never empty") << "OPCurve_Command" << "3" << "0" << "0";
    QTest::newRow("temperature box empties") << "TemFuelCurve_Command" << "2" << "" << "0";
}

void TestCurveDialog::backspaceInXBox()
{
    QFETCH(QString, button);
    QFETCH(QString, afterOne);
    QFETCH(QString, afterTwo);
    QFETCH(QString, afterLeave);
    Fixture f(button);
    auto *box = f.find<QLineEdit>(QStringLiteral("Text1(1)"));
    box->setFocus();
    // Cursor to the end without selecting, so that each Backspace removes the last digit.
    box->end(false);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), afterOne);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), afterTwo);
    // Letters, a minus sign and a space are all refused by the box.
    QTest::keyClicks(box, "a-e ");
    QCOMPARE(box->text(), afterTwo); // dropped keys
    // Moving the focus commits the box, so an empty box is stored as "0" in both the box and the
    // dialog's model.
    f.find<QLineEdit>(QStringLiteral("Text1(2)"))->setFocus();
    QCOMPARE(box->text(), afterLeave);
    QCOMPARE(f.dialog->model().text(1), afterLeave);
}

// Ctrl+A selects the X value (it is no character for the box), so typing replaces it.
void TestCurveDialog::selectAllInXBox()
{
    Fixture f(QStringLiteral("OPCurve_Command"));
    QVERIFY(f.dialog);
    auto *box = f.find<QLineEdit>(QStringLiteral("Text1(3)"));
    box->setFocus();
    box->end(false);
    QVERIFY(!box->text().isEmpty());
    // Ctrl+A is treated as a select-all shortcut rather than as input, so the following "90"
    // replaces the whole value.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box->selectedText(), box->text());
    QTest::keyClicks(box, "90");
    QCOMPARE(box->text(), QStringLiteral("90"));
}

// Arrow keys pressed in an X box act on the selected point, Left/Right wrapping through the 8
// points and Down changing Y, while the box text stays unchanged.
void TestCurveDialog::arrowKeysFromAnyControl()
{
    Fixture f(QStringLiteral("Analog1_Command"));
    QVERIFY(f.dialog);
    QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Edit Custom Fuel Level sender"));
    // The pressure labels are hidden for this fuel level sender curve.
    QVERIFY(!f.find<QLabel>(QStringLiteral("OFPSI"))->isVisible());
    QVERIFY(!f.find<QLabel>(QStringLiteral("OFBAR"))->isVisible());
    auto *box = f.find<QLineEdit>(QStringLiteral("Text1(0)")); // focusing it selects point 0
    box->setFocus();
    // From point 0, Left wraps to the last point, 7; two Rights then go 7 → 0 → 1.
    QTest::keyClick(box, Qt::Key_Left);
    QCOMPARE(f.dialog->model().selected(), 7);
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_Right);
    QCOMPARE(f.dialog->model().selected(), 1);
    QTest::keyClick(box, Qt::Key_Down);
    // Down changes Y, not the X text in the focused box, which is still "0".
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("Display_PIS"))->text(), QStringLiteral("9"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("display_Ohms"))->text(), QStringLiteral("20 Ohms"));
    QCOMPARE(box->text(), QStringLiteral("0"));
    auto *up = f.find<QWidget>(QStringLiteral("UpDown1"))->findChild<QAbstractButton *>(QStringLiteral("UpDown1_Up"));
    // Each click on the up button of UpDown1 raises the value by 1: 9 → 10 → 11.
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("Display_PIS"))->text(), QStringLiteral("11"));
    QCOMPARE(f.dialog->model().dotValue(1), 11);
    f.dialog->reject();
    QTRY_VERIFY(!f.dialog);
    QVERIFY(f.mainWindow.isEnabled());
}

// Enter after dragging a point is OK, not Cancel: the work is kept.
void TestCurveDialog::enterKeepsWork()
{
    // Point 3 is dragged to 40 px above the box, where it clamps to 1200, and Return then acts as
    // OK.
    Fixture f(QStringLiteral("OPCurve_Command"));
    QVERIFY(f.dialog);
    auto *dot = f.find<QWidget>(QStringLiteral("Dot(3)"));
    auto *shape = f.find<QWidget>(QStringLiteral("Shape1"));
    QTest::mousePress(dot, Qt::LeftButton, {}, dot->rect().center());
    const QPoint above = dot->mapFromParent(shape->mapToParent(QPoint(0, -40)));
    QTest::mouseMove(dot, above);
    QTest::mouseRelease(dot, Qt::LeftButton, {}, above);
    QTest::keyClick(f.dialog, Qt::Key_Return);
    QTRY_VERIFY(!f.dialog);
    QVERIFY(f.mainWindow.isEnabled());
    QCOMPARE(f.pm.value(OilList), 1);
    QCOMPARE(f.column(CurveInput::OilPressure, CurveAxis::Y, 1).at(3), QStringLiteral("1200"));
}

// Values typed in any order are kept; OK names the point that breaks the rising order and
// leaves the dialog open with the cursor in that box.
void TestCurveDialog::okChecksOrder()
{
    // Box 2 gets 45, above point 3's 39; OK must refuse with one message and keep the dialog and
    // the model as they were, and 50 in box 3 then lets OK through.
    Fixture f(QStringLiteral("TemFuelCurve_Command")); // MKZ: 0 21 28 39 56 116 258 300
    QVERIFY(f.dialog);
    QList<MessageRequest> seen;
    // Records each message request and answers Ok, so no real message box is shown.
    setMessagePresenter([&](const MessageRequest &r) {
        seen << r;
        return MsgResult::Ok;
    });
    const QStringList before = f.column(CurveInput::Temperature, CurveAxis::X, 1);
    auto *box2 = f.find<QLineEdit>(QStringLiteral("Text1(2)"));
    auto *box3 = f.find<QLineEdit>(QStringLiteral("Text1(3)"));
    box2->setFocus();
    box2->selectAll();
    QTest::keyClicks(box2, "45");
    // The Ohms label follows the typed text at once, before the box is left.
    QCOMPARE(f.find<QLabel>(QStringLiteral("display_Ohms"))->text(), QStringLiteral("45 Ohms"));
    QCOMPARE(f.dialog->model().selected(), 2);
    box3->setFocus();
    QCOMPARE(box2->text(), QStringLiteral("45")); // not pulled down to its neighbour's 39
    QCOMPARE(f.find<QLabel>(QStringLiteral("display_Ohms"))->text(), QStringLiteral("39 Ohms"));
    // Return runs the order check: point index 3 (39) is below index 2 (45), and the message
    // counts points from 1, hence "Point 4".
    QTest::keyClick(box3, Qt::Key_Return);
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.first().text.contains(QStringLiteral("Point 4 (39 Ohms)")), qPrintable(seen.first().text));
    QVERIFY(f.dialog);
    QCOMPARE(f.column(CurveInput::Temperature, CurveAxis::X, 1), before);
    // Polled, since the focus may only return to the offending box after the message has been
    // answered.
    QTRY_COMPARE(QApplication::focusWidget(), box3);
    // Mending the point lets OK through.
    box3->selectAll();
    // 50 is above 45, so the values rise again and OK closes without a second message.
    QTest::keyClicks(box3, "50");
    QTest::keyClick(box3, Qt::Key_Return);
    QTRY_VERIFY(!f.dialog);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(f.column(CurveInput::Temperature, CurveAxis::X, 1).mid(0, 4), QString("0 21 45 50").split(' '));
    // Resets the presenter so that later tests do not call a lambda that refers to this test's
    // locals.
    setMessagePresenter({});
}

// The order message with nobody to answer it: instead of waiting for a click until the suite's
// time-out, the test fails at once (expected here) and the dialog stays open, as after OK.
void TestCurveDialog::unansweredMessageFailsAtOnce()
{
    Fixture f(QStringLiteral("TemFuelCurve_Command")); // MKZ: 0 21 28 39 ...
    QVERIFY(f.dialog);
    // Count before the test, so that exactly one box closed by the guard can be checked
    // afterwards.
    const int closed = test::messageBoxesClosedByGuard();
    auto *box2 = f.find<QLineEdit>(QStringLiteral("Text1(2)"));
    box2->setFocus();
    box2->selectAll();
    QTest::keyClicks(box2, "45"); // above point 3
    // With Continue, the one failure raised by the guard during the next key is recorded as
    // expected and the test goes on.
    QEXPECT_FAIL("", "the order message is not answered in this test", Continue);
    // No message presenter is set here, so the order message has no answer and the guard has to
    // close it.
    QTest::keyClick(box2, Qt::Key_Return);
    // Had the guard not failed the test, this check would be the unexpected pass.
    QVERIFY2(true, "the unanswered message box did not fail the test");
    QCOMPARE(test::messageBoxesClosedByGuard(), closed + 1);
    // The refused OK leaves the dialog open and visible.
    QVERIFY(f.dialog);
    QVERIFY(f.dialog->isVisible());
}

QTEST_MAIN(TestCurveDialog)
#include "tst_curvedialog.moc"
