/*
 * Shows one of two cards, live readings or the review of a new shot, and animates the change
 * between them. New inputs pass through setInputs, which updates the focus target, blink, pulse
 * and mode before showCards picks the card and refreshes it. Frames from the ticker ease the shown
 * focus in between, and delayed calls end a blink or a hold. Those calls can't be taken back, so
 * each carries a generation number and does nothing once a newer one has been issued. All timing
 * comes from the one ticker.
 */
#include "target/ui/tv_bio_block.h"

#include "shell/ui/animation_clock.h"
#include "shell/ui/real_time_ticker.h"
#include "target/ui/tv_live_focus_block.h"
#include "target/ui/tv_shot_review_block.h"

#include <QGraphicsOpacityEffect>
#include <QResizeEvent>

#include <cmath>

namespace tarvex::target
{

namespace
{

// Share of the remaining gap covered per frame, so the speed depends on the frame rate and not on
// elapsed time.
constexpr double kFocusEasing = 0.1;
constexpr double kFocusSettled = 0.01;
constexpr double kPulseDepth = 0.15;
constexpr double kHeightUnits = 3.2;

} // namespace

// Starts at the live focus instead of easing up from 0, and takes the first blink count as a
// baseline so that it does not count as a blink. The mode must be settled before showCards reads
// it.
TvBioBlock::TvBioBlock(Inputs inputs, shell::FrameTicker* ticker, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("tvBioBlock"));
    if (ticker == nullptr) {
        m_ownTicker = new shell::RealTimeTicker(this);
        // The block's own clock stays muted until showEvent, so a block that is not shown does not
        // animate.
        m_ownTicker->setMuted(true);
        ticker = m_ownTicker;
    }
    m_ticker = ticker;
    m_pulse = new shell::AnimationClock(ticker, kPulseHalfCycleMs, this);
    m_fade = new shell::AnimationClock(ticker, kCrossFadeMs, this);
    connect(m_pulse, &shell::AnimationClock::valueChanged, this, [this] { refreshLiveCard(); });
    connect(m_fade, &shell::AnimationClock::valueChanged, this, [this](double v) {
        setCardOpacity(m_incoming, v);
        setCardOpacity(m_outgoing, 1.0 - v);
    });
    connect(m_fade, &shell::AnimationClock::completed, this, [this] { endFade(); });
    // The shown focus follows the live one on every frame for the life of the block.
    connect(ticker, &shell::FrameTicker::tick, this, [this] { onFrame(); });
    // Paired with releaseFrames in the destructor.
    ticker->acquireFrames();

    m_shownFocus = m_targetFocus = m_inputs.live ? m_inputs.live->focus : 0;
    m_lastBlinkCount = m_inputs.live ? m_inputs.live->blinks : std::nullopt;
    applyHeartPulse();
    applyMode();
    showCards(false);
}

TvBioBlock::~TvBioBlock()
{
    // Outdates delayed calls that are still queued for this block.
    ++m_blinkGeneration;
    ++m_holdGeneration;
    // A ticker passed in may be gone already, in which case the QPointer is null. The block's own
    // ticker is a child and is still alive here.
    if (m_ticker) {
        m_ticker->releaseFrames();
    }
}

void TvBioBlock::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    m_targetFocus = m_inputs.live ? m_inputs.live->focus : 0;
    applyBlink(m_inputs.live ? m_inputs.live->blinks : std::nullopt);
    applyHeartPulse();
    const bool modeChanged = applyMode();
    showCards(modeChanged);
}

void TvBioBlock::applyBlink(const std::optional<int>& blinks)
{
    // Needs a rise between two known counts, such as 7 to 8. A lower count is no blink and simply
    // becomes the new baseline.
    if (blinks && m_lastBlinkCount && *m_lastBlinkCount < *blinks) {
        m_blinking = true;
        // A second blink 100 ms after the first outdates the first call, so the eye opens at 260
        // ms and not at 160 ms.
        const quint64 generation = ++m_blinkGeneration;
        m_ticker->callAfter(kBlinkMs, this, [this, generation] {
            if (generation != m_blinkGeneration) {
                return;
            }
            m_blinking = false;
            refreshLiveCard();
        });
    }
    // A gap in the readings keeps the old baseline: 8, none, 9 still counts as a blink.
    if (blinks) {
        m_lastBlinkCount = blinks;
    }
}

void TvBioBlock::applyHeartPulse()
{
    // The clock runs 0 to 1 and back; the heart is full size at 0.
    if (m_inputs.live && m_inputs.live->bpm) {
        // setInputs can come at any point of a beat; restarting a running clock each time would
        // make the heart jump.
        if (!m_pulse->isAnimating()) {
            m_pulse->repeatReversing();
        }
    } else {
        m_pulse->stop();
        m_pulse->setValue(0.0);
    }
}

// Decides between review and live and returns whether the mode changed, which tells showCards
// whether to fade. The last shot number outlives the review, so the same shot coming back starts
// no new hold.
bool TvBioBlock::applyMode()
{
    const qint64 now = m_ticker->elapsedMs();
    TvBioBlockState mode = TvBioBlockState::live;
    if (!m_inputs.review) {
        m_holdSince.reset();
    } else {
        if (m_inputs.review->shot != m_lastShotSeen) {
            m_lastShotSeen = m_inputs.review->shot;
            m_holdSince = now;
        }
        if (m_holdSince && now - *m_holdSince < kReviewHoldMs) {
            mode = TvBioBlockState::shot;
        } else {
            m_holdSince.reset();
        }
    }
    // Raised in live mode too, so that removing the review also cancels the pending end of its
    // hold.
    const quint64 generation = ++m_holdGeneration;
    if (mode == TvBioBlockState::shot) {
        // The call is set up again on each update with the time that is left: 3000 ms into a hold
        // it is due in 5000 ms.
        const qint64 rest
            = m_holdSince ? std::max<qint64>(0, kReviewHoldMs - (now - *m_holdSince)) : kReviewHoldMs;
        m_ticker->callAfter(rest, this, [this, generation] {
            if (generation != m_holdGeneration) {
                return;
            }
            m_holdSince.reset();
            m_mode = TvBioBlockState::live;
            showCards(true);
        });
    }
    const bool changed = mode != m_mode;
    m_mode = mode;
    return changed;
}

void TvBioBlock::onFrame()
{
    const double candidate = m_shownFocus + (m_targetFocus - m_shownFocus) * kFocusEasing;
    if (std::abs(candidate - m_shownFocus) > kFocusSettled) {
        m_shownFocus = candidate;
        refreshLiveCard();
    }
}

double TvBioBlock::heartPulse() const
{
    return 1.0 - kPulseDepth * m_pulse->value();
}

bool TvBioBlock::isPulsing() const
{
    return m_pulse->isAnimating();
}

QWidget* TvBioBlock::shownCard() const
{
    return m_incoming;
}

double TvBioBlock::cardOpacity(const QWidget* card) const
{
    // A hidden card counts as 0 even though it carries no effect; a visible card without an effect
    // is fully opaque.
    if (card == nullptr || card->isHidden()) {
        return 0.0;
    }
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(card->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// Cards are created when first needed and then kept, hidden while not in use. The height is set
// before the card is placed, because the card takes the block's whole rect.
void TvBioBlock::showCards(bool fade)
{
    QWidget* wanted = nullptr;
    if (m_mode == TvBioBlockState::shot && m_inputs.review) {
        if (m_reviewCard == nullptr) {
            m_reviewCard = new TvShotReviewBlock(*m_inputs.review, m_inputs.unit, this);
        }
        wanted = m_reviewCard;
    } else if (m_inputs.live) {
        if (m_liveCard == nullptr) {
            m_liveCard = new TvLiveFocusBlock(
                { *m_inputs.live, m_shownFocus, m_blinking, heartPulse(), m_inputs.unit }, m_ticker, this);
        }
        wanted = m_liveCard;
    }
    refreshLiveCard();
    if (m_reviewCard && m_inputs.review) {
        m_reviewCard->setInputs(*m_inputs.review, m_inputs.unit);
    }
    const int height = wanted ? static_cast<int>(std::lround(kHeightUnits * m_inputs.unit)) : 0;
    setFixedHeight(height);
    // An update that keeps the same card returns here and lets a running fade go on.
    if (wanted == m_incoming) {
        return;
    }
    m_fade->stop();
    // Must run before m_incoming changes: it hides the old outgoing card and brings the half-faded
    // one to full opacity, so no more than two cards take part in a fade.
    endFade();
    QWidget* previous = m_incoming;
    m_incoming = wanted;
    if (wanted == nullptr) {
        if (previous) {
            previous->hide();
        }
        return;
    }
    wanted->setGeometry(rect());
    wanted->show();
    wanted->raise();
    if (fade && previous != nullptr) {
        // Both cards stay visible during the fade; endFade hides this one when the clock
        // completes.
        m_outgoing = previous;
        setCardOpacity(m_incoming, 0.0);
        m_fade->forward(0.0);
    } else {
        if (previous) {
            previous->hide();
        }
        setCardOpacity(m_incoming, 1.0);
    }
}

// Also serves to cut a fade short, and does no harm when none is running.
void TvBioBlock::endFade()
{
    if (m_outgoing) {
        m_outgoing->hide();
        // Drops the effect now, so the card is opaque the next time it is shown.
        setCardOpacity(m_outgoing, 1.0);
        m_outgoing = nullptr;
    }
    setCardOpacity(m_incoming, 1.0);
}

void TvBioBlock::setCardOpacity(QWidget* card, double opacity)
{
    if (card == nullptr) {
        return;
    }
    // Cards are drawn straight until a fade needs the effect.
    if (opacity >= 1.0) {
        // Qt deletes the installed effect when another one or null is set, so no pointer to it is
        // kept.
        card->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(card->graphicsEffect());
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(card);
        card->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

void TvBioBlock::refreshLiveCard()
{
    if (m_liveCard && m_inputs.live) {
        m_liveCard->setInputs({ *m_inputs.live, m_shownFocus, m_blinking, heartPulse(), m_inputs.unit });
    }
}

void TvBioBlock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The hidden card is resized as well, so both match the block whichever is shown next.
    for (QWidget* card : { static_cast<QWidget*>(m_liveCard), static_cast<QWidget*>(m_reviewCard) }) {
        if (card) {
            card->setGeometry(rect());
        }
    }
}

void TvBioBlock::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_ownTicker) {
        m_ownTicker->setMuted(false);
    }
}

void TvBioBlock::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_ownTicker) {
        m_ownTicker->setMuted(true);
    }
}

} // namespace tarvex::target

#include "moc_tv_bio_block.cpp"
