#pragma once
// What a display rule wants changed on the pages, keyed by display item (displayitem.h). Each
// page applies the items of its own name table; the rules that produced an update live here in
// core, never in a widget.
#include "monitor/displayitem.h"

#include <QMap>
#include <QString>
#include <initializer_list>

namespace krv {

// Fill colour of a lamp shape or an indicator button.
enum class Fill { White, Green, Red, Yellow, ButtonFace };

// Colours of a heading label (the blinking SHUTDOWN headings).
struct HeadingStyle {
    Fill background = Fill::ButtonFace;
    Fill text = Fill::ButtonFace;
    bool operator==(const HeadingStyle &o) const { return background == o.background && text == o.text; }
};

struct DisplayUpdate {
    QMap<DisplayItem, QString> texts;        // caption / text of a label, frame or button
    QMap<DisplayItem, bool> visible;         // shown (true) or hidden
    QMap<DisplayItem, bool> enabled;         // enabled (true) or disabled
    QMap<DisplayItem, int> indexes;          // list index of a drop-down list
    QMap<DisplayItem, HeadingStyle> styles;  // heading colours

    bool isEmpty() const
    {
        return texts.isEmpty() && visible.isEmpty() && enabled.isEmpty() && indexes.isEmpty() && styles.isEmpty();
    }
    // Later changes win.
    void merge(const DisplayUpdate &o)
    {
        for (auto it = o.texts.begin(); it != o.texts.end(); ++it) texts[it.key()] = it.value();
        for (auto it = o.visible.begin(); it != o.visible.end(); ++it) visible[it.key()] = it.value();
        for (auto it = o.enabled.begin(); it != o.enabled.end(); ++it) enabled[it.key()] = it.value();
        for (auto it = o.indexes.begin(); it != o.indexes.end(); ++it) indexes[it.key()] = it.value();
        for (auto it = o.styles.begin(); it != o.styles.end(); ++it) styles[it.key()] = it.value();
    }
    void show(DisplayItem item, bool on) { visible[item] = on; }
    void showAll(std::initializer_list<DisplayItem> items, bool on)
    {
        for (DisplayItem i : items)
            visible[i] = on;
    }
};

} // namespace krv
