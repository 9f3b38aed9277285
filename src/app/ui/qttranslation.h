#pragma once
// Qt's own texts (standard buttons of message boxes and dialogs) in the user's language.
#include "domain/language.h"

namespace krv {

// Installs Qt's own translation for the language (qtbase_zh_CN for Chinese) and removes it for English.
// Without the translation files installed, Qt's texts stay English.
void useQtTranslation(Language lang);

} // namespace krv
