#pragma once

#include "target/lane_bio_status.h"
#include "target/shot_bio_snapshot.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace tarvex::shell
{
class AnimationClock;
class FrameTicker;
class RealTimeTicker;
} // namespace tarvex::shell

namespace tarvex::target
{

class TvLiveFocusBlock;
class TvShotReviewBlock;

enum class TvBioBlockState { live, shot };

// The biometric block of a TV lane card: the live readings, or for 8 s after
// each new shot that shot's review. It eases the shown focus towards the live
// one, closes the eye on every blink and lets the heart pulse while there is
// a heart rate.
class TvBioBlock : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        std::optional<LaneBioStatus> live {};
        std::optional<ShotBioSnapshot> review {};
        // The size unit; the TV views pass one of their font sizes.
        double unit = 16.0;
    };

    static constexpr qint64 kReviewHoldMs = 8000;
    static constexpr qint64 kBlinkMs = 160;
    static constexpr qint64 kPulseHalfCycleMs = 900;
    static constexpr qint64 kCrossFadeMs = 300;

    // Timers and animations run on ticker (the view's own wall clock when none is given).
    explicit TvBioBlock(Inputs inputs, shell::FrameTicker* ticker = nullptr, QWidget* parent = nullptr);
    ~TvBioBlock() override;

    // The TV view's rebuild.
    void setInputs(Inputs inputs);

    TvBioBlockState mode() const { return m_mode; }
    double shownFocus() const { return m_shownFocus; }
    bool isBlinking() const { return m_blinking; }
    double heartPulse() const;
    bool isPulsing() const;
    // The card shown (or fading in); null when the block shows nothing.
    QWidget* shownCard() const;
    // Opacity of a card during the cross-fade, 1 once it is over.
    double cardOpacity(const QWidget* card) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applyBlink(const std::optional<int>& blinks);
    void applyHeartPulse();
    bool applyMode();
    void onFrame();
    void showCards(bool fade);
    void refreshLiveCard();
    void setCardOpacity(QWidget* card, double opacity);
    void endFade();

    Inputs m_inputs;
    shell::RealTimeTicker* m_ownTicker = nullptr;
    QPointer<shell::FrameTicker> m_ticker;
    double m_shownFocus = 0.0;
    double m_targetFocus = 0.0;
    std::optional<int> m_lastBlinkCount;
    bool m_blinking = false;
    quint64 m_blinkGeneration = 0;
    shell::AnimationClock* m_pulse;
    std::optional<int> m_lastShotSeen;
    std::optional<qint64> m_holdSince;
    quint64 m_holdGeneration = 0;
    TvBioBlockState m_mode = TvBioBlockState::live;
    TvLiveFocusBlock* m_liveCard = nullptr;
    TvShotReviewBlock* m_reviewCard = nullptr;
    QWidget* m_incoming = nullptr;
    QWidget* m_outgoing = nullptr;
    shell::AnimationClock* m_fade;
};

} // namespace tarvex::target
