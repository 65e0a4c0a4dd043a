#include "biometrics/data/biometric_session_loader.h"

#include "biometrics/data/biometric_queries.h"

namespace tarvex::biometrics
{

BiometricSessionLoader::BiometricSessionLoader(storage::Database& db, QString playerId)
    : m_db(db)
    , m_playerId(std::move(playerId))
{
}

QList<Json> BiometricSessionLoader::runIfSoleShooter(const QString& sessionId, RowQuery query)
{
    auto cached = m_sole.constFind(sessionId);
    if (cached == m_sole.cend()) {
        cached = m_sole.insert(sessionId, isSoleAttributedShooter(m_db, m_playerId, sessionId));
    }
    return *cached ? query(m_db, sessionId) : QList<Json> {};
}

QList<Json> BiometricSessionLoader::loadRPeakRows(const QString& sessionId)
{
    return runIfSoleShooter(sessionId, &rpeaksFor);
}

QList<Json> BiometricSessionLoader::loadShotEcgWindows(const QString& sessionId)
{
    return runIfSoleShooter(sessionId, &shotEcgWindowsFor);
}

QList<Json> BiometricSessionLoader::loadShotEmgWindows(const QString& sessionId)
{
    return runIfSoleShooter(sessionId, &shotEmgWindowsFor);
}

QList<Json> BiometricSessionLoader::loadBlinkEvents(const QString& sessionId)
{
    return runIfSoleShooter(sessionId, &blinkEventsFor);
}

QList<Json> BiometricSessionLoader::loadFocusRows(const QString& sessionId)
{
    return runIfSoleShooter(sessionId, &focusSamplesForSession);
}

} // namespace tarvex::biometrics
