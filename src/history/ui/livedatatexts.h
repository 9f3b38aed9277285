/*
 * Each caption is a BiText built at compile time from a source string marked with
 * QT_TRANSLATE_NOOP under the context "krv740", which only marks it for the translation tools. The
 * windows pick the language through text(lang). Texts with %1 to %3 are patterns that callers fill
 * with arg in numbered order.
 */
#pragma once
// Captions of the live-data windows (trends, history, traffic) and their buttons on the
// monitoring page, in both languages.
#include "domain/language.h"

namespace krv::livetext {

inline constexpr BiText Trends{QT_TRANSLATE_NOOP("krv740", "Trends")};
inline constexpr BiText Record{QT_TRANSLATE_NOOP("krv740", "Record")};
inline constexpr BiText StopRecord{QT_TRANSLATE_NOOP("krv740", "Stop recording")};
inline constexpr BiText History{QT_TRANSLATE_NOOP("krv740", "History")};
inline constexpr BiText Traffic{QT_TRANSLATE_NOOP("krv740", "Traffic")};

inline constexpr BiText Span{QT_TRANSLATE_NOOP("krv740", "Span")};
inline constexpr BiText Follow{QT_TRANSLATE_NOOP("krv740", "Follow")};
inline constexpr BiText Pause{QT_TRANSLATE_NOOP("krv740", "Pause")};
inline constexpr BiText ResetZoom{QT_TRANSLATE_NOOP("krv740", "Reset zoom")};
inline constexpr BiText ExportPng{QT_TRANSLATE_NOOP("krv740", "Export PNG")};
inline constexpr BiText ExportCsv{QT_TRANSLATE_NOOP("krv740", "Export CSV")};
inline constexpr BiText Readings{QT_TRANSLATE_NOOP("krv740", "Readings")};
inline constexpr BiText Cursor{QT_TRANSLATE_NOOP("krv740", "Cursor")};
inline constexpr BiText NoData{QT_TRANSLATE_NOOP("krv740", "No samples yet")};
// Filled with the sample count and the first and last times shown.
inline constexpr BiText SamplesShown{QT_TRANSLATE_NOOP("krv740", "%1 samples from %2 to %3")};
inline constexpr BiText PollsWithoutValues{QT_TRANSLATE_NOOP("krv740", "%1 polls without readings (gaps in the lines)")};
inline constexpr BiText Separator{QT_TRANSLATE_NOOP("krv740", "; ")};
inline constexpr BiText Time{QT_TRANSLATE_NOOP("krv740", "Time")};

inline constexpr BiText From{QT_TRANSLATE_NOOP("krv740", "From")};
inline constexpr BiText To{QT_TRANSLATE_NOOP("krv740", "To")};
inline constexpr BiText Kind{QT_TRANSLATE_NOOP("krv740", "Kind")};
inline constexpr BiText AllKinds{QT_TRANSLATE_NOOP("krv740", "All kinds")};
inline constexpr BiText Text{QT_TRANSLATE_NOOP("krv740", "Text")};
inline constexpr BiText Refresh{QT_TRANSLATE_NOOP("krv740", "Refresh")};
inline constexpr BiText Detail{QT_TRANSLATE_NOOP("krv740", "Detail")};
inline constexpr BiText Module{QT_TRANSLATE_NOOP("krv740", "Module")};
inline constexpr BiText Station{QT_TRANSLATE_NOOP("krv740", "Station")};
inline constexpr BiText Port{QT_TRANSLATE_NOOP("krv740", "Port")};
// The third argument is a disambiguation comment, keeping this entry apart from any other "Access
// level" in the same context.
inline constexpr BiText AccessLevel{QT_TRANSLATE_NOOP3("krv740", "Access level", "livedatatexts")};
inline constexpr BiText Events{QT_TRANSLATE_NOOP("krv740", "%1 events")};
// HistoryWindow fills %1 with the store's error string when the store is not open.
inline constexpr BiText NoHistory{QT_TRANSLATE_NOOP("krv740", "The history database cannot be opened: %1")};

inline constexpr BiText Clear{QT_TRANSLATE_NOOP("krv740", "Clear")};
inline constexpr BiText SaveText{QT_TRANSLATE_NOOP("krv740", "Save as text")};
// TrafficDock fills the three values, or a dash for each when no response has been timed.
inline constexpr BiText ResponseTimes{QT_TRANSLATE_NOOP("krv740", "Response time min / mean / max: %1 / %2 / %3 ms")};
// %1 is the number of frames in the traffic log.
inline constexpr BiText Frames{QT_TRANSLATE_NOOP("krv740", "%1 frames")};

// %1 is the recorder's current file, shown as the Record button's tooltip while recording.
inline constexpr BiText RecordingTo{QT_TRANSLATE_NOOP("krv740", "Recording to %1")};
// %1 is the recorder's error text; this warning appears when starting fails, while
// RecordingStopped is for a failure during a recording.
inline constexpr BiText CannotRecord{QT_TRANSLATE_NOOP("krv740", "Cannot record: %1")};
inline constexpr BiText RecordingStopped{QT_TRANSLATE_NOOP("krv740", "Recording stopped: %1")};

} // namespace krv::livetext
