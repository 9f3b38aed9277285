// MonitorPage: the widgets of the mimic display, the state display and the hint frame.
#include "monitor/ui/monitorpage.h"
#include "history/eventrecorder.h"
#include "history/livedata.h"
#include "history/ui/livedatabar.h"
#include "widgets/confirm.h"
#include "widgets/linkbanner.h"
#include "session/stationaddress.h"
#include "widgets/stationaddressbinder.h"
#include "session/appcontext.h"
#include "session/controllersession.h"
#include "monitor/ui/indicators.h"
#include "monitor/ui/linkcauselabel.h"
#include "monitor/ui/readoutnames.h"
#include "presentation/ui/captionapplier.h"
#include "presentation/vocabulary.h"

#include <algorithm>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace krv {

namespace {

// Builds a label whose objectName is the key that the page's name tables and bindStatusControls
// use to find it; most callers pass no text.
QLabel *named(const QString &name, const QString &text = {}, QWidget *parent = nullptr)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// A label that is never narrower than its text (whatever text it gets later), nor than a
// width of its own that keeps columns of read-outs even.
class ReadoutLabel : public QLabel
{
public:
    explicit ReadoutLabel(int minWidth) : m_minWidth(minWidth) {}
    QSize minimumSizeHint() const override { return widen(QLabel::minimumSizeHint()); }
    QSize sizeHint() const override { return widen(QLabel::sizeHint()); }

private:
    QSize widen(QSize s) const
    {
        // Takes the larger of Qt's own hint and the floor: with a 54 px floor, a text needing 30
        // px gives 54, and a text needing 70 px keeps 70.
        s.setWidth(std::max(s.width(), m_minWidth));
        return s;
    }
    int m_minWidth;
};

QLabel *readout(const QString &name, const QString &text, int minWidth)
{
    auto *l = new ReadoutLabel(minWidth);
    l->setObjectName(name);
    l->setText(text);
    return l;
}

// A read-out in a framed box: the value and its unit.
// `widest`: the widest value the read-out shows in service; the box keeps room for it from
// the start, so that a growing value never squeezes or clips it.
QFrame *valueBox(const QString &value, const QString &frame, const QString &unitName, const QString &unit,
                 int minWidth = 54, const char *widest = "8888")
{
    // The box has a fixed vertical size policy and its own light window colour, filled
    // automatically, so read-outs stay one line high and stand out from the panel behind them.
    auto *box = new QFrame;
    box->setObjectName(frame);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    box->setFrameShape(QFrame::Box);
    box->setFrameShadow(QFrame::Sunken);
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, QColor(250, 252, 255));
    box->setPalette(pal);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(6, 2, 6, 2);
    h->setSpacing(4);
    QFont f = box->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    // This is the width of the widest in-service value in the bold, 1.25× font, plus 2 px. If the
    // default "8888" measures 40 px, the floor becomes max(54, 42) = 54.
    const int digits = QFontMetrics(f).horizontalAdvance(QLatin1String(widest)) + 2;
    // Starts at "0"; the floor computed above keeps the box from resizing as real values arrive.
    QLabel *v = readout(value, QStringLiteral("0"), std::max(minWidth, digits));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setFont(f);
    // Stretch 1 gives any spare width to the right-aligned value, so the unit label stays at its
    // 26 px floor next to the digits.
    h->addWidget(v, 1);
    // An empty unit name creates no unit label, as for the power factor box, which then holds only
    // the value.
    if (!unitName.isEmpty()) {
        h->addWidget(readout(unitName, unit, 26));
    }
    return box;
}

QFrame *panel()
{
    auto *f = new QFrame;
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// The headings that do not blink.
const QString kWarnHeadingStyle =
    QStringLiteral("QLabel { background-color: #ffe600; color: black; padding: 2px 6px; font-weight: bold; }");
// Shutdown headings use neither of these; they get headingStyleSheet with red and white fills.
const QString kStateHeadingStyle = QStringLiteral("QLabel { color: #203040; padding: 2px 6px; font-weight: bold; }");

} // namespace

// Lays out the mimic tab from top to bottom. First comes Frame4, which holds the one-line diagram,
// its voltage columns, the currents and the remote commands. Then come the power, engine and mode
// panels, the state and run-time row, and the module, input and output groups. The name tables in
// monitornames.cpp refer to these widgets by the objectNames set here.
void MonitorPage::buildMimic(QWidget *tab)
{
    auto *outer = new QVBoxLayout(tab);
    outer->setSpacing(6);

    // One-line diagram: mains, its breaker, the load, the generator's breaker, the generator.
    auto *frame4 = new QFrame;
    // "Frame4" is the CommandFrame entry of displayNames, so that display item refers to this
    // whole frame, diagram included.
    frame4->setObjectName(QStringLiteral("Frame4"));
    frame4->setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(frame4);
    g->setHorizontalSpacing(4);

    // Returns a fresh column for one side: three phase boxes, the frequency box, and the L-L
    // button with its L-N label.
    const auto voltageColumn = [&](bool mains) {
        auto *col = new QVBoxLayout;
        col->setSpacing(3);
        // Value, frame and unit names of phases 1..3 and the frequency.
        struct Names {
            const char *value, *frame, *unit;
        };
        const Names gens[] = {{"GENS_ULN_Label(0)", "Shape8(4)", "Test_Lamp_Label(4)"},
                              {"GENS_ULN_Label(1)", "Shape8(5)", "Test_Lamp_Label(5)"},
                              {"GENS_ULN_Label(2)", "Shape8(6)", "Test_Lamp_Label(6)"}};
        const Names mainsNames[] = {{"MAINS_ULN_Label(0)", "Shape8(8)", "Test_Lamp_Label(20)"},
                                    {"MAINS_ULN_Label(1)", "Shape8(9)", "Test_Lamp_Label(19)"},
                                    {"MAINS_ULN_Label(2)", "Shape8(10)", "Test_Lamp_Label(18)"}};
        // Both arrays are const Names[3] lvalues, so the conditional keeps the array type and the
        // range-for works; arrays of different lengths would not compile.
        for (const Names &n : mains ? mainsNames : gens)
            col->addWidget(valueBox(QLatin1String(n.value), QLatin1String(n.frame), QLatin1String(n.unit),
                                    QStringLiteral("V")));
        col->addWidget(mains ? valueBox(QStringLiteral("MAINS_Freq_Label"), QStringLiteral("Shape8(15)"),
                                        QStringLiteral("Test_Lamp_Label(17)"), QStringLiteral("Hz"))
                             : valueBox(QStringLiteral("GENS_Freq_Label"), QStringLiteral("Shape8(7)"),
                                        QStringLiteral("Test_Lamp_Label(7)"), QStringLiteral("Hz")));
        auto *toggle = new QHBoxLayout;
        // Index 0 is mains and 1 is the generator. This matches Change_LN_Command(0)/(1) and
        // Test_LN_Label(0)/(1) in displayNames, and the argument passed to toggleVoltageView.
        const int i = mains ? 0 : 1;
        auto *button = new QPushButton(QStringLiteral("L-L"));
        button->setObjectName(item("Change_LN_Command", i));
        button->setFixedWidth(48);
        connect(button, &QPushButton::clicked, this, [this, i] { m_cycle->toggleVoltageView(i); });
        toggle->addWidget(button);
        toggle->addWidget(named(item("Test_LN_Label", i), QStringLiteral("L-N")));
        toggle->addStretch();
        col->addLayout(toggle);
        return col;
    };

    // Row 1 carries the single-line diagram; every piece has the same height so the lines meet.
    constexpr int DiagramHeight = 84;
    const auto fixHeight = [](QWidget *w) {
        w->setFixedHeight(DiagramHeight);
        return w;
    };
    // The two source symbols are kept as members so setLive can grey them later; the load symbol
    // is not kept.
    m_mainsSymbol = new MimicSymbol(MimicSymbol::Mains);
    m_mainsSymbol->setObjectName(QStringLiteral("Image2"));
    m_gensSymbol = new MimicSymbol(MimicSymbol::Generator);
    // The breaker lamps are created before their lines because each BreakerLine holds a pointer to
    // its lamp and draws itself closed from that lamp's fill.
    auto *mainsBreaker = new LampShape(QStringLiteral("Test_Lamp(1)"), 18);
    auto *gensBreaker = new LampShape(QStringLiteral("Test_Lamp(3)"), 18);
    g->addLayout(voltageColumn(true), 0, 0, 3, 1);
    // The breaker lamps sit in row 0 above their lines in columns 2 and 4, bottom-aligned so they
    // touch the line below.
    g->addWidget(mainsBreaker, 0, 2, Qt::AlignHCenter | Qt::AlignBottom);
    g->addWidget(gensBreaker, 0, 4, Qt::AlignHCenter | Qt::AlignBottom);
    g->addWidget(fixHeight(m_mainsSymbol), 1, 1);
    auto *mainsLine = new BreakerLine(mainsBreaker);
    mainsLine->setObjectName(QStringLiteral("Mains_Line(0)"));
    // Without a mains side the diagram keeps its places: the load stays in the middle.
    for (QWidget *w : {static_cast<QWidget *>(m_mainsSymbol), static_cast<QWidget *>(mainsLine)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    g->addWidget(fixHeight(mainsLine), 1, 2);
    // The load symbol takes the middle column, 3; its three current boxes sit below it in row 2.
    g->addWidget(fixHeight(new MimicSymbol(MimicSymbol::Load)), 1, 3);
    g->addWidget(fixHeight(new BreakerLine(gensBreaker)), 1, 4);
    g->addWidget(fixHeight(m_gensSymbol), 1, 5);
    // These are the MainsNormal and GensNormal lamps of lampNames, placed under their source
    // symbols in columns 1 and 5.
    g->addWidget(new LampShape(QStringLiteral("Test_Lamp(0)"), 18), 2, 1, Qt::AlignHCenter | Qt::AlignTop);
    g->addWidget(new LampShape(QStringLiteral("Test_Lamp(2)"), 18), 2, 5, Qt::AlignHCenter | Qt::AlignTop);
    auto *currents = new QHBoxLayout;
    // Box i is Load_I_Label(i) in frame Shape8(i+1), with unit Test_Lamp_Label(i+1). For example,
    // i = 2 gives Load_I_Label(2), Shape8(3) and Test_Lamp_Label(3), each with a 40 px floor.
    for (int i = 0; i < 3; ++i)
        currents->addWidget(valueBox(item("Load_I_Label", i), item("Shape8", 1 + i), item("Test_Lamp_Label", 1 + i),
                                     QStringLiteral("A"), 40));
    g->addLayout(currents, 2, 3, Qt::AlignTop);
    g->addLayout(voltageColumn(false), 0, 6, 3, 1);
    // Only rows 0 and 2 stretch, so row 1 keeps its fixed diagram height; columns 2 and 4 stretch,
    // so the breaker lines take the spare width.
    g->setRowStretch(0, 1);
    g->setRowStretch(2, 1);
    for (int c : {2, 4})
        g->setColumnStretch(c, 1);

    // Remote commands.
    auto *commands = new QHBoxLayout;
    commands->addStretch();
    // Button i is named Remote_Command(i), which displayNames maps to Start, Stop, Test, Auto and
    // Manual for i = 0 to 4. Each button starts with its English caption.
    for (int i = 0; i < RemoteCommandCount; ++i) {
        auto *b = new QPushButton(remoteCommand(i).caption.text(Language::English));
        b->setObjectName(item("Remote_Command", i));
        b->setMinimumWidth(80);
        connect(b, &QPushButton::clicked, this, [this, i] { remoteCommandClicked(i); });
        commands->addWidget(b);
    }
    commands->addStretch();
    g->addLayout(commands, 3, 0, 1, 7);
    outer->addWidget(frame4);

    // Power, engine, run time and modes.
    auto *middle = new QHBoxLayout;
    const auto readoutRow = [](QGridLayout *grid, int row, QLabel *caption, QFrame *box) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
    };
    auto *power = panel();
    auto *pg = new QGridLayout(power);
    readoutRow(pg, 0, named(QStringLiteral("Test_Misc_Label(14)")),
               valueBox(QStringLiteral("Load_Power_Label"), QStringLiteral("Shape8(18)"),
                        QStringLiteral("Test_Lamp_Label(12)"), QStringLiteral("kW")));
    readoutRow(pg, 1, named(QStringLiteral("BA2_Type_Label")),
               valueBox(QStringLiteral("BPower_Label"), QStringLiteral("Shape8(19)"),
                        QStringLiteral("Test_Lamp_Label(13)"), QStringLiteral("kvar")));
    readoutRow(pg, 2, named(QStringLiteral("Label3")),
               valueBox(QStringLiteral("VAPower_Label"), QStringLiteral("Shape8(20)"),
                        QStringLiteral("Test_Lamp_Label(14)"), QStringLiteral("kVA")));
    readoutRow(pg, 3, named(QStringLiteral("Label14")),
               valueBox(QStringLiteral("PowerF_Label"), QStringLiteral("Shape8(21)"), QString(), QString()));
    middle->addWidget(power, 3);

    auto *engine = panel();
    auto *eg = new QGridLayout(engine);
    struct EngineRow {
        const char *caption, *value, *frame, *unitName, *unit;
    };
    const EngineRow rows[] = {
        {"Test_Misc_Label(7)", "Wt_Label", "Shape8(12)", "Test_Lamp_Label(16)", "°C"},
        {"Test_Misc_Label(8)", "Op_Label", "Shape8(13)", "Test_Lamp_Label(8)", "kPa"},
        {"Test_Misc_Label(9)", "Speed_Label", "Shape8(14)", "Test_Lamp_Label(9)", "rpm"},
        {"Test_Misc_Label(6)", "Bat_Label", "Shape8(11)", "Test_Lamp_Label(10)", "V"},
        {"BA3_Type_Label", "D_Label", "Shape8(16)", "Test_Lamp_Label(11)", "V"},
        {"BA1_Type_Label", "BA1_Label", "Shape8(17)", "Test_Lamp_Label(15)", "%"},
        {"Label15", "Sr_Label", "Shape8(0)", "Test_Lamp_Label(21)", "°C"},
    };
    // Entries fill two per grid row: i % 2 picks the column pair 0-1 or 2-3, and i / 2 picks the
    // row. So i = 5 lands at row 2, columns 2-3, and the seventh entry, i = 6, sits alone at row
    // 3, columns 0-1.
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const EngineRow &r = rows[i];
        const int col = (i % 2) * 2;
        eg->addWidget(named(QLatin1String(r.caption)), i / 2, col);
        // fromUtf8 keeps the degree sign of the °C units, which QLatin1String would read byte by
        // byte.
        eg->addWidget(valueBox(QLatin1String(r.value), QLatin1String(r.frame), QLatin1String(r.unitName),
                               QString::fromUtf8(r.unit)),
                      i / 2, col + 1);
    }
    middle->addWidget(engine, 5);

    auto *modes = panel();
    auto *mg = new QGridLayout(modes);
    // The lamp indices skip 2, so the five rows match AutoMode, ManualMode, TestMode, StopMode and
    // CommonAlarm in lampNames; each label shares its lamp's index.
    const int modeLamps[] = {0, 1, 3, 4, 5};
    for (int i = 0; i < 5; ++i) {
        mg->addWidget(new LampShape(item("Test_Misc_Lamp", modeLamps[i]), 16), i, 0);
        mg->addWidget(named(item("Test_Misc_Label", modeLamps[i])), i, 1);
    }
    middle->addWidget(modes, 1);
    outer->addLayout(middle);

    // State line, run time and energy.
    auto *run = panel();
    auto *rg = new QGridLayout(run);
    rg->addWidget(named(QStringLiteral("StateName_Label")), 0, 0);
    // StateDelay_Label is the StateLine read-out in readoutNames; its 260 px minimum and dark
    // style set it apart from the value boxes.
    QLabel *state = named(QStringLiteral("StateDelay_Label"));
    state->setFrameShape(QFrame::Box);
    state->setFrameShadow(QFrame::Sunken);
    state->setMinimumWidth(260);
    QFont sf = state->font();
    sf.setBold(true);
    sf.setPointSizeF(sf.pointSizeF() * 1.3);
    state->setFont(sf);
    state->setStyleSheet(QStringLiteral("QLabel { background: #102030; color: #7CFC00; padding: 3px 8px; }"));
    rg->addWidget(state, 0, 1);
    rg->addWidget(named(QStringLiteral("Test_Misc_Label(12)")), 0, 2);
    // Run time reserves room for "99999:59" with a 90 px floor. Because the unit name is
    // non-empty, a 26 px unit label is still added, with empty text.
    rg->addWidget(valueBox(QStringLiteral("GRunTime_Label"), QStringLiteral("Shape8(22)"),
                           QStringLiteral("Test_Misc_Label(13)"), QString(), 90, "99999:59"),
                  0, 3);
    rg->addWidget(named(QStringLiteral("Test_Misc_Label(15)")), 0, 4);
    rg->addWidget(valueBox(QStringLiteral("GEnergy_Label"), QStringLiteral("Shape8(23)"),
                           QStringLiteral("Test_Lamp_Label(22)"), QStringLiteral("kWh"), 70, "9999999"),
                  0, 5);
    rg->setColumnStretch(1, 1);
    outer->addWidget(run);

    // Module information, digital inputs and outputs.
    auto *bottom = new QHBoxLayout;
    auto *info = new QGroupBox;
    info->setObjectName(QStringLiteral("Frame2(1)"));
    auto *ig = new QGridLayout(info);
    // The module tag shows the session's short caption as it is when the tab is built.
    m_moduleTag = named(QStringLiteral("Label55(0)"), m_session.moduleShortCaption());
    m_moduleTag->setFrameShape(QFrame::Box);
    m_moduleTag->setAlignment(Qt::AlignCenter);
    ig->addWidget(m_moduleTag, 0, 0);
    ig->addWidget(named(QStringLiteral("ModInf_Type_Label")), 0, 1);
    ig->addWidget(named(QStringLiteral("ModInf_Ver_Label")), 1, 1);
    ig->addWidget(named(QStringLiteral("Test_Misc_Label(23)")), 2, 0);
    // Test_Misc_Label(24) is the Battery2 read-out of readoutNames, placed in the module
    // information group.
    ig->addWidget(valueBox(QStringLiteral("Test_Misc_Label(24)"), QStringLiteral("Shape8(24)"),
                           QStringLiteral("Test_Lamp_Label(23)"), QStringLiteral("V")),
                  2, 1);
    bottom->addWidget(info, 2);

    auto *inputs = new QGroupBox;
    inputs->setObjectName(QStringLiteral("Frame2(54)"));
    auto *dg = new QGridLayout(inputs);
    dg->setVerticalSpacing(1);
    // Inputs 1 to 5 take rows 0 to 4. Only the first four get contact drawings, named with the
    // zero-based index i - 1, and row 5 holds Input_Label(7).
    for (int i = 1; i <= 5; ++i) {
        dg->addWidget(named(item("Input_Label", i)), i - 1, 0);
        if (i <= 4) {
            auto *stack = new QHBoxLayout;
            stack->setSpacing(0);
            auto *closed = new ContactLine(item("Line4", i - 1), true);
            stack->addWidget(closed);
            stack->addWidget(new ContactLine(item("Line3", i - 1), false));
            dg->addLayout(stack, i - 1, 1);
            // The closed drawing starts hidden, so every contact first shows as open until its
            // state is set.
            closed->hide();
        }
    }
    dg->addWidget(named(QStringLiteral("Input_Label(7)")), 5, 0);
    bottom->addWidget(inputs, 3);

    auto *outputs = new QGroupBox;
    outputs->setObjectName(QStringLiteral("Frame2(55)"));
    auto *og = new QGridLayout(outputs);
    og->setVerticalSpacing(1);
    // The output LEDs are fixed-size push buttons with no focus, so tabbing skips them; lampNames
    // binds them in the same way as the drawn lamps.
    const auto led = [](const QString &name) {
        auto *b = new QPushButton;
        b->setObjectName(name);
        b->setFixedSize(26, 14);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // The row order puts Out_Label(0) last, beside OUT5_LED, which matches Output5Caption in
    // displayNames.
    const char *outLabels[] = {"Out_Label(1)", "Out_Label(2)", "Out_Label(3)", "Out_Label(4)", "Out_Label(0)"};
    for (int i = 0; i < 5; ++i) {
        og->addWidget(led(QStringLiteral("OUT%1_LED").arg(i + 1)), i, 0);
        og->addWidget(named(QLatin1String(outLabels[i])), i, 1);
    }
    og->addWidget(led(QStringLiteral("start_out_LED")), 0, 2);
    og->addWidget(named(QStringLiteral("Label57(5)")), 0, 3);
    og->addWidget(led(QStringLiteral("fuel_out_LED")), 1, 2);
    og->addWidget(named(QStringLiteral("Label57(4)")), 1, 3);
    bottom->addWidget(outputs, 4);
    outer->addLayout(bottom);
}

// Builds four heading-and-list pairs in a 2x2 arrangement: the state pairs in rows 0-1, and the
// warnings and shutdowns in rows 2-3. All start hidden, and the lists take neither selection nor
// focus.
void MonitorPage::buildStateDisplay(QWidget *tab)
{
    auto *v = new QVBoxLayout(tab);
    auto *frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("Frame2(51)"));
    auto *g = new QGridLayout(frame);
    struct Pair {
        const char *heading;
        const char *list;
        int row, col;
    };
    const Pair pairs[] = {{"MAINS_State_Label", "MAINS_State_List", 0, 0},
                          {"GENS_State_Label", "GENS_State_List", 0, 1},
                          {"WARN_Label(0)", "WARN_List", 2, 0},
                          {"SHUTDOWN_Label(0)", "SHUTDOWN_List", 2, 1}};
    for (const Pair &p : pairs) {
        QLabel *h = named(QLatin1String(p.heading));
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        auto *list = new QListWidget;
        list->setObjectName(QLatin1String(p.list));
        list->setSelectionMode(QAbstractItemView::NoSelection);
        g->addWidget(h, p.row, p.col);
        g->addWidget(list, p.row + 1, p.col);
        h->hide();
        list->hide();
        // Row 0 gets the state style. In row 2, column 0 (warnings) gets the yellow style and
        // column 1 (shutdowns) gets red and white.
        h->setStyleSheet(p.row == 0 ? kStateHeadingStyle
                         : p.col == 0 ? kWarnHeadingStyle
                                      : headingStyleSheet({Fill::Red, Fill::White}));
        list->setFocusPolicy(Qt::NoFocus);
    }
    v->addWidget(frame);
}

// Builds the status strip from left to right: station address, the warning and shutdown headings,
// the normal label, the link cause, the live-data bar, the TX/RX lamps, then the PC date and time.
// The caller places the returned frame.
QWidget *MonitorPage::buildHintFrame()
{
    auto *hint = new QFrame;
    hint->setObjectName(QStringLiteral("Hint_Frame"));
    hint->setFrameShape(QFrame::StyledPanel);
    auto *h = new QHBoxLayout(hint);
    h->setContentsMargins(6, 3, 6, 3);
    h->addWidget(new StationAddressEdit(m_session.stationAddress()));
    h->addSpacing(12);
    // The strip headings start hidden, show a pointing cursor, and send their events to this
    // page's eventFilter.
    for (const char *n : {"WARN_Label(1)", "SHUTDOWN_Label(1)"}) {
        QLabel *l = named(QLatin1String(n));
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        l->hide();
        // n[0] == 'W' tells the warning name apart from the shutdown name.
        l->setStyleSheet(n[0] == 'W' ? kWarnHeadingStyle : headingStyleSheet({Fill::Red, Fill::White}));
        h->addWidget(l);
    }
    QLabel *normal = named(QStringLiteral("NORMAL_Label"));
    normal->setStyleSheet(QStringLiteral("QLabel { color: #008000; font-weight: bold; padding: 2px 6px; }"));
    h->addWidget(normal);
    m_cause = new LinkCauseLabel;
    // Stretch 1 gives the cause label the strip's spare width; the label elides its text to
    // whatever width that leaves.
    h->addWidget(m_cause, 1);
    // Without an event recorder in the context, the bar gets a null store.
    m_liveDataBar = new LiveDataBar(*m_liveData, m_ctx.events ? &m_ctx.events->store() : nullptr,
                                    m_ctx.session.language);
    h->addWidget(m_liveDataBar);
    h->addSpacing(8);
    h->addWidget(new LampShape(QStringLiteral("TXD_Lamp"), 12));
    h->addWidget(new QLabel(QStringLiteral("TX")));
    h->addWidget(new LampShape(QStringLiteral("RXD_Lamp"), 12));
    h->addWidget(new QLabel(QStringLiteral("RX")));
    h->addSpacing(12);
    h->addWidget(named(QStringLiteral("PCDate_Label")));
    h->addWidget(named(QStringLiteral("PCTime_Label")));
    return hint;
}

} // namespace krv
