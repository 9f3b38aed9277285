/*
 * Reads and writes the fixed-width text of a configuration file: a ten-character tag followed by
 * 190 fields of five characters each. field parses one field leniently. format writes a whole
 * line, and withFields patches only the changed fields of an existing text. toImage lays the
 * parsed fields out as a register image.
 */
#include "config/krvfile.h"
#include <algorithm>

namespace krv::krvfile {

bool hasValidTag(const QByteArray &text)
{
    return text.startsWith(TagPrefix);
}

std::optional<int> field(const QByteArray &text, int k)
{
    // Field k starts at byte 10 + 5k, so field 2 covers bytes 20..24. A text that ends before the
    // field reads as 0.
    const qsizetype start = TagLength + FieldWidth * qsizetype(k);
    if (start >= text.size())
        return 0;
    // The field's bytes as far as the text holds them (a field before the tag is cut at 0).
    const qsizetype begin = std::max<qsizetype>(start, 0);
    const qsizetype end = std::min<qsizetype>(start + FieldWidth, text.size());
    const char *f = text.constData();
    // A number is read from the start of the text; blanks before it are skipped.
    qsizetype i = begin;
    while (i < end && f[i] == ' ')
        ++i;
    bool negative = false;
    if (i < end && (f[i] == '-' || f[i] == '+')) {
        negative = f[i] == '-';
        ++i;
    }
    // The digit loop stops at the field's end, so at most five digits are read and the largest
    // value is 99999.
    int v = 0; // five digits at the most: no overflow
    bool any = false;
    while (i < end && f[i] >= '0' && f[i] <= '9') {
        v = v * 10 + (f[i] - '0');
        any = true;
        ++i;
    }
    if (!any)
        return 0;
    if (negative)
        v = -v;
    // "-0001" gives -1 and is rejected, while "-0000" reads as 0. Values from 65536 to 99999 fit
    // the field but are refused.
    if (v < 0 || v > 65535)
        return std::nullopt;
    return v;
}

namespace {
// Appends v (0..99999) as five digits with leading zeros.
void appendField(QByteArray &line, int v)
{
    // Digits are filled from the right, so 42 becomes "00042".
    char digits[FieldWidth];
    for (int d = FieldWidth - 1; d >= 0; --d) {
        digits[d] = char('0' + v % 10);
        v /= 10;
    }
    line.append(digits, FieldWidth);
}
} // namespace

std::optional<QByteArray> format(const QVector<int> &registers)
{
    QByteArray line(Tag);
    line.reserve(TagLength + FieldWidth * FieldCount);
    for (int k = 0; k < FieldCount; ++k) {
        // Registers missing from the vector are written as 0. The line is always 960 bytes: 10 for
        // the tag and 190 × 5 for the fields.
        const int v = k < registers.size() ? registers.at(k) : 0;
        if (v < 0 || v > 99999)
            return std::nullopt;
        appendField(line, v);
    }
    return line;
}

std::optional<QByteArray> withFields(const QByteArray &text, const QVector<int> &registers)
{
    QByteArray out = text;
    for (int k = 0; k < FieldCount; ++k) {
        const int v = registers.value(k);
        // A field that cannot be parsed never equals v, so it is rewritten. A field beyond a short
        // text reads as 0, so a 0 register needs no rewrite there.
        if (field(text, k) == v)
            continue;
        if (v < 0 || v > 99999)
            return std::nullopt;
        const int start = TagLength + FieldWidth * k;
        // Only when a changed field lies past the text's end is the whole line rebuilt. Fields
        // already patched in out are then discarded.
        if (start + FieldWidth > text.size()) {
            const auto line = format(registers);
            if (!line)
                return std::nullopt;
            return *line + "\r\n";
        }
        out.replace(start, FieldWidth, QByteArray::number(v).rightJustified(FieldWidth, '0'));
    }
    return out;
}

std::optional<QByteArray> toImage(const QByteArray &text, int fields)
{
    QByteArray image(385, '\0');
    for (int k = 0; k < fields && k < FieldCount; ++k) {
        const auto v = field(text, k);
        if (!v)
            return std::nullopt;
        // The high byte comes first: 1180 goes to bytes 4 and 156. Bytes 0..2 and 383..384 stay
        // zero. A fields value of 0 or less gives an all-zero image.
        image[2 * k + 3] = char(*v / 256);
        image[2 * k + 4] = char(*v % 256);
    }
    return image;
}

} // namespace krv::krvfile
