/*
 * Does the ladder work that needs no stage type: tagged logging, the active flag, building
 * certificates and reaching the store. Ladder rows go through the member pointers in the table
 * given at construction, so the same code serves whichever challenge table it was handed. The
 * certificate builders fill in a copy of the base and return it; storing it is a separate step.
 */
#include "modes/challenges/ladder_service.h"

#include "storage/database_helper.h"

namespace tarvex::modes
{

LadderService::LadderService(storage::DatabaseHelper& database, ChallengeServiceKind kind, const char* tag,
    QString challenge, LadderTable table, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_kind(kind)
    , m_table(table)
    , m_tag(tag)
    , m_challenge(std::move(challenge))
{
}

LadderService::~LadderService() = default;

void LadderService::log(const QString& line) const
{
    challengeLog(m_kind, m_tag, line);
}

void LadderService::setSessionActive(bool active)
{
    // Set before the signal, so a slot that reads the flag sees the new value; the signal goes out
    // even when nothing changed.
    m_isSessionActive = active;
    Q_EMIT sessionActiveChanged();
}

TXTrainerCertificate LadderService::olympicCertificate(
    TXTrainerCertificate base, TXTrainerCertificateType type, const JourneyDates& journey, qint64 epochMs)
{
    base.certificateType = type;
    // The stage must be set before the id, which is built from it.
    base.stage = TXTrainerStage::champion;
    base.id = trainerCertificateId(base.playerId, base.eventType, type, base.stage, epochMs);
    // Fixed figures replace the single run's: ten wins of 60 shots make 600, and a streak of 20
    // still reads 10.
    base.currentStreak = 10;
    base.requiredStreak = 10;
    base.totalShots = 600;
    base.tarvex = 600;
    base.sessionDuration = std::chrono::milliseconds(0);
    base.journeyDates = journey;
    return base;
}

TXTrainerCertificate LadderService::stageCertificate(TXTrainerCertificate base, TXTrainerCertificateType type,
    TXTrainerStage stage, int requiredWins, qint64 epochMs)
{
    base.certificateType = type;
    base.stage = stage;
    base.id = trainerCertificateId(base.playerId, base.eventType, type, stage, epochMs);
    // Both figures take the requirement, so a stage needing 5 wins reads 5 of 5.
    base.currentStreak = requiredWins;
    base.requiredStreak = requiredWins;
    return base;
}

TXTrainerCertificate LadderService::unlockCertificate(
    TXTrainerCertificate base, TXTrainerCertificateType type, const JourneyDates& journey, qint64 epochMs)
{
    base.certificateType = type;
    base.stage = TXTrainerStage::champion;
    base.id = trainerCertificateId(base.playerId, base.eventType, type, base.stage, epochMs);
    base.journeyDates = journey;
    return base;
}

QCoro::Task<> LadderService::storeCertificate(TXTrainerCertificate certificate)
{
    co_await m_database.insertTrainerCertificate(certificateToMap(certificate));
}

QCoro::Task<std::optional<Json>> LadderService::readLadder(QString playerId, training::EventType event)
{
    // Passes the store's task on unawaited; the caller has to await it.
    return (m_database.*m_table.read)(std::move(playerId), training::toStoredName(event));
}

QCoro::Task<> LadderService::insertLadder(Json row)
{
    return (m_database.*m_table.insert)(std::move(row));
}

QCoro::Task<> LadderService::updateLadder(Json row)
{
    return (m_database.*m_table.update)(std::move(row));
}

} // namespace tarvex::modes

#include "moc_ladder_service.cpp"
