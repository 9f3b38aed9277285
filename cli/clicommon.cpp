#include "clicommon.h"
#include "link/portmap.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace krv::cli {

std::map<QString, std::pair<Verb, QString>> &verbs()
{
    static std::map<QString, std::pair<Verb, QString>> v;
    return v;
}

Registrar::Registrar(const QString &name, const QString &usage, Verb verb)
{
    verbs()[name] = {std::move(verb), usage};
}

QString resolvePort(const QString &port)
{
    if (port.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) && port.size() > 3) {
        const int n = PortMap::entryNumber(port.toUpper());
        return PortMap::discover().device(n);
    }
    return port;
}

std::unique_ptr<ModbusLink> Context::openLink()
{
    if (port.isEmpty()) {
        err << "krv740ctl: no port given (use --port DEVICE or --port COMn)\n";
        return nullptr;
    }
    const QString device = resolvePort(port);
    if (device.isEmpty()) {
        err << "krv740ctl: there is no port " << port << " on this machine\n";
        return nullptr;
    }
    auto link = std::make_unique<ModbusLink>();
    QString why;
    const auto r = link->open(device, &why);
    if (r == ModbusLink::OpenResult::Busy) {
        err << "krv740ctl: the port " << device << " is in use by another program\n";
        return nullptr;
    }
    if (r != ModbusLink::OpenResult::Ok) {
        err << "krv740ctl: cannot open the port " << device << ": " << why << "\n";
        return nullptr;
    }
    return link;
}

bool Context::takeOption(const QString &name, QString *value)
{
    const int i = int(args.indexOf(name));
    if (i < 0 || i + 1 >= args.size())
        return false;
    *value = args.at(i + 1);
    args.removeAt(i);
    args.removeAt(i);
    return true;
}

bool Context::takeFlag(const QString &name)
{
    return args.removeAll(name) > 0;
}

bool Context::readConfigText(const QString &path, QByteArray *text)
{
    const safefile::Result r = safefile::readSmallFile(path, text);
    if (!r.ok()) {
        fileError(path, r);
        return false;
    }
    return true;
}

void Context::fileError(const QString &path, const safefile::Result &r)
{
    err << "krv740ctl: " << safefile::message(r, path, Language::English) << "\n";
}

void Context::printJson(const QJsonObject &o)
{
    out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
}

static void usage(QTextStream &s)
{
    s << "usage: krv740ctl [--port DEVICE|COMn] [--station N] [--lang en|zh] [--json] VERB [ARGS]\n"
      << "verbs:\n";
    for (const auto &[name, v] : verbs())
        s << "  " << v.second << "\n";
}

int runCli(const QStringList &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    Context ctx{{}, {}, 1, Language::English, false, out, err};
    QStringList rest = arguments.mid(1);
    QString verb;
    for (int i = 0; i < rest.size(); ++i) {
        const QString a = rest.at(i);
        auto value = [&](QString *v) {
            if (i + 1 >= rest.size())
                return false;
            *v = rest.at(++i);
            return true;
        };
        QString v;
        if (a == QLatin1String("--port")) {
            if (!value(&ctx.port)) {
                err << "krv740ctl: --port needs a device\n";
                return 2;
            }
        } else if (a == QLatin1String("--station")) {
            bool ok = false;
            if (!value(&v) || (ctx.station = v.toInt(&ok), !ok) || ctx.station < 1 || ctx.station > 254) {
                err << "krv740ctl: --station needs a number from 1 to 254\n";
                return 2;
            }
        } else if (a == QLatin1String("--lang")) {
            if (!value(&v) || (v != QLatin1String("en") && v != QLatin1String("zh"))) {
                err << "krv740ctl: --lang takes en or zh\n";
                return 2;
            }
            ctx.lang = v == QLatin1String("zh") ? Language::Chinese : Language::English;
        } else if (a == QLatin1String("--json")) {
            ctx.json = true;
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            usage(out);
            return 0;
        } else if (verb.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            verb = a;
        } else {
            ctx.args << a;
        }
    }
    if (verb.isEmpty()) {
        usage(err);
        return 2;
    }
    const auto it = verbs().find(verb);
    if (it == verbs().end()) {
        err << "krv740ctl: unknown verb " << verb << "\n";
        usage(err);
        return 2;
    }
    return it->second.first(ctx);
}

} // namespace krv::cli
