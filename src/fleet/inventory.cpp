/*
 * Parses the text of a controller inventory line by line: the first line that is neither blank nor
 * a # comment must be the header, and every later line is split into CSV fields and checked in a
 * fixed order (field count, name, duplicate, port, station). The first check that fails becomes
 * that line's error, and a line that passes every check becomes a site. Accepted names are
 * remembered case-folded with their line numbers, so a later duplicate can point back to the first
 * use. Error texts are looked up by kind and filled in with the line, the name and the first line.
 */
#include "inventory.h"

#include <QHash>

namespace krv {

namespace {

constexpr int MaxNameLength = 100;

// Texts of the line errors, by kind; %1 line, %2 name, %3 first line.
struct ErrorText {
    InventoryError::Kind kind;
    BiText text;
};
// Searched by kind in InventoryError::text(); a kind with no entry here gives an empty text.
const ErrorText kErrorTexts[] = {
    {InventoryError::Kind::FieldCount,
     {QT_TRANSLATE_NOOP("krv740", "line %1: three fields expected (name,port,station)")}},
    {InventoryError::Kind::BadName,
     {QT_TRANSLATE_NOOP("krv740", "line %1: the name \"%2\" cannot start a file name (1 to 100 characters, none of / \\ : * ? \" < > |, "
      "not starting with a dot)")}},
    {InventoryError::Kind::DuplicateName,
     {QT_TRANSLATE_NOOP("krv740", "line %1: the name %2 is used on line %3 already")}},
    {InventoryError::Kind::NoPort, {QT_TRANSLATE_NOOP("krv740", "line %1: no port")}},
    {InventoryError::Kind::BadStation,
     {QT_TRANSLATE_NOOP("krv740", "line %1: the station must be a number from 1 to 254")}},
};

// Field by field and without regard to case, so "Name,PORT,Station" is a header, and so is " name
// , port , station" because splitCsvLine trims unquoted fields; more or fewer than three fields is
// never a header.
bool isHeader(const QStringList &fields)
{
    if (fields.size() != 3)
        return false;
    static const QStringList names = {QStringLiteral("name"), QStringLiteral("port"), QStringLiteral("station")};
    for (int i = 0; i < 3; ++i)
        if (fields.at(i).compare(names.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

QString InventoryError::text(Language lang) const
{
    for (const ErrorText &t : kErrorTexts)
        if (t.kind == kind) // the name last: a name with "%3" in it stays as written
            return t.text.text(lang)
                .replace(QLatin1String("%1"), QString::number(line))
                .replace(QLatin1String("%3"), QString::number(firstLine))
                .replace(QLatin1String("%2"), name);
    return {};
}

QString inventoryFailureText(InventoryFailure f, Language lang)
{
    switch (f) {
    case InventoryFailure::NoHeader:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "an inventory starts with the header line name,port,station"));
    case InventoryFailure::NoSites:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "the inventory names no controller"));
    case InventoryFailure::None:
        break;
    }
    return {};
}

bool isUsableSiteName(const QString &name)
{
    // The length is counted in UTF-16 code units, so a character outside the basic plane counts as
    // two toward the 100.
    if (name.isEmpty() || name.size() > MaxNameLength || name.startsWith(QLatin1Char('.')))
        return false;
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || refused.contains(c))
            return false;
    // Blanks at either end refuse the name rather than being trimmed away, so " pump" is not
    // usable.
    return name == name.trimmed();
}

// A quote opens quoting only when nothing but blanks comes before it in the field; elsewhere it is
// kept as an ordinary character. Example: a, "b""c" ,d gives a, b"c and d, because the doubled
// quote yields one quote and the blank after the closing quote is dropped. An unclosed quote takes
// the rest of the line, commas included, into the field.
QStringList splitCsvLine(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the current field was quoted (kept as written)
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                field += line.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            // Drops the blanks that came before the opening quote.
            field.clear();
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << (wasQuoted ? field : field.trimmed());
            field.clear();
            wasQuoted = false;
        } else if (!wasQuoted || !c.isSpace()) {
            field += c;
        }
    }
    fields << (wasQuoted ? field : field.trimmed());
    return fields;
}

InventoryFailure parseInventory(const QByteArray &text, Inventory *inv)
{
    QString all = QString::fromUtf8(text);
    if (all.startsWith(QChar(0xFEFF))) // the byte order mark spreadsheets put first
        all.remove(0, 1);
    // A CRLF file leaves a carriage return at the end of each line, and trimmed() removes it
    // below.
    const QStringList lines = all.split(QLatin1Char('\n'));
    bool header = false;
    QHash<QString, int> nameLines; // names compared without case: file systems that ignore it
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = splitCsvLine(line);
        // The header must be the first line with content; anything else ends the parse before any
        // site or error has been added.
        if (!header) {
            if (!isHeader(f))
                return InventoryFailure::NoHeader;
            header = true;
            continue;
        }
        InventoryError e;
        e.line = i + 1;
        // value() gives an empty name when the line has no fields to take it from, which is then
        // reported as it stands.
        e.name = f.value(0);
        bool ok = false;
        const int station = f.value(2).toInt(&ok);
        // Only the first failing check is reported for a line, so a line with a bad name and a bad
        // station shows only the name.
        if (f.size() != 3) {
            e.kind = InventoryError::Kind::FieldCount;
        } else if (!isUsableSiteName(e.name)) {
            e.kind = InventoryError::Kind::BadName;
        } else if (nameLines.contains(e.name.toCaseFolded())) {
            e.kind = InventoryError::Kind::DuplicateName;
            e.firstLine = nameLines.value(e.name.toCaseFolded());
        } else if (f.at(1).isEmpty()) {
            e.kind = InventoryError::Kind::NoPort;
        } else if (!ok || station < 1 || station > 254) {
            e.kind = InventoryError::Kind::BadStation;
        } else {
            nameLines.insert(e.name.toCaseFolded(), e.line);
            // Sites and errors are appended to *inv, which is not cleared first.
            inv->sites.push_back({e.name, f.at(1), station, e.line});
            continue;
        }
        inv->errors.push_back(e);
    }
    // A file with only blank or comment lines never saw a header.
    if (!header)
        return InventoryFailure::NoHeader;
    // A header followed only by error lines still returns None, so those errors reach the caller;
    // NoSites means nothing at all came after the header.
    if (inv->sites.empty() && inv->errors.empty())
        return InventoryFailure::NoSites;
    return InventoryFailure::None;
}

} // namespace krv
