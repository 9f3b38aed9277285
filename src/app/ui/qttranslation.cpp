/*
 * Keeps at most one Qt translation installed for the application and swaps it when the language
 * changes. English removes it.
 */
#include "app/ui/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace krv {

void useQtTranslation(Language lang)
{
    // These statics persist across calls. An unchanged language whose translation is installed
    // returns at once. A failed load leaves translator null, so the next call for that language
    // tries to load again.
    static QTranslator *translator = nullptr;
    static Language installed = Language::English;
    if (translator && installed == lang)
        return;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    installed = lang;
    if (lang == Language::English)
        return;
    // qtbase_zh_CN for zh_CN; a pseudo-language has none and keeps Qt's English.
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_") + lang.code(), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
}

} // namespace krv
