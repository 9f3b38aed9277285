#pragma once
// Messages and captions of the configuration read, write, save and load, in both languages.
// The blanks inside the texts are part of them.
#include "domain/language.h"

namespace krv::transfertext {

// Read from controller.
inline constexpr BiText ReadSuccess{"Read the config successfully!", "     读配置完成！     \r\n"};
inline constexpr BiText ReadSuccessTitle{"Complete", "完成"};
inline constexpr BiText ReadFailure{"Communication failure!", "    通讯失败！             \r\n"};
inline constexpr BiText ReadFailureTitle{"Read the config error", "读配置错误"};
inline constexpr BiText ModuleCurrentConfig{"Module current config", "模块当前配置"};

// Write to controller.
inline constexpr BiText ComCantOpen{"The COM can't open!", "COM口打开错误！       "};
inline constexpr BiText ModuleMismatch{"Module type not match!", "模块类型不匹配！写入配置被终止！"};
// The line below it: which two module types (%1 the controller's, %2 the configuration's).
inline constexpr BiText ModuleMismatchDetail{"The controller is an %1; the configuration is for an %2.",
                                             "控制器为%1，而配置为%2。"};
inline constexpr BiText ErrorTitle{"Error", "错误"};

// Load from disk.
inline constexpr BiText WrongDocument{"Load in the mistake doCument!      ", "载入错误的文件！        "};
// Save to disk: a value that has no five-digit form (%1: the parameter's name).
inline constexpr BiText ValueDoesNotFit{"The value of \"%1\" does not fit a configuration file field.\n"
                                        "The file was not saved.",
                                        "参数“%1”的值无法写入配置文件。\n文件未保存。"};

// Progress dialog of a write.
inline constexpr BiText DeliverCaption{"File transfer progress", "文件传送进程"};
inline constexpr BiText DeliverLabel3{"Write progress", "写入进程"};
inline constexpr BiText DeliverLabel2{"Have already completed", "已经完成"};
inline constexpr BiText DeliverCancel{"Cancel", "取消"};

// Success hint after a write.
inline constexpr BiText ReminderCaption{"HINT", "提示"};
inline constexpr BiText ReminderLabel110{"Write the config successfully!", "写入完成"};

// File dialog filter of both buttons; the open dialog also offers every file, so that a
// configuration saved under another name can still be found.
inline constexpr char FileFilter[] = "Config Files (*.Krv)";
inline constexpr BiText AllFilesFilter{"All files (*)", "所有文件 (*)"};

} // namespace krv::transfertext
