#pragma once
// Texts of the backups, the write preview, the check after a write, the compare view and the
// configuration report, in both languages.
#include "domain/language.h"

namespace krv::safewritetext {

// Configuration-manager page.
inline constexpr BiText ToolsFrame{"Safe writing", "安全写入"};
inline constexpr BiText VerifyCheck{"Check the controller after writing", "写入后校验控制器"};
inline constexpr BiText BackupsButton{"Backups...", "备份..."};
inline constexpr BiText CompareButton{"Compare...", "比较..."};
inline constexpr BiText ReportButton{"Report...", "报告..."};
inline constexpr BiText LastWriteCaption{"Last write", "上次写入"};

// Snapshot before a write.
inline constexpr BiText SnapshotFailure{"The configuration on the controller could not be read for the backup.\n"
                                        "Nothing has been written.",
                                        "无法读取控制器上的配置用于备份。\n尚未写入任何参数。"};
inline constexpr BiText SnapshotFailureTitle{"Backup", "备份"};
inline constexpr BiText BackupFailure{"The backup could not be saved (%1).\nNothing has been written.",
                                      "无法保存备份（%1）。\n尚未写入任何参数。"};

// Preview.
inline constexpr BiText PreviewTitle{"Write preview", "写入预览"};
inline constexpr BiText PreviewCount{"%1 parameters will change on the controller.", "控制器上将有 %1 个参数改变。"};
inline constexpr BiText PreviewNone{"The controller already holds these values.", "控制器已保存这些参数值。"};
inline constexpr BiText PreviewParameter{"Parameter", "参数"};
inline constexpr BiText PreviewController{"Controller", "控制器"};
inline constexpr BiText PreviewNew{"New", "新值"};
inline constexpr BiText PreviewUnit{"Unit", "单位"};
inline constexpr BiText PreviewKey{"Key", "键"};
inline constexpr BiText WriteChangedOnly{"Write changed only", "只写入改变的参数"};
inline constexpr BiText WriteAll{"Write all", "全部写入"};
inline constexpr BiText Cancel{"Cancel", "取消"};
inline constexpr BiText FallbackVersion{"The controller's software version is below 20: every parameter will be written.",
                                        "控制器软件版本低于 20：将写入全部参数。"};
inline constexpr BiText FallbackModuleType{"The module type changes: every parameter will be written.",
                                           "模块类型将改变：将写入全部参数。"};

// Outcome.
// %1 registers read back and compared (the whole configuration this write covers), %2 of them written.
inline constexpr BiText Verified{"Verified: the controller holds the whole configuration (%1 registers checked, %2 written).",
                                 "校验通过：控制器保存了完整的配置（校验 %1 个寄存器，其中写入 %2 个）。"};
inline constexpr BiText VerifiedWithBackup{"Backup: %1", "备份：%1"};
inline constexpr BiText VerifyMismatch{"The controller does not hold what was written:\n%1",
                                       "控制器中的参数与写入的不一致：\n%1"};
inline constexpr BiText VerifyReadFailed{"The configuration could not be read back to check it.",
                                         "无法读回配置进行校验。"};
inline constexpr BiText VerifyTitle{"Check after writing", "写入校验"};
inline constexpr BiText NotVerified{"Written, not checked.", "已写入，未校验。"};
inline constexpr BiText StoppedTitle{"Write stopped", "写入中止"};
inline constexpr BiText Stopped{"The write stopped after %1 of %2 registers.", "写入在 %2 个寄存器中的第 %1 个之后中止。"};
inline constexpr BiText StoppedWritten{"Written:\n%1", "已写入：\n%1"};
inline constexpr BiText StoppedNothing{"Nothing was written.", "没有写入任何参数。"};
inline constexpr BiText OfferRestore{"Restore the configuration the controller held before the write?",
                                     "是否恢复写入前控制器中的配置？"};
inline constexpr BiText Restored{"The previous configuration has been restored.", "已恢复先前的配置。"};
inline constexpr BiText RestoreFailed{"The previous configuration could not be restored completely.\nBackup: %1",
                                      "未能完全恢复先前的配置。\n备份：%1"};
inline constexpr BiText FellBack{"Every register was written: %1", "已写入全部寄存器：%1"};
inline constexpr BiText ChangedWritten{"%1 changed registers written.", "已写入 %1 个改变的寄存器。"};

// Backups dialog.
inline constexpr BiText BackupsTitle{"Backups", "备份"};
inline constexpr BiText BackupsDate{"Date", "日期"};
inline constexpr BiText BackupsModule{"Module", "模块"};
inline constexpr BiText BackupsStation{"Station", "站号"};
inline constexpr BiText BackupsSize{"Size", "大小"};
inline constexpr BiText BackupsFolder{"Folder: %1", "文件夹：%1"};
inline constexpr BiText BackupsLoad{"Load", "载入"};
inline constexpr BiText BackupsRestore{"Restore", "恢复"};
inline constexpr BiText Close{"Close", "关闭"};
inline constexpr BiText BackupsEmpty{"No backups yet: one is made before every write.", "还没有备份：每次写入前都会自动备份。"};

// Compare dialog.
inline constexpr BiText CompareTitle{"Compare", "比较"};
inline constexpr BiText CompareWith{"Compare the editor with:", "将编辑器中的配置与下列比较："};
inline constexpr BiText CompareController{"the controller", "控制器"};
inline constexpr BiText CompareFile{"a file...", "文件..."};
inline constexpr BiText CompareDefaults{"the factory defaults", "出厂默认值"};
inline constexpr BiText CompareEditor{"Editor", "编辑器"};
inline constexpr BiText CompareOnlyDifferences{"Only differences", "只显示差异"};
inline constexpr BiText CompareExport{"Export CSV...", "导出 CSV..."};
inline constexpr BiText CompareSummary{"%1 of %2 parameters differ.", "%2 个参数中有 %1 个不同。"};
inline constexpr BiText CompareReadFailed{"The configuration could not be read from the controller.",
                                          "无法从控制器读取配置。"};

// Report.
inline constexpr BiText ReportTitle{"Configuration report", "配置报告"};
inline constexpr BiText ReportModule{"Module type", "模块类型"};
inline constexpr BiText ReportVersion{"Software version", "软件版本"};
inline constexpr BiText ReportStation{"Station", "站号"};
inline constexpr BiText ReportDate{"Date", "日期"};
inline constexpr BiText ReportTool{"Tool version", "工具版本"};
inline constexpr BiText ReportSource{"Source", "来源"};
inline constexpr BiText ReportSourceEditedFile{"%1 (edited since: %2 parameters differ from the file)",
                                               "%1（已修改：%2 个参数与该文件不同）"};
inline constexpr BiText ReportSourceEditedController{"%1 (edited since: %2 parameters differ from the controller)",
                                                     "%1（已修改：%2 个参数与控制器不同）"};
inline constexpr BiText ReportValue{"Value", "值"};
inline constexpr BiText ReportDefault{"Factory default", "出厂默认"};
inline constexpr BiText ReportChangedMark{"* differs from the factory default", "* 与出厂默认值不同"};
inline constexpr BiText ReportCurves{"Sender curves", "传感器曲线"};
inline constexpr BiText ReportCalibration{"Calibration coefficients", "校准系数"};
inline constexpr BiText ReportPage{"Page %1 of %2", "第 %1 页，共 %2 页"};
inline constexpr BiText ReportPrint{"Print...", "打印..."};
inline constexpr BiText ReportSavePdf{"Save PDF...", "保存 PDF..."};

} // namespace krv::safewritetext
