#pragma once
// How the pages of the main window meet the window.
//
// MainWindow owns the serial link (AppContext::link, with receiveBuffer), the station address, the link-lost state,
// the module type and every timer, and it runs the tab handling of the main tabs: it opens and closes
// the port, identifies the controller and starts and stops the timers. The pages are built by
// their own subsystems and plugged in with the setters of MainWindow:
//
//   tab 0  setConfigManagerHooks(ConfigManagerHooks*)   the page itself (buttons, Module_Label,
//                                                        Access_Label, FileLoad_Label) is built
//                                                        by the window; the hooks get the clicks
//   tab 1  setEditorPage(QWidget*, EditorHooks*)         configuration editor with SSTab2
//   tab 2  setMonitorPage(QWidget*, MonitorHooks*)       monitoring page with SSTab9, Hint_Frame
//   tab 3  built by the window (port selector, passwords)
//   tab 4  setAdjustPage(QWidget*, AdjustHooks*)         calibration
//
// Pages are constructed with a ShellApi& (implemented by MainWindow) and call it; the window
// calls the hooks below at the moments named. Every hook has a no-op default. Hooks are called
// on the GUI thread; none of them may wait for the link (chain ModbusLink callbacks instead).
// A page never starts or stops the window's timers itself.
#include "domain/language.h"
#include "monitor/displayupdate.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QWidget;

namespace krv {

struct AppContext;

// Called for every page, in the load order and whenever captions are applied.
class PageHooks
{
public:
    virtual ~PageHooks() = default;
    // applyEnglishCaptions / applyChineseCaptions for this page (first step of the window's load).
    virtual void applyCaptions(Language) {}
    // A display update of the polling cycle's rules (the monitoring page's steps of the tab
    // handling show theirs through the cycle too). Every page gets every update and applies
    // the items of its own display name table.
    virtual void applyDisplay(const DisplayUpdate &) {}
    // The port or the station address changed: the values the page shows from the controller
    // came from another one. The page blanks them; this controller's answers fill them again.
    virtual void controllerChanged() {}
};

class MonitorHooks : public PageHooks
{
public:
    // The tab handling entered a monitoring page (tab 2, or tab 1 with the editor tabs on "Engine  Run"),
    // before the identification starts.
    virtual void monitoringEntered() {}
    // Step 2 of the tab handling: the AC-system display rule. acSystemIndex is the index of
    // Edit_Misc_ACsys_Combo (EditorHooks::acSystemIndex(), -1 when unknown);
    // moduleTypeName is the controller session's module type name.
    virtual void applyAcSystemRule(int /*acSystemIndex*/, const QString & /*moduleTypeName*/) {}
    // Result of the identification: enable (ok) or disable Frame4, Change_LN_Command, Remote_Command.
    // On success AppContext::moduleTypeName and moduleShortCaption are already set.
    virtual void identificationResult(bool /*ok*/) {}
    // The version read succeeded; AppContext::session.moduleVersion is already set.
    // The version gate of the polling cycle belongs here.
    virtual void versionRead(int /*version*/) {}
    // The caption read (29 registers from liveRegisterCount + 52) succeeded; rx is the response
    // (register k at rx[2k+3], rx[2k+4]). decodeDisplayCaptions belongs here.
    virtual void captionsRead(const QByteArray & /*rx*/) {}
    // One sampleTimer tick while the link is good (the link-lost state false): one polling cycle.
    // A tick that falls while the previous cycle still waits should be skipped by the page.
    // The page sets the link-lost state on a failed read; the window then re-identifies.
    virtual void sampleTick() {}
    // One alarmsTimer tick: list visibility and blinking.
    virtual void alarmsTick() {}
    // One clockTimer tick: the window has already written PCDate_Label and PCTime_Label
    // (QLabels found by objectName under the monitoring page); the page turns TXD_Lamp and
    // RXD_Lamp white.
    virtual void clockTick() {}
};

class EditorHooks : public PageHooks
{
public:
    // Load step: fillLists (vocabularies).
    virtual void fillLists() {}
    // Load step: applyStartLayout (start-up layout; sets the register counts in the session).
    virtual void applyStartLayout() {}
    // Load step: loadFactoryDefaults (factory default configuration into the editors).
    virtual void loadFactoryDefaults() {}
    // Load step: loadStandardCurves(0) (standard sender curves).
    virtual void loadStandardCurves(int /*which*/) {}
    // applyModuleTypeLayout, called after a successful identification.
    virtual void setModuleTypeLayout(const QString & /*moduleTypeName*/) {}
    // True while the editor tabs show tab 5 ("Engine  Run"). The page also reports every change of the editor tabs
    // with ShellApi::editorTabChanged(index).
    virtual bool engineRunTabShown() const { return false; }
    // Index of Edit_Misc_ACsys_Combo, -1 when the editor has none.
    virtual int acSystemIndex() const { return -1; }
};

class ConfigManagerHooks : public PageHooks
{
public:
    virtual void readFromController() {}
    virtual void writeToController() {}
    virtual void saveToDisk() {}
    virtual void loadFromDisk() {}
    // Before the program ends: with unsaved changes in the editor the user is asked to save,
    // discard or stay; the answer is whether to go on. nullopt when nothing is unsaved (the
    // window then asks its own exit question).
    virtual std::optional<bool> settleUnsavedChanges() { return std::nullopt; }
};

class AdjustHooks : public PageHooks
{
public:
    // One adjustTimer tick (500 ms, only while tab 4 is selected): the calibration cycle.
    virtual void adjustTick() {}
};

// What a page may ask of the main window. Implemented by MainWindow.
class ShellApi
{
public:
    virtual ~ShellApi() = default;
    virtual AppContext &context() = 0;
    // The main window, as parent of message boxes and dialogs (a configuration write disables it).
    virtual QWidget *mainWidget() = 0;
    // Makes sure a port is open (the selector's port); silent; true when a port is open afterwards.
    virtual bool openSelectedPort() = 0;
    // Closes the port (the configuration read closes it when done).
    virtual void closePort() = 0;
    // Runs the tab handling of the main tabs again (re-identification).
    virtual void rerunTabHandling() = 0;
    // The editor reports that the editor tabs now show tab `index`; tab 5 starts sampleTimer.
    virtual void editorTabChanged(int index) = 0;
    // Writes the "File loaded" read-out of tab 0 (FileLoad_Label).
    virtual void setFileLoaded(const QString &text) = 0;
    // Writes the "Module type" read-out of tab 0 (Module_Label).
    virtual void setModuleLabel(const QString &text) = 0;
};

} // namespace krv
