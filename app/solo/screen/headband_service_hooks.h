#pragma once

#include "solo/screen/solo_service_hooks.h"

#include <QPointer>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{
class TrainingBiometricsRecorder;
} // namespace tarvex::biometrics

namespace tarvex::solo
{

// The screen's headband recording through the application's training recorder, and the shots'
// headband values kept in and read back from the shot rows.
class HeadbandServiceHooks : public SoloServiceHooks
{
public:
    HeadbandServiceHooks(biometrics::TrainingBiometricsRecorder* recorder, storage::DatabaseHelper* helper);

    void startTrainingBiometrics(const QString& sessionId, const std::optional<QString>& playerId) override;
    void stopTrainingBiometrics(const QString& sessionId) override;
    QCoro::Task<> reattachShotReadings(training::Session& session) override;
    void writeShotReadings(const training::Session& session) override;

private:
    QPointer<biometrics::TrainingBiometricsRecorder> m_recorder;
    QPointer<storage::DatabaseHelper> m_helper;
};

} // namespace tarvex::solo
