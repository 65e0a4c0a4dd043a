#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>

class QPainter;

namespace tarvex::biometrics
{

struct GhostRange {
    double low = 0.0;
    double high = 1.0;

    bool operator==(const GhostRange&) const = default;
};

// The windows around earlier shots drawn faint and the latest bold, on one shared range, the break marked.
class WindowGhostsPainter
{
public:
    WindowGhostsPainter(QList<QList<double>> earlier, QList<double> latest, int breakIndex, QColor colour);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const WindowGhostsPainter& previous) const;

    // Lowest to highest finite value of every curve, widened by 8 % of the span each side; a flat set
    // spans [v, v + 1] and one without a finite value [0, 1].
    static GhostRange sharedRange(const QList<QList<double>>& curves);

private:
    QList<QList<double>> m_earlier;
    QList<double> m_latest;
    int m_breakIndex;
    QColor m_colour;
};

} // namespace tarvex::biometrics
