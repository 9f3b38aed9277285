#pragma once
// Text form of a configuration file: a model tag and 190 five-digit register fields.
#include <QByteArray>
#include <QVector>
#include <optional>

namespace krv::krvfile {

constexpr int FieldCount = 190;
constexpr int FieldWidth = 5;
constexpr int TagLength = 10;
inline constexpr char Tag[] = "KRV740DC00";
inline constexpr char TagPrefix[] = "KRV740DC0"; // what a reader checks
inline constexpr char Suffix[] = "Krv";        // extension of configuration files

// True when the first nine characters are the model tag.
bool hasValidTag(const QByteArray &text);
// Field k (0 when missing or without leading digits); nullopt when the field
// reads as a number outside 0..65535.
std::optional<int> field(const QByteArray &text, int k);
// The line without CR LF; nullopt when a value does not fit five digits.
std::optional<QByteArray> format(const QVector<int> &registers);
// The file text with the fields whose value differs from `registers` rewritten in place and
// every other byte kept; a text too short to hold a changed field is written whole (line and
// CR LF). nullopt when a value does not fit five digits.
std::optional<QByteArray> withFields(const QByteArray &text, const QVector<int> &registers);
// Configuration image laid out like a read response: register k at bytes 2k+3, 2k+4
// (385 bytes). Takes `fields` fields; nullopt when one of them is out of range.
std::optional<QByteArray> toImage(const QByteArray &text, int fields);

} // namespace krv::krvfile
