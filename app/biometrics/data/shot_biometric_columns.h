#pragma once

#include "training/session.h"
#include "training/shot.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

namespace tarvex::storage
{
class Database;
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

// The shot's headband values in the shot rows ("focus_level", "eye_blink_detected" of shots and
// sighting_shots), matched by the shot's millisecond and its index in the series. Errors are logged
// ("saveShotBiometrics(<id>) skipped: ..."), never passed on.
void saveShotBiometrics(storage::Database& db, const QString& sessionId, const QList<training::Shot>& shots);
QCoro::Task<> saveShotBiometrics(QPointer<storage::DatabaseHelper> helper, QString sessionId, QList<training::Shot> shots);
// Puts the stored values back on the given shots; a shot without stored values is left as it is.
void hydrateShotBiometrics(storage::Database& db, const QString& sessionId, const QList<training::Shot*>& shots);
QCoro::Task<> hydrateShotBiometrics(
    QPointer<storage::DatabaseHelper> helper, QString sessionId, QList<training::Shot*> shots);

// Every shot and sighting shot of every series of the session.
QList<training::Shot> sessionShots(const training::Session& session);
QList<training::Shot*> sessionShotPointers(training::Session& session);
QCoro::Task<> saveSessionShotBiometrics(QPointer<storage::DatabaseHelper> helper, training::Session session);
// The session must outlive the task.
QCoro::Task<> hydrateSessionShots(QPointer<storage::DatabaseHelper> helper, training::Session& session);

// The focus alert voice of the training preferences, stored by name under "focusAlertMode".
enum class TrainingAppFocusAlertMode { voice, tone, vibrate };
QString focusAlertModeName(TrainingAppFocusAlertMode mode);
// A missing name or one that names no value reads as voice.
TrainingAppFocusAlertMode focusAlertModeFromName(const QString& name);

} // namespace tarvex::biometrics
