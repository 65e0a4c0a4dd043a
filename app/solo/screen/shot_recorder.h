#pragma once

#include "solo/screen/solo_flow_parts.h"
#include "solo/screen/solo_flow_timings.h"
#include "training/shot.h"

#include <QObject>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <optional>

namespace tarvex::biometrics
{
class VelorinBandService;
}

namespace tarvex::solo
{

// Turns a shot that passed the gates into the session's record: sighting or match shot of the
// current series, the totals and shots remaining, the series advance and the late-shot rule of
// finals.
class ShotRecorder : public QObject
{
    Q_OBJECT

public:
    explicit ShotRecorder(SoloFlowParts flow, QObject* parent = nullptr);
    ~ShotRecorder() override;

    // Runs inside one screen update; the recorded shot is what the mode steps see. Raises when the
    // shot cannot be recorded (no series to put it in).
    training::Shot recordShot(const training::Shot& incoming);

    // The rhythm timer counts the shot in its firing phase.
    void countRhythmShot();
    void updateDisplayAfterShot(const training::Shot& recorded);
    // In a match-type mode during the match phase, the first time for this screen: asks for the
    // bars to hide and collapses the shot table (at the first match shot, or when the match begins).
    void hideBarsOnce();

    // Shots that fill the current series.
    int stageShotLimit() const;
    // A 25 m course's own series length (custom shots, none in free practice), when it has one.
    void setCourseShotLimit(std::function<std::optional<int>()> limit) { m_courseShotLimit = std::move(limit); }
    // A 25 m course's sighting: the target's sighting cycle, whatever the session's phase.
    void setCourseSighting(std::function<bool()> sighting) { m_courseSighting = std::move(sighting); }
    // The shot counts as a sighting shot.
    bool isInSightingWindow() const;
    // Marks the move to the next series (made at the next shot) or ends the session.
    void advanceSeriesWhenFull();
    // Match shots of all series.
    int matchShotCount() const;

    // The series the next shot moves to after a series filled.
    int nextSeriesIndex() const { return m_nextSeriesIndex; }
    void setNextSeriesIndex(int index) { m_nextSeriesIndex = index; }

    void setTimings(const SoloFlowTimings& timings) { m_timings = timings; }
    // While it is connected, every shot opens the headband's windows and carries its focus and blink.
    void setHeadband(biometrics::VelorinBandService* band) { m_headband = band; }
    void cancelTimers();

Q_SIGNALS:
    // The pagers go to this page: animated for a match shot, a jump for a sighting shot.
    void seriesPagerMoveRequested(int page, bool animated);
    // Recorded while the full-screen page is shown: the shot card shows it.
    void fullscreenShotCardRequested(const tarvex::training::Shot& shot);
    // A match-type match shot while focus mode is off.
    void focusModeRequested();
    // A while after a shot: the automatic zoom may follow the group.
    void autoZoomDue();
    // The last series filled or the shot limit was reached: the match ends.
    void matchFilled();
    void logLine(const QString& text);

private:
    bool isIssfFinal() const;
    bool isRifle3PFinal() const;
    bool inFinalsSightingStage() const;
    void recordMatchShot(training::Shot& shot, int target);
    bool sightingPageShown() const;
    void applyAutoZoom();

    SoloFlowParts m_flow;
    SoloFlowTimings m_timings;
    biometrics::VelorinBandService* m_headband = nullptr;
    int m_nextSeriesIndex = 0;
    // The bars hide by themselves once per screen: a shooter who brings them back keeps them.
    bool m_barsHiddenOnce = false;
    QTimer m_autoZoomTimer;
    QElapsedTimer m_sinceAutoZoom;
    std::function<std::optional<int>()> m_courseShotLimit;
    std::function<bool()> m_courseSighting;
};

} // namespace tarvex::solo
