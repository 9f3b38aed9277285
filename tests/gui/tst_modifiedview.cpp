// The editor's "Modified" view lists the parameters changed from the factory defaults and from
// the last read, and opens one on its page; the search shows and finds parameter keys.
#include "config/lastread.h"
#include "config/parameterdefs.h"
#include "config/parametermodel.h"
#include "config/parametertext.h"
#include "config/registermap.h"
#include "presentation/ui/configeditorpage.h"
#include "presentation/ui/editorbinder.h"
#include "presentation/ui/keycolumndelegate.h"
#include "presentation/ui/modifiedview.h"
#include "presentation/ui/parameterviews.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace krv;

class TstModifiedView : public QObject
{
    Q_OBJECT
private slots:
    void listsChangesAndOpensThem();
    void searchShowsAndFindsKeys();
};

namespace {

const ParameterDef &byKey(const char *key)
{
    const ParameterDef *def = findParameterByKey(QLatin1String(key));
    Q_ASSERT(def);
    return *def;
}

QTreeWidgetItem *rowOf(QTreeWidget *table, const QString &key)
{
    for (int i = 0; i < table->topLevelItemCount(); ++i)
        if (table->topLevelItem(i)->text(ModifiedView::KeyColumn) == key)
            return table->topLevelItem(i);
    return nullptr;
}

} // namespace

void TstModifiedView::listsChangesAndOpensThem()
{
    ConfigEditorPage page(nullptr);
    page.resize(1000, 700);
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    ParameterModel &model = page.model();

    // The controller as last read: the factory defaults with a start delay of 5 s and the
    // cooling blower on at 65 °C (off at 40 °C) as the user is about to set it.
    QVector<int> controller = editorRegisters(model);
    controller[byKey("start.delay").k] = 5;
    controller[byKey("cooling_blower.on_temperature").k] = 16680; // 65 << 8 | 40
    LastRead::of(model).configurationRead(makeImage(controller));
    // The user's changes: a tenths value, a list, the high byte of a two-value register.
    QVERIFY(model.setValue(byKey("crank.disconnect_frequency_hz").id, 155));
    QVERIFY(model.setValue(byKey("relay_output_1.function").id, 3));
    QVERIFY(model.setValue(byKey("cooling_blower.on_temperature").id, 65));

    QPushButton *button = page.views()->modifiedButton();
    QTRY_COMPARE(button->text(), QStringLiteral("Modified (4)"));
    button->click();
    ModifiedView *view = page.views()->modifiedView();
    QVERIFY(view->isVisible());
    QVERIFY(!page.topTabs()->isVisible());
    QTreeWidget *table = view->table();
    QStringList keys;
    for (int i = 0; i < table->topLevelItemCount(); ++i)
        keys << table->topLevelItem(i)->text(ModifiedView::KeyColumn);
    QCOMPARE(keys, (QStringList{"crank.disconnect_frequency_hz", "relay_output_1.function", "start.delay",
                                "cooling_blower.on_temperature"}));
    QTreeWidgetItem *relay = rowOf(table, QStringLiteral("relay_output_1.function"));
    QCOMPARE(relay->text(ModifiedView::CaptionColumn), QStringLiteral("● Function (relay output 1)"));
    QCOMPARE(relay->text(ModifiedView::CurrentColumn), QStringLiteral("03 Idle control"));
    QCOMPARE(relay->text(ModifiedView::FactoryColumn), QStringLiteral("14 Fuel relay output"));
    QCOMPARE(relay->text(ModifiedView::LastReadColumn), QStringLiteral("14 Fuel relay output"));
    QTreeWidgetItem *blower = rowOf(table, QStringLiteral("cooling_blower.on_temperature"));
    QCOMPARE(blower->text(ModifiedView::CaptionColumn), QStringLiteral("Cooling blower on")); // not marked
    QCOMPARE(blower->text(ModifiedView::CurrentColumn), QStringLiteral("65 °C"));
    QCOMPARE(blower->text(ModifiedView::FactoryColumn), QStringLiteral("60 °C"));
    QVERIFY(view->summary()->text().startsWith(
        QStringLiteral("3 parameters differ from the factory defaults; 3 differ from the last read")));

    // Enter on a row: its control on its page, with the focus.
    table->setFocus();
    table->setCurrentItem(blower);
    QTest::keyClick(table, Qt::Key_Return);
    QWidget *target = page.binder().focusWidget(byKey("cooling_blower.on_temperature").id);
    QTRY_VERIFY(target->hasFocus());
    QVERIFY(target->isVisible());
    QVERIFY(!view->isVisible());
    QVERIFY(!button->isChecked());

    // A double click, after going back with Ctrl+M.
    QTest::keyClick(&page, Qt::Key_M, Qt::ControlModifier);
    QTRY_VERIFY(view->isVisible());
    relay = rowOf(table, QStringLiteral("relay_output_1.function"));
    const QPoint at = table->visualItemRect(relay).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    target = page.binder().focusWidget(byKey("relay_output_1.function").id);
    QTRY_VERIFY(target->hasFocus());
    QVERIFY(target->isVisible());

    // Escape in the list: the pages again.
    QTest::keyClick(&page, Qt::Key_M, Qt::ControlModifier);
    QTRY_VERIFY(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Escape);
    QVERIFY(!view->isVisible());
    QVERIFY(page.topTabs()->isVisible());

    // Back at its factory default and equal to the last read, a parameter leaves the list.
    QVERIFY(model.setValue(byKey("relay_output_1.function").id, 14));
    QTRY_COMPARE(button->text(), QStringLiteral("Modified (3)"));
}

void TstModifiedView::searchShowsAndFindsKeys()
{
    ConfigEditorPage page(nullptr);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.searchBox()->setText(QStringLiteral("cooling_blower.on"));
    QListWidget *hits = page.searchResults();
    QCOMPARE(hits->count(), 1);
    QCOMPARE(hits->item(0)->data(KeyColumnDelegate::KeyRole).toString(), QStringLiteral("cooling_blower.on_temperature"));
    QVERIFY(hits->item(0)->text().startsWith(QStringLiteral("Cooling blower on")));
}

QTEST_MAIN(TstModifiedView)
#include "tst_modifiedview.moc"
