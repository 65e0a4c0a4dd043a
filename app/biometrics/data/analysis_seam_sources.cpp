/*
 * Adapts one player's recording reader to the interfaces of the analysis code. forPlayer makes a
 * SeamFocusSource and a SeamDataReader over the same SessionBiometricsReader, so both use its
 * lazily made focus source and its sole-shooter cache. A caller first turns a session id into a
 * recording key through the focus source, then hands that key to the data reader. The seam helpers
 * copy the figures from this module's types into the analysis types on the way out.
 */
#include "biometrics/data/analysis_seam_sources.h"

#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/data/release_patterns.h"
#include "biometrics/data/shot_biometric_columns.h"
#include "storage/database_helper.h"

#include <exception>

namespace tarvex::biometrics
{

namespace
{

class SeamFocusSource : public analysis::BiometricFocusSource
{
public:
    explicit SeamFocusSource(std::shared_ptr<SessionBiometricsReader> reader)
        : m_reader(std::move(reader))
    {
    }

    // resolveSessionId falls back to the session id itself, so a session without a recording still
    // yields a key. An empty result means that the lookup threw, for example because the database
    // helper is gone.
    QCoro::Task<std::optional<QString>> recordingKeyFor(QString sessionId) override
    {
        try {
            co_return co_await m_reader->resolveSessionId(sessionId);
        } catch (const std::exception&) {
        }
        co_return std::nullopt;
    }

private:
    std::shared_ptr<SessionBiometricsReader> m_reader;
};

analysis::ShotReleaseFactor seamFactor(BiometricMetric metric)
{
    switch (metric) {
    case BiometricMetric::blinkTiming:
        return analysis::ShotReleaseFactor::blinkTiming;
    case BiometricMetric::cardiacPhase:
        return analysis::ShotReleaseFactor::cardiacPhase;
    // Leaves the switch to share the return below, which also gives a value outside the
    // enumerators a defined result.
    case BiometricMetric::emgSmoothness:
        break;
    }
    return analysis::ShotReleaseFactor::emgSmoothness;
}

std::optional<analysis::HeartSummary> seamHeart(const std::optional<HeartRateSummary>& heart)
{
    // A summary without beats counts as no summary, so callers need not test beatCount before
    // using the means.
    if (!heart || heart->beatCount < 1) {
        return std::nullopt;
    }
    return analysis::HeartSummary { heart->beatCount, heart->meanBpm, heart->rmssdMs, heart->hrvReady };
}

std::optional<analysis::TriggerSummary> seamTrigger(const std::optional<TriggerSummary>& trigger)
{
    if (!trigger) {
        return std::nullopt;
    }
    // consistencyKnown travels with consistency, so the analysis side can tell whether that figure
    // holds.
    return analysis::TriggerSummary { trigger->count, trigger->consistency, trigger->consistencyKnown };
}

// The recording's figures are those of the release patterns, read by the one recording reader.
class SeamDataReader : public analysis::BiometricDataReader
{
public:
    SeamDataReader(std::shared_ptr<SessionBiometricsReader> reader, QPointer<storage::DatabaseHelper> helper)
        : m_reader(std::move(reader))
        , m_helper(std::move(helper))
    {
    }

    QCoro::Task<std::optional<Json>> focusSummary(QString recordingKey) override
    {
        // The key goes to the inner reader unresolved, here and in the methods below, so a
        // training session id has to pass through recordingKeyFor first.
        co_return co_await m_reader->reader().sessionFocusSummary(recordingKey);
    }

    QCoro::Task<std::optional<analysis::HeartSummary>> heartSummary(QString recordingKey) override
    {
        const QList<Json> beats = co_await m_reader->reader().playerRpeaks(recordingKey);
        co_return seamHeart(summarizeHeartRate(beats));
    }

    QCoro::Task<std::optional<analysis::TriggerSummary>> triggerSummary(QString recordingKey) override
    {
        QList<TriggerActivation> activations;
        for (const Json& row : co_await m_reader->reader().playerShotEmgWindows(recordingKey)) {
            // A row that does not parse is left out instead of failing the summary: three rows
            // with one broken give two activations.
            if (const std::optional<EmgShotWindow> window = parseEmgShotWindow(row)) {
                activations.append(analyzeTriggerWindow(window->envelope, window->breakIndex, window->fs));
            }
        }
        if (activations.isEmpty()) {
            co_return std::nullopt;
        }
        co_return seamTrigger(summarizeTriggerWindows(activations));
    }

    QCoro::Task<bool> hasBlinkEvents(QString recordingKey) override
    {
        co_return co_await m_reader->reader().hasPlayerBlinkEvents(recordingKey);
    }

    QCoro::Task<int> blinkEventCount(QString recordingKey) override
    {
        // Loads the event rows to count them; hasBlinkEvents is the one to use for a plain yes or
        // no.
        co_return static_cast<int>((co_await m_reader->reader().playerBlinkEvents(recordingKey)).size());
    }

    QCoro::Task<std::optional<analysis::BiometricVerdictBundle>> verdictBundle(
        bool rifle, QString recordingKey, QList<analysis::ShotTimeScore> shots) override
    {
        QList<ReleaseShot> releaseShots;
        for (const analysis::ShotTimeScore& shot : std::as_const(shots)) {
            releaseShots.append({ shot.timeMs, shot.score });
        }
        // One load supplies the focus, heart and trigger figures as well as the insights, so the
        // parts of the bundle describe the same set of shots.
        const ReleasePatterns patterns = co_await loadReleasePatterns(m_reader->reader(), rifle, recordingKey, releaseShots);
        analysis::BiometricVerdictBundle bundle;
        bundle.focusSummary = patterns.focusSummary;
        bundle.heart = seamHeart(patterns.heartStatistics);
        bundle.trigger = seamTrigger(patterns.triggerSummary);
        for (const ShotReleaseInsight& insight : patterns.insights) {
            // The verdict is filled by position, so this order must follow the member order of the
            // analysis type; swapping the two means would still compile.
            bundle.verdicts.append({ seamFactor(insight.factor), insight.significant, insight.betterMean,
                insight.otherMean, insight.contrast, insight.text });
        }
        co_return bundle;
    }

    QCoro::Task<training::Session> hydrateShotBiometrics(training::Session session) override
    {
        // The session is this coroutine's own copy, filled in place and then handed back, so the
        // caller's object stays as it was until it takes the result.
        co_await hydrateSessionShots(m_helper, session);
        co_return session;
    }

private:
    std::shared_ptr<SessionBiometricsReader> m_reader;
    QPointer<storage::DatabaseHelper> m_helper;
};

} // namespace

HeadbandAnalysisSources::HeadbandAnalysisSources(QPointer<storage::DatabaseHelper> helper)
    : m_helper(std::move(helper))
{
}

analysis::BiometricSources::Pair HeadbandAnalysisSources::forPlayer(const QString& playerId)
{
    // The unique pointer becomes a shared one because both adapters keep the reader; it lives
    // until the last of them is gone.
    std::shared_ptr<SessionBiometricsReader> reader = newAnalysisSources(m_helper, playerId);
    return { std::make_shared<SeamFocusSource>(reader), std::make_shared<SeamDataReader>(reader, m_helper) };
}

} // namespace tarvex::biometrics
