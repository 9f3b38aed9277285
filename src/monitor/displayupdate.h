#pragma once
// What a decoding step wants to change on the window, keyed by the controls' object names
// ("GENS_ULN_Label(0)", "Test_Lamp(1)", ...). A page applies it generically; the rules that
// produced it live here in core, never in a widget.
#include "domain/controlname.h"

#include <QMap>
#include <QString>
#include <QStringList>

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
    QMap<QString, QString> texts;        // caption / text of a label, frame or button
    QMap<QString, bool> visible;         // shown (true) or hidden
    QMap<QString, bool> enabled;         // enabled (true) or disabled
    QMap<QString, Fill> fills;           // lamp and indicator colours
    QMap<QString, int> indexes;          // list index of a drop-down list
    QMap<QString, QStringList> lists;    // whole contents of a list box
    QMap<QString, HeadingStyle> styles;  // heading colours

    bool isEmpty() const
    {
        return texts.isEmpty() && visible.isEmpty() && enabled.isEmpty() && fills.isEmpty()
               && indexes.isEmpty() && lists.isEmpty() && styles.isEmpty();
    }
    // Later changes win.
    void merge(const DisplayUpdate &o)
    {
        for (auto it = o.texts.begin(); it != o.texts.end(); ++it) texts[it.key()] = it.value();
        for (auto it = o.visible.begin(); it != o.visible.end(); ++it) visible[it.key()] = it.value();
        for (auto it = o.enabled.begin(); it != o.enabled.end(); ++it) enabled[it.key()] = it.value();
        for (auto it = o.fills.begin(); it != o.fills.end(); ++it) fills[it.key()] = it.value();
        for (auto it = o.indexes.begin(); it != o.indexes.end(); ++it) indexes[it.key()] = it.value();
        for (auto it = o.lists.begin(); it != o.lists.end(); ++it) lists[it.key()] = it.value();
        for (auto it = o.styles.begin(); it != o.styles.end(); ++it) styles[it.key()] = it.value();
    }
    void show(const QString &name, bool on) { visible[name] = on; }
    void showAll(std::initializer_list<const char *> names, bool on)
    {
        for (const char *n : names)
            visible[QString::fromLatin1(n)] = on;
    }
};

} // namespace krv
