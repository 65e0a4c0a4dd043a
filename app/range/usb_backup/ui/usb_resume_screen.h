#pragma once

#include "range/usb_backup/usb_backup_discovery.h"
#include "range/usb_backup/usb_resume_stage.h"

#include <QCoroTask>

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tarvex::range::usb_backup
{

// Offers to resume a competition from a drive backup: the list of backups when there are two or
// more, else the details of the one.
class UsbResumeScreen : public QWidget
{
    Q_OBJECT

public:
    struct Actions {
        // True when the local database holds the competition.
        std::function<void(QString competitionId, std::function<void(bool)> answer)> existsLocally;
        // SKIP or CANCEL.
        std::function<void()> leave;
        // RESUME COMPETITION, and RETRY after a failure.
        std::function<void(CompetitionBackup)> resume;
    };

    UsbResumeScreen(CompetitionBackup backup, std::optional<QList<CompetitionBackup>> backups,
        Actions actions, QWidget* parent = nullptr);

    bool showsList() const { return m_showList; }
    const CompetitionBackup& selectedBackup() const { return m_selected; }
    bool existsLocally() const { return m_existsLocally; }
    bool isResuming() const { return m_resuming; }

    // The progress view at the resume's stage, with its latest text.
    void showProgress(std::optional<ResumeStage> stage, const QString& message);
    // Back to the details of the selected backup.
    void endProgress();

    // Asked before the drive's copy replaces this machine's: true to delete the local copy.
    QCoro::Task<bool> askReplaceLocalCopy();
    // Asked before publishing moves to the database host the drive names: true to take it.
    QCoro::Task<bool> askDatabaseHost(QString driveHost, QString configuredHost);

private:
    void rebuild();
    void buildList();
    void buildDetails();
    void buildProgress();
    void select(const CompetitionBackup& backup);
    void refreshExistsLocally();

    CompetitionBackup m_selected;
    std::optional<QList<CompetitionBackup>> m_backups;
    Actions m_actions;
    bool m_showList = false;
    bool m_existsLocally = false;
    bool m_resuming = false;
    std::optional<ResumeStage> m_stage;
    QString m_message;
    QWidget* m_page = nullptr;
    QVBoxLayout* m_outer = nullptr;
};

} // namespace tarvex::range::usb_backup
