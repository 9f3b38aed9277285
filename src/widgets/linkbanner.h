#pragma once
// The "link lost since hh:mm:ss" banner of the pages that poll the controller, and the look
// of a read-out whose value is stale (greyed text on a hatched box).
#include "link/linkwatch.h"

#include <QLabel>

namespace krv {

class LinkBanner : public QLabel
{
    Q_OBJECT
public:
    explicit LinkBanner(QWidget *parent = nullptr);
    // Shown with the watch's text while the link is lost, hidden otherwise.
    void showState(const LinkWatch &watch, Language lang);
    // Shown with `text`, hidden while it is empty.
    void showText(const QString &text);
};

// Marks a read-out (a value label, or a frame holding one) as stale or live again.
void markStale(QWidget *readout, bool stale);
bool isMarkedStale(const QWidget *readout);

} // namespace krv
