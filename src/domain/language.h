#pragma once
// The two user-interface languages and the pair-of-texts type every caption table uses.
#include <QString>

namespace krv {

enum class Language { English, Chinese };

// A text that exists in both languages. Literals are UTF-8.
struct BiText {
    const char *en;
    const char *zh;
    QString text(Language lang) const
    {
        return QString::fromUtf8(lang == Language::Chinese ? zh : en);
    }
};

inline QString pick(Language lang, const char *en, const char *zh)
{
    return QString::fromUtf8(lang == Language::Chinese ? zh : en);
}

// A check box's state as listings and previews show it.
inline QString checkStateText(bool on, Language lang)
{
    return on ? pick(lang, "checked", "选中") : pick(lang, "clear", "未选");
}

// "(none)" for a list with no entry selected.
inline QString noEntryText(Language lang)
{
    return pick(lang, "(none)", "（无）");
}

// "Chinese" or "English", as the login stores it.
inline QString languageName(Language lang)
{
    return lang == Language::Chinese ? QStringLiteral("Chinese") : QStringLiteral("English");
}

} // namespace krv
