#pragma once
// Text commands that steer a running simulator (read from its standard input).
#include <QString>

namespace krv::sim {

class SimController;
class SimLine;

// Executes one command line; returns the reply to print (empty for none).
QString runCommand(SimController &controller, SimLine &line, const QString &command);
// Help text listing the commands.
QString commandHelp();
// Parses a fault name ("none", "noanswer", "badcrc", "extra", "short", "exception").
bool parseFault(const QString &name, int *fault);

} // namespace krv::sim
