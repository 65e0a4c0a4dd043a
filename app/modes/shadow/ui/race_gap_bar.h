#pragma once

#include "modes/shadow/race_gap.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace tarvex::shadow
{

// A running race's gap: the user's total, the status, the opponent's total, and under them a track
// filled from its centre towards the leader. Compact on the lane's mode panels; responsive (sized by
// the window) in the desktop side column. It reads its race on every refresh and hides while the
// source has none.
class RaceGapBar : public QWidget
{
    Q_OBJECT

public:
    enum class Layout { compact, responsive };
    using Source = std::function<std::optional<RaceGap>()>;

    RaceGapBar(Layout layout, Source source, QWidget* parent = nullptr);

    void refresh();
    const std::optional<RaceGap>& gap() const { return m_gap; }
    QString statusText() const;
    // The filled share of half the track, 0 when level or hidden.
    double fillFraction() const { return m_gap ? m_gap->fill : 0.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QRectF trackRect() const;

    Layout m_layout;
    Source m_source;
    std::optional<RaceGap> m_gap;
    QLabel* m_user;
    QLabel* m_status;
    QLabel* m_opponent;
};

} // namespace tarvex::shadow
