#pragma once
class QApplication;
class QWidget;
namespace krv {
// Start-up: shows the login dialog; the main window follows a successful login.
int Main(QApplication &app);
// Moves a top-level window to the middle of its screen.
void centreOnScreen(QWidget *w);
}
