#pragma once
// Shared plumbing of the command-line verbs: options, opening the link, errors.
#include "app/safefile.h"
#include "link/modbuslink.h"
#include "presentation/language.h"

#include <QJsonObject>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>
#include <memory>

namespace krv::cli {

struct Context {
    QStringList args;      // arguments after the verb (options already removed)
    QString port;          // --port as given (device path or COMn)
    int station = 1;       // --station
    Language lang = Language::English; // --lang en|zh
    bool json = false;     // --json
    QTextStream &out;
    QTextStream &err;

    // Opens the port; prints a clear error and returns null when it cannot.
    std::unique_ptr<ModbusLink> openLink();
    // Option value after a flag in args ("--count 5"); removes both.
    bool takeOption(const QString &name, QString *value);
    bool takeFlag(const QString &name);

    // Reads a configuration file (a regular file of at most 64 KB); prints a clear error
    // and returns false when it cannot.
    bool readConfigText(const QString &path, QByteArray *text);
    // Prints why a file could not be read or written.
    void fileError(const QString &path, const safefile::Result &r);
    // One JSON document on one line of standard output.
    void printJson(const QJsonObject &o);
};

using Verb = std::function<int(Context &)>;
// Registered verbs, by name; each verb file adds itself with a static Registrar.
std::map<QString, std::pair<Verb, QString>> &verbs();
struct Registrar {
    Registrar(const QString &name, const QString &usage, Verb verb);
};

int runCli(const QStringList &arguments);

// Resolves COMn to a device through the port map; other texts are device paths.
QString resolvePort(const QString &port);

} // namespace krv::cli
