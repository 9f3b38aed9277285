#pragma once
class QApplication;
namespace krv {
// Start-up: shows the login dialog; the main window follows a successful login.
int Main(QApplication &app);
}
