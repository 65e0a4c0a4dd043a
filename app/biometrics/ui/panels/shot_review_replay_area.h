#pragma once

#include "biometrics/painters/shot_window_card_painter.h"

#include <QWidget>

#include <optional>

namespace tarvex::biometrics
{

// The animated shot window card of the Shot Review panel; a tap asks for the replay again.
class ShotReviewReplayArea : public QWidget
{
    Q_OBJECT

public:
    explicit ShotReviewReplayArea(QWidget* parent = nullptr);

    // Repaints only when the card's repaint test asks for it.
    bool setCard(ShotWindowCardPainter card);
    const std::optional<ShotWindowCardPainter>& card() const { return m_card; }

    // Round(60000 / median interval) + " bpm" from at least 4 beats in the 5 s before the break.
    static std::optional<QString> heartRateText(const QList<double>& beatsRel);

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<ShotWindowCardPainter> m_card;
};

} // namespace tarvex::biometrics
