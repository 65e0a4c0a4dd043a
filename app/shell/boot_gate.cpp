/*
 * Decides at start-up whether a training database has to be migrated, settled or moved aside, and
 * carries that out, asking the user when a step fails. evaluate() condenses the state file, the
 * preference mirror, a leftover sidecar and the shape of the database into one BootEvaluation;
 * run() acts on it and loops over failure screens until it has a result to return. The state file
 * is the authority, and the mirror gives a fast start when both say done. Ordinary exceptions
 * inside the steps become a failure result or a log line, while InjectedMigrationStop passes
 * through to the caller.
 */
#include "shell/boot_gate.h"

#include "platform/error_text.h"
#include "platform/preference_store.h"
#include "platform/startup_log.h"
#include "shell/migration_ui_controller.h"
#include "shell/player_preference_blobs.h"
#include "storage/database.h"
#include "storage/database_exception.h"
#include "storage/database_helper.h"
#include "storage/training_db_locator.h"
#include "storage/training_db_migrator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvex::shell {

using storage::MigrationBootAction;
using storage::TrainingDbShape;
using storage::TrainingMigrationOutcome;
using storage::TrainingMigrationResult;
using storage::TrainingMigrationState;

namespace {

// The helper travels by value into the frame: the gate's lambdas may go before the open ends.
QCoro::Task<QString> helperDatabasePath(std::shared_ptr<storage::DatabaseHelper> database)
{
    co_return database ? database->databasePath() : storage::DatabaseHelper().databasePath();
}

QCoro::Task<storage::Database*> openHelperAt(std::shared_ptr<storage::DatabaseHelper> database, QString path)
{
    // Checked when a database is to be opened, not when the gate is built, so a boot that ends
    // without opening one works without a helper.
    if (!database) {
        throw storage::DatabaseException(QStringLiteral("The boot gate was handed no database helper"));
    }
    co_return co_await storage::TrainingDbMigrator::openMigrationTarget(*database, std::move(path));
}

// The findings of evaluate() that the later steps work from. trainingDbPath goes with migrate and
// quarantinePath with quarantine; their readers fall back to proDbPath when the value is empty.
// The defaults describe a boot with nothing to do, which is what the fast path returns.
struct BootEvaluation {
    MigrationBootAction action = MigrationBootAction::skip;
    QString proDbPath;
    TrainingDbShape shape = TrainingDbShape::absent;
    std::optional<QString> trainingDbPath;
    std::optional<QString> quarantinePath;
    // Used for the log line of a skipped boot: true when mirror and state file both say done,
    // false when no database was found.
    bool fastPath = false;
    // The error text an earlier deferral left in the mirror. It is set for migrate alone, where
    // run() shows it before another attempt starts.
    std::optional<QString> previousError;
    std::optional<QString> sidecarPath;
    // The database already has its final shape but the state file still says copied, so settle()
    // has to finish the migrator's work instead of just setting the marker.
    bool postCopy = false;
};

void gateLog(const QString& line)
{
    startupLog(line);
}

Json optionalReportText(const std::optional<QString>& text)
{
    // A missing value becomes JSON null, so the key still shows up in the report.
    return text ? Json(*text) : Json();
}

Json mapJson(const QMap<QString, QString>& map)
{
    // Starts as an object so that an empty map is written as {} and not as null.
    Json out = Json::object();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        out[it.key().toStdString()] = it.value();
    }
    return out;
}

// Builds the diagnostics text of a boot. The action, the shape and the two database paths are
// written every time; the sections for a quarantine, an error, a migration result and the
// preferences appear only when the caller passes them, so a missing section means that the step
// gave no result.
QString buildMigrationReport(const BootEvaluation& evaluation, const std::optional<TrainingMigrationResult>& migration,
    const std::optional<QString>& quarantinedPath, const std::optional<QString>& error,
    const std::optional<PrefsMigrationReport>& preferences)
{
    Json report = Json::object();
    report["report"] = "tarvex_migration_v1";
    report["at"] = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    report["action"] = storage::actionName(evaluation.action);
    report["shape"] = storage::shapeName(evaluation.shape);
    report["proDbPath"] = evaluation.proDbPath;
    report["trainingDbPath"] = optionalReportText(evaluation.trainingDbPath);
    if (quarantinedPath) {
        report["quarantinedPath"] = *quarantinedPath;
    }
    if (error) {
        report["error"] = *error;
    }
    if (migration) {
        report["outcome"] = storage::outcomeName(migration->outcome);
        report["state"] = storage::stateName(migration->state);
        report["sidecarPath"] = optionalReportText(migration->sidecarPath);
        Json counts = Json::object();
        for (auto it = migration->rowCounts.cbegin(); it != migration->rowCounts.cend(); ++it) {
            counts[it.key().toStdString()] = it.value();
        }
        report["rowCounts"] = counts;
        report["skippedTables"] = migration->skippedTables;
        Json dropped = Json::object();
        for (auto it = migration->droppedColumns.cbegin(); it != migration->droppedColumns.cend(); ++it) {
            dropped[it.key().toStdString()] = it.value();
        }
        report["droppedColumns"] = dropped;
        report["unplannedSourceTables"] = migration->unplannedSourceTables;
        report["fkViolations"] = migration->fkViolations;
        report["photosRewritten"] = migration->photosRewritten;
        report["photosNulled"] = migration->photosNulled;
        // Three states: null when the migration returned no backup result, otherwise whether the
        // backup succeeded.
        report["backupSucceeded"] = migration->backup ? Json(migration->backup->succeeded) : Json();
        report["backupPath"] = migration->backup ? optionalReportText(migration->backup->backupPath) : Json();
        report["migrationError"] = optionalReportText(migration->migrationError);
    }
    if (preferences) {
        report["prefsRenamed"] = mapJson(preferences->renamed);
        report["prefsSkippedProWins"] = mapJson(preferences->skippedProWins);
        report["prefsTypeMismatches"] = mapJson(preferences->typeMismatches);
        report["accountLinksInserted"] = preferences->accountLinksInserted;
        report["accountLinksMalformed"] = preferences->accountLinksMalformed;
    }
    // Takes the log as it stands now. A line that should appear in the report has to be logged
    // before this function is called, as quarantine() does.
    report["startupLog"] = startupLogLines();
    try {
        // dump() throws on text that is not valid UTF-8. The fallback writes one "key: value" line
        // per entry and replaces the bad bytes, so a damaged string does not cost the user the
        // whole report.
        return QString::fromStdString(report.dump(2));
    } catch (const std::exception&) {
        QStringList lines;
        for (const auto& [key, value] : report.items()) {
            lines.append(QString::fromStdString(key) + QStringLiteral(": ")
                + QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace)));
        }
        return lines.join(QLatin1Char('\n'));
    }
}

// The flags describe the choices open to the user. run() does not read them; it goes by the action
// the controller returns.
MigrationBootResult failureResult(const QString& message, bool canRetry, bool canContinue, const QString& report)
{
    MigrationBootResult result;
    result.status = MigrationBootStatus::failed;
    result.message = message;
    result.canRetry = canRetry;
    result.canContinue = canContinue;
    result.diagnosticsReport = report;
    return result;
}

// Neither action needs the user, so once a repeated evaluation gives one of them, run() leaves its
// loop through finishBoot().
bool isSkipOrSettle(const BootEvaluation& evaluation)
{
    return evaluation.action == MigrationBootAction::skip || evaluation.action == MigrationBootAction::settle;
}

// One pass through the boot decision. It works on its own copy of the dependencies and lives in
// the frame of evaluateBoot(), which the lambdas that capture this rely on.
class BootGate
{
public:
    explicit BootGate(const BootDependencies& deps);

    QCoro::Task<MigrationBootResult> run();

private:
    QCoro::Task<BootEvaluation> evaluate();
    QCoro::Task<BootEvaluation> evaluateWithRecovery();
    QCoro::Task<MigrationBootResult> migrate(const BootEvaluation& evaluation);
    MigrationBootResult quarantine(const BootEvaluation& evaluation);
    QCoro::Task<void> settle(const BootEvaluation& evaluation);
    MigrationBootResult deferMigration(const BootEvaluation& evaluation, const MigrationBootResult& failure);
    QCoro::Task<MigrationBootResult> finishBoot(const BootEvaluation& evaluation);
    QCoro::Task<std::optional<PrefsMigrationReport>> migratePreferences(const QString& failureLine);
    void writeMirror(const QString& value, const QString& error = {});
    MigrationUiController& controller();
    void working();
    storage::TrainingDbMigrator makeMigrator(const QString& proDbPath, storage::MigrationBackupService* backup, bool withProgress);

    BootDependencies m_deps;
    // Not owned. Stays null until a screen is first needed, so a boot without trouble or migration
    // never asks for one.
    MigrationUiController* m_controller = nullptr;
};

BootGate::BootGate(const BootDependencies& deps)
    : m_deps(deps)
{
    // Each default below fills a callable or store that the caller left empty, so a caller can
    // replace single steps and keep the rest. The controller source gets no default: controller()
    // throws if a screen is needed and none can be had.
    if (!m_deps.databasePath) {
        m_deps.databasePath = [database = m_deps.database] { return helperDatabasePath(database); };
    }
    if (!m_deps.fingerprint) {
        m_deps.fingerprint = [](const QString& path) { return storage::TrainingDbLocator::fingerprint(path); };
    }
    if (!m_deps.locate) {
        m_deps.locate = [](const QString& path) { return storage::TrainingDbLocator::locate(path); };
    }
    if (!m_deps.stateStore) {
        m_deps.stateStore = [](const QString& path) { return storage::MigrationStateStore::forDatabase(path); };
    }
    if (!m_deps.backupService) {
        m_deps.backupService = [clock = m_deps.clock] { return std::make_unique<storage::MigrationBackupService>(QString(), clock); };
    }
    if (!m_deps.opener) {
        m_deps.opener = [database = m_deps.database](QString path) { return openHelperAt(database, std::move(path)); };
    }
    if (!m_deps.preferences) {
        m_deps.preferences = std::make_shared<PreferenceStore>();
    }
    if (!m_deps.trainingPreferences) {
        // Decoding and encoding again brings a stored blob into the form the codec writes, instead
        // of copying it as found.
        m_deps.trainingPreferences = [](const Json& stored) {
            const auto& codec = trainingPreferencesBlobCodec();
            return encodePrefBlob(codec, decodePrefBlob(codec, stored));
        };
    }
    if (!m_deps.announcementPreferences) {
        m_deps.announcementPreferences = [](const Json& stored) {
            const auto& codec = announcementPreferencesBlobCodec();
            return encodePrefBlob(codec, decodePrefBlob(codec, stored));
        };
    }
    if (!m_deps.prefsMigrator) {
        // Has to come after the default for preferences above, otherwise the lambda would capture
        // a null store. The shared pointer it holds keeps the store alive as long as the migrator
        // callable.
        auto store = m_deps.preferences;
        m_deps.prefsMigrator = [store](storage::Database& db) { return PrefsMigrator(*store).migratePreferences(db); };
    }
}

MigrationUiController& BootGate::controller()
{
    if (!m_controller) {
        // Asked for once and then kept, so that all failure, progress and quarantine screens of
        // this boot go to the same controller.
        m_controller = m_deps.controller ? m_deps.controller() : nullptr;
        if (!m_controller) {
            throw std::logic_error("the boot gate needs a migration screen but start-up gave it no controller");
        }
    }
    return *m_controller;
}

void BootGate::working()
{
    controller().showWorking();
}

// Records the outcome in the preferences. A failure here is logged and swallowed, because
// evaluate() trusts the state file over the mirror: a lost "done" costs a fuller check at the next
// start, not data.
void BootGate::writeMirror(const QString& value, const QString& error)
{
    try {
        m_deps.preferences->setString(QLatin1String(kMigrationMirrorKey), value);
        if (error.isEmpty()) {
            // Drops the text of an earlier failure, so "done" never stands beside an old error.
            m_deps.preferences->remove(QLatin1String(kMigrationMirrorErrorKey));
        } else {
            m_deps.preferences->setString(QLatin1String(kMigrationMirrorErrorKey), error);
        }
        m_deps.preferences->sync();
    } catch (const std::exception& e) {
        gateLog(QStringLiteral("[MigrationBoot] could not write the `tx_one_migration_v1` mirror (the authoritative state "
                               "file is unaffected): ")
            + errorText(e));
    }
}

// Works out what this start has to do, from the cheapest evidence to the most expensive: first
// mirror and state file, then a sidecar, and last the shape of the database itself. It changes no
// database and no marker, so it can be repeated after every failure.
QCoro::Task<BootEvaluation> BootGate::evaluate()
{
    BootEvaluation evaluation;
    evaluation.proDbPath = co_await m_deps.databasePath();
    const QString mirror = m_deps.preferences->getString(QLatin1String(kMigrationMirrorKey));
    const storage::MigrationStateStore state = m_deps.stateStore(evaluation.proDbPath);
    const TrainingMigrationState marker = state.readMarker();
    // The mirror alone is not enough. Preferences and database can part ways, for example when one
    // of them is restored or deleted, so a "done" that the state file does not confirm leads to
    // the full check below.
    if (mirror == QLatin1String("done")) {
        if (marker == TrainingMigrationState::done) {
            evaluation.fastPath = true;
            co_return evaluation;
        }
        gateLog(QStringLiteral("[MigrationBoot] the `tx_one_migration_v1` pref says done but the authoritative state file "
                               "does not — the state file wins, re-evaluating in full"));
    }
    // Read before the branches, since both a resumed migration and a newly found training database
    // carry it along.
    const std::optional<QString> previousError = mirror == QLatin1String("failed")
        ? std::optional<QString>(m_deps.preferences->getString(QLatin1String(kMigrationMirrorErrorKey)))
        : std::nullopt;
    const auto sidecar = storage::TrainingDbLocator::findUnfinishedSidecar(evaluation.proDbPath);
    // With a sidecar present and the state file not at done, the migration is resumed below,
    // whatever the file at the usual path looks like. Once the state file says done, a sidecar no
    // longer counts as unfinished work.
    if (!sidecar || marker == TrainingMigrationState::done) {
        // This is the trace of a start that ended between setting the marker and writing the
        // mirror. Choosing migrate sends it through the migrator again, and migrate() treats
        // alreadyDone as success, so the preferences step runs and the mirror is written.
        // previousError stays empty, so no old failure is shown first.
        if (marker == TrainingMigrationState::done && mirror != QLatin1String("done")) {
            gateLog(QStringLiteral("[MigrationBoot] the state file says done but the `tx_one_migration_v1` mirror does not — "
                                   "finishing the preferences step"));
            evaluation.action = MigrationBootAction::migrate;
            evaluation.shape = TrainingDbShape::trainingShaped;
            evaluation.trainingDbPath = evaluation.proDbPath;
            co_return evaluation;
        }
        // From here on there is no sidecar and the marker is not done, so the shape of the file
        // decides.
        const std::optional<storage::TrainingDbCandidate> candidate = m_deps.locate(evaluation.proDbPath);
        const QString path = candidate ? candidate->path : evaluation.proDbPath;
        evaluation.shape = candidate ? candidate->shape : TrainingDbShape::absent;
        gateLog(QStringLiteral("[MigrationBoot] fingerprint: ") + path + QStringLiteral(" -> ") + storage::shapeName(evaluation.shape));
        switch (evaluation.shape) {
        case TrainingDbShape::absent:
            evaluation.action = MigrationBootAction::skip;
            break;
        case TrainingDbShape::proShaped:
            evaluation.action = MigrationBootAction::settle;
            // A marker of copied means that the data arrived but the work after the copy was not
            // recorded as finished.
            evaluation.postCopy = marker == TrainingMigrationState::copied;
            break;
        case TrainingDbShape::trainingShaped:
            evaluation.action = MigrationBootAction::migrate;
            evaluation.trainingDbPath = path;
            evaluation.previousError = previousError;
            break;
        case TrainingDbShape::unknownShape:
        case TrainingDbShape::corrupt:
            // A file that is not recognised, or is damaged, must not reach the normal boot, which
            // would open it. It is moved aside whole instead.
            evaluation.action = MigrationBootAction::quarantine;
            evaluation.quarantinePath = path;
            break;
        }
        co_return evaluation;
    }
    gateLog(QStringLiteral("[MigrationBoot] an unfinished migration sidecar is present at ") + sidecar->second
        + QStringLiteral(" — resuming rather than fingerprinting"));
    evaluation.action = MigrationBootAction::migrate;
    evaluation.shape = TrainingDbShape::trainingShaped;
    evaluation.trainingDbPath = sidecar->first;
    evaluation.sidecarPath = sidecar->second;
    evaluation.previousError = previousError;
    co_return evaluation;
}

// Repeats evaluate() until it succeeds. The failure offers a retry and no way to continue, since
// without an evaluation nobody knows whether user data is at stake; for that reason the action
// returned by the controller is not looked at.
QCoro::Task<BootEvaluation> BootGate::evaluateWithRecovery()
{
    for (;;) {
        // Carries the text out of the handler: co_await is not allowed inside a catch block, so
        // the screen is shown after it. The other coroutines here use the same pattern.
        QString error;
        try {
            co_return co_await evaluate();
        } catch (const storage::InjectedMigrationStop&) {
            // Caught ahead of std::exception so that the stop reaches the caller instead of
            // becoming a failure screen.
            throw;
        } catch (const std::exception& e) {
            error = errorText(e);
        }
        gateLog(QStringLiteral("[boot] evaluate() threw: ") + error);
        const QString message = QStringLiteral("Tarvex could not check for your existing training data.\n\n") + error;
        controller().showFailure(failureResult(message, true, false, message));
        co_await controller().awaitAction();
        working();
    }
}

// Builds a migrator that shares the gate's hooks. The backup pointer is not owned and may be null,
// as in settle(); the caller keeps the service alive while the migrator runs.
storage::TrainingDbMigrator BootGate::makeMigrator(const QString& proDbPath, storage::MigrationBackupService* backup, bool withProgress)
{
    storage::TrainingDbMigratorSetup setup;
    setup.backup = backup;
    setup.opener = m_deps.opener;
    setup.fingerprint = m_deps.fingerprint;
    setup.trainingPreferences = m_deps.trainingPreferences;
    setup.announcementPreferences = m_deps.announcementPreferences;
    setup.durablePoint = m_deps.durablePoint;
    // The progress callback goes through controller(), which fetches a screen or throws. settle()
    // asks for none, because it normally runs without any screen.
    if (withProgress) {
        setup.progress = [this](const storage::MigrationProgress& progress) { controller().setProgress(progress); };
    }
    return storage::TrainingDbMigrator(proDbPath, std::move(setup));
}

// Carries the old preferences into the migrated database. A failure is logged under the caller's
// own line and gives no report; both callers then go on, because the database work is already
// finished and must not be undone for the sake of preferences.
QCoro::Task<std::optional<PrefsMigrationReport>> BootGate::migratePreferences(const QString& failureLine)
{
    QString error;
    try {
        storage::Database* db = co_await m_deps.opener(co_await m_deps.databasePath());
        co_return m_deps.prefsMigrator(*db);
    } catch (const storage::InjectedMigrationStop&) {
        throw;
    } catch (const std::exception& e) {
        error = errorText(e);
    }
    gateLog(failureLine + error);
    co_return std::nullopt;
}

// Runs one migration attempt and turns each ending into a result: success with counts and report,
// a known refusal with its own text, or an exception as a plain failure. It shows progress but
// waits for no answer; run() does the asking.
QCoro::Task<MigrationBootResult> BootGate::migrate(const BootEvaluation& evaluation)
{
    QString error;
    try {
        // Declared before the migrator, which holds a bare pointer to it, so it is destroyed after
        // the migrator.
        const std::unique_ptr<storage::MigrationBackupService> backup = m_deps.backupService();
        storage::TrainingDbMigrator migrator = makeMigrator(evaluation.proDbPath, backup.get(), true);
        const TrainingMigrationResult outcome = co_await migrator.runMigration(evaluation.trainingDbPath.value_or(evaluation.proDbPath));
        // alreadyDone counts as success. It is how a start that still lacks the preferences step
        // or the mirror gets through here.
        if (outcome.outcome == TrainingMigrationOutcome::migrated || outcome.outcome == TrainingMigrationOutcome::alreadyDone) {
            controller().setProgress({ storage::MigrationPhase::migratingPreferences, QString(), 0, 0 });
            const std::optional<PrefsMigrationReport> preferences = co_await migratePreferences(QStringLiteral(
                "[MigrationBoot] the preferences migration failed (non-blocking, the database migration already committed): "));
            // Written after the preferences step, so a start that breaks off in between finds
            // marker and mirror apart and comes back to that step. A step that failed and was
            // logged does not hold the mirror back.
            writeMirror(QStringLiteral("done"));
            MigrationBootResult result;
            result.status = MigrationBootStatus::migrated;
            // A table without an entry in rowCounts gives 0.
            result.playersMigrated = static_cast<int>(outcome.rowCounts.value(QStringLiteral("players")));
            result.sessionsMigrated = static_cast<int>(outcome.rowCounts.value(QStringLiteral("sessions")));
            result.migration = outcome;
            result.preferences = preferences;
            result.diagnosticsReport = buildMigrationReport(evaluation, outcome, std::nullopt, std::nullopt, preferences);
            co_return result;
        }
        QString text;
        // Both choices are open unless the outcome rules one out below.
        bool canRetry = true;
        bool canContinue = true;
        switch (outcome.outcome) {
        case TrainingMigrationOutcome::backupRefused:
            text = QStringLiteral("Your training data could NOT be backed up, so nothing was touched. Free some storage space and try again.");
            break;
        case TrainingMigrationOutcome::targetOccupied:
            text = QStringLiteral("Another database already occupies the location Tarvex needs. Nothing was touched.");
            break;
        case TrainingMigrationOutcome::sidecarMissing:
            text = QStringLiteral("The migration cannot continue: the copy was recorded as finished but the preserved training database is gone.");
            // Another try cannot bring the preserved file back, so the user can only continue
            // without it.
            canRetry = false;
            break;
        default:
            if (outcome.restoreConflict) {
                text = QStringLiteral("The migration cannot continue: a training database was found at Tarvex' own location while a "
                                      "previous migration attempt is still in progress. Continuing is not safe. See the error below "
                                      "for how to resolve this.");
                // Two databases claim to be the user's data here. Continuing would let the app
                // start on one of them, so only a retry is left, after the user has sorted out the
                // files.
                canContinue = false;
            } else {
                text = QStringLiteral("The migration did not finish. Your training data is safe and untouched.");
            }
            break;
        }
        MigrationBootResult result = failureResult(text + QStringLiteral("\n\n") + outcome.migrationError.value_or(QString()),
            canRetry, canContinue, buildMigrationReport(evaluation, outcome, std::nullopt, std::nullopt, std::nullopt));
        // The path is shown to the user as the place of their data, so it is passed on only if the
        // file is really there. The migrator's own answer goes before the one found by evaluate().
        const std::optional<QString> preserved = outcome.sidecarPath ? outcome.sidecarPath : evaluation.sidecarPath;
        if (preserved && QFileInfo::exists(*preserved)) {
            result.preservedPath = preserved;
        }
        result.migration = outcome;
        co_return result;
    } catch (const storage::InjectedMigrationStop&) {
        throw;
    } catch (const std::exception& e) {
        error = errorText(e);
    }
    gateLog(QStringLiteral("[boot] migrate() threw: ") + error);
    const QString message = QStringLiteral("The migration stopped unexpectedly.\n\n") + error;
    // No continuing after an unexpected exception: without a migration result it is unknown how
    // far the attempt got. The next evaluation reads the state from disk again.
    co_return failureResult(message, true, false, message);
}

// Renames an unrecognised database and its companions to a free name in the same folder, so that
// the normal boot finds the usual path empty. Either all files move and the result is quarantined,
// or the result is a failure that does not let the user continue.
MigrationBootResult BootGate::quarantine(const BootEvaluation& evaluation)
{
    const QString path = evaluation.quarantinePath.value_or(evaluation.proDbPath);
    try {
        const QDir folder = QFileInfo(path).absoluteDir();
        const QString base = QStringLiteral("tarvex_unrecognized_") + storage::backupStamp(m_deps.clock());
        // A name is free only when its companions' names are too: a companion that could not follow
        // the file would stay behind, and SQLite would replay it into the fresh database made there.
        const auto taken = [](const QString& name) {
            return QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-wal"))
                || QFileInfo::exists(name + QStringLiteral("-shm"));
        };
        QString target = folder.filePath(base + QStringLiteral(".db"));
        // The first choice is the bare stamped name; if that is taken, " (1).db", " (2).db" and so
        // on are tried.
        for (int n = 1; taken(target); ++n) {
            target = folder.filePath(base + QStringLiteral(" (%1).db").arg(n));
        }
        QString failure;
        QStringList moved;
        for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
            // The companions are optional, the database is not: if the main file is missing, its
            // rename fails and the whole quarantine is reported as failed.
            if (!suffix.isEmpty() && !QFileInfo::exists(path + suffix)) {
                continue;
            }
            // The suffix goes after the full target name, because SQLite looks for
            // "<database>-wal" and "<database>-shm" next to the file it opens.
            if (!QFile::rename(path + suffix, target + suffix)) {
                failure = QStringLiteral("could not rename ") + path + suffix + QStringLiteral(" to ")
                    + target + suffix;
                break;
            }
            moved.append(suffix);
        }
        if (!failure.isEmpty()) {
            // All or nothing: what moved goes back, so the file and its companions stay together.
            for (const QString& suffix : moved) {
                QFile::rename(target + suffix, path + suffix);
            }
        }
        if (failure.isEmpty()) {
            gateLog(QStringLiteral("[MigrationBoot] preserved an unrecognized/corrupt database: ") + path + QStringLiteral(" -> ") + target);
            MigrationBootResult result;
            result.status = MigrationBootStatus::quarantined;
            result.preservedPath = target;
            result.diagnosticsReport = buildMigrationReport(evaluation, std::nullopt, target, std::nullopt, std::nullopt);
            return result;
        }
        gateLog(QStringLiteral("[MigrationBoot] could NOT preserve ") + path + QStringLiteral(" aside: ") + failure
            + QStringLiteral(" — refusing to let the normal boot open it"));
        // Only a retry is offered. Going on would make the normal boot open the very file that
        // could not be moved.
        return failureResult(QStringLiteral("Tarvex found a database file it does not recognise at\n") + path
                + QStringLiteral("\n\nand could not move it out of the way. Starting up would risk damaging that file, so the "
                                 "app has stopped here.\n\n")
                + failure,
            true, false, buildMigrationReport(evaluation, std::nullopt, std::nullopt, failure, std::nullopt));
    } catch (const std::exception& e) {
        gateLog(QStringLiteral("[boot] quarantine() threw: ") + errorText(e));
        const QString message = QStringLiteral("Tarvex could not move an unrecognised database out of the way.\n\n") + errorText(e);
        return failureResult(message, true, false, message);
    }
}

// Brings a database that already has the right shape to the recorded state done, either by
// finishing the work after the copy or by setting the marker directly. It reports nothing to its
// caller: ordinary failures are logged, the boot goes on, and a marker or mirror left unwritten
// makes the next start look again.
QCoro::Task<void> BootGate::settle(const BootEvaluation& evaluation)
{
    QString error;
    try {
        if (evaluation.postCopy) {
            gateLog(QStringLiteral("[MigrationBoot] the state file says `copied` — finishing the post-copy work before settling"));
            // No backup service and no progress: this path finishes earlier work and asks the user
            // nothing.
            storage::TrainingDbMigrator migrator = makeMigrator(evaluation.proDbPath, nullptr, false);
            const TrainingMigrationResult outcome = co_await migrator.completePostCopy();
            if (outcome.outcome != TrainingMigrationOutcome::migrated) {
                gateLog(QStringLiteral("[MigrationBoot] post-copy completion did not finish (") + outcome.migrationError.value_or(QString())
                    + QStringLiteral(") — leaving the marker for the next boot"));
                // Leaves before the mirror is written, so the next start does not take the fast
                // path.
                co_return;
            }
        } else {
            // The marker is set before the preferences step and the mirror after it. If the start
            // breaks off in between, evaluate() sees done without its mirror and runs the
            // preferences step again.
            m_deps.stateStore(evaluation.proDbPath).setMarker(TrainingMigrationState::done);
        }
        co_await migratePreferences(QStringLiteral("[MigrationBoot] the settle-time preferences carry-over failed (non-blocking): "));
        writeMirror(QStringLiteral("done"));
        co_return;
    } catch (const storage::InjectedMigrationStop&) {
        throw;
    } catch (const std::exception& e) {
        error = errorText(e);
    }
    gateLog(QStringLiteral("[MigrationBoot] could not settle (the boot continues normally, this is re-attempted next cold start): ") + error);
}

// Lets the user start without the migration, if that can be done without putting the training data
// at risk. The normal boot will create its database at the usual path, so a training database
// lying there is first renamed to the sidecar name. A result that is not deferred means refusal,
// and the caller has to show it.
MigrationBootResult BootGate::deferMigration(const BootEvaluation& evaluation, const MigrationBootResult& failure)
{
    const QString training = evaluation.trainingDbPath.value_or(evaluation.proDbPath);
    const QString sidecar = QFileInfo(training).absoluteDir().filePath(QLatin1String(storage::kSidecarFileName));
    // Taken before anything is renamed: the decisions below depend on whether a sidecar was there
    // at the start, not on the one this function may create.
    const bool sidecarExisted = QFileInfo::exists(sidecar);
    std::optional<QString> preserved = sidecarExisted ? std::optional<QString>(sidecar) : evaluation.sidecarPath;
    // A failure kept from an earlier start, or one caused by an exception, has no migration result
    // and counts as not started.
    const TrainingMigrationState state = failure.migration ? failure.migration->state : TrainingMigrationState::notStarted;
    const bool notYetCopied = state != TrainingMigrationState::copied && state != TrainingMigrationState::done;
    // Compares absolute paths, so the same file given once as a relative and once as an absolute
    // path still matches. A training database elsewhere is not in the way of the normal boot and
    // stays where it is.
    const bool atOwnPath = evaluation.action == MigrationBootAction::migrate
        && QFileInfo(training).absoluteFilePath() == QFileInfo(evaluation.proDbPath).absoluteFilePath();
    const QString base = failure.message.value_or(QStringLiteral("The migration did not finish."));

    // Example: a first attempt fails at the backup. The file is at the usual path, nothing was
    // copied and there is no sidecar, so it is moved. In a resumed attempt the sidecar exists
    // already, and whatever lies at the usual path is not renamed over it.
    if (atOwnPath && notYetCopied && !sidecarExisted && QFileInfo::exists(training)) {
        QString error;
        QStringList moved;
        for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
            if (error.isEmpty() && QFileInfo::exists(training + suffix)) {
                if (QFile::rename(training + suffix, sidecar + suffix)) {
                    moved.append(suffix);
                } else {
                    error = QStringLiteral("could not rename ") + training + suffix + QStringLiteral(" to ")
                        + sidecar + suffix;
                }
            }
        }
        if (!error.isEmpty()) {
            // All or nothing: the file goes back to its companions, where the next attempt finds them
            // together.
            for (const QString& suffix : moved) {
                QFile::rename(sidecar + suffix, training + suffix);
            }
            // The retry flag is taken over from the failure that led here, but continuing is
            // withdrawn: with the file still in place, the normal boot would open the training
            // database as its own.
            gateLog(QStringLiteral("[MigrationBoot] deferral REFUSED — could not move the training database aside: ") + error);
            MigrationBootResult refused = failureResult(base
                    + QStringLiteral("\n\nContinuing is not safe: your training database could not be moved out of the way (") + error
                    + QStringLiteral(")."),
                failure.canRetry, false, failure.diagnosticsReport);
            refused.migration = failure.migration;
            return refused;
        }
        gateLog(QStringLiteral("[MigrationBoot] deferral moved the training database aside to ") + sidecar
            + QStringLiteral(" so the normal boot can create a fresh one"));
        preserved = sidecar;
    } else if (atOwnPath && sidecarExisted && m_deps.fingerprint(training) == TrainingDbShape::trainingShaped) {
        // Sidecar and usual path both hold training data, and nothing here can tell which one the
        // user wants to keep. Neither is touched, and the start does not go on until this is
        // cleared up.
        gateLog(QStringLiteral("[MigrationBoot] deferral REFUSED — a training-shaped database is present at ") + training
            + QStringLiteral(" while the sidecar ") + sidecar
            + QStringLiteral(" still exists. This is the shape a raw-backup restore produces when done before clearing the pending "
                             "sidecar/state file. The database file was not modified."));
        MigrationBootResult refused = failureResult(base
                + QStringLiteral("\n\nContinuing is not safe: a training database was found at Tarvex' own location while a previous "
                                 "migration attempt is still in progress. The database file was not modified."),
            true, false, failure.diagnosticsReport);
        refused.migration = failure.migration;
        return refused;
    }
    const QString text = preserved ? base + QStringLiteral("\n\nYour training data is preserved at:\n") + *preserved
                                   : failure.message.value_or(QString());
    // Keeps the text for the next start, where evaluate() hands it on as previousError when the
    // migration is still due. With an empty text the error key is removed instead.
    writeMirror(QStringLiteral("failed"), text);
    MigrationBootResult result;
    result.status = MigrationBootStatus::deferred;
    result.message = text;
    result.preservedPath = preserved;
    result.diagnosticsReport = failure.diagnosticsReport;
    result.migration = failure.migration;
    return result;
}

// Ends a boot whose repeated evaluation no longer calls for a migration or a quarantine. The
// default result is the same one an undisturbed boot returns.
QCoro::Task<MigrationBootResult> BootGate::finishBoot(const BootEvaluation& evaluation)
{
    if (evaluation.action == MigrationBootAction::settle) {
        co_await settle(evaluation);
    }
    co_return MigrationBootResult {};
}

// Drives the boot. Skip and settle end at once without a screen; migrate and quarantine enter a
// loop that is left in four ways: migrated, quarantined, deferred, or a new evaluation that finds
// nothing more to migrate. Every other ending shows a failure, waits for the user and evaluates
// again, since an attempt or the user may have changed the files meanwhile.
QCoro::Task<MigrationBootResult> BootGate::run()
{
    BootEvaluation evaluation = co_await evaluateWithRecovery();
    if (evaluation.action == MigrationBootAction::skip) {
        gateLog(QStringLiteral("[boot] no migration work (fastPath=") + (evaluation.fastPath ? QStringLiteral("true") : QStringLiteral("false"))
            + QStringLiteral(") — proceeding to the service locator"));
        co_return MigrationBootResult {};
    }
    if (evaluation.action == MigrationBootAction::settle) {
        gateLog(QStringLiteral("[boot] settling a Pro-shaped database (postCopy=") + (evaluation.postCopy ? QStringLiteral("true") : QStringLiteral("false"))
            + QLatin1Char(')'));
        co_await settle(evaluation);
        co_return MigrationBootResult {};
    }
    // Called for its check: without a controller it throws here, before any file is moved or a
    // migration starts.
    controller();
    // After a refusal or a failed attempt: show the screen, wait, look again.
    const auto reevaluate = [this]() -> QCoro::Task<BootEvaluation> {
        working();
        co_return co_await evaluateWithRecovery();
    };
    for (;;) {
        if (evaluation.action == MigrationBootAction::quarantine) {
            const MigrationBootResult result = quarantine(evaluation);
            if (result.status == MigrationBootStatus::quarantined) {
                controller().showQuarantine(result);
                // Waits so that the user sees where the file went. Whichever action comes back,
                // the boot goes on.
                co_await controller().awaitAction();
                co_return result;
            }
            controller().showFailure(result);
            co_await controller().awaitAction();
            evaluation = co_await reevaluate();
            if (isSkipOrSettle(evaluation)) {
                co_return co_await finishBoot(evaluation);
            }
            continue;
        }
        // An earlier start deferred the migration. The user sees that error again and chooses
        // before the database is touched; the stored text serves as both message and report.
        if (evaluation.previousError) {
            MigrationBootResult stored = failureResult(*evaluation.previousError, true, true, *evaluation.previousError);
            stored.preservedPath = evaluation.sidecarPath;
            controller().showFailure(stored);
            const MigrationUserAction action = co_await controller().awaitAction();
            if (action == MigrationUserAction::retry) {
                // A retry falls through to the attempt below with the same evaluation.
                evaluation.previousError.reset();
            } else {
                const MigrationBootResult deferred = deferMigration(evaluation, stored);
                if (deferred.status == MigrationBootStatus::deferred) {
                    co_return deferred;
                }
                // The deferral was refused. The answer to this screen is not looked at, because a
                // new look at the files is the one way on.
                controller().showFailure(deferred);
                co_await controller().awaitAction();
                evaluation = co_await reevaluate();
                if (isSkipOrSettle(evaluation)) {
                    co_return co_await finishBoot(evaluation);
                }
                continue;
            }
        }
        // Replaces the failure screen, if one was up, before the long work begins.
        working();
        const MigrationBootResult attempt = co_await migrate(evaluation);
        if (attempt.status == MigrationBootStatus::migrated) {
            co_return attempt;
        }
        controller().showFailure(attempt);
        const MigrationUserAction action = co_await controller().awaitAction();
        // Any action other than retry counts as the wish to go on without the migration, which
        // deferMigration() may still refuse.
        if (action != MigrationUserAction::retry) {
            const MigrationBootResult deferred = deferMigration(evaluation, attempt);
            if (deferred.status == MigrationBootStatus::deferred) {
                co_return deferred;
            }
            controller().showFailure(deferred);
            co_await controller().awaitAction();
        }
        // Reached after a retry and after a refused deferral alike. The old evaluation is not
        // reused: the failed attempt may have left a sidecar, which turns the next round into a
        // resumed migration.
        evaluation = co_await reevaluate();
        if (isSkipOrSettle(evaluation)) {
            co_return co_await finishBoot(evaluation);
        }
    }
}

} // namespace

QCoro::Task<MigrationBootResult> evaluateBoot(const BootDependencies& deps)
{
    // QCoro tasks start running when called, so the gate has copied deps before the first
    // suspension and the caller's object need not outlive the call. The gate itself lives in this
    // frame until run() has finished.
    BootGate gate(deps);
    co_return co_await gate.run();
}

}  // namespace tarvex::shell
