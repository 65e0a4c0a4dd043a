#pragma once

#include "modes/solo_finals.h"
#include "solo/screen/solo_finals_controller.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

namespace tarvex::audio
{
class AnnouncementService;
}

namespace tarvex::modes
{

// The solo screen's ISSF final: the lane's engine with the screen's log texts, speaking through
// the screen's announcer. The screen plays the adapter's part: it feeds the match shots, asks the
// gates and completes the match.
class SoloFinalsScreenController : public solo::SoloFinalsController
{
public:
    SoloFinalsScreenController(audio::AnnouncementService* announcer, ModeTimerSource& timers);
    ~SoloFinalsScreenController() override;

    solo::FinalsPhase phase() const override;
    void moveToPhase(solo::FinalsPhase phase) override;
    std::chrono::seconds phaseTime() const override;
    void skipPhaseManually() override;
    void attach(solo::HomeScreenController& screen) override;
    void detach() override;
    void dispose() override;

    bool isBreak() const override;
    bool loadShown() const override;
    bool startShown() const override { return m_engine.startShown(); }
    bool lateFlag() const override;
    void onFinalsShotCompleted() override;
    void resumeFromShots(solo::FinalsPhase phase, int matchShots) override;

    SoloFinals& engine() { return m_engine; }

private:
    void recordZero(solo::HomeScreenController& screen, const Json& map);

    SoloFinals m_engine;
    QList<QMetaObject::Connection> m_connections;
    // Zeros handed to the screen's shot intake and not through it yet: the final counted them
    // itself, and they pass the break and LOAD gates as its own.
    int m_zerosInFlight = 0;
};

} // namespace tarvex::modes
