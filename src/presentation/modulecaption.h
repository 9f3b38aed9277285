#pragma once
// The module information caption that the main window and the configuration manager show.
#include "domain/language.h"

#include <QString>

namespace krv {

// Caption of the module information frame from the short module caption ("ASM" / "AMF").
inline QString moduleInfoCaption(const QString &shortCaption, Language lang)
{
    return shortCaption == QLatin1String("ASM") ? pick(lang, QT_TRANSLATE_NOOP("krv740", "Auto Start Module"))
                                                : pick(lang, {QT_TRANSLATE_NOOP3("krv740", "AMF Module", "shelltexts")});
}

} // namespace krv
