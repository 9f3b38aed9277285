#pragma once
// The chart of a curve editor: the box with its grid and axis captions, the curve, the eight
// dots Dot(0)..Dot(7), the drag handle DotB and the X value boxes Text1(0)..Text1(7) under
// the dots. Positions come from the editing model in twips and are scaled to pixels here.
#include "curves/curveedit.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;

namespace krv {

class CurveChart;

// A dot of the chart. index -1 is the drag handle DotB.
class CurveDot : public QWidget
{
    Q_OBJECT
public:
    CurveDot(CurveChart *chart, int index);
    int index() const { return m_index; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    CurveChart *m_chart;
    int m_index;
    bool m_hover = false;
};

class CurveChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr double TwipsPerPixel = 8;

    CurveChart(CurveEditModel &model, const CurveCaptions &captions, QWidget *parent = nullptr);

    CurveEditModel &model() { return m_model; }
    QLineEdit *textBox(int i) const { return m_text[size_t(i)]; }
    CurveDot *dot(int i) const { return m_dots[size_t(i)]; }
    CurveDot *handle() const { return m_handle; }

    // Twips of the model <-> pixels of this widget.
    QPointF toPixels(double xTwips, double yTwips) const;
    double yToTwips(double yPixels) const;

    // Moves the dots and the handle to the model's positions and repaints.
    void sync();

    // Called by the dots.
    void pressDot(int index, const QPointF &chartPos);
    void dragDot(const QPointF &chartPos);
    void releaseDot();
    bool dragging() const { return m_dragging; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The model changed through the chart (selection or drag).
    void edited();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QRectF boxRect() const;
    void placeTextBoxes();

    CurveEditModel &m_model;
    CurveCaptions m_captions;
    std::array<CurveDot *, 8> m_dots {};
    CurveDot *m_handle = nullptr;
    std::array<QLineEdit *, 8> m_text {};
    QWidget *m_shape = nullptr; // Shape1: the box, for its geometry
    QLabel *m_xUnit = nullptr;
    bool m_dragging = false;
};

} // namespace krv
