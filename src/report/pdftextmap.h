#pragma once
// The character maps of a PDF's embedded fonts, put right for Chinese text.
//
// A PDF file tells a reader which character each glyph of an embedded font stands for (the
// font's ToUnicode map); searching and copying rely on it. The PDF writer takes, for each
// glyph, the lowest character the font maps to it. A CJK font draws many radicals
// (U+2E80..U+2FDF) with the glyph of the ideograph they stand for, so text such as "出厂" or
// "页" would be found and copied as "出⼚" and "⻚": the radical instead of the ideograph.
#include <QByteArray>
#include <QHash>

class QRawFont;

namespace krv {

// The characters from U+2E80 up to the ideographs that `font` draws with the glyph of an
// ideograph (U+4E00..U+9FFF first, then U+3400..U+4DBF), each with that ideograph.
QHash<int, int> ideographAliases(const QRawFont &font);

// The PDF with every such character in its ToUnicode maps replaced by its ideograph. Codes keep
// their length, so no offset of the file moves; anything else stays byte for byte.
QByteArray withUnifiedIdeographs(const QByteArray &pdf, const QHash<int, int> &aliases);

} // namespace krv
