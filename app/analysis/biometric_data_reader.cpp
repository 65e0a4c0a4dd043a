/*
 * Answers the reads with none, false or zero without awaiting anything, so a caller handles a
 * player without recordings through the same calls as one with them.
 */
#include "analysis/biometric_data_reader.h"

namespace tarvex::analysis
{

QCoro::Task<std::optional<Json>> BiometricDataReader::focusSummary(QString)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<HeartSummary>> BiometricDataReader::heartSummary(QString)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<TriggerSummary>> BiometricDataReader::triggerSummary(QString)
{
    co_return std::nullopt;
}

QCoro::Task<bool> BiometricDataReader::hasBlinkEvents(QString)
{
    co_return false;
}

QCoro::Task<int> BiometricDataReader::blinkEventCount(QString)
{
    co_return 0;
}

QCoro::Task<std::optional<BiometricVerdictBundle>> BiometricDataReader::verdictBundle(
    bool, QString, QList<ShotTimeScore>)
{
    co_return std::nullopt;
}

QCoro::Task<training::Session> BiometricDataReader::hydrateShotBiometrics(training::Session session)
{
    // The session comes back unchanged, so a caller can use the result in place of what it passed.
    co_return session;
}

} // namespace tarvex::analysis
