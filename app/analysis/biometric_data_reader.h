#pragma once

#include "platform/json.h"
#include "training/session.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::analysis
{

// The heart figures of one recording's R-R intervals; absent when no beat was found.
struct HeartSummary {
    int beatCount = 0;
    double meanBpm = 0.0;
    double hrvMs = 0.0;
    // Enough beats were recorded for a variability.
    bool hrvAvailable = false;
};

// The summary of a recording's stored trigger (EMG) shot windows.
struct TriggerSummary {
    int readingCount = 0;
    double consistency = 0.0;
    bool valid = false;
};

enum class ShotReleaseFactor { blinkTiming, cardiacPhase, emgSmoothness };

// Whether shots released in the favoured way scored better than the others.
struct ShotReleaseVerdict {
    ShotReleaseFactor factor = ShotReleaseFactor::blinkTiming;
    bool supported = false;
    double favouredMean = 0.0;
    double otherMean = 0.0;
    QString otherLabel;
    QString sentence;
};

// What the headband recorded during the newest session, with its shot-release verdicts.
struct BiometricVerdictBundle {
    std::optional<Json> focusSummary;
    std::optional<HeartSummary> heart;
    std::optional<TriggerSummary> trigger;
    QList<ShotReleaseVerdict> verdicts;
};

// A match shot of a session for the verdicts: its time and decimal score.
struct ShotTimeScore {
    qint64 timeMs = 0;
    double score = 0.0;
};

// Reads one player's headband recordings by recording key. This reader finds nothing: the headband's
// own recording reader replaces it once recordings are kept.
class BiometricDataReader
{
public:
    virtual ~BiometricDataReader() = default;

    // "avg_focus", "total_blinks" and the other figures of the recording, or none.
    virtual QCoro::Task<std::optional<Json>> focusSummary(QString recordingKey);
    virtual QCoro::Task<std::optional<HeartSummary>> heartSummary(QString recordingKey);
    virtual QCoro::Task<std::optional<TriggerSummary>> triggerSummary(QString recordingKey);
    // Whether the recording stored this player's blink events, and how many.
    virtual QCoro::Task<bool> hasBlinkEvents(QString recordingKey);
    virtual QCoro::Task<int> blinkEventCount(QString recordingKey);
    virtual QCoro::Task<std::optional<BiometricVerdictBundle>> verdictBundle(
        bool rifle, QString recordingKey, QList<ShotTimeScore> shots);
    // The session with the stored per-shot focus and blink values on its shots; as given here.
    virtual QCoro::Task<training::Session> hydrateShotBiometrics(training::Session session);
};

} // namespace tarvex::analysis
