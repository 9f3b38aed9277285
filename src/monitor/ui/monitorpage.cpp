#include "monitor/ui/monitorpage.h"
#include "history/eventrecorder.h"
#include "history/livedata.h"
#include "history/ui/livedatabar.h"
#include "widgets/confirm.h"
#include "widgets/linkbanner.h"
#include "session/stationaddress.h"
#include "widgets/stationaddressbinder.h"
#include "session/appcontext.h"
#include "session/controllersession.h"
#include "monitor/ui/indicators.h"
#include "monitor/ui/linkcauselabel.h"
#include "monitor/ui/readoutnames.h"
#include "presentation/ui/captionapplier.h"
#include "presentation/vocabulary.h"

#include <algorithm>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace krv {

namespace {

QScrollArea *scrolled(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(content->objectName() + QStringLiteral("_Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

} // namespace

MonitorPage::MonitorPage(ShellApi &shell, QWidget *parent)
    : QWidget(parent), m_shell(shell), m_ctx(shell.context()), m_session(*shell.context().controller),
      m_cycle(&m_session.polling()),
      m_liveData(new LiveData(*m_cycle, shell.context().events.get(), this))
{
    setObjectName(QStringLiteral("MonitorPage"));
    m_cycle->setReidentify([this](std::function<void()> finished) { reidentify(std::move(finished)); });
    connect(&m_session, &ControllerSession::identificationFinished, this, [this] {
        QTimer::singleShot(0, this, &MonitorPage::checkReidentified);
    });

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("SSTab9"));
    auto *mimic = new QWidget;
    mimic->setObjectName(QStringLiteral("Mimic_Content"));
    auto *state = new QWidget;
    state->setObjectName(QStringLiteral("State_Content"));
    // Both sub-pages scroll when the window is smaller than they need, so that no read-out is
    // ever squeezed or clipped; the status strip below stays in view.
    m_tabs->addTab(scrolled(mimic), QStringLiteral(" Mimic display "));
    m_tabs->addTab(scrolled(state), QStringLiteral(" State display"));
    buildMimic(mimic);
    buildStateDisplay(state);
    v->addWidget(m_tabs, 1);
    v->addWidget(buildHintFrame());
    // Over the sub-pages, outside the layout: shown or hidden, it moves nothing.
    m_banner = new LinkBanner(this);
    m_banner->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Read-outs that turn stale: the value boxes, the state line, the module version, the
    // state lists and the status strip's NORMAL / WARNING / SHUTDOWN.
    for (QFrame *f : findChildren<QFrame *>())
        if (f->objectName().startsWith(QLatin1String("Shape8(")))
            m_readouts << f;
    for (const char *n : {"StateDelay_Label", "ModInf_Ver_Label", "NORMAL_Label", "WARN_Label(1)", "SHUTDOWN_Label(1)",
                          "MAINS_State_List", "GENS_State_List", "WARN_List", "SHUTDOWN_List"})
        if (QWidget *w = findChild<QWidget *>(QLatin1String(n)))
            m_readouts << w;
    m_readoutBinding.bind(this, readoutNames());
    m_displayBinding.bind(this, displayNames());
    bindStatusControls();
    // The indicators too: the lamps (but the transmit and receive lamps, which show the
    // polling itself), the output indicators, the input contacts, the breakers and the sources.
    for (const LampName &n : lampNames())
        if (n.lamp != Lamp::Transmit && n.lamp != Lamp::Receive && m_lamps[int(n.lamp)])
            m_readouts << m_lamps[int(n.lamp)];
    for (QWidget *w : findChildren<ContactLine *>())
        m_readouts << w;
    for (QWidget *w : findChildren<BreakerLine *>())
        m_readouts << w;
    for (QWidget *w : findChildren<MimicSymbol *>())
        m_readouts << w;
    connect(m_cycle, &PollingCycle::linkHealthChanged, this, &MonitorPage::showLinkHealth);
    connect(m_cycle, &PollingCycle::statusDecoded, this, &MonitorPage::applyStatus);
    connect(m_cycle, &PollingCycle::lampsChanged, this, &MonitorPage::applyLamps);
    connect(m_cycle, &PollingCycle::liveDecoded, this, [this](const LiveReadings &r) { applyReadings(r); });

    applyDisplay(m_cycle->views().captions());
    applyDisplay(PollingCycle::identificationControls(false));
    applyCaptions(m_ctx.session.language);
}

MonitorPage::~MonitorPage()
{
    // The cycle belongs to the session and outlives the page.
    m_cycle->cancel();
    m_session.usePollingIdentification();
}

bool MonitorPage::generatorOnLoad()
{
    const auto *lamp = qobject_cast<LampShape *>(m_lamps[int(Lamp::GensOnLoad)].data());
    return lamp && lamp->fill() == Fill::Green;
}

void MonitorPage::remoteCommandClicked(int index)
{
    // Stopping a set that supplies the load drops the load: a second look first. The other
    // commands, and a stop of a set off load, are one click.
    if (QLatin1String(remoteCommand(index).verb) != QLatin1String("stop") || !generatorOnLoad()) {
        m_cycle->requestRemoteCommand(index);
        return;
    }
    const Language lang = m_ctx.session.language;
    QPointer<MonitorPage> self(this);
    confirmAction(window(), QStringLiteral("stop-on-load"), lang, StopOnLoadTitle.text(lang), StopOnLoadText.text(lang),
                  [self, index] {
                      if (self)
                          self->m_cycle->requestRemoteCommand(index);
                  });
}

bool MonitorPage::eventFilter(QObject *watched, QEvent *event)
{
    // The status strip's headings lead to the state display.
    if (event->type() == QEvent::MouseButtonPress
        && (watched->objectName() == QLatin1String("WARN_Label(1)")
            || watched->objectName() == QLatin1String("SHUTDOWN_Label(1)"))) {
        m_tabs->setCurrentIndex(1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MonitorPage::applyDisplay(const DisplayUpdate &u)
{
    m_displayBinding.apply(u);
}

void MonitorPage::showFill(QWidget *w, Fill fill)
{
    describeFill(w, fill, m_ctx.session.language);
    if (auto *lamp = qobject_cast<LampShape *>(w)) {
        lamp->setFill(fill);
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        const QString css = fill == Fill::ButtonFace
                                ? QString()
                                : QStringLiteral("QPushButton { background-color: %1; border: 1px solid #806000; }")
                                      .arg(fillColor(fill).name());
        if (b->styleSheet() != css)
            b->setStyleSheet(css);
    }
}

void MonitorPage::applyLamps(const LampFills &lamps)
{
    for (auto it = lamps.begin(); it != lamps.end(); ++it)
        showFill(m_lamps[int(it.key())], it.value());
    if (lamps.contains(Lamp::MainsNormal))
        m_mainsSymbol->setLive(lamps.value(Lamp::MainsNormal) == Fill::Green);
    if (lamps.contains(Lamp::GensNormal))
        m_gensSymbol->setLive(lamps.value(Lamp::GensNormal) == Fill::Green);
}

void MonitorPage::applyStatus(const StatusReading &s)
{
    const auto show = [](QWidget *w, bool on) {
        if (w && w->isHidden() == on)
            w->setVisible(on);
    };
    show(m_normal, s.normal);
    applyLamps(s.lamps);
    for (int l = 0; l < StateListCount; ++l) {
        QListWidget *list = m_lists[l];
        if (!list)
            continue;
        QStringList now;
        for (int i = 0; i < list->count(); ++i)
            now << list->item(i)->text();
        if (now != s.lists[l]) {
            list->clear();
            list->addItems(s.lists[l]);
        }
    }
    for (int i = 0; i < DigitalInputCount; ++i)
        if (s.inputClosed[i]) {
            show(m_inputClosed[i], *s.inputClosed[i]);
            show(m_inputOpen[i], !*s.inputClosed[i]);
        }
}

void MonitorPage::applyCaptions(Language lang)
{
    krv::applyCaptions(this, lang);
    showLinkHealth();
    nameReadouts(this, lang);
}

void MonitorPage::monitoringEntered()
{
    // A cycle left over from an earlier visit is abandoned; the re-identification the cycle
    // itself asked for (which enters the page again) goes on.
    if (!m_reidentFinished)
        m_cycle->cancel();
}

void MonitorPage::applyAcSystemRule(int acSystemIndex, const QString &moduleTypeName)
{
    const ModuleType t = moduleTypeFromName(moduleTypeName);
    m_cycle->show(PollingCycle::acSystemRule(acSystemIndex, t, m_cycle->views()));
}

void MonitorPage::showLinkHealth()
{
    const LinkHealth &health = m_cycle->health();
    const Language lang = m_ctx.session.language;
    m_cause->showHealth(health, lang);
    m_banner->showText(health.bannerText(lang));
    if (!m_banner->isHidden()) {
        placeBanner();
        m_banner->raise();
    }
    if (health.lost() == m_stale)
        return;
    m_stale = health.lost();
    for (const QPointer<QWidget> &w : std::as_const(m_readouts))
        markStale(w, m_stale);
}

void MonitorPage::placeBanner()
{
    // Across the top of the sub-page, under its tab bar; as high as its two lines need.
    const QRect tabs = m_tabs->geometry();
    const int top = tabs.top() + m_tabs->tabBar()->height();
    m_banner->setGeometry(tabs.left(), top, tabs.width(), m_banner->heightForWidth(tabs.width()));
}

void MonitorPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_banner->isHidden())
        placeBanner();
}

void MonitorPage::identificationResult(bool ok)
{
    // A failed identification leaves the read-outs as they were; the link health decides when
    // they count as stale. A good one does not yet refresh them; the next live read does.
    m_cycle->show(PollingCycle::identificationControls(ok));
    if (ok)
        m_moduleTag->setText(m_session.moduleShortCaption());
}

void MonitorPage::versionRead(int version)
{
    m_cycle->show(PollingCycle::versionGate(version));
}

void MonitorPage::captionsRead(const QByteArray &rx)
{
    const ModuleType t = m_cycle->moduleType();
    const DisplayCaptions c = decodeDisplayCaptions(rx, m_ctx.session.language, t);
    m_ctx.session.fuelInputType = c.fuelInputType;
    m_ctx.session.sensorInputType = c.sensorInputType;
    m_cycle->show(PollingCycle::captionDisplay(c, t, m_cycle->views()));
}

void MonitorPage::sampleTick()
{
    m_cycle->tick();
}

void MonitorPage::alarmsTick()
{
    m_cycle->show(m_cycle->status().alarmsTick(m_cycle->moduleType()));
}

void MonitorPage::clockTick()
{
    applyLamps({{Lamp::Transmit, Fill::White}, {Lamp::Receive, Fill::White}});
}

void MonitorPage::controllerChanged()
{
    // The read-outs, lamps and lists came from the controller chosen before: blank them (all
    // coils clear) until this one answers, so that they are never taken for its values.
    m_readoutBinding.clear();
    m_cycle->status().clear();
    StatusDisplay blank;
    StatusReading off = blank.decodeStatus(QByteArray(15, '\0'), {m_ctx.session.language});
    off.inputClosed = {};
    applyStatus(off);
    m_moduleTag->clear();
}

void MonitorPage::reidentify(std::function<void()> finished)
{
    // The window's tab handling runs the session's identification; the cycle goes on once
    // that identification has finished.
    m_reidentFinished = std::move(finished);
    m_shell.rerunTabHandling();
    QTimer::singleShot(0, this, &MonitorPage::checkReidentified);
}

void MonitorPage::checkReidentified()
{
    if (!m_reidentFinished || m_session.identifying())
        return;
    auto f = std::move(m_reidentFinished);
    m_reidentFinished = nullptr;
    f();
}

} // namespace krv
