// Station address editors: the text box rule, the spinner and the two sliders stay in step.
#include "session/controllersession.h"
#include "widgets/stationaddressbinder.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

using namespace krv;

class TstStationAddress : public QObject
{
    Q_OBJECT
private slots:
    void textBox_data();
    void textBox();
    void slidersFollow();
    void arrowsBesideTheBox();
};

// Each row pairs what is typed with the value every editor must show, so typed values outside 1 to
// 254 come back as the nearest end, text with no leading number gives 1, and trailing letters are
// dropped, so "12ab" shows 12.
void TstStationAddress::textBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shown");
    QTest::newRow("300") << "300" << 254;
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("abc") << "abc" << 1;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("12ab") << "12ab" << 12;
    QTest::newRow("-5") << "-5" << 1;
    QTest::newRow("2.5 to even") << "2.5" << 2;
    QTest::newRow("huge") << "99999999999999999999" << 254;
    // Typing the value back as "1" must still give 1 in every editor and in the session.
    QTest::newRow("unchanged value") << "1" << 1;
}

void TstStationAddress::textBox()
{
    QFETCH(QString, typed);
    QFETCH(int, shown);
    ControllerSession session;
    StationAddress &address = session.stationAddress();
    QWidget page;
    StationAddressEdit edit(address, &page);
    // Both sliders are bound to the same address as the edit, so one typed value must reach all
    // six readings and the session.
    QScrollBar current(Qt::Horizontal, &page), setting(Qt::Horizontal, &page);
    QLabel currentLabel(&page), settingLabel(&page);
    StationAddressBinder::bindSliders(address, &current, &currentLabel, &setting, &settingLabel);

    edit.textBox()->setText(typed);
    // setText does not emit editingFinished, so the signal is sent by hand to apply the typed text
    // as leaving the box would.
    emit edit.textBox()->editingFinished(); // leaving the box
    QCOMPARE(edit.textBox()->text(), QString::number(shown));
    QCOMPARE(edit.upDown()->value(), shown);
    QCOMPARE(current.value(), shown);
    QCOMPARE(currentLabel.text(), QString::number(shown));
    QCOMPARE(setting.value(), shown);
    QCOMPARE(settingLabel.text(), QString::number(shown));
    QCOMPARE(int(session.station()), shown);
}

// Given more room than it needs (as in a status strip), the arrows stay beside the box.
void TstStationAddress::arrowsBesideTheBox()
{
    ControllerSession session;
    StationAddress &address = session.stationAddress();
    StationAddressEdit edit(address);
    // The width of 400 is more than the hint asks for, so any spare width must not open a gap
    // between the box and its arrows.
    edit.resize(400, edit.sizeHint().height());
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QCOMPARE(edit.textBox()->x(), 0);
    // right() is x plus width minus one, so adding one means the arrows start on the very next
    // pixel.
    QCOMPARE(edit.upDown()->x(), edit.textBox()->geometry().right() + 1);
}

void TstStationAddress::slidersFollow()
{
    ControllerSession session;
    StationAddress &address = session.stationAddress();
    QWidget page;
    StationAddressEdit edit(address, &page);
    QScrollBar current(Qt::Horizontal, &page), setting(Qt::Horizontal, &page);
    QLabel currentLabel(&page), settingLabel(&page);
    StationAddressBinder::bindSliders(address, &current, &currentLabel, &setting, &settingLabel);
    // The slider's page step of 10 and maximum of 254 come from bindSliders, not from QScrollBar's
    // defaults.
    QCOMPARE(current.pageStep(), 10);
    QCOMPARE(current.maximum(), 254);

    // "Current" moves "Setting", the spinner, the text box and the station address.
    current.setValue(40);
    QCOMPARE(setting.value(), 40);
    QCOMPARE(edit.upDown()->value(), 40);
    QCOMPARE(edit.textBox()->text(), QStringLiteral("40"));
    QCOMPARE(int(session.station()), 40);

    // "Setting" moves alone.
    setting.setValue(7);
    // Moving "Setting" updates only its own label, while "Current" and the session keep 40.
    QCOMPARE(settingLabel.text(), QStringLiteral("7"));
    QCOMPARE(current.value(), 40);
    QCOMPARE(int(session.station()), 40);

    // The spinner moves "Current" (and with it "Setting").
    edit.upDown()->stepUp();
    QCOMPARE(current.value(), 41);
    QCOMPARE(setting.value(), 41);
    QCOMPARE(int(session.station()), 41);

    // A decoder setting the address directly reaches every editor.
    address.set(200);
    // set() on the shared address, with no editor touched, must still refresh the text box, the
    // slider labels and the session.
    QCOMPARE(edit.textBox()->text(), QStringLiteral("200"));
    QCOMPARE(currentLabel.text(), QStringLiteral("200"));
    QCOMPARE(int(session.station()), 200);
}

QTEST_MAIN(TstStationAddress)
#include "tst_mainwindow_station.moc"
