#pragma once

#include "storage/usb_backup/usb_backup_discovery.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tarvex::storage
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
        std::function<void(CompetitionBackup)> resume;
    };

    UsbResumeScreen(CompetitionBackup backup, std::optional<QList<CompetitionBackup>> backups,
        Actions actions, QWidget* parent = nullptr);

    bool showsList() const { return m_showList; }
    const CompetitionBackup& selectedBackup() const { return m_selected; }
    bool existsLocally() const { return m_existsLocally; }

private:
    void rebuild();
    void buildList();
    void buildDetails();
    void select(const CompetitionBackup& backup);
    void refreshExistsLocally();

    CompetitionBackup m_selected;
    std::optional<QList<CompetitionBackup>> m_backups;
    Actions m_actions;
    bool m_showList = false;
    bool m_existsLocally = false;
    QWidget* m_page = nullptr;
    QVBoxLayout* m_outer = nullptr;
};

} // namespace tarvex::storage
