#include "fleetreader.h"
#include "config/parametermodel.h"
#include "config/transfer.h"
#include "domain/session.h"
#include "link/modbuslink.h"

#include <QTimer>
#include <map>

namespace krv {

// The sites of one port, read in turn over the link of one controller session that stays open
// from the first station to the last (a network port keeps its one connection).
class FleetReader::Line : public QObject
{
public:
    Line(FleetReader *fleet, QString device, std::vector<std::size_t> sites)
        : m_fleet(fleet), m_device(std::move(device)), m_sites(std::move(sites)),
          m_portSession(nullptr, nullptr, fleet->m_env), m_link(m_portSession.link())
    {
    }

    void start()
    {
        if (m_device.isEmpty())
            return failAll(pick(m_fleet->m_lang, QT_TRANSLATE_NOOP("krv740", "there is no port %1 on this machine"))
                               .arg(m_fleet->m_sites[m_sites.front()].port));
        QString why;
        if (m_portSession.openPort(m_device, &why) != OpenStatus::Ok) {
            const QString d = m_link.openResult().diagnosis(m_fleet->m_lang);
            return failAll(d.isEmpty() ? why : d);
        }
        next();
    }

private:
    static bool isPortFault(LinkError e)
    {
        return e == LinkError::ConnectFailed || e == LinkError::PortLost || e == LinkError::NotOpen
               || e == LinkError::PortBusy || e == LinkError::OpenFailed || e == LinkError::PermissionDenied;
    }

    // Fails the sites of this line not read yet.
    void failAll(const QString &why)
    {
        for (const std::size_t i : m_sites) {
            m_fleet->m_results[i].failure = why;
            emit m_fleet->siteDone(i);
        }
        // Reported from the event loop, as a line that ran would be.
        QTimer::singleShot(0, m_fleet, [f = m_fleet] { f->lineDone(); });
    }

    void next()
    {
        if (m_next >= m_sites.size()) {
            m_portSession.closePort();
            m_fleet->lineDone();
            return;
        }
        const std::size_t index = m_sites[m_next++];
        const int station = m_fleet->m_sites[index].station;
        // Each controller gets a fresh editor state and session, as a separate read would.
        m_model = std::make_unique<ParameterModel>(m_fleet->m_lang);
        m_session = std::make_unique<Session>();
        m_session->language = m_fleet->m_lang;
        m_portSession.stationAddress().set(station);
        TransferEnv env = sessionTransfer(m_portSession, m_model.get(), m_session.get());
        env.closePort = [] {}; // the next station of this port follows on the same link
        // A connection lost under an earlier station is made again for this one.
        env.openPort = [this] { return m_link.isOpen() || m_portSession.openPort(m_device) == OpenStatus::Ok; };
        m_reader = std::make_unique<ConfigReader>(env);
        ConfigReader *reader = m_reader.get();
        m_portFaults = 0;
        reader->setFailurePrompt([this, reader](std::function<void(bool)> answer) {
            if (reader->failedStep() == ConfigReader::Step::Port || isPortFault(m_link.lastResult().error))
                ++m_portFaults;
            answer(reader->attempts() < ReadAttempts);
        });
        connect(reader, &ConfigReader::finished, this, [this, index](bool ok) { siteFinished(index, ok); });
        m_startUs = m_portSession.clock()->nowUs();
        if (!reader->read()) // cannot happen: this line's link runs nothing else
            QTimer::singleShot(0, this, [this, index] { siteFinished(index, false); });
    }

    void siteFinished(std::size_t index, bool ok)
    {
        SiteRead &r = m_fleet->m_results[index];
        r.ms = (m_portSession.clock()->nowUs() - m_startUs) / 1000;
        r.read = ok;
        if (ok) {
            r.moduleType = m_model->moduleTypeName();
            r.version = m_reader->version();
            if (m_fleet->m_handler)
                m_fleet->m_handler(index, *m_reader, *m_model);
        } else {
            // Every attempt ended on the port itself (not opened, not connected, closed by the far
            // end before an answer): the line is dead, not this controller.
            const bool portFailed = m_portFaults >= m_reader->attempts();
            const LinkResult &last = m_reader->failedStep() == ConfigReader::Step::Port ? m_link.openResult() : m_link.lastResult();
            r.failure = last.diagnosis(m_fleet->m_lang);
            if (r.failure.isEmpty())
                r.failure = pick(m_fleet->m_lang, QT_TRANSLATE_NOOP("krv740", "no valid answer"));
            // A port that could not be opened or connected in all the attempts of one station
            // would cost every further station the same: they fail with its reason, untried.
            if (portFailed) {
                emit m_fleet->siteDone(index);
                const QString why = r.failure;
                QTimer::singleShot(0, this, [this, why] {
                    m_reader.reset();
                    m_portSession.closePort();
                    m_sites.erase(m_sites.begin(), m_sites.begin() + qsizetype(m_next));
                    m_next = 0;
                    failAll(why);
                });
                return;
            }
        }
        emit m_fleet->siteDone(index);
        // The reader is done with from the event loop, not inside its own signal.
        QTimer::singleShot(0, this, [this] {
            m_reader.reset();
            next();
        });
    }

    FleetReader *m_fleet;
    QString m_device;
    std::vector<std::size_t> m_sites;
    std::size_t m_next = 0;
    ControllerSession m_portSession; // owns the line's link
    ModbusLink &m_link;
    std::unique_ptr<ParameterModel> m_model;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ConfigReader> m_reader;
    qint64 m_startUs = 0; // the site under way started, on the session's clock
    int m_portFaults = 0; // attempts of the site under way that failed on the port itself
};

FleetReader::FleetReader(std::vector<Site> sites, Language lang, SessionEnv env, QObject *parent)
    : QObject(parent), m_sites(std::move(sites)), m_lang(lang), m_env(std::move(env))
{
}

FleetReader::~FleetReader() = default;

void FleetReader::start()
{
    m_results.clear();
    for (const Site &s : m_sites)
        m_results.push_back({s, false, {}, 0, {}, 0});
    // Sites by device, each port's in inventory order. Ports that cannot be resolved stay apart
    // by the name they were written with.
    std::map<QString, std::vector<std::size_t>> byDevice;
    std::map<QString, std::vector<std::size_t>> unknown;
    for (std::size_t i = 0; i < m_sites.size(); ++i) {
        const QString device = m_resolver ? m_resolver(m_sites[i].port) : m_sites[i].port;
        (device.isEmpty() ? unknown[m_sites[i].port] : byDevice[device]).push_back(i);
    }
    m_lines.clear();
    for (auto &[device, sites] : byDevice)
        m_lines.push_back(std::make_unique<Line>(this, device, std::move(sites)));
    for (auto &[port, sites] : unknown)
        m_lines.push_back(std::make_unique<Line>(this, QString(), std::move(sites)));
    m_running = int(m_lines.size());
    if (m_lines.empty()) {
        QTimer::singleShot(0, this, &FleetReader::finished);
        return;
    }
    for (auto &line : m_lines)
        line->start();
}

void FleetReader::lineDone()
{
    if (--m_running == 0)
        emit finished();
}

} // namespace krv
