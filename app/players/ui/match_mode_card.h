#pragma once

#include "players/ui/match_mode_cards.h"
#include "shell/ui/tappable_card.h"
#include "training/match_mode.h"

#include <functional>

namespace tarvex::shell
{
class AnimatedValue;
class AnimationClock;
class FrameTicker;
} // namespace tarvex::shell

namespace tarvex::players::ui
{

// A session card of the solo trainer home: an accent stripe along the left
// edge on an accent-tinted face, the icon, title, subtitle and an "ENTER" pill;
// a card under kDetailHeight shows only a small icon and the title. The
// selected card wears a thick accent border and a glow that pulses.
class MatchModeCard : public shell::TappableCard
{
    Q_OBJECT

public:
    static constexpr int kDetailHeight = 120;
    static constexpr int kHighlightMs = 150;
    static constexpr int kPulseMs = 1600;

    MatchModeCard(training::MatchMode mode, MatchModeCardData data, shell::FrameTicker* ticker = nullptr,
        QWidget* parent = nullptr);

    training::MatchMode mode() const { return m_mode; }
    const MatchModeCardData& data() const { return m_data; }
    QColor accent() const { return matchModeAccent(m_mode); }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The large card that leads the panel.
    bool isLead() const { return m_lead; }
    void setLead(bool lead);
    // The first card of the list takes the keyboard focus when first shown.
    bool isFirst() const { return m_first; }
    void setFirst(bool first);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    bool showsDetails() const { return height() >= kDetailHeight; }
    int subtitleMaxLines() const { return m_lead ? 8 : 4; }
    // The subtitle as drawn at the card's current width.
    QStringList subtitleLines() const;
    // 0 plain, 1 fully highlighted; eases between the two.
    double highlight() const;
    bool isPulsing() const;

    void activate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QRectF faceRect() const;
    QFont subtitleFont() const;
    void updatePulse();

    training::MatchMode m_mode;
    MatchModeCardData m_data;
    shell::FrameTicker* m_ticker;
    shell::AnimatedValue* m_highlight;
    shell::AnimationClock* m_pulse;
    std::function<void()> m_onTap;
    bool m_selected = false;
    bool m_lead = false;
    bool m_first = false;
    bool m_focusTaken = false;
};

} // namespace tarvex::players::ui
