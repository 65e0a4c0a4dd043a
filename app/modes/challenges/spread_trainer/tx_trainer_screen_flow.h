#pragma once

#include "modes/challenges/spread_trainer/tx_challenge_desktop.h"
#include "solo/screen/solo_tx_challenge_steps.h"

namespace tarvex::modes
{

// A VE Divodavodo run on the solo shooting screen: the player's run (or the resumed session's own
// run), every match shot judged, the first RED ending the run, and the end of the match completed
// exactly once, whether by the last shot or by the screen's match end.
class TxTrainerScreenFlow : public solo::SoloTxChallengeSteps
{
    Q_OBJECT

public:
    TxTrainerScreenFlow(solo::HomeScreenController& screen, TXTrainerService& service,
        TxChallengeScreenPresenter presenter, TxChallengeScreenTimings timings);

    void init() override;
    QCoro::Task<> onShot(training::Shot shot) override;
    QCoro::Task<> complete() override;
    std::optional<TrainerMinimum> trainerMinimum() const override;
    bool starting() const { return m_starting; }
    int completions() const { return m_completions; }

Q_SIGNALS:
    void initFinished();

private:
    QCoro::Task<> initTxChallenger();
    QCoro::Task<> showTxChallengerResult(int streakBefore);
    SoloTxTrainerOutcome outcomeOf(SoloTxTrainerOutcomeKind kind, int streakBefore) const;

    solo::HomeScreenController& m_screen;
    TXTrainerService& m_service;
    TxChallengeScreenPresenter m_presenter;
    TxChallengeScreenTimings m_timings;
    bool m_starting = false;
    int m_completions = 0;
};

} // namespace tarvex::modes
