/*
 * Runs one competition file through decoding, planning and a real import, and checks that the
 * three agree. The file is first planned with new ids, then planned keeping its own ids, and last
 * imported through the service into a database. Table counts taken around the import show whether
 * it wrote anything. The database is shared by the inputs of a run, so the checks compare counts
 * before and after and never expect empty tables.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "competition/competition_repository.h"
#include "competition/exchange/competition_file.h"
#include "competition/exchange/competition_file_service.h"
#include "platform/gzip.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/record_error.h"

#include <QCoroTask>
#include <QTemporaryDir>

#include <memory>

namespace tarvex::fuzz
{

namespace
{

// One database for the whole run: the schema is made once, and every input is checked against
// the rows it held before.
struct FileFuzzStore {
    // Declared first because the helper's path is built from it, and destroyed last, so the
    // repository and helper are gone before the directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<storage::DatabaseHelper> helper;
    std::unique_ptr<competition::CompetitionRepository> repository;

    FileFuzzStore()
        : helper(std::make_unique<storage::DatabaseHelper>(
            storage::StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) }))
        , repository(std::make_unique<competition::CompetitionRepository>(*helper))
    {
    }

    // The row count of every table the file writes to.
    QList<qint64> counts()
    {
        // "competitions" must stay first: competitionFile compares the first count to see that one
        // competition was added. A table left out of this list would escape the check that a
        // refused file writes nothing.
        static const char* const tables[]
            = { "competitions", "comp_events", "comp_players", "comp_registrations", "relay_groups", "relays",
                  "player_assignments", "comp_shots", "finals", "finals_entries", "finals_shots" };
        storage::Database* db = QCoro::waitFor(helper->database());
        QList<qint64> out;
        for (const char* table : tables) {
            out << db->queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table))
                       .get<qint64>();
        }
        return out;
    }
};

FileFuzzStore& fileFuzzStore()
{
    // Built on the first call and kept until the process ends, so rows of earlier imports remain.
    static FileFuzzStore store;
    return store;
}

} // namespace

void competitionFile(QByteArrayView input)
{
    // The first byte is a switch, not part of the file, and front() needs it to exist.
    if (input.isEmpty()) {
        return;
    }
    // Byte 0 odd: the rest is the payload, packed here so that the JSON and its keys are reached.
    const QByteArray file
        = (input.front() & 1) ? gzipCompress(input.sliced(1)) : input.sliced(1).toByteArray();

    // Remembers whether planning succeeded, to be held against the import's own verdict at the
    // end.
    bool planned = false;
    try {
        const Json document = competition::decodeCompetitionFile(file);
        int counter = 0;
        // Counted ids, "fuzz_0", "fuzz_1" and so on, make the plan the same each time for the same
        // input.
        const auto newId = [&counter] { return QStringLiteral("fuzz_") + QString::number(counter++); };
        const competition::CompetitionImportPlan plan
            = competition::planCompetitionImport(document, QStringLiteral("fuzz"), newId, QString());
        promise(
            plan.competition.status == competition::CompetitionStatus::created, "an import plan is created");
        for (const competition::Relay& relay : plan.relays) {
            promise(
                relay.status == competition::RelayStatus::pending && !relay.startedAt && !relay.completedAt,
                "an import plan's relays are pending");
        }
        promise(!plan.competition.logoPath, "no logo is kept without a logo folder");
        planned = true;
    } catch (const competition::CompetitionFileError&) {
    } catch (const training::RecordError&) {
        // CompetitionFileError is the one refusal a caller should see; a RecordError from a single
        // row must have been turned into it before it gets here.
        throw PropertyViolation(QStringLiteral("a record fault left the file reader unnamed"));
    } catch (const PropertyViolation&) {
        // A broken check is passed on as it is, so the general handler below does not report it as
        // an unexpected error.
        throw;
    } catch (const std::exception& e) {
        throw PropertyViolation(QStringLiteral("the file reader raised an unexpected error: %1")
                                    .arg(QString::fromUtf8(e.what())));
    }

    // The same file read keeping its ids, as a drive backup is.
    try {
        const Json document = competition::decodeCompetitionFile(file);
        const competition::CompetitionImportPlan kept
            = competition::planCompetitionImportKeepingIds(document, QString());
        // Unlike the plan with new ids, which starts as created, this one must come out active and
        // with an id.
        promise(kept.competition.status == competition::CompetitionStatus::active
                && !kept.competition.id.isEmpty(),
            "a kept import is the file's own competition, active");
        promise(kept.finals.isEmpty() && kept.finalsEntries.isEmpty() && kept.finalsShots.isEmpty(),
            "a kept import reads no finals");
        for (const auto& entry : kept.assignments) {
            // Each assignment is paired with an id, which must equal the id inside the record.
            promise(entry.first == entry.second.id, "a kept import keeps the assignments' ids");
        }
    } catch (const competition::CompetitionFileError&) {
    } catch (const training::RecordError&) {
        throw PropertyViolation(QStringLiteral("a record fault left the kept file reader unnamed"));
    } catch (const PropertyViolation&) {
        throw;
    } catch (const std::exception& e) {
        throw PropertyViolation(QStringLiteral("the kept file reader raised an unexpected error: %1")
                                    .arg(QString::fromUtf8(e.what())));
    }

    FileFuzzStore& store = fileFuzzStore();
    const QList<qint64> before = store.counts();
    competition::CompetitionFileService service(*store.repository);
    const std::optional<competition::Competition> made = QCoro::waitFor(service.importCompetitionBytes(file));
    const QList<qint64> after = store.counts();
    if (!made) {
        // The whole list is compared, so a refusal halfway through must leave no row behind in the
        // counted tables.
        promise(after == before, "a refused file wrote something");
        return;
    }
    // This holds in one direction: an import needs a plan that succeeded, but a planned file may
    // still be refused by the service.
    promise(planned, "a file the plan refused was imported");
    // Going from 4 competitions to 5 passes; the other tables may grow by any number, as that
    // depends on the file.
    promise(after.first() == before.first() + 1, "an import creates exactly one competition");
}

} // namespace tarvex::fuzz
