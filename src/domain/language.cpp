/*
 * Keeps one registry of languages, built on first use: "en" and "zh_CN" always sit at indices 0
 * and 1. After them come the codes taken from the embedded krv740_*.qm names, in file-name order
 * and without duplicates. A Language is only an index into this registry. Each entry's translator
 * is loaded at most once, on the first lookup for that index. Index 0 never gets a translator, so
 * English text is always the source itself.
 */
#include "domain/language.h"

#include <QDir>
#include <QTranslator>

#include <memory>
#include <mutex>
#include <vector>

namespace krv {

namespace {

// Where the build embeds the compiled translations: :/i18n/krv740_<code>.qm.
const QString kFolder = QStringLiteral(":/i18n");
const QString kPrefix = QStringLiteral("krv740_");

struct Entry {
    QString code;
    std::once_flag loaded;
    std::unique_ptr<QTranslator> translator;
};

// English and Chinese first (their places are fixed), then the other embedded files by code.
std::vector<std::unique_ptr<Entry>> &registry()
{
    // A function-local static, so it is built once, on the first call, with thread-safe
    // initialisation.
    static std::vector<std::unique_ptr<Entry>> entries = [] {
        std::vector<std::unique_ptr<Entry>> r;
        QStringList codes{QStringLiteral("en"), QStringLiteral("zh_CN")};
        const QStringList files = QDir(kFolder).entryList({kPrefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            // For example, "krv740_de.qm" loses the prefix and the ".qm", leaving "de".
            const QString code = file.mid(kPrefix.size()).chopped(3);
            if (!codes.contains(code))
                codes << code;
        }
        for (const QString &code : codes) {
            r.push_back(std::make_unique<Entry>());
            r.back()->code = code;
        }
        return r;
    }();
    return entries;
}

const QTranslator *translatorOf(int index)
{
    auto &entries = registry();
    // English (index 0) and out-of-range indices have no translator.
    if (index <= 0 || index >= int(entries.size()))
        return nullptr;
    Entry &e = *entries[std::size_t(index)];
    std::call_once(e.loaded, [&e] {
        auto t = std::make_unique<QTranslator>();
        // A failed load leaves the translator null. call_once keeps it from being retried, so that
        // language falls back to the source texts.
        if (t->load(kPrefix + e.code, kFolder))
            e.translator = std::move(t);
    });
    return e.translator.get();
}

QString normalCode(QString code)
{
    code.replace(QLatin1Char('-'), QLatin1Char('_'));
    return code.toLower();
}

} // namespace

QString Language::code() const
{
    const auto &entries = registry();
    return m_index >= 0 && m_index < int(entries.size()) ? entries[std::size_t(m_index)]->code : QString();
}

QString Language::nativeName() const
{
    if (*this == English)
        return QStringLiteral("English");
    // Each translation names its own language: the translation of "English" as a language's name.
    return pick(*this, {QT_TRANSLATE_NOOP3("krv740", "English", "the language's own name")});
}

std::optional<Language> Language::fromCode(const QString &code)
{
    const QString wanted = normalCode(code);
    const auto &entries = registry();
    // The exact code first ("zh_cn", "en_xa"), then the language part alone ("zh").
    for (int i = 0; i < int(entries.size()); ++i)
        if (normalCode(entries[std::size_t(i)]->code) == wanted)
            return Language(i);
    // The second pass compares only the part before the first '_' of each entry's code, so "zh"
    // finds "zh_CN". The first match in registry order wins.
    for (int i = 0; i < int(entries.size()); ++i)
        if (normalCode(entries[std::size_t(i)]->code).section(QLatin1Char('_'), 0, 0) == wanted)
            return Language(i);
    return std::nullopt;
}

QList<Language> Language::available()
{
    QList<Language> out;
    for (int i = 0; i < int(registry().size()); ++i)
        out << Language(i);
    return out;
}

QString translate(Language lang, const char *source, const char *disambiguation)
{
    if (!*source)
        return QString(); // an empty text has no translation
    if (const QTranslator *t = translatorOf(int(lang))) {
        const QString text = t->translate(kTextContext, source, disambiguation);
        // A null result means the file has no entry for this text, so the UTF-8 source is returned
        // instead.
        if (!text.isNull())
            return text;
    }
    return QString::fromUtf8(source);
}

} // namespace krv
