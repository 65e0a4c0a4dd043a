#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"
#include "range/usb_backup/usb_backup_service.h"
#include "range/usb_backup/usb_resume_stage.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::shell
{
class LivePublishingControl;
} // namespace tarvex::shell

namespace tarvex::range::usb_backup
{
class UsbBackupService;
} // namespace tarvex::range::usb_backup

namespace tarvex::range
{

// What the drive backup reads from the competition repository: the competition file with its shots,
// the shot count and the stored shots as rows.
range::usb_backup::UsbBackupSources competitionBackupSources(competition::CompetitionRepository& repository);

class CompSession;
class ControllerService;
class RelayResume;
class TimerService;

// What the resume works on. The controller and its competition parts are asked for when the resume
// runs: a range session's end drops them and the next one builds them afresh.
struct UsbResumeParts {
    competition::CompetitionRepository* repository = nullptr;
    std::function<ControllerService*()> controller;
    std::function<CompSession*()> session;
    std::function<RelayResume*()> relayResume;
    range::usb_backup::UsbBackupService* usbBackup = nullptr;
    shell::LivePublishingControl* publishing = nullptr;
    TimerService* timer = nullptr;
    // Milliseconds since the epoch; the wall clock when empty.
    std::function<qint64()> clockMs;
};

// What the operator answered before the resume.
struct UsbResumeChoices {
    // This machine's copy of the competition may be deleted and replaced by the drive's.
    bool replaceLocalCopy = false;
    // Publishing may move to the database the drive names, though this machine is set up for another.
    bool takeDriveDatabase = false;
};

// What the operator must answer before a folder is resumed.
struct UsbResumeQuestions {
    bool existsLocally = false;
    // The host of the drive's database when it differs from this machine's publishing target.
    std::optional<QString> driveDatabaseHost;
    // This machine's host, empty when none is set.
    QString configuredHost;
};

// Brings a whole range back from a competition folder on a drive: the competition and its shots
// imported with their ids, the controller's context and lanes rebuilt, the lane targets reconnected
// and reconciled, the timer, the publishing target and the TV set-up restored, and the drive
// re-attached so the backup goes on.
class UsbResumeService : public QObject
{
    Q_OBJECT

public:
    explicit UsbResumeService(UsbResumeParts parts, QObject* parent = nullptr);

    const std::optional<range::usb_backup::ResumeStage>& stage() const { return m_stage; }
    const QString& message() const { return m_message; }

    QCoro::Task<UsbResumeQuestions> questionsFor(QString folder);

    QCoro::Task<bool> resumeFromUsb(QString folder, UsbResumeChoices choices = {});
    // The imported competition's id. The local copy is deleted first only when the choices allow it.
    QCoro::Task<std::optional<QString>> importCompetitionFromUsb(QString folder, UsbResumeChoices choices);
    QCoro::Task<std::optional<competition::Competition>> importUsbCompetitionFile(QString path);
    // The shots stored that the competition file did not hold.
    QCoro::Task<int> importUsbLiveShots(QString path);
    // Connected and total lanes of connection_map.json.
    QCoro::Task<std::pair<int, int>> reconnectUsbLanes(QString folder);
    void restoreUsbTimerState(const QString& folder);
    void restoreUsbFirebasePath(const QString& folder, bool takeDifferentHost);
    void restoreUsbTvConfigs(const QString& folder);
    void failUsbResume(const QString& message);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<bool> runResume(QString folder, UsbResumeChoices choices);
    QCoro::Task<bool> reconnectLaneTarget(QString address, int lane);
    QCoro::Task<> reattachBackup(QString folder);
    void setStage(range::usb_backup::ResumeStage stage, const QString& message);
    void setMessage(const QString& message);
    qint64 nowMs() const;

    UsbResumeParts m_parts;
    std::optional<range::usb_backup::ResumeStage> m_stage;
    QString m_message;
};

} // namespace tarvex::range
