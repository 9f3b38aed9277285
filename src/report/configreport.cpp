/*
 * Lays out the configuration report as a list of blocks, each with a fixed height and a drawing
 * function, measured on a 96-dpi page. layout builds the identification rows and one table row per
 * listed parameter, grouped under editor page headings. It adds charts of the sender curves in use
 * and, when any is set, the calibration coefficients. paintReport gives each block a page and a
 * top, moving a block (together with its successor when keepWithNext is set) to a new page when it
 * would pass the bottom limit, then draws the blocks with page footers. writeReportPdf renders to
 * memory, rewrites the ideographs and saves the file atomically.
 */
#include "report/configreport.h"
#include "report/pdftextmap.h"
#include "io/safefile.h"
#include "config/factorydefaults.h"
#include "config/parameterdefs.h"
#include "config/parametertext.h"
#include "config/registercaptions.h"
#include "config/registermap.h"
#include "config/parametermodel.h"
#include "config/safewritetexts.h"
#include "presentation/captions.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>
#include <QPainter>
#include <QPainterPath>
#include <QBuffer>
#include <QPdfWriter>
#include <functional>

namespace krv {

using namespace safewritetext;

namespace {

// Layout units are pixels of a 96-dpi page; paintReport scales them to the device's resolution.
constexpr int Dpi = 96;
constexpr int Margin = 40;
// The height of one text row, which is also the height of the footer band.
constexpr int RowH = 16;

// Point sizes become pixels of the layout page: 8 pt gives qRound(8 * 96 / 72) = 11 px, and 16 pt
// gives 21 px.
QFont reportFont(int pt, bool bold = false)
{
    QFont f;
    // Latin letters and digits from a TrueType font: the PDF maps each of its glyphs back to
    // its character. The CJK font's digits come out of its shaping as glyphs no character
    // maps to, which a PDF reader can neither search nor copy. Chinese falls through to it.
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans")});
    // No ligatures: "fl" drawn as one glyph would be found and copied as "ﬂ".
    f.setStyleStrategy(QFont::PreferNoShaping);
    // Sizes in pixels of the 96-dpi page the layout works on; the painter scales to the device.
    f.setPixelSize(qRound(pt * Dpi / 72.0));
    f.setBold(bold);
    return f;
}

// One block of the report: its height and how it draws itself at (left, top) with a width.
struct Block {
    // paintReport advances by exactly this amount, so the next block starts this far below the top
    // of this one.
    int height;
    // Set on headings so they are not left alone at the foot of a page: paintReport moves a
    // heading when it and the following block do not fit together.
    bool keepWithNext;
    std::function<void(QPainter &, int left, int top, int width)> draw;
};

// Bit 0 of register 99 picks the caption: set gives the auto-start option, clear gives the AMF
// option. An empty caption falls back to the module type's name.
QString moduleCaption(int registers99, Language lang)
{
    const QString option = registers99 & 1 ? QStringLiteral("Module_Option(0)") : QStringLiteral("Module_Option(1)");
    const QString c = caption(option, lang).trimmed();
    return c.isEmpty() ? moduleTypeName(registers99 & 1 ? ModuleType::AutoStart : ModuleType::AMF) : c;
}

// The chart of one sender curve: X in ohms (tenths in the registers), Y as given.
void drawCurve(QPainter &p, const QRect &r, const QString &title, const QVector<QPointF> &points)
{
    p.save();
    p.setFont(reportFont(8, true));
    p.drawText(QRect(r.left(), r.top(), r.width(), RowH), Qt::AlignLeft | Qt::AlignVCenter, title);
    // Leaves 34 px on the left for the Y labels and 10 px on the right. The title row and 4 px sit
    // above the plot, and 18 px below it hold the X label.
    const QRect plot(r.left() + 34, r.top() + RowH + 4, r.width() - 44, r.height() - RowH - 22);
    p.setPen(QPen(Qt::gray, 0.5));
    p.drawRect(plot);
    // Starting at 1 keeps the mapping from dividing by zero when there are no points or all of
    // them are zero, and makes both axes start at 0.
    double maxX = 1, maxY = 1;
    for (const QPointF &pt : points) {
        maxX = std::max(maxX, pt.x());
        maxY = std::max(maxY, pt.y());
    }
    p.setFont(reportFont(6));
    p.setPen(Qt::black);
    p.drawText(QRect(r.left(), plot.top() - 6, 30, 12), Qt::AlignRight | Qt::AlignVCenter, QString::number(maxY, 'g', 4));
    p.drawText(QRect(r.left(), plot.bottom() - 6, 30, 12), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    p.drawText(QRect(plot.right() - 60, plot.bottom() + 2, 60, 12), Qt::AlignRight | Qt::AlignTop,
               QString::number(maxX, 'g', 5) + QStringLiteral(" Ω"));
    // Example: with maxX 2000 and a plot 300 px wide, a point at 500 ohms lands a quarter of the
    // way across, 75 px from the left edge.
    auto map = [&](const QPointF &pt) {
        return QPointF(plot.left() + pt.x() / maxX * plot.width(), plot.bottom() - pt.y() / maxY * plot.height());
    };
    QPainterPath path;
    for (int i = 0; i < points.size(); ++i)
        i ? path.lineTo(map(points.at(i))) : path.moveTo(map(points.at(i)));
    p.setPen(QPen(QColor(0, 90, 180), 1.2));
    p.drawPath(path);
    for (const QPointF &pt : points)
        p.drawEllipse(map(pt), 1.5, 1.5);
    p.restore();
}

// Height of a text wrapped within `width` (0 for none).
int wrappedHeight(const QFontMetrics &fm, int width, const QString &text)
{
    // An empty text measures 0, so an empty default cell adds no height; callers apply their own
    // minimum with RowH.
    if (text.isEmpty())
        return 0;
    // The 100000 px tall rectangle only bounds the measurement; the height comes from the wrapped
    // text.
    return fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
}

constexpr int MarkWidth = 12; // the "*" before a value that differs from the factory default
constexpr int Gap = 8;
constexpr int MinValueWidth = 148;

// The parameter table's columns. The value and default columns get what their longest entry
// needs, the names what is left but at least about a third of the line; a text that still
// does not fit wraps onto further lines of its row, it is never cut.
struct Columns {
    int name = 0;
    int value = 0;
    int def = 0;
    int valueLeft(int l) const { return l + MarkWidth + name + Gap; }
    int defLeft(int l) const { return valueLeft(l) + value + Gap; }
};

// Value and default columns are at least MinValueWidth each. Example: width 714 gives available
// 714 - 12 - 16 = 686 and room 686 - 228 = 458. Needs of 200 and 148 fit together, leaving 338 for
// the names. Needs of 240 and 260 do not fit. Since 240 is within 458 * 6 / 10 = 274, the value
// column gets 240 and the default column 218, leaving 228 for the names.
Columns columnsFor(int width, int needValue, int needDef)
{
    Columns c;
    const int available = width - MarkWidth - 2 * Gap;
    const int room = available - available / 3;
    needValue = qMax(needValue, MinValueWidth);
    needDef = qMax(needDef, MinValueWidth);
    if (needValue + needDef <= room) {
        c.value = needValue;
        c.def = needDef;
    } else if (needValue <= room * 6 / 10) {
        c.value = needValue;
        c.def = room - c.value;
    } else if (needDef <= room * 4 / 10) {
        c.def = needDef;
        c.value = room - c.def;
    } else {
        c.value = room * 6 / 10;
        c.def = room - c.value;
    }
    c.name = available - c.value - c.def;
    return c;
}

// With no edits since loading, or for the Other origin, the line shows only the source. Otherwise
// the language's template adds the number of edits to the source.
QString sourceLine(const ReportInput &in)
{
    if (in.editedSinceSource <= 0)
        return in.source;
    switch (in.origin) {
    case ReportInput::Origin::File: return ReportSourceEditedFile.text(in.lang).arg(in.source).arg(in.editedSinceSource);
    case ReportInput::Origin::Controller:
        return ReportSourceEditedController.text(in.lang).arg(in.source).arg(in.editedSinceSource);
    case ReportInput::Origin::Other: break;
    }
    return in.source;
}

QVector<Block> layout(const ReportInput &in, int width)
{
    const Language lang = in.lang;
    // Short register lists are padded with zeros up to cfg::RegisterCount, so every index read
    // below, such as 71, 99 and the curve registers, is in range.
    QVector<int> regs = in.registers;
    regs.resize(cfg::RegisterCount);
    const ConfigurationText text(regs, in.version, lang);
    const QVector<int> &defaults = factoryRegisters();
    // The factory registers are always rendered as cfg::CurveVersion, whatever the version of the
    // configuration shown.
    const ConfigurationText defaultText(defaults, cfg::CurveVersion, lang);
    QVector<Block> blocks;

    blocks << Block{34, false, [lang](QPainter &p, int l, int t, int w) {
                        p.setFont(reportFont(16, true));
                        p.drawText(QRect(l, t, w, 30), Qt::AlignLeft | Qt::AlignVCenter, ReportTitle.text(lang));
                    }};
    const QString tool = QStringLiteral("KRV740 Configurator %1.%2").arg(KRV740_VERSION_MAJOR).arg(KRV740_VERSION_MINOR);
    const QPair<QString, QString> ident[] = {
        {ReportModule.text(lang), moduleCaption(regs.at(99), lang)},
        {ReportVersion.text(lang), QString::number(in.version)},
        {ReportStation.text(lang), QString::number(regs.at(71))},
        {ReportDate.text(lang), in.when.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
        {ReportTool.text(lang), tool},
        {ReportSource.text(lang), sourceLine(in)},
    };
    constexpr int IdentNameWidth = 150;
    const QFontMetrics identMetrics(reportFont(9));
    for (const auto &row : ident) {
        const QString &value = row.second;
        // A long value, such as a long source line, wraps in the value column and makes its row
        // taller; a short value keeps the height RowH.
        const int h = qMax(RowH, wrappedHeight(identMetrics, width - IdentNameWidth, value) + 2);
        blocks << Block{h, false, [name = row.first, value, h](QPainter &p, int l, int t, int w) {
                            p.setFont(reportFont(9, true));
                            p.drawText(QRect(l, t, IdentNameWidth, RowH), Qt::AlignLeft | Qt::AlignVCenter, name);
                            p.setFont(reportFont(9));
                            p.drawText(QRect(l + IdentNameWidth, t, w - IdentNameWidth, h),
                                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, value);
                        }};
    }
    // A note explaining the change mark, drawn 8 px below the identification rows in the same dark
    // red as the marks.
    blocks << Block{RowH + 8, false, [lang](QPainter &p, int l, int t, int w) {
                        p.setFont(reportFont(8));
                        p.setPen(QColor(160, 0, 0));
                        p.drawText(QRect(l, t + 8, w, RowH), Qt::AlignLeft | Qt::AlignVCenter, ReportChangedMark.text(lang));
                        p.setPen(Qt::black);
                    }};

    // Parameters by editor page; curve points are drawn as charts further down.
    struct Row {
        int k;
        bool differs;
        QString name, value, def;
    };
    QVector<Row> rows;
    const QFontMetrics fm(reportFont(8));
    // A few pixels beyond the measured width: the page's own font metrics may round differently.
    auto need = [&fm](const QString &t) { return t.isEmpty() ? 0 : fm.horizontalAdvance(t) + 4; };
    // The column headings set the smallest needed widths, so an empty default column still fits
    // its heading.
    int needValue = need(ReportValue.text(lang)), needDef = need(ReportDefault.text(lang));
    for (int k : listedRegisters()) {
        if (k >= cfg::FirstCurveRegister)
            continue;
        Row r;
        r.k = k;
        // A parameter counts as changed when its raw register differs from the factory register.
        // Only then is the default text filled in, so unchanged rows leave the default column
        // empty.
        r.differs = regs.at(k) != defaults.at(k);
        const QString unit = text.unit(k);
        r.value = text.value(k) + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
        const QString defUnit = defaultText.unit(k);
        if (r.differs)
            r.def = defaultText.value(k) + (defUnit.isEmpty() ? QString() : QLatin1Char(' ') + defUnit);
        // The parameter's name, then its key for scripts (get/set).
        const QString key = registerKeyText(k);
        // A non-empty key is appended after two spaces in square brackets; an empty key adds
        // nothing.
        r.name = registerCaption(k, lang) + (key.isEmpty() ? QString() : QStringLiteral("  [%1]").arg(key));
        needValue = qMax(needValue, need(r.value));
        needDef = qMax(needDef, need(r.def));
        rows << r;
    }
    // Measured over all rows first, so every row and every heading uses the same columns.
    const Columns cols = columnsFor(width, needValue, needDef);

    // -1 matches no page, so the first row always gets a heading. A new heading starts whenever
    // the page changes between consecutive rows, so rows group only as far as listedRegisters
    // orders them by page.
    int page = -1;
    for (const Row &r : rows) {
        if (editorPage(r.k) != page) {
            page = editorPage(r.k);
            const QString heading = editorPageCaption(page, lang);
            blocks << Block{26, true, [heading, lang, cols](QPainter &p, int l, int t, int w) {
                                p.setFont(reportFont(11, true));
                                p.drawText(QRect(l, t + 6, w, 18), Qt::AlignLeft | Qt::AlignVCenter, heading);
                                p.setPen(QPen(Qt::gray, 0.5));
                                p.drawLine(l, t + 24, l + w, t + 24);
                                p.setPen(Qt::black);
                                p.setFont(reportFont(7));
                                p.drawText(QRect(cols.valueLeft(l), t + 6, cols.value, 18), Qt::AlignLeft | Qt::AlignVCenter,
                                           ReportValue.text(lang));
                                p.drawText(QRect(cols.defLeft(l), t + 6, cols.def, 18), Qt::AlignLeft | Qt::AlignVCenter,
                                           ReportDefault.text(lang));
                            }};
        }
        // The row grows to the tallest of its three wrapped cells plus 2 px, and is never shorter
        // than RowH.
        const int h = qMax(RowH, 2 + qMax(wrappedHeight(fm, cols.name, r.name),
                                          qMax(wrappedHeight(fm, cols.value, r.value), wrappedHeight(fm, cols.def, r.def))));
        blocks << Block{h, false, [r, cols, h](QPainter &p, int l, int t, int) {
                            constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
                            p.setFont(reportFont(8));
                            p.setPen(r.differs ? QColor(160, 0, 0) : QColor(Qt::black));
                            if (r.differs)
                                p.drawText(QRect(l, t, MarkWidth, h), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("*"));
                            p.setPen(Qt::black);
                            p.drawText(QRect(l + MarkWidth, t, cols.name, h), flags, r.name);
                            p.drawText(QRect(cols.valueLeft(l), t, cols.value, h), flags, r.value);
                            p.setPen(Qt::darkGray);
                            p.drawText(QRect(cols.defLeft(l), t, cols.def, h), flags, r.def);
                            p.setPen(Qt::black);
                        }};
    }

    // The sender curves the configuration selects, two charts a row.
    struct Curve {
        int first;
        const char *label;
        const char *list;
    };
    const Curve curves[] = {{126, "Label2(5)", "Edit_TemIn_Combo"},
                            {142, "Label2(10)", "Edit_OilIn_Combo"},
                            {158, "Label2(6)", "Edit_FulIn_Combo"},
                            {174, "Label2(13)", "Edit_SenIn_Combo"}};
    QVector<std::pair<QString, QVector<QPointF>>> charts;
    for (const Curve &c : curves) {
        // Curves that start at or after cfg::FirstFuelCurveRegister are skipped for versions older
        // than cfg::CurveVersion.
        if (c.first >= cfg::FirstFuelCurveRegister && in.version < cfg::CurveVersion)
            continue;
        const QString listName = QString::fromLatin1(c.list);
        // The selected sender is the combo list's value in the model; a value of 0 or less gives
        // no chart.
        const int sender = text.model().value(listName);
        if (sender <= 0)
            continue; // "Not used"
        const QString senderName = text.model().entries(listName).value(sender);
        QVector<QPointF> pts;
        for (int i = 0; i < 8; ++i)
            pts << QPointF(regs.at(c.first + i) / 10.0, regs.at(c.first + 8 + i));
        charts << std::make_pair(caption(QString::fromLatin1(c.label), lang).trimmed() + QStringLiteral(": ") + senderName, pts);
    }
    if (!charts.isEmpty()) {
        blocks << Block{26, true, [lang](QPainter &p, int l, int t, int w) {
                            p.setFont(reportFont(11, true));
                            p.drawText(QRect(l, t + 6, w, 18), Qt::AlignLeft | Qt::AlignVCenter, ReportCurves.text(lang));
                        }};
        // Charts go two to a block. With an odd count the last block's second slot has an empty
        // title, so it draws nothing.
        for (int i = 0; i < charts.size(); i += 2) {
            const auto a = charts.at(i);
            const auto b = i + 1 < charts.size() ? charts.at(i + 1) : std::make_pair(QString(), QVector<QPointF>());
            blocks << Block{170, false, [a, b](QPainter &p, int l, int t, int w) {
                                // Two halves with a 20 px gutter; each chart is 160 px tall inside
                                // its 170 px block.
                                const int half = (w - 20) / 2;
                                drawCurve(p, QRect(l, t, half, 160), a.first, a.second);
                                if (!b.first.isEmpty())
                                    drawCurve(p, QRect(l + half + 20, t, half, 160), b.first, b.second);
                            }};
        }
    }

    // Calibration coefficients travel with a read or a backup of a controller, not in files.
    const int calibration[] = {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 100, 117};
    bool anyCalibration = false;
    for (int k : calibration)
        anyCalibration |= k != 100 && regs.at(k) != 0;
    if (anyCalibration) {
        blocks << Block{26, true, [lang](QPainter &p, int l, int t, int w) {
                            p.setFont(reportFont(11, true));
                            p.drawText(QRect(l, t + 6, w, 18), Qt::AlignLeft | Qt::AlignVCenter, ReportCalibration.text(lang));
                        }};
        QStringList cells;
        for (int k : calibration)
            cells << QStringLiteral("%1: %2").arg(k).arg(regs.at(k));
        // Four cells per row, so the 16 registers give four rows.
        for (int i = 0; i < cells.size(); i += 4) {
            const QStringList row = cells.mid(i, 4);
            blocks << Block{RowH, false, [row](QPainter &p, int l, int t, int w) {
                                p.setFont(reportFont(8));
                                for (int c = 0; c < row.size(); ++c)
                                    p.drawText(QRect(l + c * w / 4, t, w / 4, RowH), Qt::AlignLeft | Qt::AlignVCenter,
                                               row.at(c));
                            }};
        }
    }
    return blocks;
}

} // namespace

int paintReport(QPagedPaintDevice *device, const ReportInput &input)
{
    // Example: a device with 1200 logical dpi gives a scale of 12.5, so the 96-dpi layout is drawn
    // 12.5 times larger.
    const double scale = device->logicalDpiX() / double(Dpi);
    const QRect page(0, 0, qRound(device->width() / scale), qRound(device->height() / scale));
    const int left = Margin, width = page.width() - 2 * Margin;
    const QVector<Block> blocks = layout(input, width);
    // Blocks stop one row above the bottom margin, which leaves the footer band free.
    const int bottom = page.height() - Margin - RowH;

    // Where each block goes: (page, top).
    QVector<QPair<int, int>> at(blocks.size());
    int pageNo = 0, y = Margin;
    for (int i = 0; i < blocks.size(); ++i) {
        int need = blocks.at(i).height;
        // A keepWithNext heading also counts the height of the block after it, so the two move to
        // a new page together.
        if (blocks.at(i).keepWithNext && i + 1 < blocks.size())
            need += blocks.at(i + 1).height;
        // A block that does not fit moves to a new page unless it already starts at the top. A
        // block taller than a page is placed anyway, so no page is left empty.
        if (y + need > bottom && y > Margin) {
            ++pageNo;
            y = Margin;
        }
        at[i] = {pageNo, y};
        y += blocks.at(i).height;
    }
    const int pages = pageNo + 1;

    QPainter p(device);
    p.scale(scale, scale);
    int current = 0;
    auto footer = [&](int n) {
        p.setFont(reportFont(7));
        p.setPen(Qt::darkGray);
        p.drawText(QRect(left, page.height() - Margin, width, RowH), Qt::AlignRight | Qt::AlignVCenter,
                   ReportPage.text(input.lang).arg(n + 1).arg(pages));
        p.setPen(Qt::black);
    };
    for (int i = 0; i < blocks.size(); ++i) {
        // Pages are filled in order; each page gets its footer before newPage moves on.
        while (at.at(i).first > current) {
            footer(current);
            device->newPage();
            ++current;
        }
        blocks.at(i).draw(p, left, at.at(i).second, width);
    }
    // The last page's footer; the page count is also returned to the caller.
    footer(current);
    p.end();
    return pages;
}

bool writeReportPdf(const ReportInput &input, const QString &path, QString *error)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(Dpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(ReportTitle.text(input.lang));
        writer.setCreator(QStringLiteral("KRV740 Configurator"));
        paintReport(&writer, input);
    }
    // The document is complete in memory; the file replaces an old one only when written whole.
    const QHash<int, int> aliases = ideographAliases(QRawFont::fromFont(reportFont(9), QFontDatabase::SimplifiedChinese));
    const safefile::Result r = safefile::saveFileAtomically(path, withUnifiedIdeographs(pdf.data(), aliases));
    // On failure, error, when given, receives the message in the report's language, and false is
    // returned.
    if (!r.ok()) {
        if (error)
            *error = safefile::message(r, path, input.lang);
        return false;
    }
    return true;
}

} // namespace krv
