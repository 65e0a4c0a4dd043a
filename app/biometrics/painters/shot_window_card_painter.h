#pragma once

#include "biometrics/band/shot_windows.h"
#include "biometrics/painters/card_curves.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QPen;
class QRectF;

namespace tarvex::biometrics
{

struct FocusRange;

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
    // Draws its curves through the kept picture, which outlives this painter: a replay builds a
    // painter per frame and moves only the playhead.
    ShotWindowCardPainter(Inputs inputs, std::shared_ptr<KeptCardCurves> kept);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const ShotWindowCardPainter& previous) const;

    const Inputs& inputs() const { return m_inputs; }
    const KeptCardCurves* kept() const { return m_kept.get(); }

    // Zero-phase exponential smoothing, forward then backward.
    static QList<double> smoothed(const QList<double>& values);

private:
    struct Layout;

    void paintAxis(QPainter& painter, const Layout& layout) const;
    void paintBreakMarker(QPainter& painter, const Layout& layout) const;
    // The row's curves come from the kept picture when there is one, else they are stroked here.
    struct RowCurves {
        QList<CardCurve> curves;
        const KeptCardCurves* kept = nullptr;
    };
    void paintFocusRow(QPainter& painter, const Layout& layout, const QRectF& row, const RowCurves& curves) const;
    void paintHeartRow(QPainter& painter, const Layout& layout, const QRectF& row, const RowCurves& curves) const;
    void paintTriggerRow(QPainter& painter, const Layout& layout, const QRectF& row, const RowCurves& curves) const;
    void paintRowHeader(QPainter& painter, const QRectF& row, const QString& title, const QString& subtitle) const;
    void paintAwaiting(QPainter& painter, const QRectF& row) const;
    // The curves of each row, in the order they are stroked.
    QList<CardCurve> focusCurves(const Layout& layout, const QRectF& row, const QRectF& band) const;
    QList<CardCurve> heartCurves(const Layout& layout, const QRectF& row, const QRectF& band) const;
    QList<CardCurve> triggerCurves(const Layout& layout, const QRectF& row, const QRectF& band) const;
    std::optional<CardCurve> curveOf(const QRectF& row, const QRectF& band, const QList<double>& values, int breakIndex,
        double fs, const QPen& stroke, std::optional<std::pair<double, double>> fixedRange, double reserve) const;
    void paintCurves(QPainter& painter, const Layout& layout, const RowCurves& curves) const;
    FocusRange focusRange() const;
    void paintDots(QPainter& painter, const Layout& layout, const QList<double>& times, double y, double radius,
        const QColor& colour) const;

    Inputs m_inputs;
    std::shared_ptr<KeptCardCurves> m_kept;
};

} // namespace tarvex::biometrics
