#pragma once

#include "biometrics/band/shot_windows.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;
class QPen;
class QRectF;

namespace tarvex::biometrics
{

// FOCUS, HEART and TRIGGER of the last shots on one -10 s ... +5 s axis around the break.
// A value object: a change of any input means a new painter.
class ShotWindowCardPainter
{
public:
    struct Inputs {
        // Oldest first; the last element is the most recent shot.
        QList<FocusShotWindow> focusWindows;
        QList<EcgShotWindow> heartWindows;
        QList<EmgShotWindow> triggerWindows;
        bool overlay = false;
        double fontSize = 12;
        // Seconds from the break; later samples are not drawn yet.
        double playhead = 5;
        std::optional<QString> heartRateText;
    };

    explicit ShotWindowCardPainter(Inputs inputs);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const ShotWindowCardPainter& previous) const;

    const Inputs& inputs() const { return m_inputs; }

    // Zero-phase exponential smoothing, forward then backward.
    static QList<double> smoothed(const QList<double>& values);

private:
    struct Layout;

    void paintAxis(QPainter& painter, const Layout& layout) const;
    void paintBreakMarker(QPainter& painter, const Layout& layout) const;
    void paintFocusRow(QPainter& painter, const Layout& layout, const QRectF& row) const;
    void paintHeartRow(QPainter& painter, const Layout& layout, const QRectF& row) const;
    void paintTriggerRow(QPainter& painter, const Layout& layout, const QRectF& row) const;
    void paintRowHeader(QPainter& painter, const QRectF& row, const QString& title, const QString& subtitle) const;
    void paintAwaiting(QPainter& painter, const QRectF& row) const;
    void paintCurve(QPainter& painter, const Layout& layout, const QRectF& row, const QList<double>& values,
        int breakIndex, double fs, const QPen& stroke, std::optional<std::pair<double, double>> fixedRange,
        double reserve) const;
    void paintDots(QPainter& painter, const Layout& layout, const QList<double>& times, double y, double radius,
        const QColor& colour) const;

    Inputs m_inputs;
};

} // namespace tarvex::biometrics
