#pragma once
// Whether what a page shows still comes from the controller. A page that polls tells the
// watch after every cycle whether the controller answered; from the first cycle without an
// answer until the next answer the page's read-outs are stale, and the banner says since when.
#include "domain/language.h"

#include <QDateTime>
#include <QString>

namespace krv {

// "Link lost since 14:02:37 - the values shown are the last ones received", in the language
// asked for.
QString linkLostText(const QDateTime &since, Language lang);

class LinkWatch
{
public:
    // Outcome of one cycle at `now`. True when the watch changed between live and lost.
    bool update(bool answered, const QDateTime &now = QDateTime::currentDateTime());
    bool lost() const { return m_since.isValid(); }
    // The moment the first cycle without an answer ended; invalid while the link is good.
    QDateTime lostSince() const { return m_since; }
    // linkLostText() of the moment the link was lost; empty while the link is good.
    QString bannerText(Language lang) const;
    void reset() { m_since = {}; }

private:
    QDateTime m_since;
};

} // namespace krv
