#pragma once

#include "shell/ui/animation_clock.h"
#include "players/ui/match_mode_cards.h"
#include "shell/ui/tappable_card.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::shell
{
class AnimatedValue;
class FrameTicker;
} // namespace tarvex::shell

namespace tarvex::players::ui
{

// One of the Academy's modes as a tile on the entry card.
struct AcademyModeTile {
    QString label;
    QString key;

    bool operator==(const AcademyModeTile&) const = default;
};

// The Academy's card on the solo trainer home, with its gold "PRO" badge.
// Open, it invites the player in and, when tall enough, shows the eight mode
// tiles in two rows of four, which light up one after another. Locked (the
// player's event is not a 10 m air event), it says so and ignores taps.
class AcademyEntryCard : public shell::TappableCard
{
    Q_OBJECT

public:
    static constexpr int kTilesHeight = 260;
    static constexpr int kTileEnterHeight = 58;
    static constexpr int kCycleMs = 4200;
    static constexpr int kHighlightMs = 150;

    explicit AcademyEntryCard(
        MatchModeCardData data, shell::FrameTicker* ticker = nullptr, QWidget* parent = nullptr);

    // The eight tiles, row by row.
    static const QList<AcademyModeTile>& modeTiles();
    // How brightly tile index glows at a point of the cycle (0 to 1): lit
    // during 0.16 of the cycle from index × 0.1, rising and falling smoothly.
    static double tileGlow(int index, double cycle);
    // The pulse every tile shares: three smooth rises and falls per cycle.
    static double tilePulse(double cycle);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);
    bool isFirst() const { return m_first; }
    void setFirst(bool first) { m_first = first; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    // The competitions the Academy's data hold, named in the description; none: the card's own figure.
    void setCompetitionCount(std::optional<int> count);
    // None: the tiles only light up; no tile reacts.
    void setOnAcademyMode(std::function<void(const QString& key)> onAcademyMode);

    bool showsTiles() const;
    // The tile views, row by row; empty while no tiles are shown.
    QList<QWidget*> tileViews() const;
    // The running shimmer clock, null while the card is locked or has no tile action.
    shell::AnimationClock* shimmerClock() const { return m_shimmer; }
    double highlight() const;

    // Title, tagline and pill texts as shown in the current state.
    QString tagline() const;
    QString description() const;
    QString pillText() const;

    void activate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateShimmer();
    void layoutTiles();
    QRectF tilesArea() const;

    MatchModeCardData m_data;
    shell::FrameTicker* m_ticker;
    shell::AnimatedValue* m_highlight;
    QPointer<shell::AnimationClock> m_shimmer;
    std::function<void()> m_onTap;
    std::function<void(const QString&)> m_onAcademyMode;
    QList<QWidget*> m_tiles;
    bool m_selected = false;
    bool m_locked = false;
    bool m_first = false;
    std::optional<int> m_competitions;
};

} // namespace tarvex::players::ui
