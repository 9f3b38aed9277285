#include "app/ui/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace krv {

void useQtTranslation(Language lang)
{
    static QTranslator *translator = nullptr;
    if (lang == Language::Chinese) {
        if (translator)
            return;
        auto *t = new QTranslator(QCoreApplication::instance());
        if (!t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete t;
            return;
        }
        QCoreApplication::installTranslator(t);
        translator = t;
    } else if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
}

} // namespace krv
