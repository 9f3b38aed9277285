#pragma once
// Texts of reading and changing parameters by key (krv740ctl get and set), in both languages.
// %1 is always the key as the user wrote it.
#include "domain/language.h"

namespace krv::settingtext {

inline constexpr BiText NotAssignment{"%1: write KEY=VALUE", "%1：应写作 键=值"};
inline constexpr BiText UnknownKey{"%1: no parameter has this key; nearest: %2", "%1：没有这个键的参数；最接近的：%2"};
inline constexpr BiText GivenTwice{"%1: given more than once", "%1：给出了不止一次"};
inline constexpr BiText NotANumber{"%1: \"%2\" is not a number", "%1：“%2”不是数字"};
inline constexpr BiText WrongUnit{"%1: the unit is %2, not %3", "%1：单位是 %2，不是 %3"};
inline constexpr BiText NoUnit{"%1: takes a number without a unit, not %2", "%1：只取数字，不带单位（不是 %2）"};
inline constexpr BiText OutOfRange{"%1: %2 is outside the range %3 … %4", "%1：%2 超出范围 %3 … %4"};
inline constexpr BiText BetweenSteps{"%1: %2 is not an allowed value; the nearest are %3 and %4",
                                     "%1：%2 不是允许的值；最接近的是 %3 和 %4"};
inline constexpr BiText NotInList{"%1: \"%2\" is not one of its values: %3", "%1：“%2”不是它的取值之一：%3"};
inline constexpr BiText Ambiguous{"%1: \"%2\" names more than one value; use a key: %3",
                                  "%1：“%2”对应多个取值；请用键：%3"};
inline constexpr BiText NotOnOff{"%1: takes on or off, not \"%2\"", "%1：取值为 on 或 off，不是“%2”"};
inline constexpr BiText CrankSource{"%1: generator frequency or magnetic pickup must stay on",
                                    "%1：发电机频率与磁电传感器至少要选中一个"};
inline constexpr BiText NoRegister{"%1: is not part of the configuration (it has no register)",
                                   "%1：不属于配置（没有寄存器）"};
inline constexpr BiText Refused{"%1: the value %2 is not accepted", "%1：不接受值 %2"};
inline constexpr BiText NeedsVersion{"%1: the controller (software version %2) does not have this parameter; it exists from version %3 on",
                                     "%1：控制器（软件版本 %2）没有这个参数；版本 %3 起才有"};
inline constexpr BiText NotToAutoStart{"%1: is not written to an Auto Start Module", "%1：不写入自动启动模块"};
inline constexpr BiText NeedsLevel{"%1: the module type is written only at access level 4 or 5 (--level 4)",
                                   "%1：只有权限等级 4 或 5 才写入模块类型（--level 4）"};
inline constexpr BiText NothingWritten{"nothing was written", "未写入任何内容"};
inline constexpr BiText FileChanged{"%1 registers changed, saved to %2", "已改变 %1 个寄存器，保存到 %2"};
inline constexpr BiText FileUnchanged{"%1 already holds these values; saved unchanged to %2", "%1 已是这些值；原样保存到 %2"};
inline constexpr BiText NoKeys{"set needs at least one KEY=VALUE", "set 至少需要一个 键=值"};
inline constexpr BiText Confirm{"Write these changes to the controller? [y/N] ", "将这些改变写入控制器吗？[y/N] "};
inline constexpr BiText NeedsYes{"not on a terminal, nobody to ask: give --yes to write", "不在终端上，无法确认：写入需要 --yes"};
inline constexpr BiText NotConfirmed{"not confirmed", "未确认"};
inline constexpr BiText Written{"wrote %1 registers to %2; backup: %3", "已向 %2 写入 %1 个寄存器；备份：%3"};
inline constexpr BiText WrittenNoBackup{"wrote %1 registers to %2", "已向 %2 写入 %1 个寄存器"};
inline constexpr BiText Verified{"verified: the controller holds the %1 registers written", "校验通过：控制器已保存写入的 %1 个寄存器"};
inline constexpr BiText VerifyFailed{"the controller does not hold what was written: %1", "控制器中的参数与写入的不一致：%1"};
inline constexpr BiText WriteStopped{"the write stopped (%1) after %2 of %3 registers; backup: %4",
                                     "写入中止（%1），已写入 %3 个寄存器中的 %2 个；备份：%4"};
inline constexpr BiText SnapshotFailed{"cannot read the controller's configuration; nothing was written",
                                       "无法读取控制器的配置；未写入任何内容"};
inline constexpr BiText BackupFailed{"cannot save the backup (%1); nothing was written", "无法保存备份（%1）；未写入任何内容"};
inline constexpr BiText On{"on", "开"};
inline constexpr BiText Off{"off", "关"};

} // namespace krv::settingtext
