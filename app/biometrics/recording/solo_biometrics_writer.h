#pragma once

#include "biometrics/recording/biometrics_writer.h"
#include "training/solo_session_recorder.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

class ShotWindowQueue;
class VelorinBandService;

// The local recording's periods in milliseconds and its clock (epoch ms); tests run them fast.
struct SoloBiometricsTiming {
    int sampleMs = 500;
    int drainMs = 2000;
    int flushMs = 2000;
    int windowDelayMs = 1000;
    std::function<qint64()> nowMs;
};

// Stores the headband of this machine as lane 0 of a tablet named "solo" under a recording id of its
// own ("ctrl_solo_" + epoch ms): the live values every 500 ms, the band's row buffers every 2 s, each
// shot's window and each link change. It stands down while a networked uplink carries the band to
// the range controller, which then stores the lane.
class SoloBiometricsWriter : public QObject
{
    Q_OBJECT

public:
    using UplinkCheck = std::function<bool()>;

    SoloBiometricsWriter(QPointer<storage::DatabaseHelper> helper, VelorinBandService& band,
        UplinkCheck uplinkActive = {}, SoloBiometricsTiming timing = {}, QObject* parent = nullptr);
    ~SoloBiometricsWriter() override;

    void startSoloBiometrics(const QString& sessionId, const QString& playerId);
    // Finishes when the final flush has.
    QCoro::Task<> stopSoloBiometrics();

    // On a lane tablet: records along the recorder's sessions.
    void attachToSessionRecorder(training::SoloSessionRecorder& recorder);
    QCoro::Task<> detachSoloBiometrics();

    bool isRecording() const { return m_writer != nullptr; }
    const QString& recordingId() const { return m_recordingId; }

private:
    qint64 now() const;
    void sampleTick();
    void drainTick();
    void drainBand();
    QCoro::Task<> queueFlush(std::shared_ptr<BiometricsWriter> writer);
    void stopListening();

    QPointer<storage::DatabaseHelper> m_helper;
    QPointer<VelorinBandService> m_band;
    UplinkCheck m_uplinkActive;
    SoloBiometricsTiming m_timing;
    std::shared_ptr<BiometricsWriter> m_writer;
    QString m_recordingId;
    QString m_playerId;
    std::optional<qint64> m_lastRecordingNumber;
    QTimer m_sample;
    QTimer m_drain;
    QTimer m_flush;
    ShotWindowQueue* m_windows = nullptr;
    int m_stateListener = 0;
    bool m_listening = false;
    bool m_pairingOpen = false;
    QPointer<training::SoloSessionRecorder> m_recorder;
    training::SoloSessionRecorder::RecordingCallback m_previousStarted;
    training::SoloSessionRecorder::RecordingCallback m_previousCompleted;
    QMetaObject::Connection m_recorderChanged;
};

} // namespace tarvex::biometrics
