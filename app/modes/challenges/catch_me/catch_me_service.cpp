/*
 * Takes one player and event through a Zirav Ov run: the ladder record is loaded or created, ghost
 * shots and a target are drawn, shots are counted one by one, and the result moves the ladder and
 * may earn a certificate. The methods share the base's progress and active run, so
 * initializeForPlayer must succeed before startSession, which must succeed before processShot and
 * completeSession. Changes to a run are made on a copy, saved, and only then published. The
 * service can be destroyed while a database call is pending, which is why the coroutines hold a
 * QPointer to it and test that before touching members again.
 */
#include "modes/challenges/catch_me/catch_me_service.h"

#include "storage/database_helper.h"
#include "training/record_values.h"
#include "training/target_geometry.h"

#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tarvex::modes
{

namespace
{

QString catchMeYesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Cuts instead of rounding, so a shot is not lifted into a higher ring: 9.97 becomes 99.7, then
// 99, then 9.9, where rounding would give 10.0.
double truncatedToTenths(double value)
{
    return std::floor(value * 10.0) / 10.0;
}

} // namespace

QString CatchMeServiceStatus::toString() const
{
    return QStringLiteral("CatchMeServiceStatus(initialized: %1, message: %2)").arg(catchMeYesNo(initialized), message);
}

CatchMeRandomSource unseededCatchMeRandom()
{
    // The engine is built anew on each call from one random_device draw, so two draw sequences
    // share no state. A source that returns a fixed seed makes the draws repeatable.
    return [] { return std::mt19937_64(std::random_device {}()); };
}

// An empty random source is replaced by the unseeded one, because m_random is called without a
// check and an empty std::function would throw.
CatchMeService::CatchMeService(
    storage::DatabaseHelper& database, CatchMeServiceKind kind, CatchMeRandomSource random, QObject* parent)
    : RunLadderService(database, kind, "CatchMeService", QStringLiteral("Zirav Ov"),
        { &storage::DatabaseHelper::getCatchMeProgress, &storage::DatabaseHelper::insertCatchMeProgress,
            &storage::DatabaseHelper::updateCatchMeProgress },
        parent)
    , m_random(random ? std::move(random) : unseededCatchMeRandom())
{
}

CatchMeService::~CatchMeService() = default;

// The status is stored before the signal goes out, so a slot that reads status() sees the new
// values. The signal is also sent when nothing changed.
void CatchMeService::setStatus(bool initialized, const QString& message)
{
    m_status = { initialized, message };
    Q_EMIT statusChanged();
}

int CatchMeService::virtualShotCountFor(CatchMeStage stage)
{
    std::mt19937_64 generator = m_random();
    const auto [low, high] = catchMeVirtualShotRange(stage);
    // Both ends of the range can be drawn: for a range of 5 to 8 the distribution gives 0 to 3,
    // which is added to 5. The low end must not exceed the high end.
    return low + std::uniform_int_distribution<int>(0, high - low)(generator);
}

// Draws a wished-for score near the mean, turns it into a distance from the centre, then reads the
// real score back from the target geometry. The stored score therefore belongs to the stored hole,
// not to the wish. The random draws run in the order score, jitter, angle; changing that order
// changes what a given seed produces.
VirtualShotSet CatchMeService::generateVirtualShots(
    training::EventType event, CatchMeStage stage, int count, double target)
{
    std::mt19937_64 generator = m_random();
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> step(0, 4);
    const double mean = catchMeVirtualShotAverage(event, stage, target);
    const auto geometry = training::targetGeometryFor(event);
    const double reach = geometry->outerRadius();
    const bool rifle = event == training::EventType::airRifle10m;
    const double ringWidth = rifle ? 2.5 : 8.0;

    VirtualShotSet set;
    for (int i = 0; i < count; ++i) {
        // Rifle spreads evenly up to one point either side of the mean, pistol moves by a whole
        // step from -2 to +2. The clamp keeps the result on the scale: a pistol mean of 9.0 with
        // step 4 gives 11.0 and is cut to 10.0.
        const double nominal = rifle ? std::clamp(mean + (2.0 * unit(generator) - 1.0), 1.0, 10.9)
                                     : std::clamp(mean + step(generator) - 2.0, 1.0, 10.0);
        // A nominal score of 11 would be the exact centre, and each point less is one ring width
        // further out. A pistol 9.0 lies at 2 x 8.0 = 16.0, and the jitter moves it by up to 0.4
        // either way. The clamp keeps the hole between the centre and the outer radius.
        const double distance = std::clamp(
            (11.0 - nominal) * ringWidth + (unit(generator) - 0.5) * ringWidth * 0.1, 0.0, reach);
        // The direction has no effect on the score, which depends on the distance alone; it only
        // spreads the holes around the target.
        const double angle = 2.0 * std::numbers::pi * unit(generator);
        double score = truncatedToTenths(geometry->decimalScoreAt(distance));
        if (!rifle) {
            // Pistol counts whole rings, so a 9.7 is kept as 9.
            score = std::floor(score);
        }
        // Score and coordinate are appended as a pair, because later code matches the two lists by
        // index.
        set.scores.append(score);
        set.coordinates.append(QPointF(std::cos(angle) * distance, std::sin(angle) * distance));
    }

    QStringList scoreTexts;
    for (double score : set.scores) {
        scoreTexts.append(QString::number(score));
    }
    double sum = 0.0;
    for (double score : set.scores) {
        sum += score;
    }
    // A count of zero leaves the set empty, and the average is then written as N/A instead of
    // dividing by zero.
    const QString average
        = set.scores.isEmpty() ? QStringLiteral("N/A") : QString::number(sum / set.scores.size(), 'f', 2);
    log(QStringLiteral("Generated %1 virtual shots (scorer-verified):\n  Avg target: %2\n  Actual scores: [%3]\n  "
                       "Actual avg: %4")
            .arg(count)
            .arg(QString::number(mean, 'f', 1), scoreTexts.join(QStringLiteral(", ")), average));
    return set;
}

// Turns the ghost's points into shot records. The scores list only sets how many records there
// are; the values in a record are scored again from its point.
QList<training::Shot> CatchMeService::buildVirtualShotRecords(
    const QList<double>& scores, const QList<QPointF>& coordinates, training::EventType event)
{
    const auto geometry = training::targetGeometryFor(event);
    const QDateTime now = QDateTime::currentDateTime();
    const qsizetype count = scores.size();
    QList<training::Shot> shots;
    shots.reserve(count);
    for (qsizetype j = 0; j < count; ++j) {
        // A score that has no coordinate is placed at the centre of the target.
        const QPointF point = j < coordinates.size() ? coordinates.at(j) : QPointF();
        const training::PositionScore scored = training::scorePosition(*geometry, point.x(), point.y());
        training::Shot shot;
        shot.x = point.x();
        shot.y = point.y();
        shot.decimalScore = scored.decimalScore;
        shot.score = scored.score;
        shot.isInnerTen = scored.isInnerTen;
        // The records are dated one second apart and end just before now: three shots get now
        // minus 3, 2 and 1 seconds, so sorting by time keeps the playing order.
        shot.timestamp = now.addSecs(-(count - j));
        shot.type = training::ShotType::match;
        // Numbering starts at 1 here, while playedVirtualShot takes its index from the caller.
        shot.index = static_cast<int>(j) + 1;
        shot.radius = scored.distance;
        shots.append(shot);
    }
    return shots;
}

// Returns true once the player's ladder is loaded or newly stored. Standard exceptions do not
// leave it: they become a false result and a status message.
QCoro::Task<bool> CatchMeService::initializeForPlayer(QString playerId, training::EventType event)
{
    // Becomes null when the service is destroyed during an await. Without the checks on it, the
    // resumed coroutine would use a dead object.
    QPointer<CatchMeService> self(this);
    log(QStringLiteral("Initializing Zirav Ov for player %1, event: EventType.%2")
            .arg(playerId, training::toStoredName(event)));
    setStatus(false, QStringLiteral("Initializing..."));
    try {
        std::optional<Json> row = co_await readLadder(playerId, event);
        if (!self) {
            co_return false;
        }
        CatchMeProgress record;
        if (!row) {
            record = newCatchMeProgress(event, playerId);
            // The new record is inserted before it becomes the current progress; if the insert
            // throws, setProgress is not reached.
            co_await insertLadder(record.toMap());
            if (!self) {
                co_return false;
            }
            log(QStringLiteral("Created new Zirav Ov progress for player ") + playerId);
        } else {
            record = CatchMeProgress::fromMap(*row);
        }
        // Progress is set ahead of the ready status, so a slot on statusChanged that sees
        // initialized as true can already read the ladder.
        setProgress(record);
        setStatus(true, QStringLiteral("Ready - Stage: ") + stageDisplayName(record.currentStage));
        log(QStringLiteral("Zirav Ov initialized successfully"));
        co_return true;
    } catch (const std::exception& e) {
        // The exception may arrive after the service is gone, so this is tested before logging or
        // setting the status.
        if (!self) {
            co_return false;
        }
        log(QStringLiteral("Failed to initialize Zirav Ov: ") + errorText(e));
        setStatus(false, QStringLiteral("Initialization failed: ") + errorText(e));
        co_return false;
    }
}

// Needs loaded progress and an unlocked stage. The two throws below are caught in this same
// method, so the caller sees an empty result and the log has the reason.
QCoro::Task<std::optional<QList<training::Shot>>> CatchMeService::startSession(
    QString trainingSessionId, CatchMeStage stage)
{
    QPointer<CatchMeService> self(this);
    try {
        if (!m_progress) {
            throw std::runtime_error("Zirav Ov not initialized");
        }
        if (!m_progress->isStageUnlocked(stage)) {
            throw std::runtime_error(
                (QStringLiteral("Stage ") + stageDisplayName(stage) + QStringLiteral(" is not unlocked"))
                    .toStdString());
        }
        const training::EventType event = m_progress->eventType;
        // These steps build on each other: the target depends on the number of ghost shots, and
        // the mean the ghost aims for depends on the target.
        const int count = virtualShotCountFor(stage);
        const double target = catchMeTargetScoreFor(stage, event, count);
        const VirtualShotSet set = generateVirtualShots(event, stage, count, target);
        m_virtualShots = buildVirtualShotRecords(set.scores, set.coordinates, event);
        CatchMeSession run = createCatchMeSession(
            event, m_progress->playerId, trainingSessionId, stage, set.coordinates, target, set.scores);
        // The row is written before the run becomes active. If the insert throws, no new run is
        // published and shots cannot be counted against one that was not stored.
        co_await m_database.insertCatchMeSession(run.toMap());
        if (!self) {
            co_return std::nullopt;
        }
        setActiveSession(run);
        setSessionActive(true);
        if (m_kind == CatchMeServiceKind::lane) {
            // A lane drops the previous result as a new run starts, so lastCompletedSession() does
            // not show an old run beside the live one.
            m_lastCompletedSession.reset();
        }
        setStatus(true, QStringLiteral("Session active - ") + stageDisplayName(stage));
        // The last figure is what the player must average over the shots the ghost leaves. With 60
        // shots in a run, a target of 600 and 10 ghost shots worth 95, it is 505 / 50 = 10.10.
        log(QStringLiteral("Started Zirav Ov session: %1\n  Stage: %2\n  Target: %3\n  Virtual shots: %4\n  "
                           "Virtual total: %5\n  Required avg for remaining: %6")
                .arg(run.id, stageDisplayName(stage), training::realText(target))
                .arg(count)
                .arg(QString::number(run.allVirtualTotal(), 'f', 1),
                    QString::number((target - run.allVirtualTotal()) / (CatchMeSession::kShotsPerRun - count), 'f', 2)));
        // A copy: QCoro's co_return moves out of a member named by itself.
        co_return QList<training::Shot>(m_virtualShots);
    } catch (const std::exception& e) {
        if (self) {
            log(QStringLiteral("Failed to start Zirav Ov session: ") + errorText(e));
        }
        co_return std::nullopt;
    }
}

// Counts one shot on a copy of the active run, saves the copy, then publishes it. If the save
// throws, the active run stays as it was before the shot. Await one call before making the next,
// since two overlapping calls would start from the same run and the later save would miss a shot.
QCoro::Task<CatchMeShotResult> CatchMeService::processShot(training::Shot shot, bool isVirtual)
{
    QPointer<CatchMeService> self(this);
    try {
        if (!m_activeSession) {
            throw std::runtime_error("No active Zirav Ov session");
        }
        CatchMeSession run = *m_activeSession;
        const bool rifle = run.eventType == training::EventType::airRifle10m;
        // Rifle is counted in tenths, pistol in whole rings.
        const double value = rifle ? shot.decimalScore : static_cast<double>(shot.score);
        const int before = run.totalShots;
        run.totalShots = before + 1;
        // A ghost shot only advances totalShots. Its points are already in virtualShotScores, and
        // virtualTotal() releases them as that counter grows, so appending them here would count
        // them twice. This relies on the ghost's shots coming before the player's.
        if (!isVirtual) {
            run.shotScores.append(value);
            run.shooterShots += 1;
        }
        const double total = run.currentTotal();
        const double target = run.targetScore;
        // Shots left after this one: with 60 in a run and 20 fired before, this is the 21st and 39
        // remain.
        const int remaining = CatchMeSession::kShotsPerRun - 1 - before;
        const double deficit = target - total;
        // Elimination and reaching the target are judged on the player's own shots; while the
        // ghost is being played the run can neither end nor be won.
        const bool gameOver = !isVirtual && catchMeIsEliminated(run.eventType, deficit, remaining);
        const bool reached = !isVirtual && total >= target;
        // The run is over at the last shot or on elimination. Reaching the target does not end it,
        // so the player can shoot on.
        const bool isOver = !isVirtual && (before + 1 >= CatchMeSession::kShotsPerRun || gameOver);
        if (gameOver) {
            run.isGameOver = true;
            run.failureReason = QStringLiteral("Mathematically eliminated after %1 shots").arg(before + 1);
        }
        // The flag is tested first so that the message is logged once, though reached stays true
        // for later shots.
        if (reached && !run.isTargetReached) {
            run.isTargetReached = true;
            log(QStringLiteral("TARGET REACHED! Combined: %1 >= %2")
                    .arg(QString::number(total, 'f', 1), QString::number(target, 'f', 1)));
        }
        co_await m_database.updateCatchMeSession(run.toMap());
        if (!self) {
            co_return CatchMeShotResult::failure();
        }
        setActiveSession(run);
        // Zero when no shots are left, which also avoids dividing by zero, or when the target is
        // met. Otherwise the deficit is shared out: 600 - 400 over 20 shots gives 10.0.
        const double needAvg = remaining <= 0 || total >= target ? 0.0 : deficit / remaining;
        co_return CatchMeShotResult { value, total, target, needAvg, remaining, gameOver, reached, isOver };
    } catch (const std::exception& e) {
        if (self) {
            log(QStringLiteral("Failed to process shot: ") + errorText(e));
        }
        co_return CatchMeShotResult::failure();
    }
}

// Judges the active run and hands the result to endSession. The return value separates a lost run
// from one whose end threw: the first is failure, the second notRecorded.
QCoro::Task<CatchMeCompletion> CatchMeService::completeSession()
{
    QPointer<CatchMeService> self(this);
    try {
        if (!m_activeSession) {
            throw std::runtime_error("No active Zirav Ov session");
        }
        const CatchMeSession run = *m_activeSession;
        const double total = run.virtualTotal() + run.shooterTotal();
        // An eliminated run stays lost whatever its total. The virtual part counts only ghost
        // shots that were played, so ending early does not credit the rest.
        const bool isSuccess = total >= run.targetScore && !run.isGameOver;
        const QString rule(41, QChar(0x2501));
        log(QStringList { rule, QStringLiteral("CATCH ME SESSION COMPLETION"), rule, QStringLiteral("SHOT STATISTICS:"),
            QStringLiteral("   Total Shots: %1/60").arg(run.totalShots),
            QStringLiteral("   Virtual Shots: %1").arg(run.virtualShotCount),
            QStringLiteral("   Shooter Shots: %1").arg(run.shooterShots),
            QStringLiteral("   Virtual Total: ") + run.formatScore(run.virtualTotal()),
            QStringLiteral("   Shooter Total: ") + run.formatScore(run.shooterTotal()),
            QStringLiteral("   Combined Total: ") + run.formatScore(total),
            QStringLiteral("   Target: ") + run.formatScore(run.targetScore), QString(), QStringLiteral("RESULT:"),
            QStringLiteral("   Is Success: ") + catchMeYesNo(isSuccess),
            QStringLiteral("   Game Over: ") + catchMeYesNo(run.isGameOver),
            QStringLiteral("   Target Reached: ") + catchMeYesNo(run.isTargetReached), rule }
                .join(QLatin1Char('\n')));
        QString reason;
        if (isSuccess) {
            reason = QStringLiteral("Target reached! Combined: ") + run.formatScore(total);
        } else if (!run.isGameOver) {
            // Names the gap to the target: a rifle total of 598.3 against 600.0 gives "Short by
            // 1.7".
            reason = QStringLiteral("Short by ") + run.formatScore(run.targetScore - total);
        } else {
            reason = QStringLiteral("Mathematically eliminated");
        }
        co_await endSession(isSuccess, reason);
        co_return isSuccess ? CatchMeCompletion::success : CatchMeCompletion::failure;
    } catch (const std::exception& e) {
        if (self) {
            log(QStringLiteral("Failed to complete session: ") + errorText(e));
        }
        co_return CatchMeCompletion::notRecorded;
    }
}

// Leaves the ladder move and the saving to endLadderRun, which gets callbacks for the log lines,
// then publishes the outcome and clears the run.
QCoro::Task<> CatchMeService::endSession(bool isSuccess, QString reason)
{
    const std::optional<LadderRunEnd<CatchMeSession, CatchMeStage>> end = co_await endLadderRun(isSuccess,
        reason,
        LadderRunEnding<CatchMeSession, CatchMeStage> { &storage::DatabaseHelper::updateCatchMeSession, false,
            {},
            [this](const CatchMeSession& run, const LadderMove<CatchMeStage>& move) {
                // beatBest carries the earlier best streak, the "was" value in the message, and is
                // empty when no best was beaten.
                if (move.beatBest) {
                    log(QStringLiteral("NEW PERSONAL BEST! Stage: %1, Streak: %2 (was: %3)")
                            .arg(stageDisplayName(run.stage))
                            .arg(move.streak)
                            .arg(*move.beatBest));
                }
                // run.stage is still the stage just played, so the wins are shown against what
                // that stage required; the new stage comes from advancedTo.
                if (move.advancedTo) {
                    log(QStringLiteral(
                        "STAGE ADVANCEMENT!\n   Completed: %1 (%2/%3 wins)\n   Advanced to: %4")
                            .arg(stageDisplayName(run.stage))
                            .arg(move.streak)
                            .arg(requiredStreakFor(run.stage))
                            .arg(stageDisplayName(*move.advancedTo)));
                }
                log(QStringLiteral(
                    "BEFORE DATABASE SAVE:\n  Current Stage: %1\n  Current Streak: %2\n  Total Wins: %3")
                        .arg(training::valueName(move.next.currentStage))
                        .arg(move.next.currentStreak)
                        .arg(move.next.totalWins));
            },
            [this](const QStringList& differences) {
                log(QStringLiteral("DB VERIFICATION FAILED:\n  ") + differences.join(QStringLiteral("\n  ")));
            } });
    // With no run end to publish, the active run, the ghost's shots and the status are left
    // untouched.
    if (!end) {
        co_return;
    }
    // Refers into the local result, not into a member, so it stays valid while the run is cleared
    // below.
    const CatchMeProgress& next = end->move.next;
    logVerified(end->saved);

    // Both kinds publish only verified progress, so a failed save never shows as a new ladder.
    publishRunEnd(*end);
    // Kept before the active run is cleared, so the finished run can already be read when the
    // active one disappears.
    if (m_kind == CatchMeServiceKind::lane) {
        m_lastCompletedSession = end->ended;
    }
    setActiveSession(std::nullopt);
    setSessionActive(false);
    m_virtualShots.clear();
    setStatus(true,
        isSuccess ? QStringLiteral("Session completed successfully!") : QStringLiteral("Session failed"));
    log(QStringLiteral(
        "Zirav Ov session ended: %1\n  Updated Progress - Current Streak: %2\n  Updated Progress - "
        "Total Wins: %3\n  Updated Progress - Current Stage: %4")
            .arg(isSuccess ? QStringLiteral("SUCCESS") : QStringLiteral("FAILURE"))
            .arg(next.currentStreak)
            .arg(next.totalWins)
            .arg(training::valueName(next.currentStage)));
}

// Works from the run and progress passed in, not from the active session, which endSession has
// cleared by then. A champion run can earn only the Olympic certificate; other stages earn a stage
// certificate and perhaps the champion unlock as well.
QCoro::Task<std::optional<TXTrainerCertificate>> CatchMeService::issueCatchMeCertificate(
    CatchMeSession run, CatchMeProgress progressAfter, std::optional<QString> playerPhotoPath)
{
    QPointer<CatchMeService> self(this);
    try {
        if (!run.isSuccess) {
            log(QStringLiteral("No certificate - session not successful"));
            co_return std::nullopt;
        }
        CertificateFrame frame = certificateFrame(run, progressAfter, run.shooterShots, playerPhotoPath);
        frame.base.threshold = run.targetScore;

        if (run.stage == CatchMeStage::champion) {
            const int streak = progressAfter.currentStreak;
            if (!olympicStreak(streak)) {
                log(QStringLiteral("Zirav Ov Champion progress: %1/10 (no certificate)").arg(frame.wins));
                co_return std::nullopt;
            }
            TXTrainerCertificate olympic = olympicCertificate(
                frame.base, TXTrainerCertificateType::catchMeOlympicCompletion, frame.journey, frame.epochMs);
            // Replaces the run's own target with the stage's base target, which depends on event
            // and stage only and not on how many ghost shots this run had.
            olympic.threshold = catchMeBaseTarget(run.eventType, CatchMeStage::champion);
            co_await storeCertificate(olympic);
            if (self) {
                log(QStringLiteral("CATCH ME OLYMPIC CERTIFICATE GENERATED!"));
            }
            co_return olympic;
        }
        const int required = requiredStreakFor(run.stage);
        // Equality, not "at least", ties the certificate to the win that completes the stage: with
        // 3 required, neither the 2nd nor the 4th win gives one.
        if (frame.wins != required) {
            log(QStringLiteral("Zirav Ov stage progress: %1/%2 (no certificate)")
                    .arg(frame.wins)
                    .arg(required));
            co_return std::nullopt;
        }
        // The stage is converted by name, so the value names of CatchMeStage and TXTrainerStage
        // must stay the same for stages that get a certificate.
        const TXTrainerCertificate earned
            = stageCertificate(frame.base, TXTrainerCertificateType::catchMeStageCompletion,
                training::fromStoredName<TXTrainerStage>(
                    QStringLiteral("TXTrainerStage.") + training::valueName(run.stage)),
                required, frame.epochMs);
        co_await storeCertificate(earned);
        // The stage certificate is already stored and held locally, so it is still returned; the
        // unlock step needs the service and is skipped.
        if (!self) {
            co_return earned;
        }
        log(QStringLiteral("Zirav Ov stage completion certificate saved: ") + stageDisplayName(run.stage));
        // Only the run that actually unlocked champion earns the unlock certificate.
        co_await storeUnlockCertificate(run, frame.base, TXTrainerCertificateType::catchMeChampionUnlock,
            frame.journey, frame.epochMs, QStringLiteral("Zirav Ov Champion Unlock certificate also saved!"));
        co_return earned;
    } catch (const std::exception& e) {
        if (self) {
            log(QStringLiteral("Failed to generate Zirav Ov certificate: ") + errorText(e));
        }
        co_return std::nullopt;
    }
}

QCoro::Task<> CatchMeService::recordTimerExpiry()
{
    return recordLadderTimeout();
}

// Resets the live state in memory and makes no database call of its own. The loaded progress and
// the last completed run are not reset here.
void CatchMeService::dispose()
{
    setActiveSession(std::nullopt);
    setSessionActive(false);
    m_virtualShots.clear();
    setStatus(false, QStringLiteral("Disposed"));
}

// Copies position and scoring from the prepared ghost shot but stamps it with the current time,
// since the prepared records carry back-dated times. The miss and undone flags are set afresh, not
// taken over.
training::Shot CatchMeService::playedVirtualShot(const training::Shot& ghost, int index)
{
    training::Shot shot;
    shot.x = ghost.x;
    shot.y = ghost.y;
    shot.score = ghost.score;
    shot.decimalScore = ghost.decimalScore;
    shot.isInnerTen = ghost.isInnerTen;
    shot.radius = ghost.radius;
    shot.timestamp = QDateTime::currentDateTime();
    shot.type = training::ShotType::match;
    shot.index = index;
    shot.angle = 0.0;
    shot.miss = false;
    shot.wasUndone = false;
    return shot;
}

} // namespace tarvex::modes

#include "moc_catch_me_service.cpp"
