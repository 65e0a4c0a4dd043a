/*
 * Keeps a running copy of one competition on a removable drive, under Tarvex/<competition id>.
 * Polling or a direct selection sets the volume path, initCompetitionFolder() opens the folder,
 * its shot database and the recurring timers, and from then on shots pass through a queue into
 * SQLite while the competition, timer, screen and lane states are written as whole files. The
 * volume path, folder, open database and status are shared by nearly all methods, and losing the
 * drive clears the first three together. Several methods are coroutines, so after a wait they
 * check that the service still exists and that the folder or database is still there. File-system
 * failures are handled as a removed drive, while data failures keep the drive and show an error.
 */
#include "range/usb_backup/usb_backup_service.h"

#include "competition/finals/finals_live_payload.h"
#include "platform/debug_log.h"
#include "storage/database.h"
#include "training/event_type.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSysInfo>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace tarvex::range::usb_backup
{

namespace
{

void usbLog(const QString& line)
{
    debugPrint(QStringLiteral("[UsbBackup] ") + line);
}

// A write that failed on the file system rather than in the data.
struct UsbFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The longest error text kept for the status line, in QString characters: a message of 120 keeps
// its first 50.
constexpr int kUsbErrorTextMax = 50;

// The system's own volumes are never a backup drive.
bool isSystemVolume(const QString& name)
{
    // Names must match exactly, including case: "Data" is skipped, while "data" or "Data 1" is
    // taken as a possible backup drive.
    static const QStringList names { QStringLiteral("Macintosh HD"), QStringLiteral("Recovery"),
        QStringLiteral("Preboot"), QStringLiteral("VM"), QStringLiteral("Data"), QStringLiteral("Update") };
    return names.contains(name) || name.startsWith(QLatin1Char('.'));
}

// Milliseconds since the epoch, the unit of the shot rows and of the savedAt members.
qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// A missing time is written as JSON null, so the key is still present for a reader.
Json timeOrNull(const std::optional<QDateTime>& time)
{
    return time ? Json(time->toMSecsSinceEpoch()) : Json(nullptr);
}

// queueShotRow() builds its rows with these column names as keys, so a change here needs the same
// change there. The NOT NULL columns are covered by its defaults when a shot lacks a value.
const char* const kUsbShotsSchema = "CREATE TABLE IF NOT EXISTS usb_shots ("
                                    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                    "laneNumber INTEGER NOT NULL, "
                                    "assignmentId TEXT, "
                                    "shotNumber INTEGER NOT NULL, "
                                    "seriesNumber INTEGER NOT NULL, "
                                    "x REAL, "
                                    "y REAL, "
                                    "score REAL, "
                                    "decimalScore REAL, "
                                    "isInnerTen INTEGER DEFAULT 0, "
                                    "isSighter INTEGER DEFAULT 0, "
                                    "isVoided INTEGER DEFAULT 0, "
                                    "timestamp INTEGER NOT NULL)";

// Brings an assignment id to one text form whether it comes as a number or a string: 12 and "12"
// both give "12", which lets stored rows and drive rows be compared. Null and other types give a
// null string.
QString assignmentText(const Json& value)
{
    if (value.is_number_integer()) {
        return QString::number(value.get<qint64>());
    }
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

} // namespace

// The switch names each status without a default; the last return covers a value outside the
// enumerators.
QString usbStatusText(UsbStatus status)
{
    switch (status) {
    case UsbStatus::inactive:
        return QStringLiteral("UsbStatus.inactive");
    case UsbStatus::ready:
        return QStringLiteral("UsbStatus.ready");
    case UsbStatus::syncing:
        return QStringLiteral("UsbStatus.syncing");
    case UsbStatus::synced:
        return QStringLiteral("UsbStatus.synced");
    case UsbStatus::error:
        return QStringLiteral("UsbStatus.error");
    }
    return QStringLiteral("UsbStatus.inactive");
}

// Both the writing side and the search in resumeCompetitionBackup() build the path here, so they
// agree on where a backup lies: volume "/Volumes/KEY" and id "c1" give "/Volumes/KEY/Tarvex/c1".
QString usbCompetitionFolder(const QString& volume, const QString& competitionId)
{
    return volume + QStringLiteral("/Tarvex/") + competitionId;
}

// Writes through QSaveFile, which fills a temporary file and puts it in place at commit(), so a
// failed or interrupted write leaves the previous file whole. A write shorter than the data counts
// as a failure. The exception type matters: exportCompetitionStateToUsb() uses it to tell a drive
// failure from a data failure.
void writeFileReplacing(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw UsbFileError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
    }
}

// Stores its settings and starts nothing: no timer runs and no drive is looked at until a method
// asks for it.
UsbBackupService::UsbBackupService(
    QString volumesFolder, UsbBackupSources sources, UsbBackupIntervals intervals, QObject* parent)
    : QObject(parent)
    , m_volumesFolder(std::move(volumesFolder))
    , m_sources(std::move(sources))
    , m_intervals(intervals)
{
}

// The timers go first so that no tick can start new work. The queue is flushed before the database
// closes, since rows left in it could not be written afterwards.
UsbBackupService::~UsbBackupService()
{
    m_drivePollTimer.reset();
    m_periodicExportTimer.reset();
    m_stateExportTimer.reset();
    m_integrityTimer.reset();
    flushShotQueue();
    closeLiveShotsDb();
}

// An error status with a folder still counts as active, so shots keep being queued after a data
// failure. A removed drive clears the folder and so ends the active state.
bool UsbBackupService::isUsbBackupActive() const
{
    return m_competitionFolder.has_value() && m_status != UsbStatus::inactive;
}

// Emits on a change of status only. A new error message under an unchanged error status reaches
// listeners through notify() instead, which is why callers use both.
void UsbBackupService::setStatus(UsbStatus status)
{
    if (m_status == status) {
        return;
    }
    m_status = status;
    Q_EMIT statusChanged(status);
}

void UsbBackupService::notify()
{
    Q_EMIT changed();
}

void UsbBackupService::usbEvent(bool connected, const QString& message)
{
    if (m_onUsbEvent) {
        m_onUsbEvent(connected, message);
    }
}

// The age is worked out on each call and stays in seconds: 75 seconds after the last sync it reads
// "synced 75s ago", so whoever shows the line has to ask again to keep it current.
QString UsbBackupService::usbStatusLine() const
{
    switch (m_status) {
    case UsbStatus::inactive:
        return {};
    case UsbStatus::ready:
        return QStringLiteral("USB: Ready");
    case UsbStatus::syncing:
        return QStringLiteral("USB: Syncing...");
    case UsbStatus::synced:
        if (!m_lastSync) {
            return QStringLiteral("USB: ✓ synced");
        }
        return QStringLiteral("USB: ✓ synced %1s ago").arg(m_lastSync->secsTo(QDateTime::currentDateTime()));
    case UsbStatus::error:
        return QStringLiteral("USB: ⚠ ") + m_errorMessage.value_or(QStringLiteral("disconnected"));
    }
    return {};
}

QString UsbBackupService::driveLabel() const
{
    if (!m_volumePath) {
        return QStringLiteral("No USB");
    }
    return QFileInfo(*m_volumePath).fileName();
}

// Full paths sorted by name. The callers take the first volume that fits, so with two suitable
// drives the name decides.
QStringList UsbBackupService::listRemovableVolumes() const
{
    QStringList volumes;
    const QDir folder(m_volumesFolder);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!isSystemVolume(name)) {
            volumes << folder.filePath(name);
        }
    }
    return volumes;
}

// Assigning a new timer destroys the one held before, so repeated calls leave a single timer with
// its interval counted afresh. The first tick comes a full interval later; a caller that needs the
// work at once runs it itself, as startDrivePolling() does.
void UsbBackupService::startPeriodic(
    std::unique_ptr<QTimer>& timer, std::chrono::milliseconds interval, std::function<void()> tick)
{
    timer = std::make_unique<QTimer>();
    timer->setInterval(interval);
    connect(timer.get(), &QTimer::timeout, this, std::move(tick));
    timer->start();
}

void UsbBackupService::startDrivePolling()
{
    startPeriodic(m_drivePollTimer, m_intervals.drivePoll, [this] { pollDrives(); });
    pollDrives();
}

void UsbBackupService::stopDrivePolling()
{
    m_drivePollTimer.reset();
}

// With a drive in use this checks just that its folder still exists. Without one it takes the
// first volume that already has a Tarvex folder; a drive without that folder is passed over until
// selectUsbDrive() creates it.
void UsbBackupService::pollDrives()
{
    // The set-up in onUsbDriveDetected() can wait in the middle. A tick in that time must not
    // start a second detection or judge a drive that is still being opened.
    if (m_detecting) {
        return;
    }
    if (m_volumePath) {
        if (!QFileInfo(*m_volumePath).isDir()) {
            onDriveRemoved();
        }
        return;
    }
    for (const QString& volume : listRemovableVolumes()) {
        if (QFileInfo(volume + QStringLiteral("/Tarvex")).isDir()) {
            usbLog(QStringLiteral("Found Tarvex folder on ") + QFileInfo(volume).fileName());
            // Set before the call because the detection and the folder set-up read the drive from
            // this member.
            m_volumePath = volume;
            onUsbDriveDetected();
            return;
        }
    }
}

// Decides what a newly found drive is for: nothing yet during the cooldown, ready when no
// competition is set, otherwise the current competition's folder is opened on it.
QCoro::Task<> UsbBackupService::onUsbDriveDetected()
{
    // With a cooldown of 5000 ms, a drive seen 3000 ms after its removal is dropped again.
    // Clearing the volume path lets a later poll find it anew once the time has passed.
    if (m_removedAt
        && m_removedAt->msecsTo(QDateTime::currentDateTime()) < m_intervals.removalCooldown.count()) {
        usbLog(QStringLiteral("Ignoring USB re-detect within 5s cooldown window"));
        m_volumePath.reset();
        co_return;
    }
    // Without a competition there is no folder to open. The volume path stays set, so
    // startCompetitionBackup() can use the drive later.
    if (!m_competition || !m_volumePath) {
        setStatus(UsbStatus::ready);
        notify();
        usbEvent(true, QStringLiteral("USB drive detected"));
        co_return;
    }
    // The service can be destroyed while the coroutine waits. The pointer is then null and no
    // member may be touched, not even m_detecting.
    QPointer<UsbBackupService> self(this);
    m_detecting = true;
    const bool ok = co_await initCompetitionFolder();
    if (!self) {
        co_return;
    }
    m_detecting = false;
    // The flag was set when the drive went away during an active backup. It is cleared after a
    // successful set-up only, so a failed attempt does not lose the request.
    if (ok && m_pendingResync) {
        m_pendingResync = false;
        usbLog(QStringLiteral("Auto-resyncing after USB reinsert"));
        // The task is not awaited: it runs as far as its first wait here and finishes later on its
        // own, handling its own errors.
        exportCompetitionStateToUsb();
        usbEvent(true, QStringLiteral("USB reconnected — resyncing %1 shots").arg(m_shotsSynced));
    } else {
        usbEvent(true, QStringLiteral("USB backup connected"));
    }
}

// Gives up the drive but keeps m_competition, its event and its relay, so that
// onUsbDriveDetected() can reopen the same folder when a drive returns.
void UsbBackupService::onDriveRemoved()
{
    usbLog(QStringLiteral("USB drive removed"));
    m_removedAt = QDateTime::currentDateTime();
    // Must be read before the folder is reset below, because isUsbBackupActive() depends on that
    // folder.
    m_pendingResync = isUsbBackupActive();
    m_volumePath.reset();
    m_competitionFolder.reset();
    // Rows still queued cannot reach the drive; the competition file carries them.
    m_queue.clear();
    closeLiveShotsDb();
    setStatus(UsbStatus::error);
    m_errorMessage = QStringLiteral("disconnected");
    notify();
    usbEvent(false, QStringLiteral("USB backup disconnected"));
}

// Not a plain query: when the volume has gone it runs the whole removal, after which the folder,
// the database and the queue are cleared. A caller that gets true has to stop using them at once.
// It is also true when no drive was chosen.
bool UsbBackupService::checkVolumeMissing()
{
    if (!m_volumePath) {
        return true;
    }
    if (QFileInfo(*m_volumePath).isDir()) {
        return false;
    }
    usbLog(
        QStringLiteral("Volume ") + *m_volumePath + QStringLiteral(" no longer present — stopping safely"));
    onDriveRemoved();
    return true;
}

// A file-system error is treated as a removed drive, so polling has to find the drive again. Any
// other error keeps the drive and folder, and a later successful export or shot write sets the
// status back to synced.
void UsbBackupService::onBackupError(const QString& error, bool fileSystem)
{
    if (fileSystem) {
        onDriveRemoved();
        return;
    }
    setStatus(UsbStatus::error);
    m_errorMessage = error.size() > kUsbErrorTextMax ? error.left(kUsbErrorTextMax) : error;
    notify();
}

// Prepares a drive chosen directly, without the cooldown. Creating the Tarvex folder also marks
// the drive, since pollDrives() looks for that folder. mkdir() makes one level, so the volume
// itself must exist.
QCoro::Task<bool> UsbBackupService::selectUsbDrive(QString volume)
{
    const QString serviceFolder = volume + QStringLiteral("/Tarvex");
    if (!QFileInfo(serviceFolder).isDir() && !QDir().mkdir(serviceFolder)) {
        usbLog(QStringLiteral("Drive selection failed: Cannot create ") + serviceFolder);
        m_errorMessage = QStringLiteral("Cannot write to USB");
        setStatus(UsbStatus::error);
        notify();
        co_return false;
    }
    m_volumePath = volume;
    usbLog(QStringLiteral("Selected USB drive: ") + volume);
    if (m_competition) {
        const bool ok = co_await initCompetitionFolder();
        co_return ok;
    }
    setStatus(UsbStatus::ready);
    notify();
    co_return true;
}

// Picks up a backup begun earlier: finds its drive, opens the folder, adds the shots it lacks and
// then starts polling. Returns true at once when this competition is already being backed up, and
// false without starting the polling when no drive holds it or a step fails.
QCoro::Task<bool> UsbBackupService::resumeCompetitionBackup(competition::Competition competition)
{
    if (isUsbBackupActive() && m_competition && m_competition->id == competition.id) {
        co_return true;
    }
    // The drive the backup ran on is the one that holds this competition's folder.
    std::optional<QString> drive;
    for (const QString& volume : listRemovableVolumes()) {
        if (QFileInfo(usbCompetitionFolder(volume, competition.id) + QStringLiteral("/sync_meta.json"))
                .isFile()) {
            drive = volume;
            break;
        }
    }
    if (!drive) {
        co_return false;
    }
    usbLog(QStringLiteral("Resuming the backup of %1 on %2").arg(competition.name, *drive));
    QPointer<UsbBackupService> self(this);
    // The drive has to be selected first, because startCompetitionBackup() fails while no volume
    // path is set.
    const bool selected = co_await selectUsbDrive(*drive);
    if (!self || !selected) {
        co_return false;
    }
    const bool started = co_await startCompetitionBackup(std::move(competition));
    if (!self || !started) {
        co_return false;
    }
    co_await writeMissingShotRows();
    if (!self) {
        co_return false;
    }
    startDrivePolling();
    co_return true;
}

// Compares the stored shots with the rows on the drive by assignment, shot number and sighter
// flag, and queues those not found. It needs the open database, so it runs after the folder
// set-up.
QCoro::Task<> UsbBackupService::writeMissingShotRows()
{
    if (!m_sources.storedShots || !m_competition || !m_liveShotsDb) {
        co_return;
    }
    QPointer<UsbBackupService> self(this);
    const QList<Json> stored = co_await m_sources.storedShots(m_competition->id);
    // The drive may have been removed during the wait, which closes the database.
    if (!self || !m_liveShotsDb) {
        co_return;
    }
    // Sighters and match shots may share a number, so the flag is part of the key: assignment 12,
    // shot 5 gives "12/5/1" as a sighter and "12/5/0" otherwise.
    const auto keyOf = [](const QString& assignment, qint64 number, bool sighter) {
        return QStringLiteral("%1/%2/%3").arg(assignment).arg(number).arg(sighter ? 1 : 0);
    };
    QSet<QString> onDrive;
    try {
        for (const Json& row : m_liveShotsDb->rawQuery(
                 QStringLiteral("SELECT assignmentId, shotNumber, isSighter FROM usb_shots"))) {
            onDrive.insert(keyOf(assignmentText(row.value("assignmentId", Json())),
                row.value("shotNumber", qint64(0)), row.value("isSighter", 0) != 0));
        }
    } catch (const std::exception& e) {
        // Stops here because with an incomplete set, shots already on the drive would look missing
        // and be written twice.
        usbLog(QStringLiteral("Reading usb_shots failed: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    int missing = 0;
    for (const Json& row : stored) {
        const bool sighter = row.value("isSighter", 0) != 0;
        if (!onDrive.contains(keyOf(assignmentText(row.value("assignmentId", Json())),
                row.value("shotNumber", qint64(0)), sighter))) {
            // Stored rows hold the two flags as 0 or 1, while queueShotRow() reads them as
            // booleans, so they are converted in a copy.
            Json shot = row;
            shot["isSighter"] = sighter;
            shot["isInnerTen"] = row.value("isInnerTen", 0) != 0;
            queueShotRow(shot);
            ++missing;
        }
    }
    if (missing > 0) {
        // Written now instead of by the queued timer, so the rows have been handled before
        // resumeCompetitionBackup() goes on.
        flushShotQueue();
        usbLog(QStringLiteral("%1 stored shots written that the stopped backup had not").arg(missing));
    }
}

// Makes this the current competition and opens its folder. False means that there was no drive or
// that the set-up failed.
QCoro::Task<bool> UsbBackupService::startCompetitionBackup(competition::Competition competition)
{
    if (m_competition && m_competition->id != competition.id) {
        // What the last competition had in hand stays in its own folder; its relay and lanes are not
        // the new one's.
        flushShotQueue();
        usbLog(QStringLiteral("Backup moves from %1 to %2").arg(m_competition->name, competition.name));
        m_activeEvent.reset();
        m_activeRelay.reset();
        m_mappedLaneCount = 0;
    }
    // Replaced after the flush above, since that flush also writes sync_meta.json from
    // m_competition. It is kept even when no drive is present, so that a drive found later is
    // opened for this competition.
    m_competition = std::move(competition);
    if (!m_volumePath) {
        usbLog(QStringLiteral("No USB drive available"));
        co_return false;
    }
    const bool ok = co_await initCompetitionFolder();
    co_return ok;
}

// The member is emptied before the connection closes, so no other method can reach a database that
// is being closed. Calling it with none open does nothing.
void UsbBackupService::closeLiveShotsDb()
{
    auto db = std::move(m_liveShotsDb);
    try {
        db.reset();
    } catch (const std::exception& e) {
        usbLog(QStringLiteral("Error closing USB db (ignored): ") + QString::fromUtf8(e.what()));
    }
}

// Leaves m_liveShotsDb null when there is no folder or drive, and throws when the database cannot
// be opened or read; initCompetitionFolder() handles both.
void UsbBackupService::openUsbShotDb()
{
    closeLiveShotsDb();
    if (!m_competitionFolder || checkVolumeMissing()) {
        return;
    }
    const QString path = *m_competitionFolder + QStringLiteral("/live_shots.db");
    auto db = std::make_unique<storage::Database>(path, false);
    // A new file has user_version 0, so the table is created and the version set to 1; later
    // openings skip this. The version comes last: if creating the table fails, the next opening
    // tries again.
    if (db->queryValue(QStringLiteral("PRAGMA user_version")).get<int>() < 1) {
        db->execute(QString::fromLatin1(kUsbShotsSchema));
        db->execute(QStringLiteral("PRAGMA user_version = 1"));
    }
    // Counted from the table, so rows from earlier runs are included; flushShotQueue() then adds
    // to it without counting again.
    m_shotsOnDrive = db->queryValue(QStringLiteral("SELECT COUNT(*) FROM usb_shots")).get<qint64>();
    // Handed over last, so that a failure in the steps above does not leave a half-prepared
    // database in use.
    m_liveShotsDb = std::move(db);
    usbLog(QStringLiteral("live_shots.db initialized at ") + path);
}

// Opens the current competition's folder on the current drive, writes the first set of files and
// starts the export and integrity timers. It may run again for the same folder: the database is
// reopened and the timers are replaced.
QCoro::Task<bool> UsbBackupService::initCompetitionFolder()
{
    if (!m_volumePath || !m_competition) {
        co_return false;
    }
    QPointer<UsbBackupService> self(this);
    try {
        const QString folder = usbCompetitionFolder(*m_volumePath, m_competition->id);
        // Set before the database is opened, because openUsbShotDb() takes its path from this
        // member.
        m_competitionFolder = folder;
        if (!QDir().mkpath(folder)) {
            throw UsbFileError(QStringLiteral("Cannot create %1").arg(folder).toStdString());
        }
        openUsbShotDb();
        if (!m_liveShotsDb) {
            throw UsbFileError("the drive is gone");
        }
        m_lastSync = QDateTime::currentDateTime();
        // The status must leave inactive before the writes below: writeUsbFirebasePath() and the
        // export both return early while it is inactive.
        setStatus(UsbStatus::synced);
        writeSyncMeta();
        writeUsbFirebasePath();
        co_await exportCompetitionStateToUsb();
        if (!self) {
            co_return false;
        }
        // The export reports its own failures instead of throwing, and a lost drive shows here as
        // a cleared folder. An export that failed on its data keeps the folder, so the set-up
        // still goes on.
        if (!m_competitionFolder) {
            throw UsbFileError("the drive is gone");
        }
        startPeriodic(m_stateExportTimer, m_intervals.stateExport, [this] { exportCompetitionStateToUsb(); });
        startPeriodic(m_integrityTimer, m_intervals.integrity, [this] { checkUsbIntegrity(); });
        notify();
        usbLog(QStringLiteral("Competition folder ready: ") + folder);
        co_return true;
    } catch (const std::exception& e) {
        usbLog(QStringLiteral("Failed to init competition folder: ") + QString::fromUtf8(e.what()));
    }
    if (self) {
        closeLiveShotsDb();
        setStatus(UsbStatus::error);
        m_errorMessage = QStringLiteral("init failed");
        notify();
    }
    co_return false;
}

// Changes memory only; the relay reaches the drive with the next writeSyncMeta().
void UsbBackupService::setActiveRelay(
    std::optional<competition::CompEvent> event, std::optional<competition::Relay> relay)
{
    m_activeEvent = std::move(event);
    m_activeRelay = std::move(relay);
}

// Ends the backup but keeps the volume path and the drive polling, so another competition can
// start on the same drive. The flush comes before the resets because it needs the database, folder
// and competition, and inactive is set after it because a flush can set the status to synced.
void UsbBackupService::stopUsbBackup()
{
    m_periodicExportTimer.reset();
    m_stateExportTimer.reset();
    m_integrityTimer.reset();
    flushShotQueue();
    closeLiveShotsDb();
    m_competition.reset();
    m_activeEvent.reset();
    m_activeRelay.reset();
    m_competitionFolder.reset();
    m_mappedLaneCount = 0;
    setStatus(UsbStatus::inactive);
    notify();
}

// Writes the summary by which a backup is later found and listed. The 13 keys count towards
// kSyncMetaMaxMembers, so new ones have to stay within its 64.
void UsbBackupService::writeSyncMeta()
{
    if (!m_competitionFolder || !m_competition) {
        return;
    }
    if (m_appVersion.isEmpty()) {
        const QString version = QCoreApplication::applicationVersion();
        m_appVersion = version.isEmpty() ? QStringLiteral("unknown") : version;
    }
    Json meta;
    meta["competitionId"] = m_competition->id;
    meta["competitionName"] = m_competition->name;
    meta["venue"] = m_competition->venue ? Json(*m_competition->venue) : Json(nullptr);
    meta["activeRelayId"] = m_activeRelay ? Json(m_activeRelay->id) : Json(nullptr);
    meta["activeRelayName"]
        = m_activeRelay ? Json(QStringLiteral("Relay %1").arg(m_activeRelay->relayNumber)) : Json(nullptr);
    meta["activePhase"]
        = m_activeEvent ? Json(training::toStoredName(m_activeEvent->eventType)) : Json(nullptr);
    meta["totalShots"] = m_shotsOnDrive;
    // The live lane count is used only while the live relay belongs to this competition. Taking
    // the larger value keeps the lanes already mapped: after a relay has ended, 0 held and 12
    // mapped still gives 12.
    const int heldLanes = liveStateIsOurs() && m_sources.laneCount ? m_sources.laneCount() : 0;
    meta["laneCount"] = std::max(heldLanes, m_mappedLaneCount);
    meta["lastShotTimestamp"] = timeOrNull(m_lastSync);
    meta["lastFullSync"] = timeOrNull(m_lastSync);
    meta["sourceMachine"] = QSysInfo::machineHostName();
    meta["appVersion"] = m_appVersion;
    meta["savedAt"] = nowMs();
    try {
        writeFileReplacing(*m_competitionFolder + QStringLiteral("/sync_meta.json"),
            QByteArray::fromStdString(meta.dump(2)));
    } catch (const std::exception& e) {
        usbLog(QStringLiteral("sync_meta.json write failed: ") + QString::fromUtf8(e.what()));
        // Any failure here counts as a lost drive, so the folder and database may be closed when
        // this method returns.
        onBackupError(QString::fromUtf8(e.what()), true);
    }
}

// Records where the competition is published. A failed write is logged and the backup goes on.
void UsbBackupService::writeUsbFirebasePath()
{
    if (!isUsbBackupActive()) {
        return;
    }
    const Json target = m_sources.publishingTarget ? m_sources.publishingTarget() : Json::object();
    const QString url = QString::fromStdString(target.value("databaseUrl", std::string()));
    Json file;
    file["databaseUrl"] = url;
    file["competitionPath"]
        = QStringLiteral("/competitions/") + (m_competition ? m_competition->id : QString());
    // Pushing needs an address: with pushEnabled true but no databaseUrl, the file says false.
    file["pushEnabled"] = target.value("pushEnabled", false) && !url.isEmpty();
    try {
        writeFileReplacing(*m_competitionFolder + QStringLiteral("/firebase_path.json"),
            QByteArray::fromStdString(file.dump(2)));
        usbLog(QStringLiteral("firebase_path.json written"));
    } catch (const std::exception& e) {
        usbLog(QStringLiteral("firebase_path.json write failed: ") + QString::fromUtf8(e.what()));
    }
}

// Has the competition file produced, which may take a while, and then replaces the copy on the
// drive. Callers often start it without waiting, so each error ends inside it as a log line and a
// status.
QCoro::Task<> UsbBackupService::exportCompetitionStateToUsb()
{
    if (!m_competitionFolder || !m_competition || m_status == UsbStatus::inactive || checkVolumeMissing()) {
        co_return;
    }
    QPointer<UsbBackupService> self(this);
    setStatus(UsbStatus::syncing);
    notify();
    // Fixed before the wait, so the bytes go to the folder of the competition they were made from
    // even if the backup has moved on meanwhile.
    const QString target = *m_competitionFolder + QStringLiteral("/competition_state.txc");
    try {
        if (!m_sources.competitionFile) {
            throw std::runtime_error("no competition file writer");
        }
        const QByteArray bytes = co_await m_sources.competitionFile(*m_competition);
        if (!self) {
            co_return;
        }
        // A stop or a removal during the wait clears the folder. Both have set their own status,
        // so nothing more is changed here.
        if (!m_competitionFolder || checkVolumeMissing()) {
            co_return;
        }
        writeFileReplacing(target, bytes);
        m_lastSync = QDateTime::currentDateTime();
        setStatus(UsbStatus::synced);
        notify();
        usbLog(QStringLiteral(".txc exported to USB"));
        if (m_sources.stateExported) {
            m_sources.stateExported();
        }
        co_return;
    } catch (const UsbFileError& e) {
        if (self) {
            usbLog(QStringLiteral(".txc export failed: ") + QString::fromUtf8(e.what()));
            onBackupError(QString::fromUtf8(e.what()), true);
        }
    } catch (const std::exception& e) {
        if (self) {
            usbLog(QStringLiteral(".txc export failed: ") + QString::fromUtf8(e.what()));
            onBackupError(QString::fromUtf8(e.what()), false);
        }
    }
}

// The timer belongs to whichever relay is live, so nothing is written while that relay is another
// competition's or has ended. A failed write is logged without changing the status.
void UsbBackupService::writeUsbTimerState()
{
    if (!m_competitionFolder || m_status == UsbStatus::inactive || !liveStateIsOurs()) {
        return;
    }
    Json state = m_sources.timerState ? m_sources.timerState() : Json::object();
    state["savedAt"] = nowMs();
    try {
        writeFileReplacing(*m_competitionFolder + QStringLiteral("/timer_state.json"),
            QByteArray::fromStdString(state.dump(2)));
    } catch (const std::exception& e) {
        usbLog(QStringLiteral("timer_state.json write failed: ") + QString::fromUtf8(e.what()));
    }
}

// Follows the same conditions as the timer state and also just logs a failed write. Without a
// source the list is written empty.
void UsbBackupService::tvDisplaysToUsbState()
{
    if (!m_competitionFolder || m_status == UsbStatus::inactive || !liveStateIsOurs()) {
        return;
    }
    const Json tvs = m_sources.tvDisplays ? m_sources.tvDisplays() : Json::array();
    const Json file { { "tvDisplays", tvs } };
    try {
        writeFileReplacing(*m_competitionFolder + QStringLiteral("/tv_config.json"),
            QByteArray::fromStdString(file.dump(2)));
        usbLog(QStringLiteral("tv_config.json written: %1 TVs").arg(tvs.size()));
    } catch (const std::exception& e) {
        usbLog(QStringLiteral("tv_config.json write failed: ") + QString::fromUtf8(e.what()));
    }
}

// Writes which device serves which lane and remembers how many were mapped for writeSyncMeta().
// Lanes without an address are left out of both.
void UsbBackupService::laneDevicesToUsbState()
{
    if (!m_competitionFolder || m_status == UsbStatus::inactive || !liveStateIsOurs()) {
        return;
    }
    Json lanes = Json::object();
    Json subnet = nullptr;
    // With no source set, this is an empty list of the same type, and the file is still written
    // with no lanes.
    const auto targets
        = m_sources.laneTargets ? m_sources.laneTargets() : decltype(m_sources.laneTargets()) {};
    for (const auto& [lane, address, name] : targets) {
        if (address.isEmpty()) {
            continue;
        }
        // A nameless lane gets its number padded to three digits: lane 7 becomes "LANE007".
        const QString shown
            = name.isEmpty() ? QStringLiteral("LANE%1").arg(lane, 3, 10, QLatin1Char('0')) : name;
        lanes[QString::number(lane).toStdString()] = Json { { "ip", address }, { "name", shown } };
        const QStringList parts = address.split(QLatin1Char('.'));
        // The first address with four dotted parts supplies the subnet: a.b.c.d gives a.b.c. Later
        // lanes do not change it, and it stays null when no address has that form.
        if (subnet.is_null() && parts.size() == 4) {
            subnet = parts.mid(0, 3).join(QLatin1Char('.'));
        }
    }
    const Json file { { "lanes", lanes }, { "networkMode", "range" }, { "subnet", subnet } };
    try {
        writeFileReplacing(*m_competitionFolder + QStringLiteral("/connection_map.json"),
            QByteArray::fromStdString(file.dump(2)));
        // Updated after the write has succeeded, so a failed one keeps the earlier count.
        m_mappedLaneCount = static_cast<int>(lanes.size());
        usbLog(QStringLiteral("connection_map.json written: %1 lanes").arg(lanes.size()));
    } catch (const std::exception& e) {
        usbLog(QStringLiteral("connection_map.json write failed: ") + QString::fromUtf8(e.what()));
        onBackupError(QString::fromUtf8(e.what()), true);
    }
}

// An unset id passes, which lets shots and state through before any relay has been reported. Once
// set, it must equal the id of the competition being backed up.
bool UsbBackupService::liveRelayIsOurs() const
{
    return !m_liveCompetitionId || (m_competition && *m_liveCompetitionId == m_competition->id);
}

// Stricter than liveRelayIsOurs(): after the relay has ended, late shots are still accepted, but
// timer, screen and lane states are no longer written.
bool UsbBackupService::liveStateIsOurs() const
{
    return liveRelayIsOurs() && !m_liveRelayEnded;
}

// The entry for live shots. writeMissingShotRows() goes straight to queueShotRow(), since its rows
// were fetched by competition id.
void UsbBackupService::writeCompShot(const Json& row)
{
    // A shot of another competition's (or a practice's) relay never lands in this one's rows.
    if (!liveRelayIsOurs()) {
        return;
    }
    queueShotRow(row);
}

// Turns a shot into a usb_shots row and leaves the writing to a later flush. Missing values become
// 0, "lane" becomes "laneNumber", and the timestamp is the moment of queueing. Without an active
// backup the shot is not queued.
void UsbBackupService::queueShotRow(const Json& row)
{
    if (!m_liveShotsDb || !isUsbBackupActive()) {
        return;
    }
    m_queue.push_back(Json { { "laneNumber", row.value("lane", 0) },
        { "assignmentId", assignmentText(row.value("assignmentId", Json())) },
        { "shotNumber", row.value("shotNumber", 0) }, { "seriesNumber", row.value("seriesNumber", 0) },
        { "x", row.value("x", 0.0) }, { "y", row.value("y", 0.0) }, { "score", row.value("score", 0.0) },
        { "decimalScore", row.value("decimalScore", 0.0) },
        { "isInnerTen", row.value("isInnerTen", false) ? 1 : 0 },
        { "isSighter", row.value("isSighter", false) ? 1 : 0 }, { "isVoided", 0 },
        { "timestamp", nowMs() } });
    // A zero timer fires once control returns to the event loop, so three shots queued in one pass
    // share one flush and one transaction.
    if (!m_flushScheduled) {
        m_flushScheduled = true;
        QTimer::singleShot(0, this, [this] { flushShotQueue(); });
    }
}

// Writes the queued rows as one batch and then refreshes the counts and the summary. It may be
// called directly while a timer is pending; the timer then finds an empty queue and does nothing.
void UsbBackupService::flushShotQueue()
{
    // Cleared before any return, otherwise later shots would wait for a flush that nobody
    // schedules.
    m_flushScheduled = false;
    if (m_queue.empty()) {
        return;
    }
    if (!m_liveShotsDb || checkVolumeMissing()) {
        m_queue.clear();
        return;
    }
    // The queue is emptied before the write, so a shot that arrives while signals are being
    // handled joins the next batch.
    std::vector<Json> rows;
    rows.swap(m_queue);
    try {
        // All rows go in or none do. The counters below therefore move by the whole batch after it
        // succeeds: 3 rows on top of 40 give 43.
        m_liveShotsDb->transaction([&rows](storage::Database& db) {
            for (const Json& row : rows) {
                db.insert(QStringLiteral("usb_shots"), row);
            }
        });
        m_shotsSynced += static_cast<int>(rows.size());
        m_shotsOnDrive += static_cast<qint64>(rows.size());
        m_lastSync = QDateTime::currentDateTime();
        setStatus(UsbStatus::synced);
        // The summary a restore lists the backup by follows the shots, not only the relays.
        writeSyncMeta();
    } catch (const std::exception& e) {
        usbLog(QStringLiteral("Shot write failed: ") + QString::fromUtf8(e.what()));
        onBackupError(QString::fromUtf8(e.what()), false);
    }
}

// The export is started without waiting, and the summary is written right after. If the export
// finds the drive gone, the folder is cleared and writeSyncMeta() returns without writing.
void UsbBackupService::syncUsbBackup()
{
    if (!isUsbBackupActive()) {
        return;
    }
    exportCompetitionStateToUsb();
    writeSyncMeta();
}

// Ignores the end of another competition's relay. Both members change before the writes so that
// the summary shows no active relay, and exportUsbNow() also stops the periodic export until a
// relay goes live again.
void UsbBackupService::relayEnded(const QString& competitionId)
{
    if (!m_competition || m_competition->id != competitionId) {
        return;
    }
    // An ended relay is no longer the drive's live one: a restore must not offer it as running. The
    // lanes the controller keeps are no longer this competition's either.
    m_activeRelay.reset();
    m_liveRelayEnded = true;
    exportUsbNow();
    writeSyncMeta();
}

void UsbBackupService::relayWentLive(const std::optional<competition::Competition>& competition,
    const std::optional<competition::CompEvent>& event, const std::optional<competition::Relay>& relay)
{
    // A practice final runs on the practice finals home, which is training and has no backup.
    if (!competition || competition->id == QLatin1String(finals::kPracticeFinalsCompetitionId)) {
        // Set, not left unset: liveRelayIsOurs() accepts an unset id, while a set one has to
        // match, which keeps practice shots and state off the drive.
        m_liveCompetitionId = QString();
        m_liveRelayEnded = false;
        usbLog(QStringLiteral("Live relay is not a competition's: nothing written to the drive"));
        return;
    }
    followLiveRelay(*competition, event, relay);
}

// Takes its arguments by value, because references given by the caller could be gone once the
// coroutine has waited. It moves the backup to the live competition if needed and then writes the
// relay's state.
QCoro::Task<> UsbBackupService::followLiveRelay(competition::Competition competition,
    std::optional<competition::CompEvent> event, std::optional<competition::Relay> relay)
{
    // Set before any wait, so shots that arrive while the folder is being opened are judged
    // against the new relay.
    m_liveCompetitionId = competition.id;
    m_liveRelayEnded = false;
    if (!m_competition || m_competition->id != competition.id) {
        QPointer<UsbBackupService> self(this);
        const QString id = competition.id;
        const bool started = co_await startCompetitionBackup(std::move(competition));
        // A relay that went live meanwhile has its own call.
        if (!self || !started || m_liveCompetitionId != id) {
            co_return;
        }
    }
    // The relay and the lane map come before writeSyncMeta(), which reads the active relay and the
    // mapped lane count.
    setActiveRelay(std::move(event), std::move(relay));
    laneDevicesToUsbState();
    tvDisplaysToUsbState();
    writeUsbTimerState();
    writeSyncMeta();
    restartUsbExportTimer();
}

// Compares the number of rows on the drive with the internal count. A mismatch exports the
// competition file again; it adds no rows to usb_shots.
QCoro::Task<> UsbBackupService::checkUsbIntegrity()
{
    if (!m_liveShotsDb || !m_competition || !m_competitionFolder || m_status == UsbStatus::inactive
        || checkVolumeMissing()) {
        co_return;
    }
    QPointer<UsbBackupService> self(this);
    try {
        // Queued shots are written first so that they count. The flush may find the drive gone and
        // close the database, hence the check after it.
        flushShotQueue();
        if (!m_liveShotsDb) {
            co_return;
        }
        const qint64 usbCount
            = m_liveShotsDb->queryValue(QStringLiteral("SELECT COUNT(*) as count FROM usb_shots"))
                  .get<qint64>();
        // Copied because m_competition may be reset while the count is awaited.
        const QString id = m_competition->id;
        const int internal
            = m_sources.countCompetitionShots ? co_await m_sources.countCompetitionShots(id) : 0;
        if (!self) {
            co_return;
        }
        if (usbCount == internal) {
            usbLog(QStringLiteral("Integrity OK: %1 shots on USB and internal").arg(usbCount));
        } else {
            usbLog(QStringLiteral("INTEGRITY MISMATCH: USB=%1, internal=%2").arg(usbCount).arg(internal));
            exportCompetitionStateToUsb();
        }
    } catch (const std::exception& e) {
        if (self) {
            usbLog(QStringLiteral("Integrity check failed: ") + QString::fromUtf8(e.what()));
        }
    }
}

// Exports at once and then at the set interval, together with the timer and screen states. This
// timer starts with a live relay and is separate from m_stateExportTimer, which runs from the
// folder set-up on and exports the competition alone.
void UsbBackupService::restartUsbExportTimer()
{
    startPeriodic(m_periodicExportTimer, std::chrono::seconds(m_exportIntervalSeconds), [this] {
        exportCompetitionStateToUsb();
        writeUsbTimerState();
        tvDisplaysToUsbState();
    });
    exportCompetitionStateToUsb();
}

// Stops the periodic export as well; a caller that wants it to go on has to call
// restartUsbExportTimer(), as setExportInterval() does.
void UsbBackupService::exportUsbNow()
{
    m_periodicExportTimer.reset();
    exportCompetitionStateToUsb();
}

// A running timer is restarted with the new interval. Without one, the value is kept for the next
// restart.
void UsbBackupService::setExportInterval(int seconds)
{
    if (seconds == m_exportIntervalSeconds) {
        return;
    }
    m_exportIntervalSeconds = seconds;
    if (m_periodicExportTimer) {
        exportUsbNow();
        restartUsbExportTimer();
    }
}

// Flushes first so that queued shots are included, then checks the database again because the
// flush can close it. The result is also 0 when no database is open or the query fails, so 0 does
// not prove an empty table.
int UsbBackupService::countUsbShots()
{
    if (!m_liveShotsDb) {
        return 0;
    }
    try {
        flushShotQueue();
        return m_liveShotsDb
            ? m_liveShotsDb->queryValue(QStringLiteral("SELECT COUNT(*) FROM usb_shots")).get<int>()
            : 0;
    } catch (const std::exception& e) {
        usbLog(QStringLiteral("USB shot count failed: ") + QString::fromUtf8(e.what()));
        return 0;
    }
}

// The count from the internal store, for comparison with countUsbShots(); 0 when there is no
// competition or no source.
QCoro::Task<int> UsbBackupService::countCompetitionShots()
{
    if (!m_competition || !m_sources.countCompetitionShots) {
        co_return 0;
    }
    const QString id = m_competition->id;
    co_return co_await m_sources.countCompetitionShots(id);
}

// Reads a shot database by path, independently of any running service and in the order the rows
// were added. Opening read-only means a missing file is an error and is not created. SQLite errors
// are rethrown as std::runtime_error, so callers need not know the database library.
QList<Json> readUsbShotRows(const QString& path)
{
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "SELECT * FROM usb_shots ORDER BY id ASC");
        QList<Json> rows;
        while (query.executeStep()) {
            Json row = Json::object();
            for (int i = 0; i < query.getColumnCount(); ++i) {
                const SQLite::Column column = query.getColumn(i);
                const std::string name = column.getName();
                // The type is taken from each stored value, not from the column's declaration.
                // Null and binary values both end up as JSON null.
                if (column.isInteger()) {
                    row[name] = column.getInt64();
                } else if (column.isFloat()) {
                    row[name] = column.getDouble();
                } else if (column.isText()) {
                    row[name] = column.getString();
                } else {
                    row[name] = nullptr;
                }
            }
            rows.append(std::move(row));
        }
        return rows;
    } catch (const SQLite::Exception& e) {
        throw std::runtime_error(e.what());
    }
}

} // namespace tarvex::range::usb_backup

#include "moc_usb_backup_service.cpp"
