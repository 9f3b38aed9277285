/*
 * Draws and drives the chart of a curve editor. CurveChart lays out the box, eight dot widgets, a
 * drag handle and eight X value boxes from the model's twip geometry, and paints the grid, axis
 * captions, curve and a value tag for the selected point. CurveDot widgets pass left-button press,
 * move and release on to pressDot, dragDot and releaseDot. Those change the model's selection or
 * drag its value, then call sync so the dot widgets follow the model. m_dragging is the shared
 * state: dragDot does nothing unless a press set it, the handle paints lighter while it is set,
 * and each model change emits edited so the owner can refresh its other controls.
 */
#include "curves/ui/curvechart.h"
#include "presentation/ui/selectonfocus.h"
#include "presentation/captions.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace krv {

namespace {

// Pixel margins around the box. sizeHint and toPixels add these to the model's twip geometry after
// scaling it by TwipsPerPixel.
constexpr int LeftMargin = 76;   // Y axis captions and the X unit
constexpr int TopMargin = 62;    // chart title and Y unit
constexpr int RightMargin = 28;
constexpr int TextGap = 14;      // between the box and the X value boxes
constexpr int TextHeight = 24;
constexpr int BottomMargin = 14;

const QColor BoxFill(252, 253, 255);
const QColor BoxBorder(96, 108, 128);
const QColor GridLine(222, 227, 236);
const QColor GuideLine(236, 239, 245);
const QColor CurveColor(32, 102, 196);
const QColor AreaColor(32, 102, 196, 28);
const QColor HandleColor(236, 128, 24);
const QColor CaptionColor(70, 78, 92);

// Rounds a twip length to whole pixels. With 8 twips per pixel, 100 twips give 12.5, which lround
// rounds away from zero to 13.
int px(double twips)
{
    return int(std::lround(twips / CurveChart::TwipsPerPixel));
}

} // namespace

// ---- CurveDot ----------------------------------------------------------------------------

CurveDot::CurveDot(CurveChart *chart, int index) : QWidget(chart), m_chart(chart), m_index(index)
{
    // The handle (index -1) gets the fixed name DotB; each point dot gets an array-style name
    // built from "Dot" and its index.
    setObjectName(index < 0 ? QStringLiteral("DotB") : arrayName(u"Dot", index));
    const int s = px(CurveGeometry::DotSize);
    setFixedSize(s, s);
    // The handle only moves vertically, so it shows a vertical resize cursor.
    setCursor(index < 0 ? Qt::SizeVerCursor : Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void CurveDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 1.5 pixels so that the outline pen is not clipped at the widget edge.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // The handle is an orange disc that turns lighter while hovered or while the chart is
    // dragging, with a small white centre.
    if (m_index < 0) {
        const bool active = m_hover || m_chart->dragging();
        p.setPen(QPen(HandleColor.darker(130), 1.5));
        p.setBrush(active ? HandleColor.lighter(112) : HandleColor);
        p.drawEllipse(r);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const double c = r.width() / 2 - 3;
        p.drawEllipse(r.center(), c / 2.2, c / 2.2);
        return;
    }
    p.setPen(QPen(CurveColor, m_hover ? 2.5 : 2));
    p.setBrush(m_hover ? QColor(222, 235, 252) : Qt::white);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
}

void CurveDot::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    // The press point is mapped into chart coordinates because dragDot converts chart Y to twips.
    m_chart->pressDot(m_index, mapTo(m_chart, e->position()));
    e->accept();
}

void CurveDot::mouseMoveEvent(QMouseEvent *e)
{
    // Moves without the left button held go to the base class, so only drags reach the chart.
    if (!(e->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(e);
    m_chart->dragDot(mapTo(m_chart, e->position()));
    e->accept();
}

void CurveDot::mouseReleaseEvent(QMouseEvent *e)
{
    // The release is always passed on to the base class; only the left button ends a drag.
    if (e->button() == Qt::LeftButton)
        m_chart->releaseDot();
    QWidget::mouseReleaseEvent(e);
}

void CurveDot::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void CurveDot::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

// ---- CurveChart --------------------------------------------------------------------------

CurveChart::CurveChart(CurveEditModel &model, const CurveCaptions &captions, QWidget *parent)
    : QWidget(parent), m_model(model), m_captions(captions)
{
    setObjectName(QStringLiteral("chartArea"));
    // paintEvent fills the whole rectangle with the window brush first, so Qt is told it need not
    // erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_shape = new QWidget(this);
    m_shape->setObjectName(QStringLiteral("Shape1"));
    // Shape1 only records the box geometry and never takes mouse input.
    m_shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRectF box = boxRect();
    m_shape->setGeometry(box.toAlignedRect());

    for (int i = 0; i < CurveEditModel::Points; ++i) {
        auto *t = new QLineEdit(this);
        t->setObjectName(arrayName(u"Text1", i));
        t->setAlignment(Qt::AlignCenter);
        // A maxLength of zero or less leaves the line edit's own limit in place.
        if (model.maxLength() > 0)
            t->setMaxLength(model.maxLength());
        t->setContextMenuPolicy(Qt::NoContextMenu);
        // With input methods off, every character arrives as a key press, which an event filter on
        // the box can inspect.
        t->setAttribute(Qt::WA_InputMethodEnabled, false);
        t->setText(model.text(i));
        // The boxes stand under the points, left to right: "Ohms 1" is the first point's.
        t->setAccessibleName(QStringLiteral("%1 %2").arg(captions.xUnit).arg(i + 1));
        selectAllOnFocus(t);
        m_text[size_t(i)] = t;
    }
    m_xUnit = new QLabel(captions.xUnit, this);
    m_xUnit->setObjectName(QStringLiteral("xUnitLabel"));
    m_xUnit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Chart title over the box, Y unit over the axis captions.
    auto *title = new QLabel(captions.chartTitle, this);
    title->setObjectName(QStringLiteral("chartTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.15);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: #464e5c"));
    title->setGeometry(box.toAlignedRect().left(), 6, box.toAlignedRect().width(), 26);
    auto *yUnit = new QLabel(captions.yUnit, this);
    yUnit->setObjectName(QStringLiteral("yUnitLabel"));
    yUnit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont uf = yUnit->font();
    uf.setBold(true);
    yUnit->setFont(uf);
    yUnit->setStyleSheet(QStringLiteral("color: #464e5c"));
    yUnit->setGeometry(4, TopMargin - 36, LeftMargin - 12, 20);

    // The dots are created after the text boxes and labels, so they stack above them. The handle
    // comes last and is raised so that it covers the selected dot.
    for (int i = 0; i < CurveEditModel::Points; ++i)
        m_dots[size_t(i)] = new CurveDot(this, i);
    m_handle = new CurveDot(this, -1);
    m_handle->raise();

    placeTextBoxes();
    // The size depends only on the model geometry, so the chart keeps one fixed size.
    setFixedSize(sizeHint());
    // sync moves the dots, which were all created at the origin, to their model positions.
    sync();
}

QSize CurveChart::sizeHint() const
{
    const CurveGeometry &g = m_model.geometry();
    // For example, a boxWidth of 4000 twips is 500 pixels, which gives a width of 76 + 500 + 28 =
    // 604.
    return QSize(LeftMargin + px(g.boxWidth) + RightMargin,
                 TopMargin + px(g.boxHeight) + TextGap + TextHeight + BottomMargin);
}

QPointF CurveChart::toPixels(double xTwips, double yTwips) const
{
    const CurveGeometry &g = m_model.geometry();
    // Twips are measured in the model's frame, with boxLeft/boxTop at the box's top-left corner.
    // For example, boxLeft 800 and x 1600 give 76 + 800 / 8 = 176 pixels.
    return QPointF(LeftMargin + (xTwips - g.boxLeft) / TwipsPerPixel, TopMargin + (yTwips - g.boxTop) / TwipsPerPixel);
}

double CurveChart::yToTwips(double yPixels) const
{
    // Inverse of the Y part of toPixels. Only Y is needed, since dragging changes a value and
    // never an X position.
    return m_model.geometry().boxTop + (yPixels - TopMargin) * TwipsPerPixel;
}

QRectF CurveChart::boxRect() const
{
    const CurveGeometry &g = m_model.geometry();
    return QRectF(toPixels(g.boxLeft, g.boxTop), toPixels(g.boxRight(), g.boxBottom()));
}

void CurveChart::placeTextBoxes()
{
    const int w = px(CurveGeometry::TextWidth);
    const int y = int(boxRect().bottom()) + TextGap;
    for (int i = 0; i < CurveEditModel::Points; ++i) {
        // Each value box is centred under the X of its dot.
        const int cx = int(std::lround(toPixels(m_model.dotX(i), 0).x()));
        m_text[size_t(i)]->setGeometry(cx - w / 2, y, w, TextHeight);
    }
    m_xUnit->setGeometry(4, y, LeftMargin - 12, TextHeight);
}

void CurveChart::sync()
{
    // dotX is a dot's centre, so half the dot size is taken off to get the widget's left edge.
    // dotTop is already the top.
    const double h = CurveGeometry::DotSize / 2;
    for (int i = 0; i < CurveEditModel::Points; ++i) {
        const QPointF tl = toPixels(m_model.dotX(i) - h, m_model.dotTop(i));
        m_dots[size_t(i)]->move(int(std::lround(tl.x())), int(std::lround(tl.y())));
    }
    // The handle sits exactly over the selected dot's widget.
    m_handle->move(m_dots[size_t(m_model.selected())]->pos());
    update();
}

void CurveChart::pressDot(int index, const QPointF &)
{
    // A press on the handle (index -1) keeps the current selection and drags that point.
    if (index >= 0)
        m_model.select(index);
    m_dragging = true;
    sync();
    // The handle is repainted because its colour depends on m_dragging.
    m_handle->update();
    emit edited();
}

void CurveChart::dragDot(const QPointF &chartPos)
{
    // Moves that arrive after a release, or with no press on a dot, are ignored.
    if (!m_dragging)
        return;
    // Only the pointer's Y reaches the model, converted to twips.
    m_model.dragTo(yToTwips(chartPos.y()));
    sync();
    emit edited();
}

void CurveChart::releaseDot()
{
    // A release changes nothing in the model, so no edited signal is emitted.
    m_dragging = false;
    m_handle->update();
    update();
}

void CurveChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setRenderHint(QPainter::Antialiasing);
    const CurveGeometry &g = m_model.geometry();
    const QRectF box = boxRect();

    // Box, grid and captions.
    p.setPen(Qt::NoPen);
    p.setBrush(BoxFill);
    p.drawRect(box);
    p.setPen(QPen(GuideLine, 1, Qt::DashLine));
    for (int i = 0; i < CurveEditModel::Points; ++i) {
        const double x = toPixels(m_model.dotX(i), 0).x();
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }
    const QFontMetrics fm(font());
    // Caption k marks the value k × axisStep, placed at the height that yForValue gives. For
    // example, with a step of 20, caption 3 is drawn at the line for 60.
    for (int k = 0; k < g.axisCaptions.size(); ++k) {
        const double y = toPixels(0, g.yForValue(k * g.axisStep)).y();
        p.setPen(QPen(GridLine, 1));
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        p.setPen(QPen(BoxBorder, 1));
        p.drawLine(QPointF(box.left() - 5, y), QPointF(box.left(), y));
        p.setPen(CaptionColor);
        // Captions are right-aligned in the strip left of the box, ending 12 pixels before the
        // box, and vertically centred on their grid line.
        p.drawText(QRectF(4, y - fm.height() / 2.0, box.left() - 12, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   g.axisCaptions.at(k));
    }
    p.setPen(QPen(BoxBorder, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);

    // The curve: seven segments over a light area.
    QPainterPath line;
    // The line starts at the first dot's centre and then runs to the end of each model segment in
    // turn, so the model's segments decide where the line goes.
    const auto centre = [&](int i) { return toPixels(m_model.dotX(i), m_model.dotCentre(i)); };
    line.moveTo(centre(0));
    for (int i = 0; i < CurveEditModel::Points - 1; ++i)
        line.lineTo(toPixels(m_model.segment(i).x2(), m_model.segment(i).y2()));
    QPainterPath area = line;
    // The area closes straight down to the box bottom under the last and first points before it is
    // filled.
    area.lineTo(centre(CurveEditModel::Points - 1).x(), box.bottom());
    area.lineTo(centre(0).x(), box.bottom());
    area.closeSubpath();
    p.fillPath(area, AreaColor);
    p.setPen(QPen(CurveColor, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);

    // The selected point: a guide to the axis and a value tag.
    const QPointF sel = centre(m_model.selected());
    p.setPen(QPen(HandleColor, 1, Qt::DashLine));
    p.drawLine(QPointF(box.left(), sel.y()), sel);
    const QString tag = QString::number(m_model.spinnerValue()) + QLatin1Char(' ') + m_captions.yUnit;
    QFont tagFont = font();
    tagFont.setBold(true);
    const QFontMetrics tfm(tagFont);
    const QSizeF ts(tfm.horizontalAdvance(tag) + 12, tfm.height() + 4);
    QRectF tr(QPointF(sel.x() + 14, sel.y() - ts.height() - 4), ts);
    // The tag normally sits up and to the right of the point. It flips to the left if it would
    // cross the box's right edge, and below the point if it would cross the top edge.
    if (tr.right() > box.right() - 2)
        tr.moveRight(sel.x() - 14);
    if (tr.top() < box.top() + 2)
        tr.moveTop(sel.y() + 6);
    p.setPen(QPen(HandleColor.darker(120), 1));
    p.setBrush(QColor(255, 247, 236));
    p.drawRoundedRect(tr, 4, 4);
    p.setFont(tagFont);
    p.setPen(HandleColor.darker(160));
    p.drawText(tr, Qt::AlignCenter, tag);
}

} // namespace krv
