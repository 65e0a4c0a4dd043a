/*
 * Ties the band service and a per-session writer to the solo screen's session. A start switches
 * the band to the session and, when there is a player, creates a writer for it; a stop ends both.
 * The active session is kept apart from the writer, because a session without a player is active
 * yet has none.
 */
#include "biometrics/recording/training_biometrics_recorder.h"

#include "biometrics/band/velorin_band_service.h"
#include "platform/debug_log.h"

namespace tarvex::biometrics
{

TrainingBiometricsRecorder::TrainingBiometricsRecorder(
    QPointer<storage::DatabaseHelper> helper, VelorinBandService& band, SoloBiometricsTiming timing, QObject* parent)
    : QObject(parent)
    , m_helper(std::move(helper))
    , m_band(&band)
    , m_timing(std::move(timing))
{
}

TrainingBiometricsRecorder::~TrainingBiometricsRecorder() = default;

void TrainingBiometricsRecorder::startTrainingBiometrics(
    const QString& sessionId, const std::optional<QString>& playerId)
{
    if (!m_band) {
        return;
    }
    // The writer is tested too: a session first started without a player has none, so a repeated
    // start that brings a player goes on and creates it.
    if (m_activeSession == sessionId && m_writer) {
        m_band->startBandRecording(sessionId);
        return;
    }
    if (m_writer) {
        // The task is not awaited, but it runs at once up to its first suspension. By then the old
        // session is reset and its writer moved out, so the stop cannot undo the start below.
        stopTrainingBiometrics();
    }
    m_band->startBandRecording(sessionId);
    if (sessionId.isEmpty()) {
        return;
    }
    m_activeSession = sessionId;
    const QString player = playerId ? playerId->trimmed() : QString();
    if (player.isEmpty()) {
        debugPrint(QStringLiteral("[TrainingBiometricsRecorder] no player — live only"));
        return;
    }
    m_writer = std::make_unique<SoloBiometricsWriter>(m_helper, *m_band, SoloBiometricsWriter::UplinkCheck {}, m_timing);
    m_writer->startSoloBiometrics(sessionId, player);
}

QCoro::Task<> TrainingBiometricsRecorder::stopTrainingBiometrics(std::optional<QString> sessionId)
{
    if (sessionId && *sessionId != m_activeSession.value_or(QString())) {
        debugPrint(QStringLiteral("[TrainingBiometricsRecorder] stale stop for %1 ignored — active session is %2")
                       .arg(*sessionId, m_activeSession.value_or(QStringLiteral("none"))));
        co_return;
    }
    if (m_band) {
        m_band->stopBandRecording();
    }
    m_activeSession.reset();
    // Moved into the coroutine so that the writer lives until its stop has finished, while a new
    // start may already fill m_writer.
    std::unique_ptr<SoloBiometricsWriter> writer = std::move(m_writer);
    if (writer) {
        co_await writer->stopSoloBiometrics();
    }
}

} // namespace tarvex::biometrics

#include "moc_training_biometrics_recorder.cpp"
