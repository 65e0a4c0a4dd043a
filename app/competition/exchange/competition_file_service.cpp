/*
 * Turns a stored competition into a gzip JSON file and back. Export reads the records through the
 * two repositories into one document, encodes it and writes it to the temporary folder. Import
 * runs the other way: bounded bytes are decoded, the document becomes a checked plan, and the plan
 * is written in a single transaction before the competition list is loaded again. One import mints
 * new ids and stops at the first refused row, while the other keeps the file's ids and passes over
 * refused rows. Both repositories work on the same database helper, which lets one transaction
 * cover the competition and its finals.
 */
#include "competition/exchange/competition_file_service.h"
#include "platform/exported_file.h"

#include "competition/competition_repository.h"
#include "competition/finals/finals_repository.h"
#include "platform/bounded_read.h"
#include "platform/debug_log.h"
#include "platform/paths.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QDir>
#include <QFile>

namespace tarvex::competition
{

namespace
{

// QString::arg fills the lowest numbered marker left, so the calls must stay in the order of %1 to
// %8. The values are all numbers, so none can bring in a new marker for a later call to fill.
QString countsText(qsizetype events, qsizetype players, qsizetype relays, qsizetype assignments,
    qsizetype shots, qsizetype finals, qsizetype entries, qsizetype finalsShots)
{
    return QStringLiteral(
        "%1 events, %2 players, %3 relays, %4 assignments, %5 shots, %6 finals, %7 entries, "
        "%8 finals shots")
        .arg(events)
        .arg(players)
        .arg(relays)
        .arg(assignments)
        .arg(shots)
        .arg(finals)
        .arg(entries)
        .arg(finalsShots);
}

Json arrayOf(const QList<Json>& rows)
{
    // Starting from an explicit array makes an empty list come out as [] and not as null.
    Json array = Json::array();
    for (const Json& row : rows) {
        array.push_back(row);
    }
    return array;
}

// Throwing leaves writeImport before its commit, so the open transaction is dropped with all rows
// written so far. The text ends up in the import log, for example "Could not store relay 3".
[[noreturn]] void writeFails(const QString& what)
{
    throw CompetitionFileError(QStringLiteral("Could not store ") + what);
}

} // namespace

// The finals repository is built on the same helper as the competition repository, so its inserts
// in writeImport belong to the transaction opened there. It is made from the parameter, not from
// m_repository, and so does not depend on the order of the members.
CompetitionFileService::CompetitionFileService(CompetitionRepository& repository)
    : m_repository(repository)
    , m_finals(std::make_unique<finals::FinalsRepository>(repository.databaseHelper()))
{
}

// Defined here, where finals_repository.h is included, because the unique_ptr needs the complete
// type to delete what it holds.
CompetitionFileService::~CompetitionFileService() = default;

// Relays are reached only through their groups, assignments through their relays, and shots
// through their assignments, so each list has to be complete before the next loop starts. Of the
// document's keys only "shots" depends on full; the finals with their entries and shots are read
// either way. The competition is taken by value so that it stays valid in the coroutine across
// every await.
QCoro::Task<Json> CompetitionFileService::buildCompetitionDocument(Competition competition, bool full)
{
    const QString competitionId = competition.id;
    const QList<CompEvent> events = co_await m_repository.getCompEvents(competitionId);
    const QList<CompPlayer> players = co_await m_repository.getCompPlayers(competitionId);
    const QList<CompRegistration> registrations = co_await m_repository.getRegistrations(competitionId);
    const QList<RelayGroup> groups = co_await m_repository.getRelayGroups(competitionId);
    QList<Json> relayRows;
    QList<Json> assignmentRows;
    QList<Json> shotRows;
    QList<Relay> relays;
    for (const RelayGroup& group : groups) {
        const QString groupId = group.id;
        const QList<Relay> inGroup = co_await m_repository.getRelaysForGroup(groupId);
        relays += inGroup;
    }
    QList<Assignment> assignments;
    for (const Relay& relay : relays) {
        relayRows.append(relayToMap(relay));
        const QString relayId = relay.id;
        const QList<Assignment> onRelay = co_await m_repository.getAssignmentsForRelay(relayId);
        assignments += onRelay;
    }
    for (const Assignment& assignment : assignments) {
        assignmentRows.append(assignmentToMap(assignment));
        // Shots are looked up by the assignment's id, so an assignment without one adds its own
        // row but no shots.
        if (full && assignment.id) {
            const qint64 assignmentId = *assignment.id;
            const QList<CompShot> shots = co_await m_repository.getShotsForAssignment(assignmentId);
            for (const CompShot& shot : shots) {
                shotRows.append(compShotToMap(shot));
            }
        }
    }

    Json document = Json::object();
    // The number comes from the same constant that CompetitionFileVersionError names as the
    // highest supported, so raising it changes what is written and what that message says
    // together.
    document["version"] = CompetitionFileVersionError::kSupported;
    document["exportType"] = full ? "full" : "template";
    document["exportedAt"] = compDateText(QDateTime::currentDateTime());
    document["competition"] = competitionToMap(competition);
    // The same variable serves four lists. Each move leaves it without usable content, so it must
    // be set to a fresh array before the next loop appends to it.
    Json rows = Json::array();
    for (const CompEvent& event : events) {
        rows.push_back(compEventToMap(event));
    }
    document["events"] = std::move(rows);
    rows = Json::array();
    for (const CompPlayer& player : players) {
        rows.push_back(compPlayerToMap(player));
    }
    document["players"] = std::move(rows);
    rows = Json::array();
    for (const CompRegistration& registration : registrations) {
        rows.push_back(registrationToMap(registration));
    }
    document["registrations"] = std::move(rows);
    rows = Json::array();
    for (const RelayGroup& group : groups) {
        rows.push_back(relayGroupToMap(group));
    }
    document["relayGroups"] = std::move(rows);
    document["relays"] = arrayOf(relayRows);
    document["assignments"] = arrayOf(assignmentRows);
    // A template gets no "shots" key at all, not an empty array; the count in
    // exportCompetitionFile allows for that.
    if (full) {
        document["shots"] = arrayOf(shotRows);
    }
    const QList<finals::Final> finalsOfCompetition
        = co_await m_finals->getFinalsForCompetition(competitionId);
    // The rows of all finals go into three flat arrays, not nested under their final. With two
    // finals of 8 entries each, "finalsEntries" holds 16 rows, the first final's rows first.
    Json finalRows = Json::array();
    Json entryRows = Json::array();
    Json finalShotRows = Json::array();
    for (const finals::Final& final : finalsOfCompetition) {
        finalRows.push_back(finals::finalToMap(final));
    }
    for (const finals::Final& final : finalsOfCompetition) {
        const QString finalId = final.id;
        const QList<finals::FinalsEntry> entries = co_await m_finals->getFinalsEntries(finalId);
        for (const finals::FinalsEntry& entry : entries) {
            entryRows.push_back(finals::finalsEntryToMap(entry));
        }
    }
    for (const finals::Final& final : finalsOfCompetition) {
        const QString finalId = final.id;
        const QList<finals::FinalsShot> shots = co_await m_finals->getFinalsShots(finalId);
        for (const finals::FinalsShot& shot : shots) {
            // The file names a finals shot's own id last.
            Json row = finals::finalsShotToMap(shot);
            if (row.contains("id")) {
                // The value is copied before the erase, since a reference into the row would no
                // longer be valid after it. Setting the key again then appends it behind the
                // others. A row without an id is left as it is.
                const Json id = row.at("id");
                row.erase("id");
                row["id"] = id;
            }
            finalShotRows.push_back(std::move(row));
        }
    }
    document["finals"] = std::move(finalRows);
    document["finalsEntries"] = std::move(entryRows);
    document["finalsShots"] = std::move(finalShotRows);
    co_return document;
}

// Returns the path of the written file. Unlike the import by path, which logs and returns nothing,
// a failure here reaches the caller as an exception. The path follows from the name and full
// alone, so exporting the same competition again leads to the same path.
QCoro::Task<QString> CompetitionFileService::exportCompetitionFile(Competition competition, bool full)
{
    const Json document = co_await buildCompetitionDocument(competition, full);
    const QByteArray bytes = encodeCompetitionFile(document);
    const QString folder = Paths::temporary();
    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // throws.
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error(QStringLiteral("Cannot create the folder %1").arg(folder).toStdString());
    }
    const QString path = QDir(folder).filePath(competitionFileName(competition.name, full));
    writeExportedFile(path, bytes);
    // Uses find because the document is const and a key may be absent: a template counts 0 shots
    // here.
    const auto count = [&document](const char* key) {
        const auto it = document.find(key);
        return it == document.end() ? qsizetype(0) : qsizetype(it->size());
    };
    debugPrint(QStringLiteral("[Export] Exported %1: ").arg(competition.name)
        + countsText(count("events"), count("players"), count("relays"), count("assignments"), count("shots"),
            count("finals"), count("finalsEntries"), count("finalsShots")));
    co_return path;
}

// An unreadable or oversized file is logged and gives nullopt; everything after the read is left
// to importCompetitionBytes, which can also be called with bytes from elsewhere.
QCoro::Task<std::optional<Competition>> CompetitionFileService::importCompetitionFile(QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        debugPrint(QStringLiteral("[Import] Error importing competition: Cannot read %1: %2")
                       .arg(path, file.errorString()));
        co_return std::nullopt;
    }
    // A compressed file larger than its inflated bound cannot hold a valid competition.
    if (file.size() > kCompetitionFileMaxBytes) {
        debugPrint(QStringLiteral("[Import] Error importing competition: The file is larger than %1 bytes")
                       .arg(kCompetitionFileMaxBytes));
        co_return std::nullopt;
    }
    // The read is bounded as well, because the size asked for above may not match what the read
    // delivers, for instance when the file grows in between. The limit is 67,108,864 bytes.
    std::optional<QByteArray> bytes = readAtMost(file, kCompetitionFileMaxBytes);
    if (!bytes) {
        debugPrint(QStringLiteral("[Import] Error importing competition: The file is larger than %1 bytes")
                       .arg(kCompetitionFileMaxBytes));
        co_return std::nullopt;
    }
    co_return co_await importCompetitionBytes(std::move(*bytes));
}

QCoro::Task<std::optional<Competition>> CompetitionFileService::importCompetitionBytes(QByteArray bytes)
{
    CompetitionImportPlan plan;
    QString step = QStringLiteral("reading the file");
    // A coroutine may not await inside a catch handler, so the handler only sets this flag and the
    // list is loaded again after the try block.
    bool failed = false;
    try {
        const Json document = decodeCompetitionFile(bytes);
        step = QStringLiteral("checking the records");
        // One counter runs through all kinds of record, so ids minted within the same millisecond
        // still differ: 1700000000000_0, then 1700000000000_1. The lambda holds it by reference
        // and must not be called after this block ends. The competition's own id has no underscore
        // and so cannot equal a minted one.
        int counter = 0;
        const auto newId = [&counter] {
            return QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('_')
                + QString::number(counter++);
        };
        const QString competitionId = QString::number(QDateTime::currentMSecsSinceEpoch());
        plan = planCompetitionImport(document, competitionId, newId, competitionLogoFolder());
        step = QStringLiteral("writing the records");
        // writeImport gets its own copy of the plan, which leaves this one whole for the log line
        // and the result below.
        co_await writeImport(plan);
    } catch (const CompetitionFileVersionError& e) {
        debugPrint(QStringLiteral("[Import] ") + QString::fromUtf8(e.what()));
        co_return std::nullopt;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Import] Error importing competition: ") + QString::fromUtf8(e.what()));
        debugPrint(QStringLiteral("[Import] Stack: while ") + step);
        failed = true;
    }
    if (failed) {
        // The list the repository loaded may show the rolled-back competition.
        co_await m_repository.getCompetitions();
        co_return std::nullopt;
    }
    debugPrint(QStringLiteral("[Import] Imported %1: ").arg(plan.competition.name)
        + countsText(plan.events.size(), plan.players.size(), plan.relays.size(), plan.assignments.size(),
            plan.shots.size(), plan.finals.size(), plan.finalsEntries.size(), plan.finalsShots.size()));
    co_return plan.competition;
}

// Any refused row throws, and so undoes the whole import. Assignments must be written before
// shots, because the shots need the ids that the database gives the assignments.
QCoro::Task<> CompetitionFileService::writeImport(CompetitionImportPlan plan)
{
    storage::Database* db = co_await m_repository.databaseHelper().database();
    // One transaction: a failure anywhere leaves nothing of the file behind.
    storage::Database::Transaction transaction(*db);
    const Competition competition = plan.competition;
    if (!co_await m_repository.insertCompetition(competition)) {
        writeFails(QStringLiteral("the competition"));
    }
    for (const CompEvent& event : plan.events) {
        if (!co_await m_repository.insertCompEvent(event)) {
            writeFails(QStringLiteral("event ") + event.id);
        }
    }
    for (const CompPlayer& player : plan.players) {
        if (!co_await m_repository.insertCompPlayer(player)) {
            writeFails(QStringLiteral("player ") + player.name);
        }
    }
    for (const CompRegistration& registration : plan.registrations) {
        if (!co_await m_repository.registerPlayer(registration)) {
            writeFails(QStringLiteral("a registration"));
        }
    }
    for (const RelayGroup& group : plan.relayGroups) {
        if (!co_await m_repository.insertRelayGroup(group)) {
            writeFails(QStringLiteral("relay group ") + group.id);
        }
    }
    for (const Relay& relay : plan.relays) {
        if (!co_await m_repository.insertRelay(relay)) {
            writeFails(QStringLiteral("relay %1").arg(relay.relayNumber));
        }
    }
    // Maps the file's assignment ids to the stored ones. If the file's assignment 7 is stored as
    // 412, the map holds 7 to 412 and a shot naming 7 is written with 412. An assignment without
    // an id in the file is stored but gets no entry.
    QHash<qint64, qint64> assignmentIds;
    for (const auto& [old, assignment] : plan.assignments) {
        const Assignment row = assignment;
        const std::optional<qint64> stored = co_await m_repository.insertAssignmentRow(row);
        if (!stored) {
            writeFails(QStringLiteral("the assignment of lane %1").arg(assignment.laneNumber));
        }
        if (old) {
            assignmentIds.insert(*old, *stored);
        }
    }
    // Each shot is a copy, so the plan keeps the file's ids. QHash::value gives 0 for an id that
    // is not in the map, so the loop above must have run to its end.
    for (CompShot shot : plan.shots) {
        shot.assignmentId = assignmentIds.value(shot.assignmentId);
        if (!co_await m_repository.insertCompShot(shot)) {
            writeFails(QStringLiteral("shot %1").arg(shot.shotNumber));
        }
    }
    // The finals repository reports no failure of these two: the rows are looked for instead.
    for (const finals::Final& final : plan.finals) {
        co_await m_finals->createFinal(final);
        // The lookup uses the database that holds the open transaction, so it finds the row before
        // the commit.
        if (!finals::FinalsRepository::finalIn(*db, final.id)) {
            writeFails(QStringLiteral("final ") + final.id);
        }
    }
    for (const finals::FinalsEntry& entry : plan.finalsEntries) {
        co_await m_finals->addFinalsEntry(entry);
        // The entries of the final are read again after each insert and searched by id, so the
        // work grows with the square of their number: 8 finalists in a new final cost 1 + 2 + ...
        // + 8 = 36 rows read.
        const QList<finals::FinalsEntry> stored = finals::FinalsRepository::entriesIn(*db, entry.finalsId);
        if (std::none_of(stored.begin(), stored.end(),
                [&](const finals::FinalsEntry& e) { return e.id == entry.id; })) {
            writeFails(QStringLiteral("finalist ") + entry.name);
        }
    }
    for (const finals::FinalsShot& shot : plan.finalsShots) {
        // Only a negative result counts as a failure; 0 passes.
        if (co_await m_finals->appendFinalsShot(shot) < 0) {
            writeFails(QStringLiteral("finals shot %1").arg(shot.shotNo));
        }
    }
    // The list is loaded again only after the commit, so it shows the competition as finally
    // stored.
    transaction.commit();
    co_await m_repository.getCompetitions();
}

// Failures come back as text in the outcome instead of being logged here. A failure while reading
// or planning returns at once, since nothing has been written; one while writing first loads the
// list again. For a file that is too new, newerVersion is set as well, which lets the caller tell
// that case apart.
QCoro::Task<KeptCompetitionImport> CompetitionFileService::importCompetitionKeepingIds(QString path)
{
    KeptCompetitionImport outcome;
    CompetitionImportPlan plan;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // Thrown inside the try block so that the handlers below put every reading failure
            // into outcome.error in the same way.
            throw CompetitionFileError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        }
        if (file.size() > kCompetitionFileMaxBytes) {
            throw CompetitionFileError(
                QStringLiteral("The file is larger than %1 bytes").arg(kCompetitionFileMaxBytes));
        }
        const std::optional<QByteArray> bytes = readAtMost(file, kCompetitionFileMaxBytes);
        if (!bytes) {
            throw CompetitionFileError(
                QStringLiteral("The file is larger than %1 bytes").arg(kCompetitionFileMaxBytes));
        }
        const Json document = decodeCompetitionFile(*bytes);
        plan = planCompetitionImportKeepingIds(document, competitionLogoFolder());
    } catch (const CompetitionFileVersionError& e) {
        outcome.newerVersion = e.version();
        outcome.error = QString::fromUtf8(e.what());
        co_return outcome;
    } catch (const std::exception& e) {
        outcome.error = QString::fromUtf8(e.what());
        co_return outcome;
    }
    bool failed = false;
    try {
        co_await writeKeepingIds(plan);
    } catch (const std::exception& e) {
        outcome.error = QString::fromUtf8(e.what());
        failed = true;
    }
    if (failed) {
        // The list the repository loaded may show the rolled-back competition.
        co_await m_repository.getCompetitions();
        co_return outcome;
    }
    // The outcome gets its competition and counts only when the write went through. The numbers
    // are those of the plan, so rows the repository passed over are counted too: a file of 50
    // players reports 50 even if some were already stored.
    outcome.competition = plan.competition;
    outcome.events = plan.events.size();
    outcome.players = plan.players.size();
    outcome.relays = plan.relays.size();
    outcome.assignments = plan.assignments.size();
    outcome.shots = plan.shots.size();
    co_return outcome;
}

// The results of the inserts are deliberately not looked at, so only an exception ends the write
// early and drops the transaction. Finals do not appear here because the plan for this import does
// not read them.
QCoro::Task<> CompetitionFileService::writeKeepingIds(CompetitionImportPlan plan)
{
    storage::Database* db = co_await m_repository.databaseHelper().database();
    // One transaction against a failure part-way; a refused row (its id already stored) is logged by
    // the repository and passed over, so records already here stay as they are.
    storage::Database::Transaction transaction(*db);
    co_await m_repository.insertCompetition(plan.competition);
    for (const CompEvent& event : plan.events) {
        co_await m_repository.insertCompEvent(event);
    }
    for (const CompPlayer& player : plan.players) {
        co_await m_repository.insertCompPlayer(player);
    }
    for (const CompRegistration& registration : plan.registrations) {
        co_await m_repository.registerPlayer(registration);
    }
    for (const RelayGroup& group : plan.relayGroups) {
        co_await m_repository.insertRelayGroup(group);
    }
    for (const Relay& relay : plan.relays) {
        co_await m_repository.insertRelay(relay);
    }
    // Only the assignment itself is used, not the file's id beside it. No id map is needed, as the
    // shots below go in with the assignmentId the plan gives them.
    for (const auto& entry : plan.assignments) {
        co_await m_repository.insertAssignment(entry.second);
    }
    for (const CompShot& shot : plan.shots) {
        co_await m_repository.saveCompShot(shot);
    }
    transaction.commit();
    co_await m_repository.getCompetitions();
}

} // namespace tarvex::competition
