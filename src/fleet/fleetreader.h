#pragma once
// Reads the configuration of every controller of an inventory: the ports (lines) side by
// side, the stations of one port one after another over the port's one link, each read as
// the command line's read does it (the same reader, model and attempts). What is done with a
// configuration once read (save it, compare it) is the caller's, in the siteRead callback.
// A site that fails never stops the others: a port that cannot be opened fails its own sites,
// a station that does not answer only itself.
#include "domain/language.h"
#include "fleet/inventory.h"
#include "session/controllersession.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace krv {

class ConfigReader;
class ParameterModel;

struct SiteRead {
    Site site;
    bool read = false;
    QString moduleType; // module type name (read sites)
    int version = 0;    // software version (read sites)
    QString failure;    // why it was not read, in the reader's language
    qint64 ms = 0;      // time the site took (its read, retries included)
};

class FleetReader : public QObject
{
    Q_OBJECT
public:
    // Attempts per controller, as krv740ctl read makes them.
    static constexpr int ReadAttempts = 3;

    // Told of every configuration read, before the next station of its port is asked; `index`
    // is the site's place in sites().
    using SiteHandler = std::function<void(std::size_t index, const ConfigReader &reader, const ParameterModel &model)>;
    // Turns a port as written (COMn) into a device; empty when there is none.
    using PortResolver = std::function<QString(const QString &port)>;

    // Every port is opened, and every site timed, through `env` (the machine's ports and clock
    // by default).
    FleetReader(std::vector<Site> sites, Language lang, SessionEnv env = {}, QObject *parent = nullptr);
    ~FleetReader() override;

    void setSiteHandler(SiteHandler h) { m_handler = std::move(h); }
    void setPortResolver(PortResolver r) { m_resolver = std::move(r); }

    // Starts every port; finished() follows once all are done (also when there is nothing to do).
    void start();
    bool running() const { return m_running > 0; }

    const std::vector<Site> &sites() const { return m_sites; }
    // One result per site, in the order of sites(); complete after finished().
    const std::vector<SiteRead> &results() const { return m_results; }
    // Ports used side by side.
    int lineCount() const { return int(m_lines.size()); }

signals:
    void siteDone(std::size_t index);
    void finished();

private:
    class Line;
    void lineDone();

    std::vector<Site> m_sites;
    std::vector<SiteRead> m_results;
    Language m_lang;
    SessionEnv m_env;
    SiteHandler m_handler;
    PortResolver m_resolver;
    std::vector<std::unique_ptr<Line>> m_lines;
    int m_running = 0;
};

} // namespace krv
