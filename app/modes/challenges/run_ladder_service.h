#pragma once

#include "modes/challenges/ladder_service.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <stdexcept>

namespace tarvex::modes
{

// How one service ends a run on its ladder: where the run row is written, and what the service
// does and says between the steps.
template <typename Session, typename Stage> struct LadderRunEnding {
    QCoro::Task<> (storage::DatabaseHelper::*writeRun)(Json row);
    // A successful run keeps the failure reason its row already has instead of clearing it.
    bool successKeepsReason = false;
    // The ended run once its row is written.
    std::function<void(const Session&)> runWritten;
    // The ladder's move, before it is saved.
    std::function<void(const Session& run, const LadderMove<Stage>& move)> moved;
    // The items in which the ladder read back differs from the one written.
    std::function<void(const QStringList&)> mismatch;
};

// A run's end as stored: the ended run, the ladder's move and the ladder as read back.
template <typename Session, typename Stage> struct LadderRunEnd {
    Session ended;
    LadderMove<Stage> move;
    ChallengeProgress<Stage> saved;
};

// How a service starts a run: the run it makes, where the run row goes, what else starts with it
// and the line that tells of it.
template <typename Session, typename Stage> struct LadderRunStart {
    Session (*make)(
        training::EventType event, const QString& playerId, const QString& trainingSessionId, Stage stage);
    QCoro::Task<> (storage::DatabaseHelper::*insertRun)(Json row);
    std::function<void()> begun;
    std::function<QString(const Session&)> line;
};

// A stage challenge's service state over the shared ladder base: the player's ladder and the active
// run, each announced when it changes.
template <typename Session, typename Stage> class RunLadderService : public LadderService
{
public:
    using Progress = ChallengeProgress<Stage>;

    const std::optional<Progress>& progress() const { return m_progress; }
    const std::optional<Session>& activeSession() const { return m_activeSession; }

protected:
    using LadderService::LadderService;

    // The ladder loaded (see loadLadder) and published.
    QCoro::Task<bool> loadProgress(QString playerId, training::EventType event, QString eventText,
        Progress (*make)(training::EventType, const QString&))
    {
        return loadLadder<Stage>(playerId, event, std::move(eventText), make,
            [this](Progress record) { setProgress(std::move(record)); });
    }

    // The end of the active run on the ladder: the run row stamped and written, the ladder moved,
    // saved and verified; none without an active run and ladder, and when the service went
    // meanwhile. The champion-unlock run is forgotten first. A failed step is logged and thrown.
    QCoro::Task<std::optional<LadderRunEnd<Session, Stage>>> endLadderRun(
        bool isSuccess, QString reason, LadderRunEnding<Session, Stage> ending)
    {
        if (!m_activeSession || !m_progress) {
            co_return std::nullopt;
        }
        const Session run = *m_activeSession;
        const Progress before = *m_progress;
        QPointer<LadderService> self(this);
        m_championUnlockedByRun.clear();
        try {
            const QDateTime now = QDateTime::currentDateTime();
            Session ended = run;
            ended.isSuccess = isSuccess;
            ended.endTime = now;
            ended.duration = std::chrono::milliseconds(run.startTime.msecsTo(now));
            if (!isSuccess) {
                ended.failureReason = reason;
            } else if (!ending.successKeepsReason) {
                ended.failureReason = std::nullopt;
            }
            co_await (m_database.*ending.writeRun)(ended.toMap());
            if (!self) {
                co_return std::nullopt;
            }
            if (ending.runWritten) {
                ending.runWritten(ended);
            }
            LadderMove<Stage> move = moveLadder(before, run.stage, isSuccess, now);
            ending.moved(run, move);
            const std::optional<ChallengeProgress<Stage>> saved
                = co_await saveVerifiedLadder(move.next, ending.mismatch);
            if (!saved) {
                co_return std::nullopt;
            }
            co_return LadderRunEnd<Session, Stage> { std::move(ended), std::move(move), *saved };
        } catch (const std::exception& e) {
            if (self) {
                log(QStringLiteral("Failed to end session: ") + errorText(e));
            }
            throw;
        }
    }

    // A run of the training session at `stage`, stored and made active; false (and logged) when the
    // stage is not open, the row could not be written or the service went.
    QCoro::Task<bool> startLadderRun(
        QString trainingSessionId, Stage stage, LadderRunStart<Session, Stage> start)
    {
        QPointer<LadderService> self(this);
        try {
            requireUnlocked(m_progress, stage);
            const Session run
                = start.make(m_progress->eventType, m_progress->playerId, trainingSessionId, stage);
            co_await (m_database.*start.insertRun)(run.toMap());
            if (!self) {
                co_return false;
            }
            setActiveSession(run);
            setSessionActive(true);
            if (start.begun) {
                start.begun();
            }
            Q_EMIT statusChanged();
            log(start.line(run));
            co_return true;
        } catch (const std::exception& e) {
            if (self) {
                log(QStringLiteral("Failed to start %1 session: ").arg(challenge()) + errorText(e));
            }
            co_return false;
        }
    }

    // A run whose time ran out, as a loss on the ladder; a failed write is logged and the ladder
    // stays.
    QCoro::Task<> recordLadderTimeout()
    {
        if (!m_progress) {
            co_return;
        }
        QPointer<LadderService> self(this);
        const Progress next = ladderAfterTimeout(*m_progress);
        try {
            co_await updateLadder(next.toMap());
            if (!self) {
                co_return;
            }
            setProgress(next);
            log(QStringLiteral("TIMER EXPIRY: streak reset, loss recorded"));
        } catch (const std::exception& e) {
            if (self) {
                log(QStringLiteral("Failed to record timer expiry failure: ") + errorText(e));
            }
        }
    }

    // The ladder a run's end verified, published; the run that advanced to champion is kept, as
    // it alone earns the champion-unlock certificate.
    void publishRunEnd(const LadderRunEnd<Session, Stage>& end)
    {
        setProgress(end.move.next);
        if (end.move.advancedTo == Stage::champion) {
            m_championUnlockedByRun = end.ended.id;
        }
    }

    // `pattern` with the stage `from` and its streak and required wins, then the stage reached, the
    // ladder's wins and the new stage's required wins.
    static QString advancementLine(const QString& pattern, Stage from, const LadderMove<Stage>& move)
    {
        return pattern.arg(challengeStageLabel(from))
            .arg(move.streak)
            .arg(challengeRequiredWins(from))
            .arg(challengeStageLabel(*move.advancedTo))
            .arg(move.next.totalWins)
            .arg(challengeRequiredWins(*move.advancedTo));
    }

    // `pattern` with the run's result, then the ladder's streak, wins, losses and stage.
    static QString endedLine(const QString& pattern, bool isSuccess, const Progress& next)
    {
        return pattern.arg(isSuccess ? QStringLiteral("SUCCESS") : QStringLiteral("FAILURE"))
            .arg(next.currentStreak)
            .arg(next.totalWins)
            .arg(next.totalLosses)
            .arg(challengeStageLabel(next.currentStage));
    }

    // What the certificates of a run are built from: its stage's wins on the ladder after it, the
    // moment, the run's own figures (see certificateBase) and the stage unlock dates.
    struct CertificateFrame {
        int wins = 0;
        qint64 epochMs = 0;
        TXTrainerCertificate base;
        JourneyDates journey;
    };
    CertificateFrame certificateFrame(
        const Session& run, const Progress& after, int tarvex, std::optional<QString> playerPhotoPath) const
    {
        const QDateTime now = QDateTime::currentDateTime();
        return { after.stageWinsFor(run.stage), now.toMSecsSinceEpoch(),
            certificateBase(run, tarvex, now, std::move(playerPhotoPath)), after.stageUnlockDates };
    }

    // The champion-unlock certificate built on `base`, stored and `line` logged, when `run` is the
    // pro run that unlocked champion; none otherwise. A failed store throws.
    QCoro::Task<std::optional<TXTrainerCertificate>> storeUnlockCertificate(const Session& run,
        TXTrainerCertificate base, TXTrainerCertificateType type, JourneyDates journey, qint64 epochMs,
        QString line)
    {
        if (run.stage != Stage::pro || m_championUnlockedByRun != run.id) {
            co_return std::nullopt;
        }
        QPointer<LadderService> self(this);
        const TXTrainerCertificate unlock = unlockCertificate(std::move(base), type, journey, epochMs);
        co_await storeCertificate(unlock);
        if (self) {
            log(line);
        }
        co_return unlock;
    }

    // Only a run of all its shots can earn a certificate; a shorter one is logged.
    bool allShotsFired(const Session& run) const
    {
        if (run.totalShots < Session::kShotsPerRun) {
            log(QStringLiteral("No certificate - incomplete session (%1/60 shots)").arg(run.totalShots));
            return false;
        }
        return true;
    }

    void logVerified(const Progress& saved) const
    {
        log(QStringLiteral("DB VERIFICATION PASSED: stage=%1, streak=%2, wins=%3, losses=%4")
                .arg(training::valueName(saved.currentStage))
                .arg(saved.currentStreak)
                .arg(saved.totalWins)
                .arg(saved.totalLosses));
    }

    void setProgress(std::optional<Progress> progress)
    {
        m_progress = std::move(progress);
        Q_EMIT progressChanged();
    }

    void setActiveSession(std::optional<Session> run)
    {
        m_activeSession = std::move(run);
        Q_EMIT activeSessionChanged();
    }

    std::optional<Progress> m_progress;
    std::optional<Session> m_activeSession;
};

} // namespace tarvex::modes
