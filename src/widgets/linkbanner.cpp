#include "widgets/linkbanner.h"

#include <QFrame>
#include <QVariant>

namespace krv {

namespace {
const char StaleProperty[] = "krvStale";
const char LiveBrushProperty[] = "krvLiveBrush";
const char LiveSheetProperty[] = "krvLiveSheet";
const char StaleSheet[] = "QLabel { color: #8a8a8a; background-color: #e4e4e4; padding: 2px 6px; font-weight: bold; }";
}

LinkBanner::LinkBanner(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("LinkLost_Banner"));
    setStyleSheet(QStringLiteral("QLabel { background-color: #c00000; color: white; font-weight: bold;"
                                 " padding: 4px 10px; }"));
    setWordWrap(true);
    setAccessibleName(QStringLiteral("Link state"));
    hide();
}

void LinkBanner::showState(const LinkWatch &watch, Language lang)
{
    showText(watch.bannerText(lang));
}

void LinkBanner::showText(const QString &text)
{
    if (text != this->text())
        setText(text);
    setVisible(!text.isEmpty());
}

void markStale(QWidget *readout, bool stale)
{
    if (!readout || isMarkedStale(readout) == stale)
        return;
    readout->setProperty(StaleProperty, stale);
    // A label drawn by a style sheet of its own (the status strip's NORMAL, WARNING): its
    // colours would win over the greyed palette, so it gets a grey sheet while stale.
    if (!readout->styleSheet().isEmpty() || readout->property(LiveSheetProperty).isValid()) {
        if (stale) {
            readout->setProperty(LiveSheetProperty, readout->styleSheet());
            readout->setStyleSheet(QString::fromLatin1(StaleSheet));
        } else {
            if (readout->styleSheet() == QLatin1String(StaleSheet))
                readout->setStyleSheet(readout->property(LiveSheetProperty).toString());
            readout->setProperty(LiveSheetProperty, QVariant());
        }
        return;
    }
    auto *frame = qobject_cast<QFrame *>(readout);
    if (frame && frame->autoFillBackground() && !qobject_cast<QLabel *>(readout)) {
        // A read-out box: greyed text on a hatched background.
        for (QLabel *l : frame->findChildren<QLabel *>())
            l->setEnabled(!stale);
        QPalette pal = frame->palette();
        if (stale) {
            frame->setProperty(LiveBrushProperty, QVariant::fromValue(pal.brush(QPalette::Window)));
            pal.setBrush(QPalette::Window, QBrush(QColor(150, 150, 150), Qt::BDiagPattern));
        } else {
            pal.setBrush(QPalette::Window, frame->property(LiveBrushProperty).value<QBrush>());
        }
        frame->setPalette(pal);
        return;
    }
    // Anything else (a label, a list) shows greyed while disabled.
    readout->setEnabled(!stale);
}

bool isMarkedStale(const QWidget *readout)
{
    return readout && readout->property(StaleProperty).toBool();
}

} // namespace krv
