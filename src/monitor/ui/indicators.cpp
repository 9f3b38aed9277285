/*
 * Paints the monitoring display's indicators: lamps in a Fill colour, digital-input contact
 * drawings, breakers and mimic symbols. Each one redraws grey when the widget is disabled, so a
 * stale state never shows a live colour. A BreakerLine follows a LampShape through the fillChanged
 * signal and draws itself closed while that lamp is green. fillColor is the one mapping from Fill
 * to colour, and heading stylesheets use it too.
 */
#include "monitor/ui/indicators.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace krv {

QColor fillColor(Fill f)
{
    switch (f) {
    case Fill::White:
        return Qt::white;
    case Fill::Green:
        return QColor(0, 200, 0);
    case Fill::Red:
        return QColor(230, 0, 0);
    case Fill::Yellow:
        return QColor(255, 230, 0);
    case Fill::ButtonFace:
        break;
    }
    // ButtonFace, and any value outside the cases above, is light grey.
    return QColor(240, 240, 240);
}

LampShape::LampShape(const QString &name, int diameter, QWidget *parent)
    : QWidget(parent), m_d(diameter)
{
    setObjectName(name);
    // m_d is set in the initialiser list before sizeHint() is called here.
    setFixedSize(sizeHint());
}

void LampShape::setFill(Fill f)
{
    // An unchanged fill neither repaints nor emits, so a connected BreakerLine repaints only on
    // real changes.
    if (f == m_fill)
        return;
    m_fill = f;
    update();
    emit fillChanged(f);
}

void LampShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        // Stale (the link is lost): no colour that could be taken for the controller's.
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.setBrush(QColor(225, 225, 225));
        // The circle starts at (1, 1) so that the 1 px pen is not cut at the widget's edge; the
        // hatch is then drawn over it.
        p.drawEllipse(QRectF(1, 1, m_d, m_d));
        p.setBrush(QBrush(QColor(160, 160, 160), Qt::BDiagPattern));
        p.drawEllipse(QRectF(1, 1, m_d, m_d));
        return;
    }
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(fillColor(m_fill));
    p.drawEllipse(QRectF(1, 1, m_d, m_d));
}

ContactLine::ContactLine(const QString &name, bool closed, QWidget *parent)
    : QWidget(parent), m_closed(closed)
{
    setObjectName(name);
    setFixedSize(sizeHint());
}

void ContactLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing sits 3 px below the middle: a height of 20 gives y = 13.
    const int y = height() / 2 + 3;
    const QColor ink = isEnabled() ? QColor(Qt::black) : QColor(160, 160, 160);
    p.setPen(QPen(ink, 2));
    // Leads run from x 0 to 10 and from x 30 to the right edge, with the contacts at x 10 and 30.
    p.drawLine(0, y, 10, y);
    p.drawLine(30, y, width(), y);
    p.setBrush(ink);
    p.drawEllipse(QPointF(10, y), 2, 2);
    p.drawEllipse(QPointF(30, y), 2, 2);
    p.setPen(QPen(m_closed && isEnabled() ? QColor(0, 150, 0) : ink, 2));
    // Closed bridges the contacts (green when enabled); open tilts the blade up 9 px toward x 28.
    if (m_closed)
        p.drawLine(10, y - 1, 30, y - 1);
    else
        p.drawLine(10, y, 28, y - 9);
}

BreakerLine::BreakerLine(LampShape *lamp, QWidget *parent)
    : QWidget(parent), m_lamp(lamp)
{
    setMinimumSize(110, 60);
    // Without a lamp there is no connection and closed() is always false. qOverload<> picks the
    // no-argument update() slot.
    if (lamp)
        connect(lamp, &LampShape::fillChanged, this, qOverload<>(&QWidget::update));
}

bool BreakerLine::closed() const
{
    return m_lamp && m_lamp->fill() == Fill::Green;
}

void BreakerLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Contacts sit 18 px either side of the middle. The open blade rises 20 px toward mid + 14.
    const int y = height() / 2;
    const int mid = width() / 2;
    // Disabled (stale): grey in the last position shown.
    const QColor live = isEnabled() ? QColor(0, 150, 0) : QColor(170, 170, 170);
    const QColor dead = isEnabled() ? QColor(120, 120, 120) : QColor(170, 170, 170);
    const bool on = closed();
    p.setPen(QPen(on ? live : dead, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(0, y, mid - 18, y);
    p.drawLine(mid + 18, y, width(), y);
    // The breaker: two contacts and a blade, bridged when closed.
    p.setBrush(on ? live : dead);
    p.drawEllipse(QPointF(mid - 18, y), 4, 4);
    p.drawEllipse(QPointF(mid + 18, y), 4, 4);
    if (on)
        p.drawLine(mid - 18, y, mid + 18, y);
    else
        p.drawLine(mid - 18, y, mid + 14, y - 20);
}

MimicSymbol::MimicSymbol(Kind kind, QWidget *parent)
    : QWidget(parent), m_kind(kind)
{
    setMinimumSize(sizeHint());
}

void MimicSymbol::setLive(bool live)
{
    if (live != m_live) {
        m_live = live;
        update();
    }
}

void MimicSymbol::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A square of the smaller side, centred in the rect inset by 6 px: 80 x 60 gives a 68 x 48
    // area and a side of 48.
    const QRectF r = QRectF(rect()).adjusted(6, 6, -6, -6);
    const qreal side = qMin(r.width(), r.height());
    const QRectF box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    // Disabled (stale): grey whatever it showed.
    const bool live = m_live && isEnabled();
    // Precedence: disabled is grey, a Load is always dark, a live source is green, and a dead
    // source is mid grey.
    const QColor ink = !isEnabled()    ? QColor(150, 150, 150)
                       : m_kind == Load ? QColor(40, 40, 40)
                       : live           ? QColor(0, 120, 0)
                                        : QColor(120, 120, 120);
    p.setPen(QPen(ink, 3));
    // The lead from a source to its breaker.
    if (m_kind != Load) {
        const qreal y = height() / 2.0;
        p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::FlatCap));
        // The Mains lead runs from just right of the pylon's axis to the right edge. The Generator
        // lead runs from the left edge to the circle.
        if (m_kind == Mains)
            p.drawLine(QPointF(box.center().x() + side * 0.1, y), QPointF(width(), y));
        else
            p.drawLine(QPointF(0, y), QPointF(box.left(), y));
        p.setPen(QPen(ink, 3));
    }
    switch (m_kind) {
    case Generator: {
        p.setBrush(live ? QColor(225, 245, 225) : QColor(235, 235, 235));
        p.drawEllipse(box);
        QFont f = font();
        f.setBold(true);
        // The letter is 42% of the side and is raised by 12% to leave room for the wave below it.
        f.setPixelSize(int(side * 0.42));
        p.setFont(f);
        p.drawText(box.adjusted(0, -side * 0.12, 0, 0), Qt::AlignCenter, QStringLiteral("G"));
        QPainterPath wave;
        const qreal y = box.center().y() + side * 0.25, w = side * 0.3, x0 = box.center().x() - w / 2;
        wave.moveTo(x0, y);
        // One full sine period in 20 segments, 30% of the side wide, with an amplitude of 6% of
        // the side.
        for (int i = 1; i <= 20; ++i)
            wave.lineTo(x0 + w * i / 20.0, y - side * 0.06 * qSin(i / 20.0 * 2 * M_PI));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
        break;
    }
    case Mains: {
        // A pylon: a tapered mast with two cross-arms.
        const qreal cx = box.center().x(), top = box.top(), bottom = box.bottom();
        p.drawLine(QPointF(cx, top), QPointF(cx - side * 0.28, bottom));
        p.drawLine(QPointF(cx, top), QPointF(cx + side * 0.28, bottom));
        p.drawLine(QPointF(cx - side * 0.38, top + side * 0.22), QPointF(cx + side * 0.38, top + side * 0.22));
        p.drawLine(QPointF(cx - side * 0.3, top + side * 0.45), QPointF(cx + side * 0.3, top + side * 0.45));
        p.drawLine(QPointF(cx - side * 0.2, top + side * 0.62), QPointF(cx + side * 0.2, top + side * 0.8));
        p.drawLine(QPointF(cx + side * 0.2, top + side * 0.62), QPointF(cx - side * 0.2, top + side * 0.8));
        break;
    }
    case Load: {
        // The load: the bus the two breakers feed, across the whole width, and an arrow down
        // to the consumers.
        const qreal cx = box.center().x();
        const qreal y = height() / 2;
        p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::FlatCap));
        // The bus spans the full width at mid-height, so the breakers on either side meet it at
        // their edges.
        p.drawLine(QPointF(0, y), QPointF(width(), y));
        p.setPen(QPen(ink, 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - side * 0.25, y), QPointF(cx + side * 0.25, y));
        p.setPen(QPen(ink, 3));
        p.drawLine(QPointF(cx, y), QPointF(cx, box.bottom() - side * 0.1));
        QPolygonF arrow;
        arrow << QPointF(cx - side * 0.15, box.bottom() - side * 0.25) << QPointF(cx + side * 0.15, box.bottom() - side * 0.25)
              << QPointF(cx, box.bottom());
        p.setBrush(ink);
        p.drawPolygon(arrow);
        break;
    }
    }
}

} // namespace krv
