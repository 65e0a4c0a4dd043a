#pragma once

#include <QSizeF>

class QPainter;

namespace tarvex::biometrics
{

// The live Focus and Distraction bars, alpha's share shown inside the distraction bar.
class FocusLevelBarsPainter
{
public:
    FocusLevelBarsPainter(double focus, double distraction, double alpha, double axisFontSize, double valueFontSize,
        double titleFontSize);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const FocusLevelBarsPainter& previous) const;

private:
    double m_focus;
    double m_distraction;
    double m_alpha;
    double m_axisFontSize;
    double m_valueFontSize;
    double m_titleFontSize;
};

} // namespace tarvex::biometrics
