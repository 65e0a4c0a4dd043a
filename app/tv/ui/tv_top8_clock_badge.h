#pragma once

#include "display_protocol/tv_view_data.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace tarvex::tv
{

// The Top 8 header's clock: the phase (SIGHT in blue, MATCH in green) and the time, which turns
// orange in the last 299 s and reads TIME UP in red once a set duration has run out.
class TvClockBadge : public QWidget
{
public:
    explicit TvClockBadge(QWidget* parent = nullptr);

    void setTimer(const display_protocol::TvTimerUpdate& timer, double base);

    QString label() const;
    QString timeText() const;
    QColor phaseColour() const;
    QColor timeColour() const;
    bool timeUp() const;
    bool pauseMark() const { return m_timer.isPaused; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    display_protocol::TvTimerUpdate m_timer;
    double m_base = 20.0;
};

} // namespace tarvex::tv
