#include "report/pdftextmap.h"

#include <QRawFont>
#include <QString>
#include <QVector>
#include <utility>

namespace krv {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A "<XXXX>" code starting at `at`: its four hex digits replaced in place when they name an alias.
void fixCode(QByteArray &pdf, qsizetype at, const QHash<int, int> &aliases)
{
    if (at + 5 >= pdf.size() || pdf.at(at + 5) != '>')
        return; // not a single UTF-16 unit
    int v = 0;
    for (int i = 1; i <= 4; ++i) {
        const int d = hexDigit(pdf.at(at + i));
        if (d < 0)
            return;
        v = v * 16 + d;
    }
    const int ideograph = aliases.value(v);
    if (!ideograph)
        return;
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 4; ++i)
        pdf[at + 1 + i] = digits[(ideograph >> (12 - 4 * i)) & 0xF];
}

// The destination codes of the bfrange and bfchar lines of one character map.
void fixMap(QByteArray &pdf, qsizetype from, qsizetype to, const QHash<int, int> &aliases)
{
    enum class Section { None, Range, Char } section = Section::None;
    qsizetype pos = from;
    while (pos < to) {
        qsizetype end = pdf.indexOf('\n', pos);
        if (end < 0 || end > to)
            end = to;
        const QByteArray line = pdf.mid(pos, end - pos);
        if (line.endsWith("beginbfrange"))
            section = Section::Range;
        else if (line.endsWith("beginbfchar"))
            section = Section::Char;
        else if (line.startsWith("endbf"))
            section = Section::None;
        else if (section != Section::None) {
            QVector<qsizetype> codes; // positions of the "<" of every code on the line
            for (qsizetype i = pos; i < end; ++i)
                if (pdf.at(i) == '<')
                    codes << i;
            const bool list = line.contains('[');
            if (section == Section::Char && codes.size() == 2) {
                fixCode(pdf, codes.at(1), aliases);
            } else if (section == Section::Range && codes.size() >= 3) {
                // "<lo> <hi> [<dst> ...]" lists every destination; "<lo> <hi> <dst>" counts up
                // from its destination, which can change only when it covers one code.
                if (list || line.mid(codes.at(0) - pos, 6) == line.mid(codes.at(1) - pos, 6))
                    for (qsizetype i = 2; i < codes.size(); ++i)
                        fixCode(pdf, codes.at(i), aliases);
            }
        }
        pos = end + 1;
    }
}

} // namespace

QHash<int, int> ideographAliases(const QRawFont &font)
{
    QHash<int, int> aliases;
    if (!font.isValid())
        return aliases;
    auto glyphs = [&font](int first, int last) {
        QVector<QChar> chars;
        for (int c = first; c <= last; ++c)
            chars << QChar(char16_t(c));
        QVector<quint32> out(chars.size());
        int n = int(out.size());
        if (!font.glyphIndexesForChars(chars.constData(), int(chars.size()), out.data(), &n))
            out.fill(0);
        return out;
    };
    // The first ideograph drawn with each glyph.
    QHash<quint32, int> ideographOf;
    for (const auto &[first, last] : {std::pair{0x4E00, 0x9FFF}, std::pair{0x3400, 0x4DBF}}) {
        const QVector<quint32> g = glyphs(first, last);
        for (int i = 0; i < g.size(); ++i)
            if (g.at(i) != 0 && !ideographOf.contains(g.at(i)))
                ideographOf.insert(g.at(i), first + i);
    }
    constexpr int FirstAlias = 0x2E80, LastAlias = 0x33FF;
    const QVector<quint32> g = glyphs(FirstAlias, LastAlias);
    for (int i = 0; i < g.size(); ++i)
        if (const int ideograph = ideographOf.value(g.at(i)); g.at(i) != 0 && ideograph)
            aliases.insert(FirstAlias + i, ideograph);
    return aliases;
}

QByteArray withUnifiedIdeographs(const QByteArray &pdf, const QHash<int, int> &aliases)
{
    QByteArray out = pdf;
    qsizetype pos = 0;
    while ((pos = out.indexOf("begincmap", pos)) >= 0) {
        const qsizetype end = out.indexOf("endcmap", pos);
        if (end < 0)
            break;
        if (out.mid(pos, end - pos).contains("beginbf"))
            fixMap(out, pos, end, aliases);
        pos = end;
    }
    return out;
}

} // namespace krv
