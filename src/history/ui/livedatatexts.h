#pragma once
// Captions of the live-data windows (trends, history, traffic) and their buttons on the
// monitoring page, in both languages.
#include "domain/language.h"

namespace krv::livetext {

inline constexpr BiText Trends{"Trends", "趋势"};
inline constexpr BiText Record{"Record", "记录"};
inline constexpr BiText StopRecord{"Stop recording", "停止记录"};
inline constexpr BiText History{"History", "历史记录"};
inline constexpr BiText Traffic{"Traffic", "通讯监视"};

inline constexpr BiText Span{"Span", "时间跨度"};
inline constexpr BiText Follow{"Follow", "跟随"};
inline constexpr BiText Pause{"Pause", "暂停"};
inline constexpr BiText ResetZoom{"Reset zoom", "复原缩放"};
inline constexpr BiText ExportPng{"Export PNG", "导出PNG"};
inline constexpr BiText ExportCsv{"Export CSV", "导出CSV"};
inline constexpr BiText Readings{"Readings", "测量值"};
inline constexpr BiText Cursor{"Cursor", "光标"};
inline constexpr BiText NoData{"No samples yet", "暂无数据"};
inline constexpr BiText SamplesShown{"%1 samples from %2 to %3", "%2 至 %3 共 %1 个样本"};
inline constexpr BiText PollsWithoutValues{"%1 polls without readings (gaps in the lines)",
                                           "%1 次轮询无读数（曲线中断处）"};
inline constexpr BiText Separator{"; ", "；"};
inline constexpr BiText Time{"Time", "时间"};

inline constexpr BiText From{"From", "从"};
inline constexpr BiText To{"To", "到"};
inline constexpr BiText Kind{"Kind", "类型"};
inline constexpr BiText AllKinds{"All kinds", "全部类型"};
inline constexpr BiText Text{"Text", "文字"};
inline constexpr BiText Refresh{"Refresh", "刷新"};
inline constexpr BiText Detail{"Detail", "详情"};
inline constexpr BiText Module{"Module", "模块"};
inline constexpr BiText Station{"Station", "站号"};
inline constexpr BiText Port{"Port", "串口"};
inline constexpr BiText AccessLevel{"Access level", "权限等级"};
inline constexpr BiText Events{"%1 events", "%1 条记录"};
inline constexpr BiText NoHistory{"The history database cannot be opened: %1", "无法打开历史记录数据库: %1"};

inline constexpr BiText Clear{"Clear", "清除"};
inline constexpr BiText SaveText{"Save as text", "保存为文本"};
inline constexpr BiText ResponseTimes{"Response time min / mean / max: %1 / %2 / %3 ms",
                                      "响应时间 最小 / 平均 / 最大: %1 / %2 / %3 ms"};
inline constexpr BiText Frames{"%1 frames", "%1 帧"};

inline constexpr BiText RecordingTo{"Recording to %1", "正在记录到 %1"};
inline constexpr BiText CannotRecord{"Cannot record: %1", "无法记录: %1"};
inline constexpr BiText RecordingStopped{"Recording stopped: %1", "记录已停止: %1"};

} // namespace krv::livetext
