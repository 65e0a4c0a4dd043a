/*
 * Brings a competition back from a backup folder: it imports the file, restores the controller's
 * context, reconnects and reconciles the targets, then restores timer, publishing and TV displays
 * and attaches the backup again. The order matters, because the restore reads what the import
 * stored and the reconciliation needs connected targets. Progress is held as a stage and a
 * message, announced by one signal. Most steps are coroutines, so they hold guarded pointers and
 * check after a suspension that the objects they use still exist. A broken competition file, meta
 * file or connection map ends the resume, while broken timer, publishing or TV files are only
 * logged.
 */
#include "range/usb_resume/usb_resume_service.h"

#include "competition/competition_repository.h"
#include "competition/exchange/competition_file.h"
#include "competition/exchange/competition_file_service.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/relay_resume.h"
#include "range/controller/timer_service.h"
#include "range/usb_backup/usb_backup_service.h"
#include "shell/live_publishing_control.h"
#include "training/stored_names.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <limits>
#include <stdexcept>
#include <vector>

namespace tarvex::range
{

namespace
{

// A failure whose text is what the resume screen shows.
class ResumeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

void resumeLog(const QString& text)
{
    debugLog("UsbResume", text);
}

void importLog(const QString& text)
{
    debugLog("UsbImport", text);
}

// The drive's state files are small; a larger one is not a backup's.
constexpr qint64 kStateFileMaxBytes = 16 * 1024 * 1024;
// The widest object of those files is the connection map's lanes, one member a lane (at most 500).
// The tree looks through every member already read for each key it adds: a file of the size above
// holding one object of distinct keys would hold the resume for hours.
constexpr qint64 kStateFileMaxMembers = 1024;

// Keeps two cases apart: a missing file gives nothing, so the caller can go without it, while a
// file that is there but cannot be used throws with a text fit for the screen. That text names the
// file without its path.
std::optional<Json> readJsonFile(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw ResumeError(QStringLiteral("Cannot read %1: %2")
                              .arg(QFileInfo(path).fileName(), file.errorString())
                              .toStdString());
    }
    // Checked before reading, so that an oversized file is not loaded into memory at all.
    if (file.size() > kStateFileMaxBytes) {
        throw ResumeError(QStringLiteral("%1 is too large").arg(QFileInfo(path).fileName()).toStdString());
    }
    const QByteArray bytes = file.readAll();
    Json parsed;
    try {
        // The member limit is applied while parsing, before the tree of a very wide object is
        // built. Checking afterwards would come too late, since building it is the slow part.
        parsed = parseJsonWithinBoundsOrThrow(bytes.constBegin(), bytes.constEnd(),
            JsonBounds { .maxMembers = kStateFileMaxMembers },
            JsonRefusalWords {
                .subject = QFileInfo(path).fileName(), .notJson = QStringLiteral("not a JSON object") });
    } catch (const std::runtime_error& e) {
        // Rethrown as this file's own error type with the parser's words, which already name the
        // file and end up as the message on the screen.
        throw ResumeError(e.what());
    }
    // Valid JSON can still be an array or a number, and the lookups that follow expect an object.
    if (!parsed.is_object()) {
        throw ResumeError(
            QStringLiteral("%1 is not a JSON object").arg(QFileInfo(path).fileName()).toStdString());
    }
    return parsed;
}

// A missing key and a value of another type both count as absent, so a number where text is
// expected is ignored without an error.
std::optional<QString> textAt(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

// Accepts whole and fractional numbers; a fraction is cut towards zero, so 300000.9 gives 300000.
// A JSON true or false is not a number here and counts as absent.
std::optional<qint64> integerAt(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        return std::nullopt;
    }
    return it->is_number_float() ? static_cast<qint64>(it->get<double>()) : it->get<qint64>();
}

// Falls back to 0.0 when the key is missing or holds something other than a number, such as a null
// from an empty column.
double realAt(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

// True only for a JSON true. The number 1 does not count here; the flags of the shot table, which
// are numbers, go through the helper below.
bool flagAt(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// A usb_shots flag: true only for 1.
bool oneAt(const Json& row, const char* key)
{
    return integerAt(row, key).value_or(0) == 1;
}

// Removes all slashes at the end, so that two spellings of one address compare as equal.
QString withoutTrailingSlash(QString url)
{
    while (url.endsWith(QLatin1Char('/'))) {
        url.chop(1);
    }
    return url;
}

// For questions and log lines. Text in which no host can be found is returned whole, so the
// operator still sees something to judge by.
QString hostOf(const QString& url)
{
    const QString host = QUrl(url).host();
    return host.isEmpty() ? url : host;
}

// The drive's publishing address, none when the file is missing or names none. Raises when unreadable.
std::optional<QString> driveDatabaseUrl(const QString& folder)
{
    const std::optional<Json> file = readJsonFile(folder + QStringLiteral("/firebase_path.json"));
    if (!file) {
        return std::nullopt;
    }
    // An address of blanks alone counts as none, and surrounding blanks are dropped from a real
    // one.
    const std::optional<QString> url = textAt(*file, "databaseUrl");
    if (!url || url->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return url->trimmed();
}

// Tries the stored spelling first and the plain value name second. An unknown name such as
// "shootOff" becomes the match phase, so a timer can still be restored.
training::MatchPhase phaseNamed(const QString& name)
{
    if (const auto stored = training::tryFromStoredName<training::MatchPhase>(name)) {
        return *stored;
    }
    if (const auto plain = training::tryFromValueName<training::MatchPhase>(name)) {
        return *plain;
    }
    return training::MatchPhase::match;
}

} // namespace

// Lets a backup read from the repository without knowing it. The functions keep a pointer to the
// repository, which must therefore outlive the returned sources.
range::usb_backup::UsbBackupSources competitionBackupSources(competition::CompetitionRepository& repository)
{
    range::usb_backup::UsbBackupSources sources;
    competition::CompetitionRepository* competitions = &repository;
    // The captured pointer is read before the first suspension, and the competition arrives by
    // value, so the task does not depend on the caller's copy while it waits.
    sources.competitionFile = [competitions](competition::Competition c) -> QCoro::Task<QByteArray> {
        competition::CompetitionFileService files(*competitions);
        const Json document = co_await files.buildCompetitionDocument(c, true);
        co_return competition::encodeCompetitionFile(document);
    };
    sources.countCompetitionShots = [competitions](QString id) -> QCoro::Task<int> {
        const int count = co_await competitions->countCompetitionShots(id);
        co_return count;
    };
    sources.storedShots = [competitions](QString id) -> QCoro::Task<QList<Json>> {
        const QList<Json> rows = co_await competitions->getCompetitionShotRows(id);
        co_return rows;
    };
    return sources;
}

UsbResumeService::UsbResumeService(UsbResumeParts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{
}

// Uses the given clock if there is one, which lets a caller fix the time, and the system clock
// otherwise. Milliseconds since the epoch, the same unit as the saved time it is compared with.
qint64 UsbResumeService::nowMs() const
{
    return m_parts.clockMs ? m_parts.clockMs() : QDateTime::currentMSecsSinceEpoch();
}

// Stage and message are both set before the signal, so a listener that reads them sees a matching
// pair.
void UsbResumeService::setStage(range::usb_backup::ResumeStage stage, const QString& message)
{
    m_stage = stage;
    m_message = message;
    Q_EMIT changed();
}

// Changes the text within the running stage. It raises the same signal, so listeners can be told
// of one stage several times.
void UsbResumeService::setMessage(const QString& message)
{
    m_message = message;
    Q_EMIT changed();
}

void UsbResumeService::failUsbResume(const QString& message)
{
    setStage(range::usb_backup::ResumeStage::failed, message);
}

// Finds out what the operator has to decide before a resume, and changes nothing. Unreadable files
// are passed over here: they only leave the matching question unasked.
QCoro::Task<UsbResumeQuestions> UsbResumeService::questionsFor(QString folder)
{
    UsbResumeQuestions questions;
    std::optional<QString> competitionId;
    try {
        if (const std::optional<Json> meta = readJsonFile(folder + QStringLiteral("/sync_meta.json"))) {
            competitionId = textAt(*meta, "competitionId");
        }
    } catch (const std::exception&) {
        // The resume itself reports an unreadable file.
    }
    // Without an id from the meta file there is nothing to look up, and the local copy counts as
    // not present.
    if (competitionId && !competitionId->isEmpty() && m_parts.repository) {
        QPointer<UsbResumeService> self(this);
        const std::optional<competition::Competition> local
            = co_await m_parts.repository->getCompetition(*competitionId);
        // The service may have been deleted while the database answered. What was gathered so far
        // is returned and no member is touched.
        if (!self) {
            co_return questions;
        }
        questions.existsLocally = local.has_value();
    }
    std::optional<QString> driveUrl;
    try {
        driveUrl = driveDatabaseUrl(folder);
    } catch (const std::exception&) {
        // Unreadable: nothing is taken from it.
    }
    const QString configured = m_parts.publishing && m_parts.publishing->baseUrl()
        ? withoutTrailingSlash(*m_parts.publishing->baseUrl())
        : QString();
    questions.configuredHost = configured.isEmpty() ? QString() : hostOf(configured);
    // Whole addresses are compared, not just hosts, so another port also counts as different. With
    // no address configured here, a drive that names one always leads to the question.
    if (driveUrl && withoutTrailingSlash(*driveUrl) != configured) {
        questions.driveDatabaseHost = hostOf(*driveUrl);
    }
    co_return questions;
}

// Turns an exception from a step into the failed stage and false. When a step has already reported
// its own failure, the false is passed on and its message stays. Folder and choices are taken by
// value, because the task can outlive the caller's copies.
QCoro::Task<bool> UsbResumeService::resumeFromUsb(QString folder, UsbResumeChoices choices)
{
    QPointer<UsbResumeService> self(this);
    try {
        const bool resumed = co_await runResume(folder, choices);
        co_return resumed;
    } catch (const std::exception& e) {
        // Must come before the members are used: the error can arrive after the service is gone.
        if (!self) {
            co_return false;
        }
        const QString error = errorText(e);
        resumeLog(QStringLiteral("Resume failed: ") + error);
        // The message still names the step that was running, so it is logged before the failure
        // text replaces it.
        resumeLog(QStringLiteral("Stack: while ") + m_message);
        failUsbResume(error);
    }
    co_return false;
}

// The steps in order. Ends with false after setting the failed stage, or with false and no further
// signal when one of the objects it needs has gone away meanwhile.
QCoro::Task<bool> UsbResumeService::runResume(QString folder, UsbResumeChoices choices)
{
    QPointer<UsbResumeService> self(this);
    setStage(range::usb_backup::ResumeStage::importing, QStringLiteral("Importing competition data..."));
    const std::optional<QString> imported = co_await importCompetitionFromUsb(folder, choices);
    if (!self) {
        co_return false;
    }
    // No result means the file was missing or refused, with the reason already in the log. An
    // unreadable meta file does not get here; it throws.
    if (!imported) {
        failUsbResume(QStringLiteral("Failed to import competition from USB"));
        co_return false;
    }

    setMessage(QStringLiteral("Restoring competition state..."));
    // Asked for only after the import, so they are the objects in use now and not those from
    // before the wait.
    ControllerService* controller = m_parts.controller ? m_parts.controller() : nullptr;
    RelayResume* relayResume = m_parts.relayResume ? m_parts.relayResume() : nullptr;
    CompSession* session = m_parts.session ? m_parts.session() : nullptr;
    if (controller == nullptr || relayResume == nullptr || session == nullptr) {
        failUsbResume(QStringLiteral("Failed to restore competition context"));
        co_return false;
    }
    // The plain pointers are good only until the next suspension. From there on the guarded ones
    // are used, which turn null when their object is deleted.
    QPointer<ControllerService> liveController(controller);
    QPointer<RelayResume> liveResume(relayResume);
    QPointer<CompSession> liveSession(session);
    // To be called after each wait below, before anything is used again. One missing object is
    // enough to stop, since the later steps need them all.
    const auto partsGone = [&] { return !self || !liveController || !liveResume || !liveSession; };
    const bool restored = co_await relayResume->restoreCompetitionFromDb();
    if (partsGone()) {
        co_return false;
    }
    if (!restored) {
        failUsbResume(QStringLiteral("Failed to restore competition context"));
        co_return false;
    }
    // Puts the imported shots on the lanes before a target is contacted. Reconciling can then
    // recover what is missing: with 1 to 5 imported and six on the target, only the sixth is new.
    co_await liveResume->restoreLaneShots();
    if (partsGone()) {
        co_return false;
    }

    setStage(range::usb_backup::ResumeStage::connecting, QStringLiteral("Connecting to targets..."));
    // Targets that do not answer lower the first number but do not stop the resume. An unreadable
    // connection map does, by throwing.
    const auto [connected, total] = co_await reconnectUsbLanes(folder);
    if (partsGone()) {
        co_return false;
    }
    setMessage(QStringLiteral("Connected %1/%2 targets").arg(connected).arg(total));

    setStage(
        range::usb_backup::ResumeStage::reconciling, QStringLiteral("Re-establishing firmware sessions..."));
    // The targets take up their session again before their shots are compared; the reconciliation
    // below builds on that.
    co_await liveResume->resumeTargetsAfterRestart();
    if (partsGone()) {
        co_return false;
    }
    setMessage(QStringLiteral("Reconciling shots with firmware..."));
    const QMap<int, int> recovered = co_await liveSession->reconcileAllLanes();
    if (partsGone()) {
        co_return false;
    }
    // The map holds one count per lane, and the screen shows the sum.
    int sum = 0;
    for (const int count : recovered) {
        sum += count;
    }
    setMessage(
        sum < 1 ? QStringLiteral("All shots in sync") : QStringLiteral("Recovered %1 missed shots").arg(sum));

    setStage(range::usb_backup::ResumeStage::resumingServices, QStringLiteral("Resuming services..."));
    // These three do not suspend and handle their own errors, so no check is needed between them
    // and a damaged file costs only its own part.
    restoreUsbTimerState(folder);
    restoreUsbFirebasePath(folder, choices.takeDriveDatabase);
    restoreUsbTvConfigs(folder);

    // The backup needs a competition and reads it from the context without checking again, so this
    // test has to stay in front of the call.
    if (liveController->competitionContext().competition) {
        co_await reattachBackup(folder);
        if (partsGone()) {
            co_return false;
        }
    }
    // Tablets that joined while the relay came back were sent what the lanes held then.
    QList<int> lanes;
    for (const Assignment& assignment : liveController->competitionContext().assignments) {
        lanes.append(assignment.laneNumber);
    }
    // Comes after the reconciliation, so that the states sent out include the recovered shots.
    liveController->displays().resendLaneStates(lanes);
    const QString name = liveController->competitionContext().competition
        ? liveController->competitionContext().competition->name
        : QString();
    // Set last, so a listener that sees this stage can count on all earlier steps having run.
    setStage(range::usb_backup::ResumeStage::complete, QStringLiteral("Competition resumed successfully"));
    resumeLog(QStringLiteral("Resume complete: ") + name);
    co_return true;
}

// Continues the backup on the drive the competition came from. Without a backup service, a
// controller or a folder on a drive it quietly does nothing, and the resume still succeeds.
QCoro::Task<> UsbResumeService::reattachBackup(QString folder)
{
    range::usb_backup::UsbBackupService* usb = m_parts.usbBackup;
    ControllerService* controller = m_parts.controller ? m_parts.controller() : nullptr;
    // The text before the marker is the drive: "/media/PEN/Tarvex/abc" has it at position 10, and
    // the first 10 characters are "/media/PEN".
    const qsizetype marker = folder.indexOf(QStringLiteral("/Tarvex/"));
    if (usb == nullptr || controller == nullptr || marker < 0) {
        co_return;
    }
    const QString drive = folder.left(marker);
    // A copy, so that competition, event and relay stay together even if the controller's context
    // changes during the waits below.
    const CompetitionContext context = controller->competitionContext();
    QPointer<UsbResumeService> self(this);
    QPointer<range::usb_backup::UsbBackupService> backup(usb);
    co_await backup->selectUsbDrive(drive);
    if (!self || !backup) {
        co_return;
    }
    // Needs the drive selected above. The relay, polling and export timer follow once the backup
    // has been started.
    co_await backup->startCompetitionBackup(*context.competition);
    if (!self || !backup) {
        co_return;
    }
    backup->setActiveRelay(context.event, context.relay);
    backup->startDrivePolling();
    backup->restartUsbExportTimer();
}

// Returns the id of the imported competition, or nothing if the file is missing or refused. Throws
// when the meta file cannot be read or the local copy cannot be deleted.
QCoro::Task<std::optional<QString>> UsbResumeService::importCompetitionFromUsb(
    QString folder, UsbResumeChoices choices)
{
    const QString statePath = folder + QStringLiteral("/competition_state.txc");
    if (!QFileInfo(statePath).isFile()) {
        resumeLog(QStringLiteral("No competition_state.txc found"));
        co_return std::nullopt;
    }
    std::optional<QString> competitionId;
    // Read before anything in the database is touched, so a damaged meta file stops the import
    // with the local data unchanged. A missing one only skips the search for a local copy.
    if (const std::optional<Json> meta = readJsonFile(folder + QStringLiteral("/sync_meta.json"))) {
        competitionId = textAt(*meta, "competitionId");
    }
    QPointer<UsbResumeService> self(this);
    if (competitionId && !competitionId->isEmpty() && m_parts.repository) {
        const std::optional<competition::Competition> local
            = co_await m_parts.repository->getCompetition(*competitionId);
        if (!self) {
            co_return std::nullopt;
        }
        // Only with the operator's answer; without it the drive's records join those already here.
        if (local && choices.replaceLocalCopy) {
            const bool deleted = co_await m_parts.repository->deleteCompetition(*competitionId);
            if (!self) {
                co_return std::nullopt;
            }
            // Going on would mix the drive's records with the copy the operator wanted gone.
            if (!deleted) {
                throw ResumeError("The local copy of the competition could not be deleted");
            }
            resumeLog(QStringLiteral("Deleted existing competition: ") + *competitionId);
        }
    }
    const std::optional<competition::Competition> competition = co_await importUsbCompetitionFile(statePath);
    if (!self || !competition) {
        co_return std::nullopt;
    }
    resumeLog(QStringLiteral("Imported competition: ") + competition->name);
    const QString shotsPath = folder + QStringLiteral("/live_shots.db");
    // The table is optional. It adds shots that the competition file does not have, and it comes
    // second because its rows refer to assignments the file brings in.
    if (QFileInfo(shotsPath).isFile()) {
        co_await importUsbLiveShots(shotsPath);
        if (!self) {
            co_return std::nullopt;
        }
    }
    co_return competition->id;
}

// Imports under the ids in the file, since the target and the drive's shot rows refer to the
// competition's records by them. A refusal is logged and returns nothing, so the caller shows one
// message for all causes.
QCoro::Task<std::optional<competition::Competition>> UsbResumeService::importUsbCompetitionFile(QString path)
{
    if (!m_parts.repository) {
        co_return std::nullopt;
    }
    competition::CompetitionFileService files(*m_parts.repository);
    const competition::KeptCompetitionImport outcome = co_await files.importCompetitionKeepingIds(path);
    // Looked at before the general error, so that the log names both versions, as in "File version
    // 2 > supported 1".
    if (outcome.newerVersion) {
        importLog(QStringLiteral("File version %1 > supported %2")
                      .arg(*outcome.newerVersion)
                      .arg(competition::CompetitionFileVersionError::kSupported));
        co_return std::nullopt;
    }
    if (!outcome.competition) {
        importLog(QStringLiteral("Error: ") + outcome.error);
        importLog(QStringLiteral("Stack: while importing ") + QFileInfo(path).fileName());
        co_return std::nullopt;
    }
    importLog(QStringLiteral("Imported: %1 — %2 events, %3 players, %4 relays, %5 assignments, %6 shots")
                  .arg(outcome.competition->name)
                  .arg(outcome.events)
                  .arg(outcome.players)
                  .arg(outcome.relays)
                  .arg(outcome.assignments)
                  .arg(outcome.shots));
    co_return outcome.competition;
}

// Adds the drive's single shots to the imported ones and returns how many were stored. A table
// that cannot be read is logged and gives 0, so the resume goes on with the shots it has.
QCoro::Task<int> UsbResumeService::importUsbLiveShots(QString path)
{
    QList<Json> rows;
    try {
        rows = range::usb_backup::readUsbShotRows(path);
    } catch (const std::exception& e) {
        resumeLog(QStringLiteral("live_shots.db import failed: ") + errorText(e));
        co_return 0;
    }
    if (rows.isEmpty() || !m_parts.repository) {
        co_return 0;
    }
    QPointer<UsbResumeService> self(this);
    // Guarded separately from the service, because the repository is used again for each row after
    // a wait and may disappear on its own.
    QPointer<competition::CompetitionRepository> repository(m_parts.repository);
    int stored = 0;
    for (const Json& row : std::as_const(rows)) {
        // The id may come as text or as a whole number. Both are brought to text first, so that
        // one conversion below decides whether it is usable.
        const auto assignment = row.find("assignmentId");
        QString assignmentText;
        if (assignment != row.end() && assignment->is_string()) {
            assignmentText = QString::fromStdString(assignment->get<std::string>());
        } else if (assignment != row.end() && assignment->is_number_integer()) {
            assignmentText = QString::number(assignment->get<qint64>());
        }
        bool numeric = false;
        // Empty text and words such as "lane" fail the conversion, and their rows are skipped
        // because no assignment could own the shot.
        const qint64 assignmentId = assignmentText.trimmed().toLongLong(&numeric);
        if (!numeric || oneAt(row, "isVoided")) {
            continue;
        }
        competition::CompShot shot;
        shot.assignmentId = assignmentId;
        // A missing shot number becomes 0, a missing series the first one. Coordinates and scores
        // that are missing or null become 0.0.
        shot.shotNumber = static_cast<int>(integerAt(row, "shotNumber").value_or(0));
        shot.seriesNumber = static_cast<int>(integerAt(row, "seriesNumber").value_or(1));
        shot.x = realAt(row, "x");
        shot.y = realAt(row, "y");
        shot.score = realAt(row, "score");
        shot.decimalScore = realAt(row, "decimalScore");
        shot.isInnerTen = oneAt(row, "isInnerTen");
        shot.isSighter = oneAt(row, "isSighter");
        shot.isVoided = false;
        shot.timestamp = QDateTime::currentDateTime();
        // False for a shot that is already there: with 1 to 3 imported and rows 3, 4 and 5 on the
        // drive, two are stored and the log says 2.
        const bool saved = co_await repository->saveCompShot(shot);
        if (!self || !repository) {
            co_return stored;
        }
        stored += saved ? 1 : 0;
    }
    resumeLog(QStringLiteral("Imported %1 additional shots from live_shots.db").arg(stored));
    co_return stored;
}

// Connects one lane and makes the address its target. Address and lane are taken by value, because
// several of these tasks run side by side and each must keep its own across the wait.
QCoro::Task<bool> UsbResumeService::reconnectLaneTarget(QString address, int lane)
{
    ControllerService* controller = m_parts.controller ? m_parts.controller() : nullptr;
    if (controller == nullptr) {
        co_return false;
    }
    TargetLinks& links = controller->links();
    // An open connection is kept, and the lane is not changed in that case.
    if (links.hasSocket(address)) {
        co_return true;
    }
    // Created before connecting, so that the lane exists when the connection comes up and when its
    // state is updated below.
    if (!controller->lanes().hasLane(lane)) {
        controller->lanes().addOrUpdateLane(lane);
    }
    QPointer<ControllerService> alive(controller);
    const bool connected = co_await links.reconnectTarget(address, lane);
    // On failure the lane remains, but without this address and not marked as connected.
    if (!alive || !connected) {
        co_return false;
    }
    // The lane's own target from now on: its competition commands go there.
    alive->lanes().updateLane(lane, [&](const LaneState& state) {
        LaneChanges changes;
        changes.targetIp = address;
        changes.connected = true;
        return state.with(changes);
    });
    co_return true;
}

// Returns connected lanes and total. Without a map, or with one that lists no lanes, the result is
// 0 of 0 and the resume goes on.
QCoro::Task<std::pair<int, int>> UsbResumeService::reconnectUsbLanes(QString folder)
{
    const std::optional<Json> map = readJsonFile(folder + QStringLiteral("/connection_map.json"));
    if (!map) {
        resumeLog(QStringLiteral("No connection_map.json found"));
        co_return std::pair(0, 0);
    }
    const auto lanesAt = map->find("lanes");
    if (lanesAt == map->end() || !lanesAt->is_object() || lanesAt->empty()) {
        co_return std::pair(0, 0);
    }
    const Json lanes = *lanesAt;
    // The task together with its lane and address, which the log line needs if that task fails.
    struct Attempt {
        int lane;
        QString address;
        QCoro::Task<bool> task;
    };
    std::vector<Attempt> attempts;
    for (auto it = lanes.begin(); it != lanes.end(); ++it) {
        bool numeric = false;
        const int lane = QString::fromStdString(it.key()).toInt(&numeric);
        const std::optional<QString> address
            = it.value().is_object() ? textAt(it.value(), "ip") : std::optional<QString>();
        // Entries with a key that is not a number, or without an address, start no task. They
        // still count in the total, which is the number of entries in the map.
        if (!numeric || !address || address->isEmpty()) {
            continue;
        }
        // Started here, all of them; awaited together below.
        attempts.push_back(Attempt { lane, *address, reconnectLaneTarget(*address, lane) });
    }
    QPointer<UsbResumeService> self(this);
    int connected = 0;
    // The tasks already run side by side, so waiting for them in turn takes about as long as the
    // slowest one, not the sum of all.
    for (Attempt& attempt : attempts) {
        try {
            const bool ok = co_await std::move(attempt.task);
            connected += ok ? 1 : 0;
        } catch (const std::exception& e) {
            // Caught per lane, so that one target's error does not keep the others from being
            // counted.
            resumeLog(QStringLiteral("Failed to connect lane %1 at %2: %3")
                          .arg(attempt.lane)
                          .arg(attempt.address, errorText(e)));
        }
        // Checked after failed attempts too, since the service can go away during any of these
        // waits.
        if (!self) {
            co_return std::pair(connected, static_cast<int>(lanes.size()));
        }
    }
    const int total = static_cast<int>(lanes.size());
    resumeLog(QStringLiteral("Connected %1/%2 targets").arg(connected).arg(total));
    co_return std::pair(connected, total);
}

// Starts the timer from its saved state, corrected for the time since the save. Errors end here
// with a log line, as a competition can be resumed without its old timer.
void UsbResumeService::restoreUsbTimerState(const QString& folder)
{
    try {
        const std::optional<Json> state = readJsonFile(folder + QStringLiteral("/timer_state.json"));
        if (!state || !m_parts.timer) {
            return;
        }
        // A total below 1 ms, or none at all, means no timer was set, so the current one is left
        // as it is.
        if (integerAt(*state, "totalMs").value_or(0) < 1) {
            return;
        }
        const training::MatchPhase phase = phaseNamed(textAt(*state, "globalPhase").value_or(QString()));
        qint64 remaining = integerAt(*state, "remainingMs").value_or(0);
        const bool running = flagAt(*state, "timerRunning");
        const bool paused = flagAt(*state, "timerPaused");
        const std::optional<qint64> savedAt = integerAt(*state, "savedAt");
        // Time passed on the range only if the timer was running and not paused. 300000 ms saved
        // 120000 ms ago leave 180000; 60000 saved that long ago would give -60000 and become 0.
        if (running && !paused && savedAt) {
            remaining = std::max<qint64>(0, remaining - (nowMs() - *savedAt));
        }
        // Also called when the saved timer was stopped or has no time left. The paused case needs
        // it too: the time and phase are set here, and the pause follows.
        m_parts.timer->startWith(std::chrono::milliseconds(remaining), phase);
        // Whole minutes for the log, rounded down: 90000 ms would read as 1m.
        const qint64 minutes = remaining / 60000;
        if (running && !paused && remaining > 0) {
            resumeLog(QStringLiteral("Timer resumed: %1m remaining").arg(minutes));
        } else if (paused) {
            m_parts.timer->pause();
            resumeLog(QStringLiteral("Timer restored paused: %1m remaining").arg(minutes));
        }
    } catch (const std::exception& e) {
        resumeLog(QStringLiteral("Timer resume failed: ") + errorText(e));
    }
}

// Follows the drive's publishing settings, but changes to another address only with the operator's
// consent. Errors are logged and do not stop the resume.
void UsbResumeService::restoreUsbFirebasePath(const QString& folder, bool takeDifferentHost)
{
    try {
        const std::optional<QString> url = driveDatabaseUrl(folder);
        if (!url || !m_parts.publishing) {
            return;
        }
        const std::optional<Json> file = readJsonFile(folder + QStringLiteral("/firebase_path.json"));
        // A missing flag, or one that is not a JSON true, counts as off.
        const bool enabled = file && flagAt(*file, "pushEnabled");
        const std::optional<QString> configured = m_parts.publishing->baseUrl();
        // With nothing configured on this machine the result is false, so a first address from the
        // drive also needs the operator's consent.
        const bool sameHost = configured && withoutTrailingSlash(*configured) == withoutTrailingSlash(*url);
        if (!sameHost) {
            // Leaves before the switch is set, so a refused address cannot turn publishing on or
            // off for the one already configured.
            if (!takeDifferentHost) {
                resumeLog(QStringLiteral("Firebase path of the drive not taken: ") + hostOf(*url));
                return;
            }
            // This machine's token belongs to its own database: it is not sent to another host.
            m_parts.publishing->configureLivePublishing(*url, std::nullopt);
        }
        // Set after the address, so publishing is not switched on while the old address is still
        // in place. For an unchanged address this is the only setting that is touched.
        m_parts.publishing->setLivePublishingEnabled(enabled);
        resumeLog(QStringLiteral("Firebase configured: %1, enabled=%2")
                      .arg(hostOf(*url), enabled ? QStringLiteral("true") : QStringLiteral("false")));
    } catch (const std::exception& e) {
        resumeLog(QStringLiteral("Firebase resume failed: ") + errorText(e));
    }
}

// Hands the saved displays to the controller. A missing file, a missing list or an empty one
// leaves the controller's present list in place instead of clearing it.
void UsbResumeService::restoreUsbTvConfigs(const QString& folder)
{
    try {
        const std::optional<Json> file = readJsonFile(folder + QStringLiteral("/tv_config.json"));
        ControllerService* controller = m_parts.controller ? m_parts.controller() : nullptr;
        if (!file || controller == nullptr) {
            return;
        }
        const auto list = file->find("tvDisplays");
        if (list == file->end() || !list->is_array() || list->empty()) {
            return;
        }
        controller->setSavedTvConfigs(*list);
        resumeLog(QStringLiteral("Loaded %1 saved TV configs").arg(list->size()));
    } catch (const std::exception& e) {
        resumeLog(QStringLiteral("TV config load failed: ") + errorText(e));
    }
}

} // namespace tarvex::range

#include "moc_usb_resume_service.cpp"
