#include "biometrics/data/release_patterns.h"

#include "biometrics/band/shot_windows.h"
#include "biometrics/data/biometric_data_reader.h"

namespace tarvex::biometrics
{

QCoro::Task<ReleasePatterns> loadReleasePatterns(
    BiometricDataReader& reader, bool rifle, QString sessionId, QList<ReleaseShot> shots)
{
    ReleasePatterns patterns;
    patterns.focusSummary = co_await reader.sessionFocusSummary(sessionId);
    const QList<Json> beatRows = co_await reader.playerRpeaks(sessionId);
    // The heart-rate rows are read in the same order as everywhere else; the patterns need only the beats.
    co_await reader.playerHeartRows(sessionId);
    const QList<Json> emgRows = co_await reader.playerShotEmgWindows(sessionId);
    const QList<Json> blinkRows = co_await reader.playerBlinkEvents(sessionId);
    const bool hasBlinkEvents = co_await reader.hasPlayerBlinkEvents(sessionId);

    QList<EmgShotWindow> windows;
    QList<TriggerActivation> activations;
    for (const Json& row : emgRows) {
        if (std::optional<EmgShotWindow> window = parseEmgShotWindow(row)) {
            activations.append(analyzeTriggerWindow(window->envelope, window->breakIndex, window->fs));
            windows.append(std::move(*window));
        }
    }
    if (!windows.isEmpty()) {
        patterns.triggerSummary = summarizeTriggerWindows(activations);
    }
    if (!beatRows.isEmpty()) {
        const HeartRateSummary heart = summarizeHeartRate(beatRows);
        if (heart.beatCount >= 1) {
            patterns.heartStatistics = heart;
        }
    }
    Json beats = Json::array();
    for (const Json& row : beatRows) {
        beats.push_back(row);
    }
    QList<ShotReleaseSample> samples;
    for (const ReleaseShot& shot : std::as_const(shots)) {
        ShotReleaseSample sample;
        sample.score = shot.score;
        sample.msSinceBlink = msSinceLastBlink(shot.timeMs, blinkRows);
        sample.cardiacPhase = cardiacPhaseAt(shot.timeMs, beats);
        sample.triggerSmoothness = triggerSmoothnessAtShot(windows, shot.timeMs);
        samples.append(sample);
    }
    patterns.insights = buildShotReleaseInsights(samples, hasBlinkEvents, rifle);
    co_return patterns;
}

} // namespace tarvex::biometrics
