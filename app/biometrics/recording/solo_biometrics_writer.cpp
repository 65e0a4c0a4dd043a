/*
 * Records the band locally while no uplink does so, feeding a BiometricsWriter that serves a
 * single recording. Three timers sample the live values, drain the row buffers and flush to the
 * database, while a ShotWindowQueue and a connection listener add shot windows and pairing events.
 * m_writer is the switch: the callbacks check it, and an empty one means nothing is being
 * recorded. Sessions reach this class through startSoloBiometrics and stopSoloBiometrics, called
 * directly or by the recorder callbacks that attachToSessionRecorder wraps.
 */
#include "biometrics/recording/solo_biometrics_writer.h"

#include "biometrics/band/velorin_band_service.h"
#include "biometrics/recording/biometric_text.h"
#include "biometrics/recording/lane_biometric_messages.h"
#include "biometrics/recording/shot_window_queue.h"
#include "platform/debug_log.h"

#include <QDateTime>

#include <exception>

namespace tarvex::biometrics
{

namespace
{

const QString kSoloTablet = QStringLiteral("solo");

void soloLog(const QString& text)
{
    debugPrint(QStringLiteral("[SoloBiometricsWriter] ") + text);
}

} // namespace

SoloBiometricsWriter::SoloBiometricsWriter(QPointer<storage::DatabaseHelper> helper, VelorinBandService& band,
    UplinkCheck uplinkActive, SoloBiometricsTiming timing, QObject* parent)
    : QObject(parent)
    , m_helper(std::move(helper))
    , m_band(&band)
    , m_uplinkActive(std::move(uplinkActive))
    , m_timing(std::move(timing))
    , m_windows(new ShotWindowQueue(band, m_timing.windowDelayMs, this))
{
    connect(&m_sample, &QTimer::timeout, this, [this] { sampleTick(); });
    connect(&m_drain, &QTimer::timeout, this, [this] { drainTick(); });
    connect(&m_flush, &QTimer::timeout, this, [this] {
        if (m_writer) {
            queueFlush(m_writer);
        }
    });
    m_windows->onReady = [this](const Json& window) {
        if (!m_writer) {
            return;
        }
        // The player is copied into the lookup below, which ignores the lane because there is only
        // lane 0.
        const QString player = m_playerId;
        try {
            m_writer->addShotWindow(buildLaneBiometricWindow(window, 0, kSoloTablet),
                [player](int) { return std::optional<QString>(player); });
        } catch (const std::exception& error) {
            soloLog(QStringLiteral("write failed: ") + QString::fromUtf8(error.what()));
        }
    };
}

SoloBiometricsWriter::~SoloBiometricsWriter()
{
    // The recorder may outlive this object, so it gets back the callbacks it had before attaching.
    if (m_recorder) {
        m_recorder->onStarted = m_previousStarted;
        m_recorder->onCompleted = m_previousCompleted;
        disconnect(m_recorderChanged);
    }
    stopListening();
    if (m_writer) {
        // The last rows go synchronously when the connection is open; nothing waits on a closing object.
        if (m_helper && m_helper->isOpen()) {
            drainBand();
            queueFlush(m_writer);
        }
        m_writer.reset();
    }
}

qint64 SoloBiometricsWriter::now() const
{
    return m_timing.nowMs ? m_timing.nowMs() : QDateTime::currentMSecsSinceEpoch();
}

void SoloBiometricsWriter::startSoloBiometrics(const QString& sessionId, const QString& playerId)
{
    if (m_uplinkActive && m_uplinkActive()) {
        soloLog(QStringLiteral(
            "NOT starting — a Mode 2 uplink is active; the Range Controller is persisting this lane"));
        return;
    }
    if (m_writer) {
        // The task is not awaited. A QCoro task runs at once up to its first suspension, and by
        // then the old writer has been moved out of m_writer, so the new one can take its place
        // while the old rows are still being flushed.
        stopSoloBiometrics();
    }
    qint64 number = now();
    // Ids must differ even when two recordings start in the same millisecond or the clock steps
    // back: with 5000 used last and a clock at 4990, the next number is 5001.
    if (m_lastRecordingNumber && *m_lastRecordingNumber >= number) {
        number = *m_lastRecordingNumber + 1;
    }
    m_lastRecordingNumber = number;
    m_recordingId = QStringLiteral("ctrl_solo_") + QString::number(number);
    m_pairingOpen = false;
    m_playerId = playerId;
    // A copy, because stopSoloBiometrics clears m_recordingId while the old writer may still be
    // flushing and asking for its id.
    const QString recordingId = m_recordingId;
    QPointer<VelorinBandService> band = m_band;
    m_writer = std::make_shared<BiometricsWriter>(
        m_helper, [recordingId] { return recordingId; },
        [band]() -> std::optional<QString> { return band ? band->currentSeriesId : std::nullopt; });
    if (m_band) {
        m_stateListener = m_band->connectionState.addListener([this](const VelorinConnectionState& state) {
            if (m_writer && m_band) {
                const QString word = bandStateWord(state);
                m_writer->addPairingEvent(
                    QDateTime::fromMSecsSinceEpoch(now()), m_band->connectedDeviceName.value(), 0, m_playerId, word);
                // Scanning, pairing and reconnecting leave the flag alone, so a brief link loss
                // that only reaches "reconnecting" keeps the pairing open.
                if (word == QLatin1String("connected") || word == QLatin1String("disconnected")) {
                    m_pairingOpen = word == QLatin1String("connected");
                }
            }
        });
        m_listening = true;
        // A band already linked when the recording starts is the one it uses; waiting for the next
        // change would leave the recording without a record of which band that was.
        if (m_band->connectionState.value() == VelorinConnectionState::connected) {
            m_writer->addPairingEvent(QDateTime::fromMSecsSinceEpoch(now()), m_band->connectedDeviceName.value(), 0,
                m_playerId, QStringLiteral("connected"));
            m_pairingOpen = true;
        }
    }
    m_windows->start();
    m_sample.start(m_timing.sampleMs);
    m_drain.start(m_timing.drainMs);
    m_flush.start(m_timing.flushMs);
    soloLog(QStringLiteral("recording biometrics as %1 for %2 (session %3)").arg(m_recordingId, playerId, sessionId));
}

void SoloBiometricsWriter::stopListening()
{
    // The flag allows repeated calls: the destructor comes here even when nothing was started or
    // the recording has already stopped.
    if (m_listening && m_band) {
        m_band->connectionState.removeListener(m_stateListener);
    }
    m_listening = false;
    m_windows->stop();
    m_sample.stop();
    m_drain.stop();
    m_flush.stop();
}

QCoro::Task<> SoloBiometricsWriter::stopSoloBiometrics()
{
    if (!m_writer) {
        co_return;
    }
    stopListening();
    // With an uplink active the band's buffers are its to drain; taking rows here would keep them
    // from the range controller.
    if (!(m_uplinkActive && m_uplinkActive())) {
        drainBand();
    }
    // A pairing this recording opened ends with it, so no row stays "still paired" after the recording.
    if (m_pairingOpen) {
        m_writer->addPairingEvent(QDateTime::fromMSecsSinceEpoch(now()),
            m_band ? m_band->connectedDeviceName.value() : std::nullopt, 0, m_playerId, QStringLiteral("disconnected"));
        m_pairingOpen = false;
    }
    // The state is reset before the wait, so isRecording() is false at once and a new recording
    // can start. After the suspension only the local pointer matters, which keeps the writer alive
    // until its flush ends.
    std::shared_ptr<BiometricsWriter> writer = std::move(m_writer);
    m_writer.reset();
    m_recordingId.clear();
    m_playerId.clear();
    co_await queueFlush(writer);
}

void SoloBiometricsWriter::sampleTick()
{
    if (!m_writer || !m_band || !m_band->isBandConnected()) {
        return;
    }
    const VelorinBandService& band = *m_band;
    const bool ecg = band.ecgEnabled();
    const bool emg = band.emgEnabled();
    // A snapshot of an unreadable signal keeps its time with no focus: the analysis counts it as unreadable.
    const bool readable = m_band->processing().signalReadable.value();
    m_writer->addBiometricSample(0, m_playerId, now(), readable ? std::optional<double>(band.focus.value()) : std::nullopt,
        readable ? std::optional<double>(band.distraction.value()) : std::nullopt,
        band.blinkCount.value(), ecg ? std::optional<double>(band.bpm.value()) : std::nullopt,
        ecg ? std::optional<double>(band.ecgQuality.value()) : std::nullopt,
        emg ? std::optional<double>(band.emgEnvelope.value()) : std::nullopt,
        emg ? std::optional<double>(band.emgQuality.value()) : std::nullopt, band.batteryLevel.value());
}

void SoloBiometricsWriter::drainTick()
{
    if (m_uplinkActive && m_uplinkActive()) {
        soloLog(QStringLiteral(
            "a Mode 2 uplink took over the band buffers mid-session — standing down, the RC persists from here"));
        // The part that stops the timers runs before the first suspension, so this branch is taken
        // once per recording.
        stopSoloBiometrics();
        return;
    }
    drainBand();
}

void SoloBiometricsWriter::drainBand()
{
    if (!m_writer || !m_band) {
        return;
    }
    const LiveRows rows = m_band->drainLiveRows();
    if (rows.empty()) {
        return;
    }
    try {
        m_writer->ingestBiometricStream(buildLaneBiometricStream(rows, 0, kSoloTablet));
    } catch (const std::exception& error) {
        soloLog(QStringLiteral("write failed: ") + QString::fromUtf8(error.what()));
    }
}

// The pointer is taken by value so the coroutine's own frame keeps the writer alive while it
// waits. Exceptions end here, since the flush timer drops the task and nobody would see them.
QCoro::Task<> SoloBiometricsWriter::queueFlush(std::shared_ptr<BiometricsWriter> writer)
{
    // Each flush writes synchronously once the connection is there, so flushes run in the order asked.
    try {
        co_await writer->flushBiometricBuffers();
    } catch (const std::exception& error) {
        soloLog(QStringLiteral("write failed: ") + QString::fromUtf8(error.what()));
    }
}

void SoloBiometricsWriter::attachToSessionRecorder(training::SoloSessionRecorder& recorder)
{
    // The old callbacks are kept twice: in the members to be put back later, and in the lambdas to
    // be called first. The QPointer lets the lambdas outlive this object and then only pass the
    // call on.
    m_recorder = &recorder;
    m_previousStarted = recorder.onStarted;
    m_previousCompleted = recorder.onCompleted;
    QPointer<SoloBiometricsWriter> self(this);
    recorder.onStarted = [self, previous = m_previousStarted](const training::SoloRecording& recording) {
        if (previous) {
            previous(recording);
        }
        if (self) {
            self->startSoloBiometrics(recording.sessionId, recording.playerId);
        }
    };
    recorder.onCompleted = [self, previous = m_previousCompleted](const training::SoloRecording& recording) {
        if (previous) {
            previous(recording);
        }
        if (self) {
            self->stopSoloBiometrics();
        }
    };
    // Catches a session that ends without onCompleted: once the recorder is neither active nor
    // holds a recording, the biometrics stop as well. If onCompleted came first, m_writer is
    // already empty and this does nothing.
    m_recorderChanged = connect(&recorder, &training::SoloSessionRecorder::changed, this, [this] {
        if (m_writer && m_recorder && !m_recorder->isActive() && !m_recorder->recording()) {
            stopSoloBiometrics();
        }
    });
}

QCoro::Task<> SoloBiometricsWriter::detachSoloBiometrics()
{
    // Unhooked before the stop, so no session event can start a new recording while the last flush
    // is awaited.
    disconnect(m_recorderChanged);
    if (m_recorder) {
        m_recorder->onStarted = m_previousStarted;
        m_recorder->onCompleted = m_previousCompleted;
    }
    m_recorder = nullptr;
    m_previousStarted = {};
    m_previousCompleted = {};
    co_await stopSoloBiometrics();
}

} // namespace tarvex::biometrics

#include "moc_solo_biometrics_writer.cpp"
