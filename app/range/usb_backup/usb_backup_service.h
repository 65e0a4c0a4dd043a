#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"
#include "range/controller/controller_seams.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::storage
{
class Database;
} // namespace tarvex::storage

namespace tarvex::range::usb_backup
{

enum class UsbStatus { inactive, ready, syncing, synced, error };

// "UsbStatus." + name.
QString usbStatusText(UsbStatus status);

struct UsbBackupIntervals {
    std::chrono::milliseconds drivePoll { 3000 };
    std::chrono::milliseconds removalCooldown { 5000 };
    std::chrono::milliseconds stateExport { 60000 };
    std::chrono::milliseconds integrity { 60000 };
};

// What the backup reads from the rest of the range; each may be empty.
struct UsbBackupSources {
    // The competition file's bytes (the competition file's own encoding), with its shots.
    std::function<QCoro::Task<QByteArray>(competition::Competition)> competitionFile;
    // Shots of the competition in the main database.
    std::function<QCoro::Task<int>(QString)> countCompetitionShots;
    // Those shots as rows ("lane", "assignmentId", "shotNumber", "seriesNumber", "x", "y", "score",
    // "decimalScore", "isInnerTen", "isSighter").
    std::function<QCoro::Task<QList<Json>>(QString)> storedShots;
    std::function<int()> laneCount;
    // "databaseUrl" and "pushEnabled" of the live-results publishing.
    std::function<Json()> publishingTarget;
    // The timer_state.json object without "savedAt".
    std::function<Json()> timerState;
    // The "tvDisplays" list.
    std::function<Json()> tvDisplays;
    // Lane number and target address, name (empty when unknown), in the lane manager's order.
    std::function<QList<std::tuple<int, QString, QString>>()> laneTargets;
    // Told after each competition state that reached the drive: the operations log records it.
    std::function<void()> stateExported;
};

// Mirrors the running competition onto a removable drive: every accepted shot into the drive's
// live_shots.db and the competition's state into files beside it, so another machine can resume.
// Shot rows are queued and written in one transaction per event-loop turn, so the range never
// waits for the drive.
class UsbBackupService : public QObject, public range::UsbBackupService
{
    Q_OBJECT

public:
    UsbBackupService(QString volumesFolder, UsbBackupSources sources, UsbBackupIntervals intervals = {},
        QObject* parent = nullptr);
    ~UsbBackupService() override;

    // The seam the controller calls.
    bool isEnabled() const override { return isUsbBackupActive(); }
    void writeCompShot(const Json& row) override;
    bool isUsbBackupActive() const override;
    void syncUsbBackup() override;
    void relayWentLive(const std::optional<competition::Competition>& competition,
        const std::optional<competition::CompEvent>& event,
        const std::optional<competition::Relay>& relay) override;
    void relayEnded(const QString& competitionId) override;
    QCoro::Task<bool> resumeCompetitionBackup(competition::Competition competition) override;

    UsbStatus status() const { return m_status; }
    std::optional<QDateTime> lastSync() const { return m_lastSync; }
    int shotsSynced() const { return m_shotsSynced; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    std::optional<QString> competitionFolder() const { return m_competitionFolder; }
    std::optional<QString> volumePath() const { return m_volumePath; }
    const std::optional<competition::Competition>& competition() const { return m_competition; }
    int exportIntervalSeconds() const { return m_exportIntervalSeconds; }
    QString usbStatusLine() const;
    QString driveLabel() const;

    // The folders directly inside the volumes folder, without the system's own volumes.
    QStringList listRemovableVolumes() const;

    void setUsbEventCallback(std::function<void(bool, QString)> callback)
    {
        m_onUsbEvent = std::move(callback);
    }

    void startDrivePolling();
    void stopDrivePolling();
    QCoro::Task<bool> selectUsbDrive(QString volume);
    QCoro::Task<bool> startCompetitionBackup(competition::Competition competition);
    void setActiveRelay(std::optional<competition::CompEvent> event, std::optional<competition::Relay> relay);
    void stopUsbBackup();

    QCoro::Task<> exportCompetitionStateToUsb();
    void writeSyncMeta();
    void writeUsbFirebasePath();
    void writeUsbTimerState();
    void tvDisplaysToUsbState();
    void laneDevicesToUsbState();
    QCoro::Task<> checkUsbIntegrity();
    void restartUsbExportTimer();
    void exportUsbNow();
    void setExportInterval(int seconds);

    // The rows of the drive's usb_shots; 0 without an open database or when the count fails.
    int countUsbShots();
    // The shots of the backed-up competition in the main database; 0 without one.
    QCoro::Task<int> countCompetitionShots();

    // Rows queued but not yet on the drive.
    int pendingShotRows() const { return static_cast<int>(m_queue.size()); }
    // Writes the queued rows now (the event loop does it on its next turn anyway).
    void flushShotQueue();

Q_SIGNALS:
    void changed();
    void statusChanged(tarvex::range::usb_backup::UsbStatus status);

private:
    void setStatus(UsbStatus status);
    void notify();
    void pollDrives();
    QCoro::Task<> onUsbDriveDetected();
    void onDriveRemoved();
    bool checkVolumeMissing();
    void onBackupError(const QString& error, bool fileSystem);
    QCoro::Task<bool> initCompetitionFolder();
    // The live relay's state written into its own competition's folder, the backup moved onto that
    // competition first when it followed another one.
    QCoro::Task<> followLiveRelay(competition::Competition competition,
        std::optional<competition::CompEvent> event, std::optional<competition::Relay> relay);
    // The relay the controller runs, or last ran, is the backed-up competition's (true before any
    // went live): its shots belong here, also the ones a reconcile brings in after its end.
    bool liveRelayIsOurs() const;
    // The lanes, timer and TVs the controller holds are the backed-up competition's: as above, and
    // only until that relay ended.
    bool liveStateIsOurs() const;
    void queueShotRow(const Json& row);
    // After a restart: the stored shots whose rows the stopped process never wrote go onto the drive.
    QCoro::Task<> writeMissingShotRows();
    void openUsbShotDb();
    void closeLiveShotsDb();
    void startPeriodic(
        std::unique_ptr<QTimer>& timer, std::chrono::milliseconds interval, std::function<void()> tick);
    void usbEvent(bool connected, const QString& message);

    QString m_volumesFolder;
    UsbBackupSources m_sources;
    UsbBackupIntervals m_intervals;

    UsbStatus m_status = UsbStatus::inactive;
    std::optional<QDateTime> m_lastSync;
    int m_shotsSynced = 0;
    // Rows in the drive's live shot database, kept from earlier runs too: what a restore offers.
    qint64 m_shotsOnDrive = 0;
    // The lanes of the last connection map written: the drive's summary counts them also once the
    // controller has let its lanes go.
    int m_mappedLaneCount = 0;
    // The competition whose relay the controller runs (empty for none or a practice), none before
    // the first relay went live.
    std::optional<QString> m_liveCompetitionId;
    bool m_liveRelayEnded = false;
    std::optional<QString> m_errorMessage;
    std::function<void(bool, QString)> m_onUsbEvent;
    bool m_pendingResync = false;
    std::optional<QDateTime> m_removedAt;
    std::optional<QString> m_competitionFolder;
    std::optional<competition::Competition> m_competition;
    std::optional<competition::CompEvent> m_activeEvent;
    std::optional<competition::Relay> m_activeRelay;
    std::optional<QString> m_volumePath;
    std::unique_ptr<storage::Database> m_liveShotsDb;
    std::vector<Json> m_queue;
    bool m_flushScheduled = false;
    bool m_detecting = false;
    std::unique_ptr<QTimer> m_drivePollTimer;
    std::unique_ptr<QTimer> m_periodicExportTimer;
    std::unique_ptr<QTimer> m_stateExportTimer;
    std::unique_ptr<QTimer> m_integrityTimer;
    QString m_appVersion;
    int m_exportIntervalSeconds = 60;
};

// The folder of one competition on a drive.
QString usbCompetitionFolder(const QString& volume, const QString& competitionId);

// Every usb_shots row of a drive's live_shots.db by id, read without writing to the file. Raises with
// the reason when it cannot be read.
QList<Json> readUsbShotRows(const QString& path);

// Writes bytes beside the target and renames them over it, so a pulled drive never leaves half a
// file. Raises with the reason on failure.
void writeFileReplacing(const QString& path, const QByteArray& bytes);

} // namespace tarvex::range::usb_backup

Q_DECLARE_METATYPE(tarvex::range::usb_backup::UsbStatus)
