// Editing habits of the configuration editor: typed entry beside each slider, typed values
// outside the range refused, number boxes selecting their text, the wheel only with the focus,
// the modified marks and counts, values outside their range, search, and the question before
// unsaved changes are dropped.
#include "session/appcontext.h"
#include "widgets/messages.h"
#include "config/changetracker.h"
#include "config/configfile.h"
#include "config/ui/configmanager.h"
#include "link/modbuslink.h"
#include "session/controllersession.h"
#include "presentation/ui/configeditorpage.h"
#include "presentation/ui/editorbinder.h"
#include "presentation/ui/numberentry.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace krv;

namespace {

// Minimal ShellApi for ConfigManager: its port calls open nothing and report failure, and
// setFileLoaded only records the texts it gets.
struct LightShell : ShellApi {
    explicit LightShell(Language lang)
    {
        // Taken in the constructor body, when controller, declared after ctx, has already been
        // constructed.
        ctx.controller = &controller;
        ctx.session.language = lang;
        ctx.session.accessLevel = 3;
    }
    AppContext &context() override { return ctx; }
    QWidget *mainWidget() override { return &main; }
    bool openSelectedPort() override { return false; }
    void closePort() override {}
    void rerunTabHandling() override {}
    void editorTabChanged(int) override {}
    void setFileLoaded(const QString &text) override { fileLoaded << text; }
    void setModuleLabel(const QString &) override {}

    // ctx must stay declared before controller, whose initializer takes the address of
    // ctx.session.
    AppContext ctx;
    ControllerSession controller{&ctx.session};
    QWidget main;
    QStringList fileLoaded;
};

// Sends a wheel event of `notches` standard steps, 120 angle units each (-1 gives a y delta of
// -120), to the widget's centre, directly through sendEvent.
void wheel(QWidget *w, int notches)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Selects the tabs that hold `w`.
void showTabsOf(QWidget *w)
{
    // A QTabWidget keeps its pages inside an internal stack, so a page's tab widget is its
    // grandparent; walking every ancestor also opens the outer tabs of nested ones.
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            if (tabs->indexOf(p) >= 0)
                tabs->setCurrentWidget(p);
}

// Types a text into a spin box as a user would and presses Enter.
void typeInto(QAbstractSpinBox *box, const QString &text)
{
    box->setFocus();
    QLineEdit *edit = box->findChild<QLineEdit *>();
    // Select all first, so that the typed text replaces the value instead of being inserted into
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Return commits the typed value.
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class TstEditorHabits : public QObject
{
    Q_OBJECT
private slots:
    void typedEntryFollowsSlider_data();
    void typedEntryFollowsSlider();
    void typedOutOfRangeRefused_data();
    void typedOutOfRangeRefused();
    void numberBoxesSelectAll_data();
    void numberBoxesSelectAll();
    void wheelNeedsFocus();
    void modifiedMarksAndCounts();
    void outOfRangeMarked();
    void searchFindsBothLanguages_data();
    void searchFindsBothLanguages();
    void searchChosenByKeyboard();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
};

// raw is the model value: one decimal stores 26.4 as 264; the refused 99 leaves 40 raw, "4.0V",
// the value set when the test moved the slider to its minimum.
void TstEditorHabits::typedEntryFollowsSlider_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("label");
    QTest::newRow("whole volts") << "Gens_OV_HScroll" << "255" << 255 << "255V";
    QTest::newRow("tenths") << "Bat_LV_HScroll" << "26.4" << 264 << "26.4V";
    QTest::newRow("a number past the maximum is refused") << "Bat_LV_HScroll" << "99" << 40 << "4.0V";
    QTest::newRow("exact hours") << "Low_Fuel_HScroll(2)" << "1234" << 1234 << "1234h";
}

// Checks both directions of the link: moving the slider sets the entry, and a value typed into the
// entry sets the model, the slider and the value label.
void TstEditorHabits::typedEntryFollowsSlider()
{
    QFETCH(QString, slider);
    QFETCH(QString, typed);
    QFETCH(int, raw);
    QFETCH(QString, label);
    ConfigEditorPage page(nullptr);
    page.show();
    page.activateWindow();
    auto *s = page.findChild<QSlider *>(slider);
    auto *entry = page.findChild<NumberEntry *>(EditorBinder::entryName(slider));
    QVERIFY(s && entry);
    // The definition supplies the range, decimals and value label that the entry is compared
    // against.
    const ParameterDef *def = findParameter(slider);
    // Slider to entry.
    s->setValue(s->minimum());
    // editorValue converts a raw slider value into the entry's units, so the minimum shows scaled.
    QCOMPARE(entry->value(), editorValue(*def, s->minimum()));
    QCOMPARE(entry->allowedMinimum(), editorValue(*def, def->minimum));
    QCOMPARE(entry->allowedMaximum(), editorValue(*def, def->maximum));
    QCOMPARE(entry->decimals(), def->decimals);
    // Entry to slider, model and the value label.
    typeInto(entry, typed);
    QCOMPARE(page.model().value(slider), raw);
    QCOMPARE(s->value(), raw);
    QCOMPARE(page.findChild<QLabel *>(def->valueLabel)->text(), label);
}

// Typing into "Generator Over Volts" (30..620 V, 264 V): every digit stays, a number outside the
// range is refused with the red tint and the range named, and the old value is kept.
void TstEditorHabits::typedOutOfRangeRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("commitKey"); // Enter, or Tab to leave the box
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("refused");
    // 264 is the starting value, kept when a refused number is typed.
    QTest::newRow("700, Enter") << "700" << int(Qt::Key_Return) << 264 << true;
    QTest::newRow("5, leaving the box") << "5" << int(Qt::Key_Tab) << 264 << true;
    QTest::newRow("300, Enter") << "300" << int(Qt::Key_Return) << 300 << false;
}

// Types a number into the slider's entry and commits it with Enter or Tab; a refused number leaves
// model, slider and entry at 264, shows the notice and marks nothing as modified.
void TstEditorHabits::typedOutOfRangeRefused()
{
    QFETCH(QString, typed);
    QFETCH(int, commitKey);
    QFETCH(int, value);
    QFETCH(bool, refused);
    const QString id = QStringLiteral("Gens_OV_HScroll");
    ConfigEditorPage page(nullptr);
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // Tab 4 is the top tab that holds this slider, so that the entry and notice can be shown and
    // focused.
    page.topTabs()->setCurrentIndex(4);
    auto *entry = page.findChild<NumberEntry *>(EditorBinder::entryName(id));
    auto *notice = page.findChild<QLabel *>(QStringLiteral("TypedRefusal_Label"));
    QVERIFY(entry && notice);
    entry->setFocus();
    QLineEdit *edit = entry->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    // The box keeps every typed digit, even a number outside the range such as 700.
    QCOMPARE(entry->cleanText(), typed); // no digit dropped while typing
    // The key was stored as an int in the data row and is cast back to a key here.
    QTest::keyClick(edit, Qt::Key(commitKey));
    QCOMPARE(page.model().value(id), value);
    QCOMPARE(page.findChild<QSlider *>(id)->value(), value);
    QCOMPARE(entry->value(), double(value));
    QCOMPARE(entry->property("refused").toBool(), refused);
    QCOMPARE(notice->isVisible(), refused);
    // A refused value is not counted as a change, while 300 differs from 264 and is.
    QCOMPARE(ChangeTracker::of(page.model()).isModified(id), !refused);
    if (refused) {
        QVERIFY(notice->text().contains(QStringLiteral("outside 30..620")));
        QVERIFY(notice->text().contains(typed));
        QVERIFY(entry->toolTip().contains(QStringLiteral("outside 30..620")));
        // A good value afterwards is taken and the refusal goes.
        entry->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("250"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(page.model().value(id), 250);
        QVERIFY(!entry->property("refused").toBool());
        QVERIFY(!notice->isVisible());
    }
}

// A click or Tab into a number box selects its text, and Ctrl+A selects it again, so typing
// replaces the value: a slider's entry, a spinner text box, a counter box.
void TstEditorHabits::numberBoxesSelectAll_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("slider entry") << EditorBinder::entryName(QStringLiteral("Gens_OV_HScroll")) << "300";
    QTest::newRow("spinner text box") << "CT_Prinary_Text" << "400";
    QTest::newRow("counter box") << "RunText(2)" << "7";
}

// Gives a box the focus by a click, checks that its whole number is selected, selects again with
// Ctrl+A after End, and checks that typing replaces the value.
void TstEditorHabits::numberBoxesSelectAll()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    ConfigEditorPage page(nullptr);
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QWidget *w = page.findChild<QWidget *>(box);
    QVERIFY(w);
    showTabsOf(w);
    auto *spin = qobject_cast<QAbstractSpinBox *>(w);
    QLineEdit *edit = spin ? w->findChild<QLineEdit *>() : qobject_cast<QLineEdit *>(w);
    QVERIFY(edit);
    if (!spin)
        edit->setText(QStringLiteral("25"));
    // The number itself (a spin box keeps its unit out of the selection).
    auto number = [&] { return spin ? static_cast<QDoubleSpinBox *>(spin)->cleanText() : edit->text(); };
    const QString before = number();
    // A click gives the focus and selects the number.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    // Polled, as the selection may only be made after the click has been handled.
    QTRY_COMPARE(edit->selectedText(), before);
    // After the cursor was put at the end, Ctrl+A selects it again.
    QWidget *focus = QApplication::focusWidget();
    // End clears the selection, so the Ctrl+A below has something to prove.
    QTest::keyClick(focus, Qt::Key_End);
    QVERIFY(!edit->hasSelectedText());
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    // Trimmed, as the selection of a spin box may bring surrounding spaces.
    QCOMPARE(edit->selectedText().trimmed(), before);
    QTest::keyClicks(focus, typed);
    QCOMPARE(number(), typed);
}

// Three wheel steps down on a slider, its entry and a list while the page holds the focus change
// nothing; once the slider has the focus, one step does.
void TstEditorHabits::wheelNeedsFocus()
{
    ConfigEditorPage page(nullptr);
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.topTabs()->setCurrentIndex(4);
    auto *s = page.findChild<QSlider *>(QStringLiteral("Gens_OV_HScroll"));
    auto *entry = page.findChild<QDoubleSpinBox *>(EditorBinder::entryName(QStringLiteral("Gens_OV_HScroll")));
    auto *list = page.findChild<QComboBox *>(QStringLiteral("Edit_Misc_ACsys_Combo(0)"));
    page.setFocus();
    for (int i = 0; i < 3; ++i) {
        wheel(s, -1);
        wheel(entry, -1);
        wheel(list, -1);
    }
    // 264 and 0 are the starting values, so an unchanged value shows the unfocused wheel was
    // ignored.
    QCOMPARE(page.model().value(QStringLiteral("Gens_OV_HScroll")), 264);
    QCOMPARE(page.model().value(QStringLiteral("Edit_Misc_ACsys_Combo(0)")), 0);
    QVERIFY(!ChangeTracker::of(page.model()).hasUnsavedChanges());
    // With the focus the wheel moves it.
    s->setFocus();
    QTRY_VERIFY(s->hasFocus());
    // One step up with the focus must move the value away from 264.
    wheel(s, 1);
    QVERIFY(page.model().value(QStringLiteral("Gens_OV_HScroll")) != 264);
}

// A changed slider gets a modified mark and a tooltip with its old value, and the outer and inner
// tabs show the count; going back to the old value, or a new baseline, removes the marks.
void TstEditorHabits::modifiedMarksAndCounts()
{
    ConfigEditorPage page(nullptr);
    const QString base4 = page.topTabs()->tabText(4);
    const QString inner = page.tabControl(QStringLiteral("SSTab4"))->tabText(0);
    auto *s = page.findChild<QSlider *>(QStringLiteral("Gens_OV_HScroll"));
    s->setValue(270);
    ChangeTracker &changes = ChangeTracker::of(page.model());
    QVERIFY(changes.isModified(QStringLiteral("Gens_OV_HScroll")));
    QCOMPARE(changes.modifiedCount(), 1);
    QVERIFY(s->property("modified").toBool());
    QVERIFY(s->toolTip().contains(QStringLiteral("was: 264V")));
    // The count is appended to the trimmed base text, and the untouched text comes back exactly
    // once the change is undone (596).
    QCOMPARE(page.topTabs()->tabText(4), base4.trimmed() + QStringLiteral(" (1)"));
    QCOMPARE(page.tabControl(QStringLiteral("SSTab4"))->tabText(0), inner.trimmed() + QStringLiteral(" (1)"));
    // A second change on another page counts there.
    page.model().setValue(QStringLiteral("Load_Timers_HScroll(0)"), 5);
    QCOMPARE(page.changedCount(QStringLiteral("SSTab2"), 3), 1);
    QCOMPARE(page.changedCount(QStringLiteral("SSTab2"), 4), 1);
    // Back to the old value: no longer changed.
    s->setValue(264);
    QVERIFY(!changes.isModified(QStringLiteral("Gens_OV_HScroll")));
    QVERIFY(!s->property("modified").toBool());
    QCOMPARE(page.topTabs()->tabText(4), base4);
    // A new reference (after a save or write) clears every mark.
    changes.setBaseline();
    QCOMPARE(changes.modifiedCount(), 0);
    QCOMPARE(page.changedCount(QStringLiteral("SSTab2"), 3), 0);
}

// Values read from an image lie outside their ranges: the slider keeps 264, the text box shows the
// value as read, and both are marked with a tooltip in the model's language naming range and
// value.
void TstEditorHabits::outOfRangeMarked()
{
    ConfigEditorPage page(nullptr, new ParameterModel(Language::Chinese));
    // Start from the registers of the current values so that only the two changed registers
    // differ.
    QVector<int> regs = *page.model().encodeAll(ParameterModel::CurveSource::File);
    regs[23] = 700; // above 620: the slider refuses it and keeps 264
    regs[46] = 7000; // the text box shows it as it is
    page.model().decodeImage(makeImage(regs), 20);
    auto *s = page.findChild<QSlider *>(QStringLiteral("Gens_OV_HScroll"));
    QCOMPARE(s->value(), 264);
    QVERIFY(s->property("outOfRange").toBool());
    QVERIFY(s->toolTip().contains(QStringLiteral("超出范围 30..620")));
    QVERIFY(s->toolTip().contains(QStringLiteral("700")));
    auto *ct = page.findChild<QLineEdit *>(QStringLiteral("CT_Prinary_Text"));
    QVERIFY(ct->property("outOfRange").toBool());
    QVERIFY(ct->toolTip().contains(QStringLiteral("超出范围 5..6000")));
    // The read values are the reference: nothing counts as changed.
    QVERIFY(!ChangeTracker::of(page.model()).hasUnsavedChanges());
    // Setting the control clears its mark.
    s->setValue(300);
    QVERIFY(!s->property("outOfRange").toBool());
    QVERIFY(ct->property("outOfRange").toBool());
}

void TstEditorHabits::searchFindsBothLanguages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    // Lowercase text still finds the entry, so matching ignores case.
    QTest::newRow("English, any case") << "generator over volts" << "Gens_OV_HScroll";
    QTest::newRow("Chinese") << QString::fromUtf8("油压过低") << "Low_Oil_Hscroll";
    QTest::newRow("part of a word") << "Cranking" << "Start_Timers_HScroll(4)";
}

// Ctrl+F focuses the search box, typed text lists hits whose UserRole holds a parameter id, and
// Return focuses and shows that parameter's control.
void TstEditorHabits::searchFindsBothLanguages()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    ConfigEditorPage page(nullptr);
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QTest::keyClick(&page, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(page.searchBox()->hasFocus());
    page.searchBox()->setText(text);
    QVERIFY(page.searchResults()->isVisible());
    QCOMPARE(page.searchResults()->item(0)->data(Qt::UserRole).toString(), first);
    // Return opens the current hit, which after typing is row 0.
    QTest::keyClick(page.searchBox(), Qt::Key_Return);
    QWidget *target = page.binder().focusWidget(first);
    QTRY_VERIFY(target->hasFocus());
    // The target is visible, so opening a hit also switches to the tabs that hold it.
    QVERIFY(target->isVisible());
}

// Down and Up choose a hit while the typing stays in the box; Enter opens the chosen one.
void TstEditorHabits::searchChosenByKeyboard()
{
    ConfigEditorPage page(nullptr);
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QTest::keyClick(&page, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(page.searchBox()->hasFocus());
    QTest::keyClicks(page.searchBox(), QStringLiteral("generator"));
    QListWidget *hits = page.searchResults();
    // At least three hits are needed for the moves below to reach row 2.
    QVERIFY(hits->count() >= 3);
    QCOMPARE(hits->currentRow(), 0);
    // Row 0 → 1 → 2 → 1 → 2, while the focus stays in the box for further typing.
    QTest::keyClick(page.searchBox(), Qt::Key_Down);
    QTest::keyClick(page.searchBox(), Qt::Key_Down);
    QTest::keyClick(page.searchBox(), Qt::Key_Up);
    QTest::keyClick(page.searchBox(), Qt::Key_Down);
    QCOMPARE(hits->currentRow(), 2);
    QVERIFY(page.searchBox()->hasFocus());
    const QString chosen = hits->item(2)->data(Qt::UserRole).toString();
    // The chosen hit differs from the first one, so the test tells Enter on the current row apart
    // from Enter on the first hit.
    QVERIFY(chosen != hits->item(0)->data(Qt::UserRole).toString());
    QTest::keyClick(page.searchBox(), Qt::Key_Return);
    QWidget *target = page.binder().focusWidget(chosen);
    QTRY_VERIFY2(target->hasFocus(), qPrintable(chosen));
    QVERIFY(target->isVisible());
}

void TstEditorHabits::unsavedChangesQuestion_data()
{
    QTest::addColumn<int>("answer"); // MsgResult
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("saved");
    // answer is stored as an int and cast back to MsgResult in the presenter.
    QTest::newRow("Cancel keeps the changes") << int(MsgResult::Cancel) << false << false;
    QTest::newRow("Discard loads") << int(MsgResult::Discard) << true << false;
    QTest::newRow("Save saves, then loads") << int(MsgResult::Save) << true << true;
}

// One unsaved change followed by a load asks one Save/Discard/Cancel question; each answer is
// checked for whether the file was saved, whether the load happened and what stayed unsaved.
void TstEditorHabits::unsavedChangesQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, loaded);
    QFETCH(bool, saved);
    // The directory and its files are deleted when the test ends.
    QTemporaryDir dir;
    LightShell shell(Language::English);
    // Saved as in.Krv, so a load sets Gens_OV_HScroll to its default of 264.
    ParameterModel other; // a file with the factory defaults
    const QString input = dir.filePath(QStringLiteral("in.Krv"));
    QCOMPARE(configfile::saveFile(other, input).status, configfile::SaveStatus::Saved);
    const QString output = dir.filePath(QStringLiteral("out.Krv"));

    ParameterModel model;
    ConfigManager manager(shell, model);
    ChangeTracker &changes = ChangeTracker::of(model);
    QVERIFY(!manager.settleUnsavedChanges().has_value()); // nothing unsaved: the exit question
    // The single unsaved change, counted as "1 unsaved" in the question.
    QVERIFY(model.setValue(QStringLiteral("Gens_OV_HScroll"), 255));

    QList<MessageRequest> asked;
    setMessagePresenter([&](const MessageRequest &r) {
        asked << r;
        return MsgResult(answer);
    });
    QStringList chosen;
    // The chooser is called with true for a save (out.Krv) and false for a load (in.Krv); each
    // call is recorded.
    manager.setFileChooser([&](bool save) {
        chosen << (save ? QStringLiteral("save") : QStringLiteral("load"));
        return save ? output : input;
    });
    manager.loadFromDisk();
    // Reset before the checks, since a failing QCOMPARE returns at once and would leave this
    // lambda, which refers to locals, installed.
    setMessagePresenter({});

    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].buttons, MsgButtons::SaveDiscardCancel);
    QVERIFY(asked[0].text.contains(QStringLiteral("1 unsaved")));
    // out.Krv exists only if the Save answer wrote it.
    QCOMPARE(QFile::exists(output), saved);
    QCOMPARE(model.value(QStringLiteral("Gens_OV_HScroll")), loaded ? 264 : 255);
    // After a load, the loaded values become the baseline, so nothing is left unsaved.
    QCOMPARE(changes.hasUnsavedChanges(), !loaded);
    QCOMPARE(chosen.contains(QStringLiteral("load")), loaded);
}

QTEST_MAIN(TstEditorHabits)
#include "tst_editor_habits.moc"
