#include "link/linkwatch.h"

namespace krv {

bool LinkWatch::update(bool answered, const QDateTime &now)
{
    if (answered == !lost())
        return false;
    m_since = answered ? QDateTime() : now;
    return true;
}

QString LinkWatch::bannerText(Language lang) const
{
    if (!lost())
        return {};
    const QString time = m_since.toString(QStringLiteral("HH:mm:ss"));
    return lang == Language::Chinese
               ? QStringLiteral("通讯中断，始于 %1 —— 显示的是最后收到的数值").arg(time)
               : QStringLiteral("Link lost since %1 \u2014 the values shown are the last ones received").arg(time);
}

} // namespace krv
