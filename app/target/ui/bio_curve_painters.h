#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>

#include <optional>

class QPainter;

namespace tarvex::target
{

// The focus history of a lane as one thin cyan line over 0..100.
class FocusSparklinePainter
{
public:
    explicit FocusSparklinePainter(QList<double> values);

    void paint(QPainter& painter, QSizeF size) const;
    // A new history is drawn when its length changed, or, at the same length, its last value.
    bool shouldRepaint(const FocusSparklinePainter& previous) const;
    const QList<double>& values() const { return m_values; }

private:
    QList<double> m_values;
};

// A biometric curve over 0..maximum in its colour, with an optional dashed marker level.
class BioCurvePainter
{
public:
    BioCurvePainter(
        QList<double> values, QColor colour, double maximum = 100.0, std::optional<double> marker = {});

    void paint(QPainter& painter, QSizeF size) const;
    // Drawn again unless the curve, the marker and the colour are all the same.
    bool shouldRepaint(const BioCurvePainter& previous) const;

private:
    QList<double> m_values;
    QColor m_colour;
    double m_maximum;
    std::optional<double> m_marker;
};

} // namespace tarvex::target
