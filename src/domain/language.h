#pragma once
// The user-interface languages and the translatable text type every caption table uses.
//
// English is the source language: every text is written in English in the code, through
// QT_TRANSLATE_NOOP("krv740", ...) so that lupdate finds it. Every other language is a
// translation file (translations/krv740_<code>.ts), compiled and embedded in the programs;
// a Language names one of them.
#include <QList>
#include <QString>

#include <optional>

namespace krv {

// The one translation context of the program's own texts.
inline constexpr const char *kTextContext = "krv740";

class Language
{
public:
    static const Language English; // the source texts
    static const Language Chinese; // zh_CN

    constexpr Language() = default;
    // The n-th language of available(): 0 is English, 1 Chinese, then the other embedded translations.
    explicit constexpr Language(int index) : m_index(index) {}
    explicit constexpr operator int() const { return m_index; }
    friend constexpr bool operator==(Language a, Language b) { return a.m_index == b.m_index; }
    friend constexpr bool operator!=(Language a, Language b) { return a.m_index != b.m_index; }
    // In the order the login lists them (English, Chinese, then the others by code): for sorted
    // containers keyed by language.
    friend constexpr bool operator<(Language a, Language b) { return a.m_index < b.m_index; }

    // "en", "zh_CN", "en_XA", ...
    QString code() const;
    // The language's own name for itself ("English", "中文", ...), from its translation.
    QString nativeName() const;
    // "en", "zh", "zh_CN", "zh-CN" (any case): the language of that code, if it has a translation.
    static std::optional<Language> fromCode(const QString &code);
    // English, then every language whose translation is embedded.
    static QList<Language> available();

private:
    int m_index = 0;
};

inline constexpr Language Language::English{0};
inline constexpr Language Language::Chinese{1};

// The text `source` (UTF-8, as written in the code) in `lang`; the source itself for English
// or where the translation has no entry.
QString translate(Language lang, const char *source, const char *disambiguation = nullptr);

// A source text and its disambiguation, as QT_TRANSLATE_NOOP3 writes it.
struct TextId {
    const char *source;
    const char *disambiguation;
};

// A translatable text: written QT_TRANSLATE_NOOP("krv740", "English"), or
// {QT_TRANSLATE_NOOP3("krv740", "English", "disambiguation")} where one English text has
// several translations.
class BiText
{
public:
    constexpr BiText() = default;
    constexpr BiText(const char *source) : m_source(source) {}
    constexpr BiText(TextId id) : m_source(id.source), m_disambiguation(id.disambiguation) {}

    QString text(Language lang) const { return m_source ? translate(lang, m_source, m_disambiguation) : QString(); }
    constexpr const char *source() const { return m_source; }
    constexpr bool isNull() const { return m_source == nullptr; }

private:
    const char *m_source = nullptr;
    const char *m_disambiguation = nullptr;
};

inline QString pick(Language lang, BiText text)
{
    return text.text(lang);
}

// The English or the Chinese of a pair written out, with no translation looked up: for tests
// that compare with the texts as the screens show them. The program's own texts go through
// the translations (tst_translations finds Chinese written in the code).
inline QString pick(Language lang, const char *en, const char *zh)
{
    return QString::fromUtf8(lang == Language::Chinese ? zh : en);
}

// A check box's state as listings and previews show it.
inline QString checkStateText(bool on, Language lang)
{
    return on ? pick(lang, QT_TRANSLATE_NOOP("krv740", "checked")) : pick(lang, QT_TRANSLATE_NOOP("krv740", "clear"));
}

// "(none)" for a list with no entry selected.
inline QString noEntryText(Language lang)
{
    return pick(lang, QT_TRANSLATE_NOOP("krv740", "(none)"));
}

// "Chinese" or "English", as the login stores it; other languages by their code.
inline QString languageName(Language lang)
{
    return lang == Language::Chinese ? QStringLiteral("Chinese")
         : lang == Language::English ? QStringLiteral("English")
                                     : lang.code();
}

} // namespace krv
