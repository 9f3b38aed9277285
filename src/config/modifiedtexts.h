#pragma once
// Texts of the editor's "Modified" view and of the key column of its search, in both languages.
#include "domain/language.h"

namespace krv::modifiedtext {

// The switch between the pages and the view; %1 the number of parameters listed.
inline constexpr BiText ViewButton{"Modified (%1)", "已修改 (%1)"};
inline constexpr BiText ViewButtonTip{"Parameters that differ from the factory defaults or from the last read "
                                      "(Ctrl+M); press again for the pages",
                                      "与出厂默认值或上次读取不同的参数 (Ctrl+M)；再按一次回到参数页"};
inline constexpr BiText ListName{"Modified parameters", "已修改的参数"}; // for a screen reader
inline constexpr BiText ColumnParameter{"Parameter", "参数"};
inline constexpr BiText ColumnKey{"Key", "键"};
inline constexpr BiText ColumnCurrent{"Current", "当前值"};
inline constexpr BiText ColumnFactory{"Factory default", "出厂默认值"};
inline constexpr BiText ColumnLastRead{"Last read", "上次读取"};
inline constexpr BiText Summary{"%1 parameters differ from the factory defaults.", "%1 个参数与出厂默认值不同。"};
inline constexpr BiText SummaryRead{"%1 parameters differ from the factory defaults; %2 differ from the last read "
                                    "from the controller (marked ●).",
                                    "%1 个参数与出厂默认值不同；%2 个与上次从控制器读取的不同（标有 ●）。"};
inline constexpr BiText NotRead{"Nothing has been read from the controller yet.", "尚未从控制器读取配置。"};
inline constexpr BiText OpenHint{"Double-click or Enter: the parameter on its page.", "双击或回车：转到参数所在的页。"};
inline constexpr BiText DiffersFromRead{"Differs from the last read from the controller", "与上次从控制器读取的不同"};

} // namespace krv::modifiedtext
