#pragma once

#include "solo/screen/solo_flow_parts.h"
#include "solo/screen/solo_flow_timings.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace tarvex::solo
{


// The solo screen's own match clock: counts the phase down once a second (practice counts up),
// gives the timed call-outs and moves the session on when the time is up. Also runs the rhythm
// (tabata) timer's one-second step.
class PhaseTimer : public QObject
{
    Q_OBJECT

public:
    explicit PhaseTimer(SoloFlowParts flow, QObject* parent = nullptr);
    ~PhaseTimer() override;

    // Restarts the one-second ticker; in practice it also clears the pause.
    void startClockTicker();
    void stopClockTicker();
    bool clockRunning() const { return m_clock.isActive(); }

    // One second of the clock.
    void onTimerTick();
    // Ends the current phase.
    void advancePhase();
    // The shooter's "Skip to Next Phase": ends the sighting; in any other phase it does nothing.
    // A final ends its own sighting.
    void skipPhase();
    // Ends a sighting on the shooter's command (remote switch, "go for record", the controls): a
    // position sighting of the three-positions match, the sightings of its final, else skipPhase.
    void endSightingAction();
    void togglePause();
    // Speaks and logs the text once per key and day, only when the time left is exactly second.
    void announceOnce(int second, const QString& key, const QString& text);

    // The rhythm timer.
    void pauseTabata();
    void resumeTabata();
    void startTabataTick();
    void tabataTick();
    void stopTabataTick();
    bool tabataTicking() const { return m_tabataTimer.isActive(); }
    int tabataSecondsLeft() const { return m_secondsLeft; }
    bool tabataIsRest() const { return m_isRest; }
    // Where the rhythm cycle stands when it starts.
    void setTabataCounters(int secondsLeft, bool isRest);

    void setTimings(const SoloFlowTimings& timings);
    void cancelTimers();

Q_SIGNALS:
    // The match time ran out: the match ends.
    void matchTimeUp();
    // The sighting is over and the match phase has begun.
    void matchPhaseBegan();
    // The pause changed: the session is saved in the background.
    void saveRequested();
    void logLine(const QString& text);

private:
    void beginSightingTime();

    SoloFlowParts m_flow;
    SoloFlowTimings m_timings;
    QTimer m_clock;
    QTimer m_tabataTimer;
    QTimer m_announcerRestore;
    QTimer m_playbackStart;
    int m_secondsLeft = 0;
    bool m_isRest = false;
};

} // namespace tarvex::solo
