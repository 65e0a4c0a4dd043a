#pragma once

#include "modes/mode_timers.h"
#include "platform/json.h"
#include "training/stored_names.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace tarvex::modes
{

// The stages of a solo ISSF final, in order.
enum class SoloFinalsPhase { sighting, firstStage, secondStage, completed };

// Sighting 300 s, first stage 250 s, second stage 50 s, completed 0.
std::chrono::seconds soloFinalsPhaseClock(SoloFinalsPhase phase);

// Where a phase stands between its range commands. One value, so that a break, a LOAD, a running
// series and the clock that measures them can never disagree: the flags of the state and the
// kind of the running timer are both read off it.
enum class SoloFinalsStep {
    // No timer: the final is over, or a phase was left and the next has not begun.
    idle,
    // The sighting clock runs.
    sightingClock,
    // The first LOAD of the first stage: no flag, START to come, a shot already counts.
    firstLoad,
    // LOAD is out and START is to come.
    load,
    // START was given: the series or shot clock runs and no shot has been fired since.
    started,
    // Shots were fired since START (or since the first LOAD); the series clock runs on.
    firing,
    seriesBreak,
    stageBreak,
    eliminationBreak,
    shotBreak,
};

struct SoloFinalsState {
    SoloFinalsPhase phase = SoloFinalsPhase::sighting;
    std::chrono::seconds phaseDuration { 300 };
    // Read off the step; never set on their own.
    bool isBreak = false;
    // LOAD was given and START has not followed yet.
    bool loadShown = false;
    // START was given and no shot has been fired since.
    bool startShown = false;
    SoloFinalsStep step = SoloFinalsStep::idle;

    bool operator==(const SoloFinalsState&) const = default;

    // The state of a phase at a step, its flags read off the step.
    static SoloFinalsState at(SoloFinalsPhase phase, std::chrono::seconds duration, SoloFinalsStep step);
};

// The clock badge of a final.
struct FinalsBadge {
    QString text;
    // -1: no countdown.
    int seconds = -1;

    bool operator==(const FinalsBadge&) const = default;
};

// How one side of the final words its log lines: a prefix before every line and the lines that
// differ between the lane and the solo screen. "%1"... are the numbers of each line.
struct SoloFinalsLogTexts {
    QString prefix;
    QString resettingSeries;
    QString startingFirstStage;
    QString startingSecondStage;
    QString notifyingAdvance;
    QString breakEnded;
    QString seriesBreak;
    QString shotCompleted;
    QString seriesCompleted;
    QString movingToSeries2;
    QString firstStageCompleted;
    QString eliminationCompleted;
    // The solo screen logs every tick of the clock.
    bool logsTicks = false;

    static SoloFinalsLogTexts lane();
    static SoloFinalsLogTexts soloScreen();
};

// The spoken line of a final place in a field of 8.
QString finalsMedalLine(int place);

// One solo ISSF final: the phase clock, the range commands, the breaks, the counting per series
// and stage, and the unfired shots recorded as zeros. It speaks through its sink and never
// touches the target, the shots or the database; whoever owns it feeds it the match shots.
class SoloFinals : public QObject
{
    Q_OBJECT

public:
    using AnnounceSink = std::function<void(const QString&)>;

    SoloFinals(AnnounceSink announce, ModeTimerSource& timers,
        SoloFinalsLogTexts texts = SoloFinalsLogTexts::lane(), QObject* parent = nullptr);
    ~SoloFinals() override;

    void updatePhase(SoloFinalsPhase phase);
    // One match shot; never for sighting shots.
    void onFinalsShotCompleted();
    void skipPhaseManually();
    void dispose();

    bool isCompleted() const { return m_state.phase == SoloFinalsPhase::completed; }
    const SoloFinalsState& state() const { return m_state; }
    SoloFinalsPhase phase() const { return m_state.phase; }
    bool isBreak() const { return m_state.isBreak; }
    bool loadShown() const { return m_state.loadShown; }
    bool startShown() const { return m_state.startShown; }
    bool lateFlag() const { return m_lateFlag; }
    std::chrono::seconds remaining() const { return m_remaining; }
    int seriesIndex() const { return m_seriesIndex; }
    int shotIndex() const { return m_shotIndex; }
    int shotsInSeries() const { return m_shotsInSeries; }
    SoloFinalsStep step() const { return m_state.step; }
    // What the running timer measures: "none" when none runs.
    QString timerKind() const;
    bool startPending() const { return m_delayedStart != nullptr; }
    bool showSightingShots() const { return m_showSightingShots; }
    void setShowSightingShots(bool show);
    // A shot now is counted: not in a break, not while LOAD is out.
    bool firingWindowOpen() const;
    FinalsBadge badge() const;

    // A restored final resumes where its recorded match shots say: five a series in the first
    // stage, then two an elimination series, at the next LOAD of the series they end in.
    void resumeFromShots(int matchShots);

Q_SIGNALS:
    void stateChanged();
    void phaseEntered(tarvex::modes::SoloFinalsPhase phase);
    void remainingChanged();
    void seriesAdvanced(int seriesIndex);
    void zeroShot(const tarvex::Json& map);
    void showSightingShotsChanged(bool show);

private:
    void log(const QString& text) const;
    void speak(const QString& text);
    void replaceState(const SoloFinalsState& state);
    void setRemaining(std::chrono::seconds remaining);
    void cancelTimer();
    void cancelDelayedStart();
    // The one way the step changes: the flags follow it, and the timer of the step (if it has one)
    // starts on the remaining time as it then stands.
    void enterStep(SoloFinalsStep step);
    void startTimer();
    void tick();
    void timerComplete(const QString& kind);
    void issueLoad();
    void openFiringWindow();
    void phaseTimeUp();
    void leaveFirstStageSeries();
    void recordZeros(int count);
    void startBreak(SoloFinalsStep step, std::chrono::seconds length, const QString& spoken);
    void scheduleStart();

    AnnounceSink m_announce;
    ModeTimerSource& m_timers;
    SoloFinalsLogTexts m_texts;
    SoloFinalsState m_state;
    std::unique_ptr<ModeTimer> m_timer;
    std::unique_ptr<ModeTimer> m_delayedStart;
    std::chrono::seconds m_remaining { 0 };
    int m_seriesIndex = 0;
    int m_shotIndex = 0;
    int m_shotsInSeries = 0;
    bool m_lateFlag = false;
    bool m_showSightingShots = false;
    bool m_disposed = false;
};

} // namespace tarvex::modes

template <> struct tarvex::training::StoredNames<tarvex::modes::SoloFinalsPhase> {
    static constexpr std::string_view prefix { "SoloFinalsPhase" };
    static constexpr std::array<std::string_view, 4> names { "sighting", "firstStage", "secondStage",
        "completed" };
    static constexpr tarvex::modes::SoloFinalsPhase fallback = tarvex::modes::SoloFinalsPhase::sighting;
};
