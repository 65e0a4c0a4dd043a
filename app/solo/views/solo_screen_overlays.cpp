#include "solo/views/solo_screen_overlays.h"

#include "audio/remote_switch_controller.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/frame_ticker.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/shot_intake.h"
#include "solo/screen/solo_mode_hooks.h"
#include "solo/views/challenge_setup_overlay.h"
#include "solo/views/countdown_banner.h"
#include "solo/views/match_complete_card.h"
#include "solo/views/overlay_texts.h"
#include "solo/views/panel_style.h"

#include <QWidget>

namespace tarvex::solo
{

SoloScreenOverlays::SoloScreenOverlays(HomeScreenController& controller, shell::FrameTicker* ticker, QWidget& screen)
    : QObject(&screen)
    , m_controller(controller)
    , m_ticker(ticker)
    , m_screen(screen)
{
}

void SoloScreenOverlays::refresh()
{
    const HomeScreenState& state = m_controller.state;
    MatchCompletion& completion = m_controller.matchCompletion();

    if (completion.completionCardVisible() && !m_completeCard) {
        const std::optional<players::Player> player = m_controller.presetPlayer();
        m_completeCard = new MatchCompleteCard(player ? std::optional<QString>(player->name) : std::nullopt,
            matchCompleteScoreText(state.decimalScoring, state.totalScore, state.totalDecimalScore,
                m_controller.preset().shotCount),
            m_ticker, &m_screen);
        connect(m_completeCard, &MatchCompleteCard::certificateRequested, this,
            [this] { m_controller.modeHooks().continueToCertificate(m_controller); });
        m_completeCard->show();
    } else if (!completion.completionCardVisible() && m_completeCard) {
        delete m_completeCard;
    }

    const auto banner = [this](QPointer<CountdownBanner>& slot, bool shown, const QString& name,
                            CountdownBanner::Inputs inputs, auto action) {
        if (!shown) {
            delete slot;
            return;
        }
        if (!slot) {
            slot = new CountdownBanner(name, inputs, &m_screen);
            connect(slot, &CountdownBanner::buttonPressed, this, action);
            slot->show();
        } else {
            slot->setInputs(inputs);
        }
    };
    banner(m_completionBanner, completion.completionCountdownVisible(),
        QStringLiteral("completionCountdownBanner"),
        { QStringLiteral("\u2605"), QStringLiteral("MATCH COMPLETE"),
            completionCountdownText(completion.completionCountdownSeconds()),
            QStringLiteral("VIEW RESULTS NOW"), soloColours::amber, 0.6 },
        [this] { m_controller.matchCompletion().finishCompletionCountdown(); });
    audio::RemoteSwitchController* remote = m_controller.remoteSwitch();
    banner(m_recordBanner, remote && remote->remoteArmed(), QStringLiteral("recordCountdownBanner"),
        { QStringLiteral("\u25F7"), recordCountdownText(remote ? remote->remoteCountdown() : 0),
            QStringLiteral("Fire a sighting shot to cancel"), QStringLiteral("NOW"), soloColours::orange,
            0.7 },
        [this] {
            if (audio::RemoteSwitchController* armed = m_controller.remoteSwitch()) {
                armed->fireRemoteSwitch();
            }
        });

    const bool settingUp = state.isCatchMe && m_controller.shotIntake().challengeSettingUp();
    if (settingUp && !m_challengeSetup) {
        // Without the challenge's own session there are no virtual shots to count.
        m_challengeSetup = new ChallengeSetupOverlay(0, 0, &m_screen);
        m_challengeSetup->show();
    } else if (!settingUp && m_challengeSetup) {
        delete m_challengeSetup;
    }
}

void SoloScreenOverlays::place()
{
    const auto metrics = shell::ResponsiveMetrics::of(QSizeF(m_screen.size()));
    for (QWidget* overlay :
        { static_cast<QWidget*>(m_completeCard.data()), static_cast<QWidget*>(m_completionBanner.data()),
            static_cast<QWidget*>(m_recordBanner.data()), m_challengeSetup.data() }) {
        if (overlay == nullptr) {
            continue;
        }
        if (overlay == m_completionBanner || overlay == m_recordBanner) {
            const int top = qRound(metrics.headlineSize());
            overlay->setGeometry(16, top, m_screen.width() - 32, overlay->sizeHint().height());
        } else {
            overlay->setGeometry(m_screen.rect());
        }
        overlay->raise();
    }
}

} // namespace tarvex::solo
