#include "config/registercaptions.h"
#include "config/registermap.h"
#include "presentation/captions.h"

#include <QStringList>

namespace krv {

namespace {

// Caption labels of the editor that name each register ("+" joins several, "#n" adds a number).
struct CaptionRef {
    int k;
    const char *labels;
};
const CaptionRef CaptionRefs[] = {
    {0, "Start_Timer_Label(0)"}, {1, "Start_Timer_Label(1)"}, {2, "Hard_Threshold_Label(0)"},
    {3, "Hard_Threshold_Label(1)"}, {4, "Load_Timer_Label(8)"}, {5, "Hard_Threshold_Label(6)"},
    {6, "Start_Timer_Label(2)"}, {7, "Load_Timer_Label(0)"}, {8, "Label2(8)"}, {9, "Start_Timer_Label(3)"},
    {10, "Start_Timer_Label(4)"}, {11, "Start_Timer_Label(5)"}, {12, "Start_Timer_Label(6)"},
    {13, "Start_Timer_Label(7)"}, {14, "Start_Timer_Label(8)"}, {15, "Load_Timer_Label(1)"},
    {16, "Load_Timer_Label(2)"}, {17, "Load_Timer_Label(3)"}, {18, "Load_Timer_Label(4)"},
    {19, "Load_Timer_Label(9)"}, {20, "Label2(1)+Label2(2)"}, {21, "Label2(7)+Label2(9)"},
    {22, "Load_Timer_Label(5)"}, {23, "Hard_Threshold_Label(8)"}, {24, "Hard_Threshold_Label(9)"},
    {25, "Hard_Threshold_Label(10)"}, {26, "Hard_Threshold_Label(11)"}, {27, "Hard_Threshold_Label(5)"},
    {28, "Hard_Threshold_Label(4)"}, {29, "Hard_Threshold_Label(13)"}, {30, "Hard_Threshold_Label(12)"},
    {31, "Hard_Threshold_Label(14)"}, {32, "Load_Timer_Label(6)"}, {33, "Hard_Threshold_Label(23)"},
    {34, "Frame2(16)#1"}, {35, "Frame2(16)#2"}, {36, "Frame2(16)#3"}, {37, "Frame2(16)#4"}, {38, "Frame2(16)#5"},
    {39, "Hard_Threshold_Label(15)"}, {40, "Hard_Threshold_Label(2)"}, {41, "Hard_Threshold_Label(3)"},
    {42, "Hard_Threshold_Label(22)"}, {43, "Label2(5)+Label2(3)"}, {44, "Label2(10)+Label2(11)"},
    {45, "Label2(6)+Label2(12)"}, {46, "Label2(62)"}, {47, "Label2(63)"}, {48, "Label2(66)"},
    {49, "Load_Timer_Label(7)"}, {50, "Label2(13)+Label2(14)"}, {51, "Label2(13)"},
    {52, "Frame2(18)#1"}, {53, "Frame2(18)#2"}, {54, "Frame2(18)#3"}, {55, "Frame2(18)#4"}, {56, "Frame2(18)#5"},
    {57, "Label2(6)+Check3"}, {58, "Frame2(16)#1"}, {59, "Frame2(16)#1+Label18(6)"}, {60, "Frame2(16)#2"},
    {61, "Frame2(16)#2+Label18(6)"}, {62, "Frame2(16)#3"}, {63, "Frame2(16)#3+Label18(6)"}, {64, "Frame2(16)#4"},
    {65, "Frame2(16)#4+Label18(6)"}, {66, "Frame2(16)#5"}, {67, "Frame2(16)#5+Label18(6)"},
    {68, "Label2(5)+Check1"}, {69, "Label2(10)+Check2"}, {70, "Frame9"}, {71, "Frame2(101)+Label2(22)"},
    {72, "Label2(0)"}, {74, "Frame1"}, {75, "Label2(121)"}, {76, "Label2(69)"}, {77, "Label2(70)"},
    {78, "Label2(13)+Check4"}, {79, "Label2(18)"}, {80, "Label2(4)"}, {81, "Label2(5)"}, {82, "Label2(10)"},
    {83, "Label2(6)"}, {99, "Frame3"}, {101, "Hard_Threshold_Label(16)+Hard_Threshold_Label(17)"},
    {102, "Hard_Threshold_Label(7)"}, {103, "Hard_Threshold_Label(18)"}, {104, "hide_Check(3)+Hard_Threshold_Label(19)"},
    {105, "Hard_Threshold_Label(20)"}, {106, "Hard_Threshold_Label(24)"}, {107, "Hard_Threshold_Label(26)"},
    {108, "Hard_Threshold_Label(21)"}, {109, "Hard_Threshold_Label(25)"}, {111, "Hard_Threshold_Label(27)"},
    {112, "Hard_Threshold_Label(28)"}, {115, "Load_Timer_Label(10)"}, {116, "Load_Timer_Label(11)"},
    {118, "hide_Check(6)"}, {119, "Hard_Threshold_Label(29)"}, {120, "Start_Timer_Label(9)"},
    {121, "Hard_Threshold_Label(32)"}, {122, "Start_Timer_Label(10)"}, {123, "Hard_Threshold_Label(30)"},
    {124, "Hard_Threshold_Label(31)"}, {125, "Start_Timer_Label(11)"},
};

// Caption of register k. English: the parameter's own name; Chinese: the editor's captions.
} // namespace

QString registerCaption(int k, Language lang)
{
    const RegisterInfo &info = registerInfo(k);
    if (lang == Language::English || info.k < 0)
        return info.caption;
    if (info.encoding == Encoding::CurveX || info.encoding == Encoding::CurveY) {
        static const char *const senders[] = {"Label2(5)", "Label2(10)", "Label2(6)", "Label2(13)"};
        const QString sender = caption(QString::fromLatin1(senders[int(info.curveInput)]), lang).trimmed();
        return QStringLiteral("%1 %2%3").arg(sender, info.encoding == Encoding::CurveX ? QStringLiteral("X") : QStringLiteral("Y"))
            .arg(info.curvePoint);
    }
    for (const CaptionRef &ref : CaptionRefs) {
        if (ref.k != k)
            continue;
        QStringList parts;
        for (const QString &part : QString::fromLatin1(ref.labels).split(QLatin1Char('+'))) {
            const int hash = part.indexOf(QLatin1Char('#'));
            const QString control = hash < 0 ? part : part.left(hash);
            QString text = caption(control, lang).trimmed();
            if (hash >= 0)
                text += QLatin1Char(' ') + part.mid(hash + 1);
            parts << text;
        }
        return parts.join(QStringLiteral(" / "));
    }
    return info.caption;
}

} // namespace krv
