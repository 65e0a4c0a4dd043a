#pragma once

#include "modes/challenges/catch_me/catch_me_progress.h"
#include "modes/challenges/catch_me/catch_me_session.h"
#include "modes/challenges/trainer_certificate.h"
#include "modes/mode_timers.h"
#include "solo/screen/solo_catch_me_steps.h"
#include "training/event_type.h"

#include <QList>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::solo
{
class HomeScreenController;
}

namespace tarvex::modes
{

class CatchMeService;

// How a finished desktop run is told: the screen's dialogs and the certificate page, supplied by
// the modes' screens. Every call gets the shooting screen's controller.
struct CatchMeScreenPresenter {
    std::function<void(solo::HomeScreenController&, int streakBefore, const CatchMeSession& run)> showFail;
    std::function<void(solo::HomeScreenController&, CatchMeStage stage, const CatchMeProgress& after,
        const CatchMeSession& run, bool cleared, training::EventType event)>
        showSuccess;
    std::function<void(solo::HomeScreenController&, int streakBefore, const CatchMeSession& run)> showNotRecorded;
    std::function<void(solo::HomeScreenController&, const TXTrainerCertificate& certificate)> openCertificate;
};

// Waits and draws of the desktop run; tests shorten and seed them.
struct CatchMeScreenTimings {
    std::chrono::milliseconds playbackInitLimit { 10000 };
    std::chrono::milliseconds shotInitLimit { 5000 };
    std::chrono::milliseconds virtualShotGap { 5000 };
};

// A Zirav Ov run on the solo shooting screen: the player's run at the current stage, the ghost's
// shots played into the session under a held clock, every match shot checked, and the outcome.
class CatchMeScreenFlow : public solo::SoloCatchMeSteps
{
    Q_OBJECT

public:
    // Seconds 0..20 added to the 50 s that a virtual shot burns.
    using BurnDraw = std::function<int()>;
    using ShotSound = std::function<void(const QString& weapon)>;

    CatchMeScreenFlow(solo::HomeScreenController& screen, CatchMeService& service, ModeTimerSource& timers,
        CatchMeScreenPresenter presenter, CatchMeScreenTimings timings = {}, BurnDraw burn = {},
        ShotSound sound = {});
    ~CatchMeScreenFlow() override;

    std::optional<double> requiredAverage() const override;

    void init() override;
    void startPlayback() override;
    QCoro::Task<> onShot(training::Shot shot, bool isVirtual) override;
    void startShooting() override;
    QCoro::Task<> complete() override;

    const QList<training::Shot>& virtualShots() const { return m_virtualShots; }
    // The service's live run, none before the start and after the end.
    std::optional<CatchMeSession> activeRun() const;
    bool isPlayingVirtualShots() const { return m_playing; }
    bool targetReached() const { return m_targetReached; }

Q_SIGNALS:
    void initFinished();

private:
    QCoro::Task<> initCatchMe();
    QCoro::Task<> runInit();
    QCoro::Task<> startCatchMePlayback();
    QCoro::Task<> playVirtualShots();
    QCoro::Task<> waitForInit(std::chrono::milliseconds limit, bool& timedOut);
    QCoro::Task<bool> pause(std::chrono::milliseconds span);
    bool shown() const;
    void setChallengeView(bool settingUp, bool challengeSet);

    solo::HomeScreenController& m_screen;
    CatchMeService& m_service;
    ModeTimerSource& m_timers;
    CatchMeScreenPresenter m_presenter;
    CatchMeScreenTimings m_timings;
    BurnDraw m_burn;
    ShotSound m_sound;
    bool m_initRunning = false;
    QList<training::Shot> m_virtualShots;
    bool m_playing = false;
    bool m_targetReached = false;
    bool m_completing = false;
};

} // namespace tarvex::modes
