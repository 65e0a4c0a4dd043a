#pragma once

#include "biometrics/data/signal_coverage.h"

#include "analysis/headband_focus_rows.h"
#include "platform/json.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::storage
{
class Database;
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

class BiometricFocusSource;

// The window of a range row ("windowJson") as an object; none when missing, broken or not an object.
std::optional<Json> decodeWindow(const Json& row);
// Rows rebuilt from the range tables, in time order: focus rows from the samples' running blink count
// and the windows' blinks, R-R rows from the windows' beats (the first of each window 0), heart rows
// from the samples, EMG windows from the windows' envelopes.
QList<Json> rebuiltFocusRows(const QList<Json>& samples, const QList<Json>& windowRows);
QList<Json> rebuiltRpeakRows(const QList<Json>& windowRows);
QList<Json> rebuiltHeartRows(const QList<Json>& samples);
QList<Json> rebuiltShotEmgWindows(const QList<Json>& windowRows);
QMap<qint64, double> focusAtShotsFrom(const QList<Json>& windowRows);
std::optional<Json> focusSummaryFromSamples(const QList<Json>& samples);

// What the headband recorded for one shooter in one recording: the detail rows when the recording is
// this shooter's alone, else rows rebuilt from the shooter's own range rows. Made per screen, loader
// or export; its sole-shooter cache is never cleared.
class BiometricDataReader
{
public:
    BiometricDataReader(QPointer<storage::DatabaseHelper> helper, QString playerId);

    QCoro::Task<std::optional<Json>> sessionFocusSummary(QString sessionId);
    QCoro::Task<QList<Json>> playerFocusRows(QString sessionId);
    QCoro::Task<QMap<qint64, double>> focusAtShots(QString sessionId);
    QCoro::Task<QList<Json>> playerBlinkEvents(QString sessionId);
    QCoro::Task<bool> hasPlayerBlinkEvents(QString sessionId);
    QCoro::Task<QList<Json>> playerHeartRows(QString sessionId);
    QCoro::Task<QList<Json>> playerRpeaks(QString sessionId);
    QCoro::Task<QList<Json>> playerEmgSamples(QString sessionId);
    QCoro::Task<QList<Json>> playerShotEmgWindows(QString sessionId);
    // The range tables keep no ECG trace, so a shared recording gives none.
    QCoro::Task<QList<Json>> playerShotEcgWindows(QString sessionId);
    // The shooter's snapshots of the recording and how many of them had no readable signal.
    QCoro::Task<SignalCoverage> signalCoverage(QString sessionId);

private:
    QCoro::Task<storage::Database*> database();
    bool isSoleShooterOf(storage::Database& db, const QString& sessionId);
    QList<Json> rangeSamples(storage::Database& db, const QString& sessionId);
    QList<Json> rangeShotWindows(storage::Database& db, const QString& sessionId);

    QPointer<storage::DatabaseHelper> m_helper;
    QString m_playerId;
    QHash<QString, bool> m_sole;
};

// The analysis code's front: a training session id turned into its recording, then the reader.
class SessionBiometricsReader
{
public:
    SessionBiometricsReader(QPointer<storage::DatabaseHelper> helper, QString playerId);
    ~SessionBiometricsReader();

    // The recording of the session, or the id itself when there is none.
    QCoro::Task<QString> resolveSessionId(QString sessionId);
    QCoro::Task<std::optional<Json>> resolvedFocusSummary(QString sessionId);
    QCoro::Task<QList<Json>> resolvedBlinkEvents(QString sessionId);
    QCoro::Task<bool> resolvedHasBlinkEvents(QString sessionId);
    QCoro::Task<QList<Json>> resolvedHeartRows(QString sessionId);
    QCoro::Task<QList<Json>> resolvedShotEmgWindows(QString sessionId);
    QCoro::Task<QList<Json>> resolvedRpeaks(QString sessionId);
    // The recording's focus rows within the session's span (never raises).
    QCoro::Task<QList<Json>> focusRowsFor(QString sessionId);

    BiometricDataReader& reader() { return m_reader; }

private:
    QCoro::Task<BiometricFocusSource*> source();

    QPointer<storage::DatabaseHelper> m_helper;
    std::unique_ptr<BiometricFocusSource> m_source;
    BiometricDataReader m_reader;
};

// The analysis service's focus rows: a training session's rows from its attributed recording.
class AnalysisFocusRows : public analysis::HeadbandFocusRows
{
public:
    explicit AnalysisFocusRows(QPointer<storage::DatabaseHelper> helper);
    ~AnalysisFocusRows() override;
    QCoro::Task<QList<Json>> focusRowsForSession(QString sessionId) override;

private:
    SessionBiometricsReader m_reader;
};

// The per-screen biometric sources of the analysis code.
std::unique_ptr<SessionBiometricsReader> newAnalysisSources(QPointer<storage::DatabaseHelper> helper, const QString& playerId);

} // namespace tarvex::biometrics
