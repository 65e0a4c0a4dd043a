#pragma once

#include "platform/json.h"
#include "training/session.h"

#include <QHash>
#include <QList>
#include <QString>

// What player files carry of the headband recording: the per-shot values and the biometrics object
// of a session. The headband subsystem plugs its own in; this default gives nothing, so files carry
// "focusLevel" null, "eyeBlinkDetected" false and no "biometrics".
namespace tarvex::players
{

class PlayerFileBiometrics
{
public:
    virtual ~PlayerFileBiometrics() = default;

    // Puts the stored headband values back on the sessions' shots before a file is built.
    virtual void hydrateShots(QList<training::Session>& sessions) { (void)sessions; }
    // Writes "focusLevel" and "eyeBlinkDetected" into the shot objects of the session's object.
    virtual void attachShotBiometrics(const training::Session& session, Json& sessionObject)
    {
        (void)session;
        (void)sessionObject;
    }
    // The biometrics object of each session that has one, by session id.
    virtual QHash<QString, Json> sessionBiometrics(const QString& playerId, const QList<Json>& sessions)
    {
        (void)playerId;
        (void)sessions;
        return {};
    }
};

} // namespace tarvex::players
