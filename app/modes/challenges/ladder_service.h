#pragma once

#include "modes/challenges/challenge_ladder.h"
#include "modes/challenges/trainer_certificate.h"
#include "platform/json.h"
#include "training/event_type.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <stdexcept>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

// The store operations of one challenge's ladder table.
struct LadderTable {
    QCoro::Task<std::optional<Json>> (storage::DatabaseHelper::*read)(QString playerId, QString eventType);
    QCoro::Task<> (storage::DatabaseHelper::*insert)(Json row);
    QCoro::Task<> (storage::DatabaseHelper::*update)(Json row);
};

// What the services of the stage challenges share: the store and the ladder table they keep
// a player's ladder in, where their lines go, the signals the screens listen to, the run's active
// flag and the run that unlocked champion.
class LadderService : public QObject
{
    Q_OBJECT

public:
    ~LadderService() override;

    bool isSessionActive() const { return m_isSessionActive; }
    ChallengeServiceKind kind() const { return m_kind; }

Q_SIGNALS:
    void progressChanged();
    void activeSessionChanged();
    void sessionActiveChanged();
    void statusChanged();

protected:
    // `tag` names the service in its lines, `challenge` names the challenge in them.
    LadderService(storage::DatabaseHelper& database, ChallengeServiceKind kind, const char* tag,
        QString challenge, LadderTable table, QObject* parent);

    void log(const QString& line) const;
    void setSessionActive(bool active);

    // The player's ladder for the event, read, or made and stored when there is none yet, handed
    // to `publish`. A failed read throws inside, so a stored ladder is never replaced by a fresh
    // one; false then, and when the service went meanwhile.
    template <typename Stage>
    QCoro::Task<bool> loadLadder(QString playerId, training::EventType event, QString eventText,
        ChallengeProgress<Stage> (*make)(training::EventType, const QString&),
        std::function<void(ChallengeProgress<Stage>)> publish);
    // Writes the ladder and reads it back: the row as stored, or none when the service went.
    // Throws when the row is missing or differs (after `mismatch` was told the items).
    template <typename Stage>
    QCoro::Task<std::optional<ChallengeProgress<Stage>>> saveVerifiedLadder(
        ChallengeProgress<Stage> next, std::function<void(const QStringList&)> mismatch);

    // Throws unless there is a ladder and `stage` is open on it, so no run starts above the player.
    template <typename Stage>
    void requireUnlocked(const std::optional<ChallengeProgress<Stage>>& progress, Stage stage) const
    {
        if (!progress) {
            throw std::runtime_error((m_challenge + QStringLiteral(" not initialized")).toStdString());
        }
        if (!progress->isStageUnlocked(stage)) {
            throw std::runtime_error(
                (QStringLiteral("Stage ") + challengeStageLabel(stage) + QStringLiteral(" is not unlocked"))
                    .toStdString());
        }
    }

    // A run whose time ran out counts as a lost session; the last-played time stays.
    template <typename Stage> static ChallengeProgress<Stage> ladderAfterTimeout(ChallengeProgress<Stage> next)
    {
        next.currentStreak = 0;
        next.totalSessions += 1;
        next.totalLosses += 1;
        next.updatedAt = QDateTime::currentDateTime();
        return next;
    }

    // The certificates a successful run earns, each built on `base` (the run's own figures) with
    // its id stamped at `epochMs`: the champion's tenth straight win, a stage's last required win,
    // and the unlock of champion.
    static TXTrainerCertificate olympicCertificate(
        TXTrainerCertificate base, TXTrainerCertificateType type, const JourneyDates& journey, qint64 epochMs);
    static TXTrainerCertificate stageCertificate(TXTrainerCertificate base, TXTrainerCertificateType type,
        TXTrainerStage stage, int requiredWins, qint64 epochMs);
    static TXTrainerCertificate unlockCertificate(
        TXTrainerCertificate base, TXTrainerCertificateType type, const JourneyDates& journey, qint64 epochMs);

    // The figures every certificate of `run` carries, `tarvex` its count of good shots or series;
    // the photo only on the desktop.
    template <typename Session>
    TXTrainerCertificate certificateBase(
        const Session& run, int tarvex, const QDateTime& now, std::optional<QString> playerPhotoPath) const
    {
        TXTrainerCertificate base;
        base.playerId = run.playerId;
        base.eventType = run.eventType;
        base.totalShots = run.totalShots;
        base.tarvex = tarvex;
        base.sessionDuration = run.duration;
        base.achievementDate = now;
        base.playerPhotoPath = m_kind == ChallengeServiceKind::desktop ? playerPhotoPath : std::nullopt;
        return base;
    }
    // A champion streak earns the olympic certificate at every tenth straight win.
    static bool olympicStreak(int streak) { return streak >= 10 && streak % 10 == 0; }

    QCoro::Task<> storeCertificate(TXTrainerCertificate certificate);
    // The challenge's name in the service's lines.
    const QString& challenge() const { return m_challenge; }

    static QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

    QCoro::Task<std::optional<Json>> readLadder(QString playerId, training::EventType event);
    QCoro::Task<> insertLadder(Json row);
    QCoro::Task<> updateLadder(Json row);

    storage::DatabaseHelper& m_database;
    ChallengeServiceKind m_kind;
    const LadderTable m_table;
    bool m_isSessionActive = false;
    // The run whose end advanced from pro, which alone earns the champion-unlock certificate.
    QString m_championUnlockedByRun;

private:
    const char* m_tag;
    const QString m_challenge;
};

template <typename Stage>
QCoro::Task<bool> LadderService::loadLadder(QString playerId, training::EventType event, QString eventText,
    ChallengeProgress<Stage> (*make)(training::EventType, const QString&),
    std::function<void(ChallengeProgress<Stage>)> publish)
{
    QPointer<LadderService> self(this);
    log(QStringLiteral("Initializing %1 for player %2, event: %3").arg(m_challenge, playerId, eventText));
    Q_EMIT statusChanged();
    try {
        const std::optional<Json> row
            = co_await readLadder(playerId, event);
        if (!self) {
            co_return false;
        }
        ChallengeProgress<Stage> record;
        if (!row) {
            record = make(event, playerId);
            co_await insertLadder(record.toMap());
            if (!self) {
                co_return false;
            }
            log(QStringLiteral("Created new %1 progress for player ").arg(m_challenge) + playerId);
        } else {
            record = ChallengeProgress<Stage>::fromMap(*row);
        }
        publish(record);
        Q_EMIT statusChanged();
        log(QStringLiteral("%1 initialized successfully").arg(m_challenge));
        co_return true;
    } catch (const std::exception& e) {
        if (!self) {
            co_return false;
        }
        log(QStringLiteral("Failed to initialize %1: ").arg(m_challenge) + errorText(e));
        Q_EMIT statusChanged();
        co_return false;
    }
}

template <typename Stage>
QCoro::Task<std::optional<ChallengeProgress<Stage>>> LadderService::saveVerifiedLadder(
    ChallengeProgress<Stage> next, std::function<void(const QStringList&)> mismatch)
{
    QPointer<LadderService> self(this);
    co_await updateLadder(next.toMap());
    if (!self) {
        co_return std::nullopt;
    }
    const std::optional<Json> row
        = co_await readLadder(next.playerId, next.eventType);
    if (!self) {
        co_return std::nullopt;
    }
    if (!row) {
        throw std::runtime_error("DB verification failed: read-back returned null after write");
    }
    const ChallengeProgress<Stage> saved = ChallengeProgress<Stage>::fromMap(*row);
    const QStringList differences = ladderDifferences(saved, next);
    if (!differences.isEmpty()) {
        mismatch(differences);
        throw std::runtime_error(
            (QStringLiteral("DB verification failed: ") + differences.join(QStringLiteral("; "))).toStdString());
    }
    co_return saved;
}

} // namespace tarvex::modes
