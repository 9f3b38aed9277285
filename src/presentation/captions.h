#pragma once
// The fixed captions of the windows in both languages, as one table.
//
// Every row names a control by its objectName (array items as "Name(i)"), the property the
// text goes to, and the English and Chinese texts. Page builders take their texts from here
// (caption(), tabCaption(), toolTip()); the widget applier in ui/captionapplier.h walks a
// widget tree and sets every row it finds.
#include "domain/controlname.h"
#include "domain/language.h"

#include <QString>
#include <QAnyStringView>
#include <span>

namespace krv {

// Where a control lives. Everything but Login and Password belongs to MainWindow.
enum class CaptionPage {
    MainWindow,   // SSTab1, the configuration manager buttons and status line
    ConfigEditor, // SSTab2 and its sub-tabs, except the counter page
    Counters,     // the "Engine  Run" tab of SSTab2
    Monitor,      // SSTab9 and the status strip of the monitoring page
    Setup,        // communication and security settings
    Adjust,       // calibration page
    Login,        // LoginDialog
    Password,     // PasswordDialog
};

enum class CaptionProperty {
    Caption,     // text of a label or button, title of a frame (group box)
    TabCaption,  // text of tab `index` of a tab control
    ToolTip,     // Chinese only: the English interface shows none
    WindowTitle, // title of the form named by `control`
    ListEntry,   // entry `index` of a combo box or list box
};

struct CaptionRow {
    CaptionPage page;
    const char *control; // objectName
    CaptionProperty property;
    int index;           // tab or list entry number; -1 when not used
    BiText source;       // tooltips: the English interface shows none
    bool designedInChinese; // the window is built with the Chinese text; applyEnglishCaptions sets the English one

    QString text(Language lang) const
    {
        return property == CaptionProperty::ToolTip && lang == Language::English ? QString() : source.text(lang);
    }
    QString controlName() const { return QString::fromLatin1(control); }
    QString form() const;
    // "Label2(23)", "SSTab2 tab 5", "Soft_ADDR_UpDown tooltip": for messages and test row names.
    QString describe() const;
};

// The three forms that carry captions.
inline constexpr const char *kMainForm = "MainWindow";
inline constexpr const char *kLoginForm = "LoginDialog";
inline constexpr const char *kPasswordForm = "PasswordDialog";

QString formName(CaptionPage page);
QString pageName(CaptionPage page); // "MainWindow", "ConfigEditor", ...

// The whole table, in a fixed order.
std::span<const CaptionRow> captionRows();

// Row lookup; nullptr when the table has no such row.
const CaptionRow *findCaption(QAnyStringView form, QAnyStringView control,
                              CaptionProperty property = CaptionProperty::Caption, int index = -1);

// Texts of MainWindow controls. An unknown control gives an empty text and a warning.
QString caption(QAnyStringView control, Language lang);
QString tabCaption(QAnyStringView tabControl, int tab, Language lang);
QString toolTip(QAnyStringView control, Language lang); // empty in English
// Any form (LoginDialog, PasswordDialog, MainWindow); WindowTitle rows use the form name as control.
QString caption(QAnyStringView form, QAnyStringView control, Language lang,
                CaptionProperty property = CaptionProperty::Caption, int index = -1);

// objectName of item i of a control array: "Name(i)".
inline QString arrayName(QAnyStringView base, int i)
{
    return item(base.toString(), i);
}

} // namespace krv
