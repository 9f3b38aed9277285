/*
 * Keeps the moment the link was lost and formats the banner text from it.
 */
#include "link/linkwatch.h"

namespace krv {

QString linkLostText(const QDateTime &since, Language lang)
{
    const QString time = since.toString(QStringLiteral("HH:mm:ss"));
    return pick(lang, QT_TRANSLATE_NOOP("krv740", "Link lost since %1 \u2014 the values shown are the last ones received")).arg(time);
}

bool LinkWatch::update(bool answered, const QDateTime &now)
{
    // An answer while live, or silence while already lost, changes nothing, so the first lost
    // moment is kept.
    if (answered == !lost())
        return false;
    m_since = answered ? QDateTime() : now;
    return true;
}

QString LinkWatch::bannerText(Language lang) const
{
    return lost() ? linkLostText(m_since, lang) : QString();
}

} // namespace krv
