#pragma once
// What a screen reader says for widgets that have no caption of their own: a field is named by
// the label in front of it, an arrow or icon button by a short name of what it does.
#include "domain/language.h"

#include <QList>

class QComboBox;
class QLabel;
class QWidget;

namespace krv {

inline constexpr BiText StepUpName{QT_TRANSLATE_NOOP("krv740", "Increase")};
inline constexpr BiText StepDownName{QT_TRANSLATE_NOOP("krv740", "Decrease")};
inline constexpr BiText ViewCurveName{QT_TRANSLATE_NOOP("krv740", "View curve")};

// `caption` names `fields`: the first becomes its buddy (Qt derives that field's name, and the
// labelled-by relation, from the label's current text); the others, and a list box (which a
// screen reader otherwise knows by its current entry), are given the caption's text as their
// name. Nothing happens without a caption or a field.
void labelFields(QLabel *caption, const QList<QWidget *> &fields);

// A list box without a caption label of its own, named `name`. Qt on Linux names a list box by
// its current entry and gives a screen reader its caption through the labelled-by relation,
// which only a label whose buddy it is makes: a hidden label carrying the name stands for the
// caption there; elsewhere the accessible name is used.
void nameListBox(QComboBox *box, const QString &name);

// The caption's text as a name: without the access key mark, the trailing colon and blanks.
QString captionName(const QLabel *caption);

// The two arrow buttons of a spinner.
void nameStepArrows(QWidget *up, QWidget *down, Language lang);

} // namespace krv
