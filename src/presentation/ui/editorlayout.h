#pragma once
// Where every editor of the configuration pages stands: the tab controls, the frames on each
// page and the rows in each frame, as one table read by the page builder.
#include <span>

namespace krv {

// A tab control and the page that holds it ("" for the top tab control SSTab2).
struct EditorTabs {
    const char *name;   // objectName: SSTab2, SSTab3, SSTab4, SSTab6
    const char *page;   // "SSTab2:2" = tab 2 of SSTab2
    int count;
};

// One entry of the layout: either a frame or a row of cells in a frame.
//
// A frame (frame != nullptr) is placed on a page ("SSTab3:0", in page column `column`) or in
// another frame (where = that frame's objectName; column 0 starts a new band below the rows,
// column 1 stands beside the previous frame of that frame).
//
// A row (frame == nullptr) lists its cells from left to right; `where` is the frame. A cell is
//   - the objectName of a control of the control table: its editor (a slider takes five
//     columns: minimum caption, slider, maximum caption, value label, typed entry; a list or
//     a spinner takes three);
//   - "RunText(i)", "Run_Label(i)", "...Set_Command": the counter editors;
//   - "..._Command": a curve button;
//   - "Name=text": a label with that objectName and a fixed text (row numbers);
//   - "#text": an unnamed label with a fixed text (a unit);
//   - "~n": n empty columns;
//   - any other name: a caption label whose text comes from the caption table.
// A row of one cell spans the frame.
struct EditorPlacement {
    const char *where;
    int column;
    const char *frame;
    const char *cells[6] = {};
};

std::span<const EditorTabs> editorTabs();
std::span<const EditorPlacement> editorLayout();

} // namespace krv
