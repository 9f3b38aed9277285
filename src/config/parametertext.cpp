/*
 * Renders a configuration's registers as text and compares two configurations side by side. Each
 * register is placed on an editor page through a range table that is built once, and only paged
 * registers with a control or a curve are listed. ConfigurationText decodes the registers into a
 * ParameterModel and formats each value and its unit separately; a value the model does not
 * re-encode is shown as "#raw". compareConfigurations builds one row per listed register from two
 * register sets, and compareCsv writes those rows as UTF-8 CSV with headings in the chosen
 * language.
 */
#include "config/parametertext.h"
#include "config/controltable.h"
#include "config/configfile.h"
#include "config/parametermodel.h"
#include "config/parameterdefs.h"
#include "config/registercaptions.h"
#include "config/registermap.h"
#include "config/writeplan.h"
#include "presentation/captions.h"
#include "presentation/controls.h"

#include <algorithm>

namespace krv {

namespace {

// Editor page of every register with an editor: 0 Module, 1 Misc, 2 Inputs/Outputs,
// 3 Timers, 4 Threshold, 6 Maintenance (5 is the counters' page).
struct PageRange {
    int page;
    const char *registers;
};
// Ranges written "a-b" include both ends. A register not listed here has page -1 and is left out
// of the listings.
const PageRange PageRanges[] = {
    {0, "46,47,48,70,71,74,75,76,77,99"},
    {1, "8,20,21,72,80"},
    {2, "34-38,43,44,45,50,51,52-56,57,58-67,68,69,78,79,81,82,83,126-189"},
    {3, "0,1,4,6,7,9-19,22,32,49,115,116"},
    {4, "2,3,5,23-31,33,39,40,41,42,101,102,105-109,111,112"},
    {6, "103,104,118-125"},
};

// A part without '-' uses its own number as the end; for example, "8" sets register 8 only and
// "9-19" sets registers 9 to 19. A later range overwrites an earlier one on any overlap.
QVector<int> pageTable()
{
    QVector<int> pages(cfg::RegisterCount, -1);
    for (const PageRange &r : PageRanges) {
        for (const QString &part : QString::fromLatin1(r.registers).split(QLatin1Char(','))) {
            const QStringList ab = part.split(QLatin1Char('-'));
            const int a = ab.at(0).toInt(), b = ab.value(1, ab.at(0)).toInt();
            for (int k = a; k <= b; ++k)
                pages[k] = r.page;
        }
    }
    return pages;
}

bool isCurve(int k)
{
    return k >= cfg::FirstCurveRegister;
}

} // namespace

int editorPage(int k)
{
    static const QVector<int> pages = pageTable();
    // Any index outside the table gives -1, just like an unpaged register.
    return pages.value(k, -1);
}

QString editorPageCaption(int page, Language lang)
{
    // The tab caption is trimmed, and each pair of spaces becomes a single space.
    return tabCaption("SSTab2", page, lang).trimmed().replace(QStringLiteral("  "), QStringLiteral(" "));
}

QVector<int> listedRegisters()
{
    QVector<int> out;
    for (int k = 0; k < cfg::RegisterCount; ++k)
        if (editorPage(k) >= 0 && (hasControl(k) || isCurve(k)))
            out << k;
    // stable_sort groups the registers by page while keeping ascending register order within each
    // page.
    std::stable_sort(out.begin(), out.end(), [](int a, int b) { return editorPage(a) < editorPage(b); });
    return out;
}

ConfigurationText::ConfigurationText(const QVector<int> &registers, int version, Language lang)
    : m_registers(registers), m_lang(lang), m_model(std::make_unique<ParameterModel>(lang))
{
    m_registers.resize(cfg::RegisterCount);
    m_model->setModuleVersion(version);
    m_model->decodeImage(makeImage(m_registers), version, cfg::RegisterCount);
}

ConfigurationText::~ConfigurationText() = default;

QString ConfigurationText::value(int k) const
{
    const RegisterInfo &info = registerInfo(k);
    const int raw = m_registers.value(k);
    // A curve X register holds tenths, shown with one decimal; for example, raw 1234 shows as
    // "123.4".
    if (info.encoding == Encoding::CurveX)
        return QString::number(raw / 10.0, 'f', 1);
    if (info.encoding == Encoding::CurveY || !hasControl(k))
        return QString::number(raw);
    // A value the editor refused shows as the number the register holds.
    if (m_model->encodeRegister(k, ParameterModel::CurveSource::File).value_or(-1) != raw && k != 71)
        return QStringLiteral("#%1").arg(raw);
    auto checkText = [&](const QString &name) {
        return checkStateText(m_model->value(name) != 0, m_lang);
    };
    if (info.encoding == Encoding::Check)
        return checkText(info.control);
    // Option buttons and check boxes are named by their own captions, in the chosen language.
    auto optionCaption = [&](const char *name) {
        const QString c = caption(QLatin1String(name), m_lang).trimmed();
        return c.isEmpty() ? QString::fromLatin1(name) : c;
    };
    if (info.encoding == Encoding::PowerOnMode || info.encoding == Encoding::ModuleType
        || info.encoding == Encoding::CrankCode) {
        const char *const names[][3] = {{"Option1", "Option2", "Option3"},
                                        {"Module_Option(0)", "Module_Option(1)", nullptr},
                                        {"hide_Check(0)", "hide_Check(1)", "hide_Check(2)"}};
        // Selects the row of control names for the encoding. The module-type row has a null third
        // slot, which the loop skips. Every set control's caption is joined, so several crank
        // sources show as "A + B".
        const int set = info.encoding == Encoding::PowerOnMode ? 0 : info.encoding == Encoding::ModuleType ? 1 : 2;
        QStringList on;
        for (const char *n : names[set])
            if (n && m_model->value(QLatin1String(n)))
                on << optionCaption(n);
        return on.join(QStringLiteral(" + "));
    }
    QString text = configfile::shownValue(*m_model, k);
    if (info.encoding == Encoding::FlagAndList)
        text = checkText(info.control) + text.mid(text.indexOf(QStringLiteral(" / ")));
    const QString u = unit(k);
    // The unit has its own column, so a trailing unit is cut off; for example, "264 V" with unit
    // "V" becomes "264".
    if (!u.isEmpty() && text.endsWith(u))
        text = text.left(text.size() - u.size()).trimmed();
    return text;
}

QString ConfigurationText::unit(int k) const
{
    const RegisterInfo &info = registerInfo(k);
    if (info.encoding == Encoding::CurveX)
        return QStringLiteral("Ω");
    if (info.encoding != Encoding::Scroll && info.encoding != Encoding::Number)
        return {};
    const ControlInfo *c = findControl(info.control);
    // Pressure, temperature, over-current and sensor-threshold labels get no unit column.
    if (!c || c->format == LabelFormat::Pressure || c->format == LabelFormat::Temperature
        || c->format == LabelFormat::OverCurrent || c->format == LabelFormat::SensorThreshold)
        return {};
    return c->unit.trimmed();
}

QVector<int> editorRegisters(const ParameterModel &model)
{
    QVector<int> out(cfg::RegisterCount);
    // Registers without a control or curve, and failed encodes, become 0. Curves are taken as the
    // controller source.
    for (int k = 0; k < cfg::RegisterCount; ++k)
        out[k] = hasControl(k) || isCurve(k)
            ? model.encodeRegister(k, ParameterModel::CurveSource::Controller).value_or(0)
            : 0;
    return out;
}

QVector<int> imageRegisters(const QByteArray &image)
{
    QVector<int> out(cfg::RegisterCount);
    for (int k = 0; k < cfg::RegisterCount; ++k)
        out[k] = imageRegister(image, k);
    return out;
}

QVector<CompareRow> compareConfigurations(const QVector<int> &left, const QVector<int> &right, int version,
                                          Language lang)
{
    const ConfigurationText l(left, version, lang);
    const ConfigurationText r(right, version, lang);
    QVector<CompareRow> rows;
    for (int k : listedRegisters()) {
        // An older controller's block ends before the fuel and sensor curves.
        if (k >= readableRegisters(version))
            continue;
        CompareRow row;
        row.k = k;
        row.page = editorPage(k);
        row.key = registerKeyText(k);
        row.caption = registerCaption(k, lang);
        row.left = l.value(k);
        row.right = r.value(k);
        row.unit = l.unit(k);
        // The flag compares the raw registers, not the texts, so two values shown alike can still
        // count as different. Units come from the left configuration.
        row.differs = left.value(k) != right.value(k);
        rows << row;
    }
    return rows;
}

QByteArray compareCsv(const QVector<CompareRow> &rows, const QString &leftName, const QString &rightName,
                      Language lang)
{
    // A field containing a comma, a quote or a newline is wrapped in quotes with its quotes
    // doubled; for example, a"b becomes "a""b".
    auto quote = [](QString s) {
        if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')))
            s = QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        return s;
    };
    QString out = QStringList{pick(lang, QT_TRANSLATE_NOOP("krv740", "Register")),
                              pick(lang, QT_TRANSLATE_NOOP("krv740", "Page")),
                              pick(lang, QT_TRANSLATE_NOOP("krv740", "Parameter")), quote(leftName),
                              quote(rightName), pick(lang, QT_TRANSLATE_NOOP("krv740", "Unit")),
                              pick(lang, QT_TRANSLATE_NOOP("krv740", "Key"))}
                      .join(QLatin1Char(','))
        + QStringLiteral("\r\n");
    for (const CompareRow &r : rows)
        out += QStringList{QString::number(r.k), quote(editorPageCaption(r.page, lang)), quote(r.caption), quote(r.left),
                           quote(r.right), quote(r.unit), quote(r.key)}
                   .join(QLatin1Char(','))
            + QStringLiteral("\r\n");
    // Lines end with CRLF, and the whole text is encoded as UTF-8.
    return out.toUtf8();
}

} // namespace krv
