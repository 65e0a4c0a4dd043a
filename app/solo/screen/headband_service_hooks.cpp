/*
 * Passes the screen's headband calls on to the biometrics recorder and the shots' headband values
 * on to the database helper. Both are borrowed and tracked by QPointer, so this object may outlive
 * them.
 */
#include "solo/screen/headband_service_hooks.h"

#include "biometrics/data/shot_biometric_columns.h"
#include "biometrics/recording/training_biometrics_recorder.h"
#include "storage/database_helper.h"

namespace tarvex::solo
{

HeadbandServiceHooks::HeadbandServiceHooks(biometrics::TrainingBiometricsRecorder* recorder, storage::DatabaseHelper* helper)
    : m_recorder(recorder)
    , m_helper(helper)
{
}

void HeadbandServiceHooks::startTrainingBiometrics(const QString& sessionId, const std::optional<QString>& playerId)
{
    // Without a recorder, or after it has been destroyed, starting does nothing and the session
    // runs on unrecorded.
    if (m_recorder) {
        m_recorder->startTrainingBiometrics(sessionId, playerId);
    }
}

void HeadbandServiceHooks::stopTrainingBiometrics(const QString& sessionId)
{
    if (m_recorder) {
        m_recorder->stopTrainingBiometrics(sessionId);
    }
}

QCoro::Task<> HeadbandServiceHooks::reattachShotReadings(training::Session& session)
{
    // The session is filled in place through the reference, so the caller must keep it alive until
    // the task ends.
    co_await biometrics::hydrateSessionShots(m_helper, session);
}

void HeadbandServiceHooks::writeShotReadings(const training::Session& session)
{
    biometrics::saveSessionShotBiometrics(m_helper, session);
}

} // namespace tarvex::solo
