// The caption table: lookups and the texts that are easy to get wrong (blanks, full-width
// characters, arrays, Chinese-only tooltips).
#include "presentation/captions.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace krv;

// Each private slot is a Qt Test function, and a slot ending in _data supplies the rows for the
// slot of the same name without that suffix, which then runs once per row.
class TstCaptions : public QObject {
    Q_OBJECT
private slots:
    void rowsAreWellFormed();
    void lookup_data();
    void lookup();
    void arraysShareOneText_data();
    void arraysShareOneText();
    void unknownControlGivesEmptyText();
};

void TstCaptions::rowsAreWellFormed()
{
    // A control name is an identifier, optionally followed by a numeric index in parentheses:
    // "Label18(7)" and "Label266" match, while "Label18(x)" or a name starting with a digit do
    // not.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*(\\([0-9]+\\))?$"));
    QSet<QString> keys;
    for (const CaptionRow &row : captionRows()) {
        // Rows are keyed by form plus describe(), so two rows with the same key fail here and each
        // entry has to appear only once in the table.
        const QString key = row.form() + QLatin1Char('/') + row.describe();
        QVERIFY2(!keys.contains(key), qPrintable(QStringLiteral("duplicate row ") + key));
        keys.insert(key);
        QVERIFY2(name.match(row.controlName()).hasMatch(), row.control);
        // Every row needs a Chinese text, including the tooltips whose English text must stay
        // empty.
        QVERIFY2(!row.text(Language::Chinese).isEmpty(), row.control);
        // A row carries an index of zero or more exactly when it is a tab caption or a list entry;
        // every other property uses a negative index, as the -1 in the lookup rows shows.
        const bool indexed = row.property == CaptionProperty::TabCaption || row.property == CaptionProperty::ListEntry;
        QCOMPARE(row.index >= 0, indexed);
        // The English interface shows no tooltips.
        QCOMPARE(row.text(Language::English).isEmpty(), row.property == CaptionProperty::ToolTip);
        // Only the calibration page and the communication-state caption are built in Chinese.
        if (row.designedInChinese)
            QVERIFY2(row.page == CaptionPage::Adjust || row.controlName() == u"Label5", row.control);
    }
}

void TstCaptions::lookup_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("property");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("zh");
    // The data columns hold properties as plain ints, and lookup() casts them back to
    // CaptionProperty.
    const int cap = int(CaptionProperty::Caption), tab = int(CaptionProperty::TabCaption);
    const int tip = int(CaptionProperty::ToolTip), title = int(CaptionProperty::WindowTitle);
    const QString main = QStringLiteral("MainWindow");
    QTest::newRow("setup tab ends with a blank") << main << "SSTab1" << tab << 3 << "Se&tup " << "安装(&T)";
    QTest::newRow("edit config tab") << main << "SSTab1" << tab << 1 << " &Edit Config " << "编辑配置(&E)";
    // The Chinese text has two ASCII blanks in front and ends with U+3000, the ideographic space;
    // QCOMPARE is exact, so any trimming or width folding in the table breaks this row.
    QTest::newRow("io tab ends with a full-width blank")
        << main << "SSTab2" << tab << 2 << "Inputs/Outputs  " << QStringLiteral("  输入/输出") + QChar(0x3000);
    QTest::newRow("engine run tab") << main << "SSTab2" << tab << 5 << "Engine  Run" << "  发电机运行  ";
    QTest::newRow("state display tab") << main << "SSTab9" << tab << 1 << " State display" << " 状态显示 ";
    // The English text of this frame is a single dot, and it is expected back unchanged.
    QTest::newRow("self-test frame") << main << "Frame2(21)" << cap << -1 << "." << "机组自检设置";
    QTest::newRow("maintenance time") << main << "Hard_Threshold_Label(18)" << cap << -1 << "Next Maintenance time" << "维护时间";
    QTest::newRow("maintenance action") << main << "Hard_Threshold_Label(19)" << cap << -1 << "Maintenance action" << "维护动作";
    QTest::newRow("self-test delay") << main << "Hard_Threshold_Label(30)" << cap << -1 << "Delay" << "机组自检延时";
    QTest::newRow("self-test time") << main << "Hard_Threshold_Label(31)" << cap << -1 << "Running Time" << "机组自检时间";
    QTest::newRow("input delay heading") << main << "Label18(7)" << cap << -1 << "Default" << "当前值";
    // This row uses a full-width colon and the next row an ASCII colon, so a lookup that
    // normalises punctuation fails one of the two.
    QTest::newRow("full-width colon") << main << "Test_Misc_Label(13)" << cap << -1 << "Hour:Min" << "小时：分钟";
    QTest::newRow("half-width colon") << main << "Label266" << cap << -1 << "Hour:Mins" << "小时:分钟";
    QTest::newRow("blank inside normal") << main << "NORMAL_Label" << cap << -1 << "NORMAL" << "正  常";
    QTest::newRow("leading blanks") << main << "Label2(1)" << cap << -1 << "Magnetic pickup" << "   磁电传感器";
    QTest::newRow("com state") << main << "Label5" << cap << -1 << "Com State:" << "通讯状态：";
    QTest::newRow("same in both") << main << "LblCaption(6)" << cap << -1 << "Ia" << "Ia";
    // The English tooltip is empty, which matches the rule in rowsAreWellFormed.
    QTest::newRow("tooltip") << main << "Soft_ADDR_UpDown" << tip << -1 << "" << "模块地址";
    QTest::newRow("login title") << "LoginDialog" << "LoginDialog" << title << -1 << "Security Access" << "登录";
    QTest::newRow("login exit") << "LoginDialog" << "cmdCancel" << cap << -1 << "&EXIT" << "退出(&E)";
    QTest::newRow("password cancel") << "PasswordDialog" << "cmdCancel" << cap << -1 << "Cancer" << "取消";
}

void TstCaptions::lookup()
{
    QFETCH(QString, form);
    QFETCH(QString, control);
    QFETCH(int, property);
    QFETCH(int, index);
    QFETCH(QString, en);
    QFETCH(QString, zh);
    const auto prop = CaptionProperty(property);
    QCOMPARE(caption(form, control, Language::English, prop, index), en);
    QCOMPARE(caption(form, control, Language::Chinese, prop, index), zh);
    // The overloads that take no form are checked only against MainWindow rows, so these checks
    // expect them to return the MainWindow texts.
    if (form == u"MainWindow") {
        if (prop == CaptionProperty::Caption)
            QCOMPARE(caption(control, Language::Chinese), zh);
        else if (prop == CaptionProperty::TabCaption)
            QCOMPARE(tabCaption(control, index, Language::English), en);
        else if (prop == CaptionProperty::ToolTip)
            QCOMPARE(toolTip(control, Language::English), QString());
    }
}

void TstCaptions::arraysShareOneText_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("zh");
    // Each row names an array base and its element count; arrayName(base, i) gives the element
    // names for i from 0 to count - 1, and every element must carry the same text.
    QTest::newRow("Set") << "Command2" << 16 << "Set" << "设置";
    QTest::newRow("Set All") << "Command3" << 4 << "Set All" << "设置全部";
    QTest::newRow("Default") << "Command4" << 4 << "Default" << "设置默认";
    QTest::newRow("WARNING") << "WARN_Label" << 2 << "WARNING" << "警告";
    QTest::newRow("SHUTDOWN") << "SHUTDOWN_Label" << 2 << "SHUTDOWN" << "停机";
}

void TstCaptions::arraysShareOneText()
{
    QFETCH(QString, base);
    QFETCH(int, count);
    QFETCH(QString, en);
    QFETCH(QString, zh);
    for (int i = 0; i < count; ++i) {
        const QString name = arrayName(base, i);
        QCOMPARE(caption(name, Language::English), en);
        QCOMPARE(caption(name, Language::Chinese), zh);
    }
    // The name one past the last element must not be found, so count is the exact length of the
    // array and not just a lower bound.
    QVERIFY(!findCaption(u"MainWindow", arrayName(base, count)));
}

void TstCaptions::unknownControlGivesEmptyText()
{
    // The lookup must log a warning containing "no caption for"; QTest fails the function if that
    // message never comes, and the expected message is not printed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no caption for")));
    QCOMPARE(caption(u"No_Such_Label", Language::Chinese), QString());
    // A control of one form is not found under another.
    QVERIFY(!findCaption(u"MainWindow", u"cmdOK"));
    // cmdOK exists only under LoginDialog, so lookups are scoped to their form.
    QVERIFY(findCaption(u"LoginDialog", u"cmdOK"));
}

// Runs the tests under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstCaptions)
#include "tst_captions.moc"
