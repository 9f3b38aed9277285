#pragma once
// Texts and small rules of the application shell that do not need widgets.
#include "domain/language.h"
#include "presentation/modulecaption.h"

#include <QDateTime>
#include <QString>

namespace krv {

// Name of an access level (1..5) as the main window shows it.
inline QString accessLevelName(int level, Language lang)
{
    switch (level) {
    case 1:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "operator"));
    case 2:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "Technician"));
    case 3:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "Engineer"));
    case 4:
    case 5:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "Superuser"));
    default:
        return {};
    }
}

// What each access level opens in the main window.
struct AccessRules {
    int openingTab;        // opening tab of the main tabs
    bool tabVisible[5];    // per main tab
    bool passwordFrame;    // the "Change password" frame
};

inline AccessRules accessRules(int level)
{
    switch (level) {
    case 1:
        return {2, {false, false, true, true, false}, false};
    case 2:
        return {0, {true, true, true, true, false}, false};
    case 3:
    case 4:
        return {0, {true, true, true, true, false}, true};
    case 5:
        return {0, {true, true, true, true, true}, true};
    default:
        return {2, {false, false, false, false, false}, false};
    }
}

// "KRV740DC V3.2"
inline QString mainWindowCaption()
{
    return QStringLiteral("KRV740DC V%1.%2").arg(KRV740_VERSION_MAJOR).arg(KRV740_VERSION_MINOR);
}

// The clock of the status strip: "YYYY-MM-DD" and "HH:MM:SS" (24-hour).
inline QString clockDateText(const QDateTime &t) { return t.date().toString(QStringLiteral("yyyy-MM-dd")); }
inline QString clockTimeText(const QDateTime &t) { return t.time().toString(QStringLiteral("HH:mm:ss")); }

// Messages of the shell.
inline QString exitQuestionText(Language lang) { return pick(lang, QT_TRANSLATE_NOOP("krv740", "Do you make sure to exit?")); }
inline QString exitQuestionTitle(Language lang) { return pick(lang, {QT_TRANSLATE_NOOP3("krv740", "Warning", "shelltexts")}); }

inline QString portErrorText(int port, Language lang)
{
    return pick(lang, QT_TRANSLATE_NOOP("krv740", "The Com%1 can't open! Please select other one!")).arg(port);
}
inline QString portErrorTitle(Language lang) { return pick(lang, {QT_TRANSLATE_NOOP3("krv740", "Warning", "shelltexts 2")}); }

// The setup page's word on the port chosen last. `port` names it: "COM3 (/dev/pts/4)" or
// "tcp://10.0.0.5:4001".
inline QString portCheckingText(const QString &port, int station, Language lang)
{
    return (pick(lang, QT_TRANSLATE_NOOP("krv740", "%1: asking station %2…")))
        .arg(port)
        .arg(station);
}
inline QString portAnsweredText(const QString &port, int station, int version, Language lang)
{
    return (pick(lang, QT_TRANSLATE_NOOP("krv740", "%1: station %2 answered (software version %3).")))
        .arg(port)
        .arg(station)
        .arg(version);
}
inline QString portSilentText(const QString &port, int station, Language lang)
{
    return (pick(lang, QT_TRANSLATE_NOOP("krv740", "%1: station %2 does not answer.")))
        .arg(port)
        .arg(station);
}
inline QString portUnusableText(const QString &port, Language lang)
{
    return (pick(lang, QT_TRANSLATE_NOOP("krv740", "%1 cannot be opened."))).arg(port);
}
inline QString portGoneText(const QString &port, Language lang)
{
    return (pick(lang, QT_TRANSLATE_NOOP("krv740", "%1 is no longer there: choose a port.")))
        .arg(port);
}

} // namespace krv
