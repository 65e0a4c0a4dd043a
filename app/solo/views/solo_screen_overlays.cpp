/*
 * Keeps the widgets that float over the solo screen in step with the controller's state. Each
 * refresh compares that state with the widgets that exist, then builds, updates or removes them,
 * so it can be called any number of times. Their buttons do not close them directly: they change
 * the controller or its state, and a later refresh draws the consequence. place sets the geometry
 * and stacking of the overlays that exist at that moment. Where a widget's own button may still be
 * running, its removal is put off to a later turn of the event loop.
 */
#include "solo/views/solo_screen_overlays.h"

#include "audio/remote_switch_controller.h"
#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/panels/live_headband_panel.h"
#include "biometrics/ui/panels/shot_review_panel.h"
#include "solo/screen/solo_training_aids.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/frame_ticker.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/shot_intake.h"
#include "solo/screen/solo_mode_hooks.h"
#include "solo/views/challenge_set_overlay.h"
#include "solo/views/challenge_setup_overlay.h"
#include "solo/views/countdown_banner.h"
#include "solo/views/match_complete_card.h"
#include "solo/views/overlay_texts.h"
#include "solo/views/panel_style.h"
#include "solo/views/position_change_card.h"
#include "solo/views/skip_sighting_dialog.h"
#include "solo/views/start_match_button.h"
#include "platform/debug_log.h"
#include "solo/screen/solo_rifle3p_controller.h"
#include "solo/screen/solo_rifle3p_finals_controller.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace tarvex::solo
{

// Being a child of the screen, this object is destroyed with it. The controller is held by
// reference and has to live at least as long.
SoloScreenOverlays::SoloScreenOverlays(HomeScreenController& controller, shell::FrameTicker* ticker, QWidget& screen)
    : QObject(&screen)
    , m_controller(controller)
    , m_ticker(ticker)
    , m_screen(screen)
{
    // The Shot Review panel shows only while the band is connected, also through a drop and its reconnect.
    connect(&m_controller.headband(), &biometrics::VelorinBandService::connectionStateChanged, this,
        &SoloScreenOverlays::refreshHeadbandPanels);
}

void SoloScreenOverlays::refresh()
{
    const HomeScreenState& state = m_controller.state;
    MatchCompletion& completion = m_controller.matchCompletion();

    // The card is built once, with the name and score of this moment; later refreshes leave it as
    // it is until it is no longer wanted.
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

    // Handles one banner slot: removes it, builds it, or hands new texts to the one that is there.
    // The action is connected only on building, so it must read the current state when it runs and
    // not rely on values from that refresh.
    const auto banner = [this](QPointer<CountdownBanner>& slot, bool shown, const QString& name,
                            CountdownBanner::Inputs inputs, auto action) {
        if (!shown) {
            // Deleting an empty slot does nothing, and a QPointer becomes null once its widget is
            // deleted, so the next refresh that needs the banner builds a new one.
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
        { shell::KitIcon::star, QStringLiteral("MATCH COMPLETE"),
            completionCountdownText(completion.completionCountdownSeconds()),
            QStringLiteral("VIEW RESULTS NOW"), soloColours::amber, 0.6 },
        [this] { m_controller.matchCompletion().finishCompletionCountdown(); });
    audio::RemoteSwitchController* remote = m_controller.remoteSwitch();
    // The inputs are put together even when the banner is not shown, which is why the countdown
    // needs a value for a missing remote.
    banner(m_recordBanner, remote && remote->remoteArmed(), QStringLiteral("recordCountdownBanner"),
        { shell::KitIcon::timer, recordCountdownText(remote ? remote->remoteCountdown() : 0),
            QStringLiteral("Fire a sighting shot to cancel"), QStringLiteral("NOW"), soloColours::orange,
            0.7 },
        [this] {
            // Asked for again at the press, since the remote may have gone or been replaced since
            // the banner was built.
            if (audio::RemoteSwitchController* armed = m_controller.remoteSwitch()) {
                armed->fireRemoteSwitch();
            }
        });

    refreshThreePositions();
    refreshHeadbandPanels();

    // Leaves out the time when the finished set is shown, so the setup overlay and the set overlay
    // are not wanted together.
    const bool settingUp
        = state.isCatchMe && m_controller.shotIntake().challengeSettingUp() && !state.showChallengeSet;
    const std::pair<int, int> played { state.virtualShotNumber, state.virtualShotCount };
    // The setup overlay takes its numbers only when built, so a change means a new one: going from
    // shot 3 of 10 to 4 of 10 deletes the old overlay here, and the block below builds the next in
    // the same refresh.
    if (m_challengeSetup && (!settingUp || played != m_challengeSetupShows)) {
        delete m_challengeSetup;
    }
    if (settingUp && !m_challengeSetup) {
        m_challengeSetup = new ChallengeSetupOverlay(played.first, played.second, &m_screen);
        m_challengeSetupShows = played;
        m_challengeSetup->show();
        // Placed at once, so that it covers the screen without waiting for the next layout.
        place();
    }
    const bool challengeSet = state.isCatchMe && state.showChallengeSet;
    if (challengeSet && !m_challengeSet) {
        // Like the setup overlay, this one is filled once; a missing target score is shown as 0.0,
        // and a missing event is taken as 10 m air rifle.
        ChallengeSetOverlay::Inputs inputs;
        inputs.virtualScores = state.catchMeVirtualScores;
        inputs.targetTotal = state.catchMeTargetScore.value_or(0.0);
        inputs.event = m_controller.event().value_or(training::EventType::airRifle10m);
        auto* overlay = new ChallengeSetOverlay(inputs, &m_screen);
        connect(overlay, &ChallengeSetOverlay::startPressed, this,
            [this] { m_controller.modeHooks().startCatchMeShooting(m_controller); });
        m_challengeSet = overlay;
        overlay->show();
        place();
    } else if (!challengeSet && m_challengeSet) {
        // Later: its own START may be the one running now.
        m_challengeSet->hide();
        // The slot is cleared by hand because the widget lives on until the event loop deletes it;
        // a refresh before then must already see the slot as empty.
        m_challengeSet->deleteLater();
        m_challengeSet = nullptr;
    }
}

// Handles the card that announces a position change and the button that starts the match part of a
// position. They exclude each other: the button is offered only while no change is pending.
void SoloScreenOverlays::refreshThreePositions()
{
    HomeScreenState& state = m_controller.state;
    // At most the controller of the running mode is used, and either may still be null, so each
    // step below tests for it.
    SoloRifle3PController* rifle = state.isRifle3PMatch ? m_controller.rifle3PController() : nullptr;
    SoloRifle3PFinalsController* final3P = state.isRifle3PFinals ? m_controller.rifle3PFinalsController() : nullptr;

    std::optional<training::RiflePosition> pending;
    if (state.positionChangePending && state.pendingPosition) {
        // A stored name that is not a known position gives none, and then no card is shown.
        pending = training::tryFromStoredName<training::RiflePosition>(*state.pendingPosition);
    }
    // Also true when another position is pending than the one on the card. The old card is then
    // hidden here and the new one built just below, in the same pass.
    if (!pending || (!rifle && !final3P) || pending != m_positionChangeFor) {
        // Later: the card's own button may be the one running now.
        if (m_positionChange) {
            m_positionChange->hide();
            m_positionChange->deleteLater();
        }
        m_positionChange = nullptr;
        m_positionChangeFor.reset();
    }
    if (pending && (rifle || final3P) && !m_positionChange) {
        auto* backdrop = new QWidget(&m_screen);
        backdrop->setObjectName(QStringLiteral("positionChangeBackdrop"));
        backdrop->setAttribute(Qt::WA_StyledBackground);
        // An alpha of 138 out of 255 darkens the screen by about 54 percent.
        backdrop->setStyleSheet(QStringLiteral("#positionChangeBackdrop { background: rgba(0, 0, 0, 138); }"));
        auto* centre = new QVBoxLayout(backdrop);
        const training::RiflePosition position = *pending;
        // The finals controller is not asked for a shot count; its card is given 10.
        PositionChangeCard::Inputs inputs { position, PositionChangeCard::positionBefore(position),
            rifle ? rifle->state().targetShotsPerPosition : 10, [this] { startPositionSighting(); },
            [this, position] { confirmSightingSkip(position); } };
        centre->addWidget(new PositionChangeCard(std::move(inputs), backdrop), 0, Qt::AlignCenter);
        m_positionChange = backdrop;
        m_positionChangeFor = position;
        backdrop->show();
    }

    std::optional<training::RiflePosition> startFor;
    if (!state.positionChangePending) {
        if (rifle) {
            const Rifle3PState current = rifle->state();
            // The button appears for a sighting phase that follows a position change, not for the
            // initial one.
            if (current.currentPhase == training::Position3PPhase::sighting && !current.isInitialSighting) {
                startFor = current.currentPosition;
            }
        } else if (final3P && final3P->phase() == training::Finals3PPhase::kneelingProneMatch
            && final3P->step() == training::KPBlockPosition::proneSighting) {
            startFor = training::RiflePosition::prone;
        }
    }
    if (!startFor) {
        if (m_startMatch) {
            // Hidden at once and deleted later, since this can run while the button's own click is
            // being handled.
            m_startMatch->hide();
            m_startMatch->deleteLater();
        }
        m_startMatch = nullptr;
    } else if (!m_startMatch) {
        m_startMatch = new StartMatchButton(*startFor, &m_screen);
        connect(m_startMatch, &QPushButton::clicked, this, &SoloScreenOverlays::startMatch);
        m_startMatch->show();
    } else {
        // A button that is already there is given the new position instead of being rebuilt.
        m_startMatch->setPosition(*startFor);
    }
}

// Runs from the card's sighting button. Only the 3P match controller has to be told; in the
// finals, taking the card away is enough.
void SoloScreenOverlays::startPositionSighting()
{
    HomeScreenState& state = m_controller.state;
    if (state.isRifle3PMatch) {
        if (SoloRifle3PController* rifle = m_controller.rifle3PController()) {
            rifle->acknowledgePositionChange();
        }
    } else if (state.isRifle3PFinals && m_controller.rifle3PFinalsController()) {
        debugPrint(QStringLiteral("🎯 3P Finals: Dismissed position prompt, sighting active"));
    }
    // The card goes on the next turn: its own button is still running.
    QPointer<SoloScreenOverlays> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self) {
                // Clearing the flag is enough to close the card, because refreshThreePositions
                // wants both the flag and a position.
                self->m_controller.state.positionChangePending = false;
                self->m_controller.requestUpdate();
            }
        },
        Qt::QueuedConnection);
}

// Asks before the sighting is skipped. Until the answer comes nothing is changed, and a no leaves
// the position card as it was.
void SoloScreenOverlays::confirmSightingSkip(training::RiflePosition position)
{
    QPointer<SoloScreenOverlays> self(this);
    QCoro::connect(askSkipSighting(&m_screen, position), this, [self](bool skip) {
        // The answer can come after the screen has closed, so self is tested before the controller
        // is reached through it.
        if (!self || !skip) {
            return;
        }
        HomeScreenState& state = self->m_controller.state;
        if (state.isRifle3PMatch) {
            if (SoloRifle3PController* rifle = self->m_controller.rifle3PController()) {
                rifle->skipPositionSighting();
            }
        } else if (SoloRifle3PFinalsController* final3P = self->m_controller.rifle3PFinalsController()) {
            final3P->skipRifle3PPosition();
        }
        // Cleared only after the controller has moved on, so the refresh that follows removes the
        // card and sees the new phase together.
        state.positionChangePending = false;
        state.pendingPosition.reset();
        self->m_controller.requestUpdate();
    });
}

void SoloScreenOverlays::startMatch()
{
    HomeScreenState& state = m_controller.state;
    if (state.isRifle3PMatch) {
        if (SoloRifle3PController* rifle = m_controller.rifle3PController()) {
            // Starting the match also settles a pending position change, so its card cannot come
            // up over the running match.
            rifle->startPositionMatch();
            state.positionChangePending = false;
            state.pendingPosition.reset();
        }
    } else if (SoloRifle3PFinalsController* final3P = m_controller.rifle3PFinalsController()) {
        final3P->startProneMatch();
    }
    QPointer<SoloScreenOverlays> self(this);
    // Queued so that the click is over before the screen updates, as that update may remove the
    // very button that was pressed.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self) {
                self->m_controller.requestUpdate();
            }
        },
        Qt::QueuedConnection);
}

// Called on a full refresh and on each change of the band's connection, so it reads only the state
// and the band and can run on its own.
void SoloScreenOverlays::refreshHeadbandPanels()
{
    const HomeScreenState& state = m_controller.state;
    biometrics::VelorinBandService& band = m_controller.headband();
    if (state.liveWidgetVisible && !m_livePanel) {
        // The panel reaches to x 340 and y 400. The two places of the review panel below, x 360
        // beside it and y 430 under it, leave a gap of 20 or 30 pixels.
        m_livePanel = new biometrics::LiveHeadbandPanel(band, QPointF(20, 100), QSizeF(320, 300), &m_screen);
        // Queued because closing leads to the delete below, which must not happen while the panel
        // is still sending this signal.
        connect(m_livePanel, &biometrics::FloatingPanelFrame::closeRequested, this,
            [this] { m_controller.trainingAids().closeLiveWidget(); }, Qt::QueuedConnection);
        m_livePanel->show();
        m_livePanel->raise();
    } else if (!state.liveWidgetVisible && m_livePanel) {
        delete m_livePanel;
    }
    // A dropped band takes the panel away but leaves shotReviewVisible as it is, so the panel can
    // return with the connection.
    const bool review = state.shotReviewVisible && band.isBandConnected();
    if (review && !m_reviewPanel) {
        // Beside the live panel on a wide window, under it on a narrow one: over the target face, never
        // over the score panel and the shot table of the side column.
        const QPointF position = m_screen.width() > 700 ? QPointF(360, 100) : QPointF(20, 430);
        m_reviewPanel = new biometrics::ShotReviewPanel(
            band, m_controller.services().preferences, position, QSizeF(320, 340), &m_screen);
        connect(m_reviewPanel, &biometrics::FloatingPanelFrame::closeRequested, this,
            [this] { m_controller.trainingAids().closeShotReview(); }, Qt::QueuedConnection);
        m_reviewPanel->show();
        m_reviewPanel->raise();
    } else if (!review && m_reviewPanel) {
        delete m_reviewPanel;
    }
}

// Sets the geometry of the overlays that exist and skips the empty slots. Each one is raised in
// list order, so where two overlap, the later in the list lies on top. Call it again when the
// screen changes size, since nothing here follows the size by itself.
void SoloScreenOverlays::place()
{
    const auto metrics = shell::ResponsiveMetrics::of(QSizeF(m_screen.size()));
    for (QWidget* overlay :
        { static_cast<QWidget*>(m_completeCard.data()), static_cast<QWidget*>(m_completionBanner.data()),
            static_cast<QWidget*>(m_recordBanner.data()), m_positionChange.data(),
            static_cast<QWidget*>(m_startMatch.data()), m_challengeSetup.data(), m_challengeSet.data() }) {
        if (overlay == nullptr) {
            continue;
        }
        if (overlay == m_positionChange) {
            overlay->setGeometry(m_screen.rect());
        } else if (overlay == m_completionBanner || overlay == m_recordBanner) {
            // Banners keep 16 pixels free on both sides, so a screen 1000 wide gives a banner of
            // 968; the distance from the top grows with the headline size.
            const int top = qRound(metrics.headlineSize());
            overlay->setGeometry(16, top, m_screen.width() - 32, overlay->sizeHint().height());
        } else if (overlay == m_startMatch) {
            // A size hint below the minimum size is widened to it, so the corner position is
            // worked out from the size the button really gets. On a 1000 by 700 screen a button of
            // 200 by 50 lands at 784, 634.
            const QSize size = overlay->sizeHint().expandedTo(overlay->minimumSize());
            overlay->setGeometry(m_screen.width() - 16 - size.width(), m_screen.height() - 16 - size.height(),
                size.width(), size.height());
        } else {
            overlay->setGeometry(m_screen.rect());
        }
        overlay->raise();
    }
    // Raised last, so the floating panels stay above the overlays, including those that cover the
    // whole screen. Their position is not touched.
    for (QWidget* panel : { static_cast<QWidget*>(m_livePanel.data()), static_cast<QWidget*>(m_reviewPanel.data()) }) {
        if (panel != nullptr) {
            panel->raise();
        }
    }
}

} // namespace tarvex::solo

#include "moc_solo_screen_overlays.cpp"
