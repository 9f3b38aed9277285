#pragma once
// Names of the monitoring page's read-outs and lamps for assistive technology, and the state of
// each lamp in words (tooltip and accessible description), so that no state is told by its
// colour alone.
#include "monitor/displayupdate.h"
#include "domain/language.h"

class QWidget;

namespace krv {

// Gives every read-out, lamp and uncaptioned control under `page` its accessible name in `lang`
// (taken from the caption beside it where there is one) and describes the lamps' current states.
void nameReadouts(QWidget *page, Language lang);

// Records that lamp or indicator `w` now shows `fill`, and says so in its tooltip and
// accessible description ("Mains normal: on (green)").
void describeFill(QWidget *w, Fill fill, Language lang);

// The state word of a fill: "off", "on (green)", ...
QString fillStateText(Fill fill, Language lang);

} // namespace krv
