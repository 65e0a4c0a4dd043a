/*
 * Writes the running session to the store from a copy of the screen's state taken when the save
 * starts. The auto-save timer and other background saves go through saveSessionInBackground to
 * saveSessionState, which hands the copy to runSave; that writes the session, the finals state,
 * the three-positions state and the metadata in this order. Each write has its own time limit and
 * error log, so the next is still tried after one fails. needsSave decides whether a save writes
 * at all and is cleared only after the session itself was stored.
 */
#include "solo/screen/session_saver.h"

#include "platform/app_logger.h"
#include "platform/error_text.h"
#include "solo/screen/home_screen_state.h"
#include "solo/screen/solo_service_hooks.h"
#include "solo/screen/solo_store.h"
#include "platform/time_limit.h"
#include "storage/built_in_players.h"

#include <exception>
#include <utility>

namespace tarvex::solo
{

namespace
{

const QString kSessionSaverTag = QStringLiteral("HomeScreen");
// A session without a player belongs to the built-in guest, whose row always exists.
const QString kSessionSaverGuestId = QString::fromLatin1(storage::kGuestPlayerId);

Json saveErrorData(const QString& error)
{
    Json data = Json::object();
    data["error"] = error;
    return data;
}

// Owns the task for its whole run and ends its exceptions in the log, as nobody awaits a
// background save and an error would otherwise go unnoticed.
QCoro::Task<> guardedBackgroundSave(QCoro::Task<> save)
{
    try {
        co_await std::move(save);
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("Background save failed: ") + errorText(e), kSessionSaverTag, LogLevel::error);
    } catch (...) {
        AppLogger::log(QStringLiteral("Background save failed: unknown error"), kSessionSaverTag, LogLevel::error);
    }
}

} // namespace

// Everything one save writes, copied when the save starts, so a save that goes on after the
// screen went away neither reads freed memory nor loses the last shots.
struct SessionSaver::Snapshot {
    training::Session session;
    // While this is empty, runSave skips its write and leaves the stored state untouched; the same
    // goes for the three-positions state.
    std::optional<Json> finalsState;
    std::optional<Json> threePositionState;
    training::SessionMetadata metadata;
    Json attemptData;
    // Borrowed, not owned: it is used after the session write has ended, so it must still exist
    // then.
    SoloServiceHooks* hooks = nullptr;
    // Applies to each write separately: four writes of up to 5000 ms can keep one save going for
    // 20 000 ms.
    std::chrono::milliseconds writeLimit { 5000 };
};

SessionSaver::SessionSaver(HomeScreenState& state, const training::SessionTimingPreset& preset,
    std::shared_ptr<SoloStore> store, SoloServiceHooks* hooks, std::chrono::milliseconds writeLimit,
    std::chrono::milliseconds autoSaveInterval, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_preset(preset)
    , m_store(std::move(store))
    , m_hooks(hooks)
    , m_writeLimit(writeLimit)
{
    m_autoSaveTimer.setInterval(autoSaveInterval);
    connect(&m_autoSaveTimer, &QTimer::timeout, this, [this]() { saveSessionInBackground(); });
}

SessionSaver::~SessionSaver() = default;

training::Session SessionSaver::sessionForSave() const
{
    const QDateTime now = QDateTime::currentDateTime();
    training::Session session;
    session.id = m_state.sessionId;
    session.playerId = m_state.selectedPlayer ? m_state.selectedPlayer->id : kSessionSaverGuestId;
    session.matchType = m_preset.mode;
    session.targetType = m_state.targetType;
    session.eventType = m_preset.eventType;
    session.status = m_state.phase == training::MatchPhase::complete ? QString(training::kSessionComplete)
                                                                     : QString(training::kSessionInProgress);
    session.totalScore = m_state.totalScore;
    session.totalDecimalScore = m_state.totalDecimalScore;
    session.startTime = m_state.startTime;
    session.lastUpdated = now;
    // A zero count falls back to the wall-clock time since the start, pauses included: a session
    // begun 90 s ago gets 90 000 ms. An invalid start time gives 0.
    session.duration = m_state.elapsed.count() != 0
        ? std::chrono::milliseconds(m_state.elapsed)
        : std::chrono::milliseconds(m_state.startTime.isValid() ? m_state.startTime.msecsTo(now) : 0);
    session.includedPrepTime = m_preset.includePreparation;
    session.includedSightingTime = m_preset.includeSighting;
    session.series = m_state.series;
    session.currentPhase = m_state.phase;
    session.remainingTime = m_state.timeLeft;
    session.shotsRemaining = m_state.shotsRemaining;
    session.isPaused = m_state.isPaused;
    return session;
}

SessionSaver::Snapshot SessionSaver::snapshot() const
{
    Snapshot snapshot;
    snapshot.session = sessionForSave();
    if (m_sources.finalsState) {
        snapshot.finalsState = m_sources.finalsState();
    }
    if (m_sources.threePositionState) {
        snapshot.threePositionState = m_sources.threePositionState();
    }

    // Starts from the state's metadata, so fields not set here are carried over. With 40 shots in
    // the preset and 15 remaining, shotsFired becomes 25.
    training::SessionMetadata metadata = m_state.sessionMetadata;
    metadata.seriesCompleted = m_state.currentSeriesIndex;
    metadata.shotsFired = m_preset.shotCount - m_state.shotsRemaining;
    metadata.timeElapsed = static_cast<int>(m_state.elapsed.count());
    metadata.timeRemaining = static_cast<int>(m_state.timeLeft.count());
    snapshot.metadata = metadata;

    Json attempt = Json::object();
    attempt["phase"] = training::toStoredName(m_state.phase);
    attempt["shotsRemaining"] = m_state.shotsRemaining;
    attempt["seriesCount"] = static_cast<qint64>(m_state.series.size());
    attempt["totalScore"] = m_state.totalScore;
    snapshot.attemptData = attempt;

    snapshot.hooks = m_hooks;
    snapshot.writeLimit = m_writeLimit;
    return snapshot;
}

QCoro::Task<> SessionSaver::saveSessionState(std::function<void()> rowsWritten)
{
    if (m_state.sessionId.isEmpty() || !m_state.needsSave || !m_store) {
        // Called even though nothing is written, so a caller that waits for it is not left
        // hanging.
        if (rowsWritten) {
            rowsWritten();
        }
        co_return;
    }
    // From here on only the copy and the store are used: the screen may be gone when a write ends.
    co_await runSave(snapshot(), m_store, QPointer<SessionSaver>(this), std::move(rowsWritten));
}

QCoro::Task<> SessionSaver::runSave(Snapshot snapshot, std::shared_ptr<SoloStore> store, QPointer<SessionSaver> saver,
    std::function<void()> rowsWritten)
{
    const QString sessionId = snapshot.session.id;
    try {
        AppLogger::logSessionData(sessionId, QStringLiteral("SAVE_STATE_ATTEMPT"), snapshot.attemptData);

        try {
            co_await withTimeLimit(store->saveSession(snapshot.session), snapshot.writeLimit,
                QStringLiteral("Session save timeout"));
            AppLogger::logSessionData(sessionId, QStringLiteral("SAVE_STATE_SUCCESS"));
            if (snapshot.hooks) {
                snapshot.hooks->writeShotReadings(snapshot.session);
            }
            // The screen may have moved on to another session during the write; that session's
            // needsSave must stay set, or its changes would not be saved.
            if (saver && saver->m_state.sessionId == sessionId) {
                saver->m_state.needsSave = false;
            }
            // Still inside the inner try, so the push only follows a stored session, and a
            // standard exception from it is logged without stopping the writes below.
            if (snapshot.session.status == training::kSessionComplete && snapshot.hooks
                && snapshot.hooks->accountSyncRegistered()) {
                snapshot.hooks->pushCompletedSession(sessionId, snapshot.session.playerId);
            }
        } catch (const std::exception& e) {
            AppLogger::logSessionData(sessionId, QStringLiteral("SAVE_STATE_ERROR"), saveErrorData(errorText(e)));
        }
        if (rowsWritten) {
            // Runs whether the session write succeeded or was logged as failed. Emptying the
            // function before the call keeps the check at the end from calling it a second time,
            // even if the callback raises.
            std::exchange(rowsWritten, {})();
        }

        if (snapshot.finalsState) {
            try {
                co_await withTimeLimit(store->saveFinalsState(sessionId, *snapshot.finalsState),
                    snapshot.writeLimit, QStringLiteral("Finals state save timeout"));
            } catch (const std::exception& e) {
                AppLogger::logSessionData(
                    sessionId, QStringLiteral("SAVE_FINALS_STATE_ERROR"), saveErrorData(errorText(e)));
            }
        }

        if (snapshot.threePositionState) {
            try {
                co_await withTimeLimit(store->saveThreePositionState(sessionId, *snapshot.threePositionState),
                    snapshot.writeLimit, QStringLiteral("3P state save timeout"));
            } catch (const std::exception& e) {
                AppLogger::logSessionData(
                    sessionId, QStringLiteral("SAVE_3P_STATE_ERROR"), saveErrorData(errorText(e)));
            }
        }

        try {
            co_await withTimeLimit(store->updateSessionMetadata(snapshot.metadata), snapshot.writeLimit,
                QStringLiteral("Metadata save timeout"));
            // The metadata goes back into the state only once it is stored, and only for the
            // session it was copied from.
            if (saver && saver->m_state.sessionId == sessionId) {
                saver->m_state.sessionMetadata = snapshot.metadata;
            }
        } catch (const std::exception& e) {
            AppLogger::logSessionData(
                sessionId, QStringLiteral("SAVE_METADATA_ERROR"), saveErrorData(errorText(e)));
        }
    } catch (const std::exception& e) {
        AppLogger::logSessionData(sessionId, QStringLiteral("SAVE_STATE_EXCEPTION"), saveErrorData(errorText(e)));
    } catch (...) {
        AppLogger::logSessionData(
            sessionId, QStringLiteral("SAVE_STATE_EXCEPTION"), saveErrorData(QStringLiteral("unknown error")));
    }
    // The callback is still set here when an exception skipped the call above, for example one
    // from the session write that is not derived from std::exception.
    if (rowsWritten) {
        rowsWritten();
    }
}

void SessionSaver::saveSessionInBackground(bool nextTurn, std::function<void()> rowsWritten)
{
    if (!nextTurn) {
        // The task runs at once up to its first wait, so the state is copied before this call
        // returns.
        guardedBackgroundSave(saveSessionState(std::move(rowsWritten)));
        return;
    }
    // The state is copied on the next turn and so includes what the current handler still changes.
    // With this as the timer's context, destroying the saver first drops both the save and its
    // callback.
    QTimer::singleShot(0, this, [this, rowsWritten = std::move(rowsWritten)]() mutable {
        guardedBackgroundSave(saveSessionState(std::move(rowsWritten)));
    });
}

} // namespace tarvex::solo

#include "moc_session_saver.cpp"
