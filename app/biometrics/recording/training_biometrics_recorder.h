#pragma once

#include "biometrics/recording/solo_biometrics_writer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

class VelorinBandService;

// The solo screen's recording of the headband: one for the application, following the screen's session.
class TrainingBiometricsRecorder : public QObject
{
    Q_OBJECT

public:
    TrainingBiometricsRecorder(QPointer<storage::DatabaseHelper> helper, VelorinBandService& band,
        SoloBiometricsTiming timing = {}, QObject* parent = nullptr);
    ~TrainingBiometricsRecorder() override;

    void startTrainingBiometrics(const QString& sessionId, const std::optional<QString>& playerId);
    // Ignored (logged) when it names another session than the active one.
    QCoro::Task<> stopTrainingBiometrics(std::optional<QString> sessionId = std::nullopt);

    const std::optional<QString>& activeSession() const { return m_activeSession; }
    SoloBiometricsWriter* writer() const { return m_writer.get(); }

private:
    QPointer<storage::DatabaseHelper> m_helper;
    QPointer<VelorinBandService> m_band;
    SoloBiometricsTiming m_timing;
    std::optional<QString> m_activeSession;
    std::unique_ptr<SoloBiometricsWriter> m_writer;
};

} // namespace tarvex::biometrics
