#pragma once

#include "accounts/clubs/ui/club_screen_services.h"
#include "accounts/clubs/ui/club_text_dialog.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>

class QComboBox;

namespace tarvex::clubs
{

struct ActingContext;

// "You (personal)", the club's name (else its id, else "Club"), with " · owner" for an owner.
QString workspaceEntryText(const ActingContext& context);

class ClubInviteService;
class ProfileClaimService;
class WorkspaceModel;

// "Acting as": the workspaces of the signed-in user, and the doors to a new club, an invite code
// and a claim code. It follows its model.
class WorkspaceSwitcher : public QWidget
{
    Q_OBJECT

public:
    WorkspaceSwitcher(ClubScreenServices services, std::shared_ptr<WorkspaceModel> model, QString uid,
        QString profileId, QWidget* parent = nullptr);

    // The texts of the drop-down in its order.
    QStringList entryTexts() const;
    QString currentText() const;

    QCoro::Task<> createClub();
    QCoro::Task<> joinWithCode();
    QCoro::Task<> claimProfile();

private:
    // Runs the code through redeem (code, uid, profile id), which answers the success text.
    using Redeem = std::function<QCoro::Task<QString>(QString, QString, QString)>;

    void rebuild();
    QCoro::Task<> redeemCode(ClubTextDialog dialog, Redeem redeem, QString refused);

    std::shared_ptr<WorkspaceModel> m_model;
    QString m_uid;
    QString m_profileId;
    QComboBox* m_choice = nullptr;
    ClubScreenServices m_services;
};

} // namespace tarvex::clubs
