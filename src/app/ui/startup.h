#pragma once
class QApplication;
class QWidget;
namespace krv {
// Start-up: shows the login dialog; the main window follows a successful login.
int Main(QApplication &app);
// Moves a top-level window to the middle of its screen.
void centreOnScreen(QWidget *w);
// Sizes the main window for its screen (its preferred size, less on a small screen, never
// below its minimum unless the screen is smaller), centres it and keeps its frame on the
// available area, now and whenever that area changes.
void placeMainWindow(QWidget *w);
// Moves (and if need be shrinks) a shown window so that its frame lies on the available area.
void keepOnScreen(QWidget *w);
}
