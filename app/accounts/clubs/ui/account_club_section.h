#pragma once

#include "accounts/clubs/ui/club_screen_services.h"
#include "accounts/clubs/ui/club_section_services.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace tarvex::clubs
{

class ClubAdminPanel;
class WorkspaceModel;

// The account screen's club block: the switcher, the tied player's sharing list and, while the
// current workspace may manage its club, that club's admin panel.
class AccountClubSection : public QWidget
{
    Q_OBJECT

public:
    AccountClubSection(std::shared_ptr<WorkspaceModel> model, ClubSectionServices services,
        ClubScreenServices screenServices, QString uid, QString profileId, QWidget* parent = nullptr);

    ClubAdminPanel* adminPanel() const { return m_panel; }

private:
    void followCurrent();
    void refreshWorkspaces();

    std::shared_ptr<WorkspaceModel> m_model;
    ClubSectionServices m_services;
    QString m_uid;
    QString m_profileId;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_sharingCard = nullptr;
    ClubAdminPanel* m_panel = nullptr;
};

} // namespace tarvex::clubs
