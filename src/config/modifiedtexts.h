#pragma once
// Texts of the editor's "Modified" view and of the key column of its search, in both languages.
#include "domain/language.h"

namespace krv::modifiedtext {

// The switch between the pages and the view; %1 the number of parameters listed.
inline constexpr BiText ViewButton{QT_TRANSLATE_NOOP("krv740", "Modified (%1)")};
inline constexpr BiText ViewButtonTip{QT_TRANSLATE_NOOP("krv740", "Parameters that differ from the factory defaults or from the last read "
                                      "(Ctrl+M); press again for the pages")};
inline constexpr BiText ListName{QT_TRANSLATE_NOOP("krv740", "Modified parameters")}; // for a screen reader
inline constexpr BiText ColumnParameter{QT_TRANSLATE_NOOP("krv740", "Parameter")};
inline constexpr BiText ColumnKey{QT_TRANSLATE_NOOP("krv740", "Key")};
inline constexpr BiText ColumnCurrent{QT_TRANSLATE_NOOP3("krv740", "Current", "modifiedtexts")};
inline constexpr BiText ColumnFactory{QT_TRANSLATE_NOOP3("krv740", "Factory default", "modifiedtexts")};
inline constexpr BiText ColumnLastRead{QT_TRANSLATE_NOOP("krv740", "Last read")};
inline constexpr BiText Summary{QT_TRANSLATE_NOOP("krv740", "%1 parameters differ from the factory defaults.")};
inline constexpr BiText SummaryRead{QT_TRANSLATE_NOOP("krv740", "%1 parameters differ from the factory defaults; %2 differ from the last read "
                                    "from the controller (marked ●).")};
inline constexpr BiText NotRead{QT_TRANSLATE_NOOP("krv740", "Nothing has been read from the controller yet.")};
inline constexpr BiText OpenHint{QT_TRANSLATE_NOOP("krv740", "Double-click or Enter: the parameter on its page.")};
inline constexpr BiText DiffersFromRead{QT_TRANSLATE_NOOP("krv740", "Differs from the last read from the controller")};

} // namespace krv::modifiedtext
