#include "config/krvfile.h"

namespace krv::krvfile {

bool hasValidTag(const QByteArray &text)
{
    return text.startsWith(TagPrefix);
}

std::optional<int> field(const QByteArray &text, int k)
{
    const int start = TagLength + FieldWidth * k;
    if (start >= text.size())
        return 0;
    const QByteArray f = text.mid(start, FieldWidth);
    // A number is read from the start of the text; blanks before it are skipped.
    int i = 0;
    while (i < f.size() && f.at(i) == ' ')
        ++i;
    bool negative = false;
    if (i < f.size() && (f.at(i) == '-' || f.at(i) == '+')) {
        negative = f.at(i) == '-';
        ++i;
    }
    qint64 v = 0;
    bool any = false;
    while (i < f.size() && f.at(i) >= '0' && f.at(i) <= '9') {
        v = v * 10 + (f.at(i) - '0');
        any = true;
        ++i;
    }
    if (!any)
        return 0;
    if (negative)
        v = -v;
    if (v < 0 || v > 65535)
        return std::nullopt;
    return int(v);
}

std::optional<QByteArray> format(const QVector<int> &registers)
{
    QByteArray line(Tag);
    line.reserve(TagLength + FieldWidth * FieldCount);
    for (int k = 0; k < FieldCount; ++k) {
        const int v = k < registers.size() ? registers.at(k) : 0;
        if (v < 0 || v > 99999)
            return std::nullopt;
        line += QByteArray::number(v).rightJustified(FieldWidth, '0');
    }
    return line;
}

std::optional<QByteArray> withFields(const QByteArray &text, const QVector<int> &registers)
{
    QByteArray out = text;
    for (int k = 0; k < FieldCount; ++k) {
        const int v = registers.value(k);
        if (field(text, k) == v)
            continue;
        if (v < 0 || v > 99999)
            return std::nullopt;
        const int start = TagLength + FieldWidth * k;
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
        image[2 * k + 3] = char(*v / 256);
        image[2 * k + 4] = char(*v % 256);
    }
    return image;
}

} // namespace krv::krvfile
