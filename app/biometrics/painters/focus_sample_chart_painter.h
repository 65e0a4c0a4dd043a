#pragma once

#include <QList>
#include <QSizeF>

class QPainter;

namespace tarvex::biometrics
{

// A made-up focus curve that shows what the headband's focus tracking looks like; it takes no data.
class FocusSampleChartPainter
{
public:
    void paint(QPainter& painter, QSizeF size) const;
    // The picture never changes.
    bool shouldRepaint(const FocusSampleChartPainter& previous) const;

    // The 101 values before clamping.
    static QList<double> sampleCurve();
};

} // namespace tarvex::biometrics
