#pragma once

#include <QColor>
#include <QWidget>

namespace tarvex::solo
{

// A right-pointing arrow turned clockwise (screen y down) by atan2(y, x) of a
// shot's position: it points from the centre towards the shot.
class DirectionArrow : public QWidget
{
    Q_OBJECT

public:
    DirectionArrow(double x, double y, double side, const QColor& colour, QWidget* parent = nullptr);

    // Degrees, clockwise on screen.
    double angleDegrees() const { return m_degrees; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_degrees;
    double m_side;
    QColor m_colour;
};

} // namespace tarvex::solo
