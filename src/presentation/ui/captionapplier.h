#pragma once
// Puts the captions of the caption table onto a widget tree.
//
// Controls are found by objectName anywhere below (or at) the root. Rows whose control does
// not exist are skipped; captionProblems() lists them, and the rows whose text differs.
#include "presentation/captions.h"

#include <QList>
#include <QString>

class QWidget;

namespace krv {

// Font substitution for the captions, called once after the QApplication exists. The window's
// design font (Arial) and the application font get a Latin stand-in where Arial is missing and a
// simplified-Chinese font for the Chinese glyphs (otherwise the platform may pick a Japanese or
// traditional variant of the CJK font). The same fonts serve both languages.
void installCaptionFonts();
// The simplified-Chinese family installCaptionFonts() uses; empty when none is installed.
QString simplifiedChineseFamily();

// Which form's rows apply to a root: its objectName when it names a form, else MainWindow
// (a page of the main window is captioned with the main window's rows).
QString formOf(const QWidget *root);

// Sets every row of the root's form in the given language. Tooltips get their Chinese text in
// Chinese and are cleared in English.
void applyCaptions(QWidget *root, Language lang);
void applyChineseCaptions(QWidget *root);
void applyEnglishCaptions(QWidget *root);

// Reads the text a row targets; false when the control (or the tab or entry) does not exist
// or cannot carry that property.
bool readCaption(const QWidget *root, const CaptionRow &row, QString *text);

struct CaptionProblem {
    const CaptionRow *row;
    bool missing;   // control, tab or entry not found
    QString actual; // the widget's text when present
    QString describe(Language lang) const;
};

// Rows of the root's form (optionally one page) whose widget is missing or whose text differs
// from the table in `lang`.
QList<CaptionProblem> captionProblems(const QWidget *root, Language lang);
QList<CaptionProblem> captionProblems(const QWidget *root, Language lang, CaptionPage page);

// Just the names of the rows whose control does not exist.
QStringList missingCaptionControls(const QWidget *root);

} // namespace krv
