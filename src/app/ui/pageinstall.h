#pragma once
// Plugs the pages of the other subsystems into the main window (see pagehooks.h).
namespace krv {
class MainWindow;
void installPages(MainWindow &window);
}
