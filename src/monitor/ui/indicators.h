#pragma once
// Drawn indicators of the monitoring page: lamp shapes, contact drawings, breaker lines and the
// symbols of the mimic display.
#include "monitor/displayupdate.h"

#include <QPointer>
#include <QWidget>

namespace krv {

QColor fillColor(Fill f);

// A round lamp filled with one colour (the window's `Test_Lamp`, `Test_Misc_Lamp`, TXD/RXD lamps).
class LampShape : public QWidget
{
    Q_OBJECT
public:
    explicit LampShape(const QString &name, int diameter = 16, QWidget *parent = nullptr);
    Fill fill() const { return m_fill; }
    void setFill(Fill f);
    QSize sizeHint() const override { return {m_d + 2, m_d + 2}; }

signals:
    void fillChanged(krv::Fill f);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_d;
    Fill m_fill = Fill::White;
};

// One of the two drawings of a digital input contact: closed (`Line4`) or open (`Line3`).
class ContactLine : public QWidget
{
    Q_OBJECT
public:
    ContactLine(const QString &name, bool closed, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {40, 16}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_closed;
};

// A horizontal bus line with a breaker in the middle, drawn closed while its lamp is green.
class BreakerLine : public QWidget
{
    Q_OBJECT
public:
    explicit BreakerLine(LampShape *lamp, QWidget *parent = nullptr);
    bool closed() const;
    QSize sizeHint() const override { return {150, 70}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPointer<LampShape> m_lamp;
};

// Symbol of a source or of the load in the mimic display.
class MimicSymbol : public QWidget
{
    Q_OBJECT
public:
    enum Kind { Mains, Generator, Load };
    explicit MimicSymbol(Kind kind, QWidget *parent = nullptr);
    // The source is live (its "normal" lamp is green): drawn in colour, else grey.
    void setLive(bool live);
    QSize sizeHint() const override { return {76, 76}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Kind m_kind;
    bool m_live = false;
};

} // namespace krv
