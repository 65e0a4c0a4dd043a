#pragma once

#include "players/player_repository.h"
#include "shell/ui/icon_kit.h"
#include "storage/database_helper.h"
#include "training/session.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tarvex::shell
{
class ModalOverlay;
class ServiceLocator;
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::players::ui
{
struct MatchReportPages;
} // namespace tarvex::players::ui

namespace tarvex::players
{

// What the profile screen and its sections read and write through.
struct ProfileServices {
    std::shared_ptr<storage::DatabaseHelper> helper {};
    std::shared_ptr<PlayerRepository> players {};
    // The player's sessions with their series and shots, newest first.
    std::function<QCoro::Task<QList<training::Session>>(QString playerId)> sessionsForPlayer {};
    // The date and photo pickers of the desktop.
    std::shared_ptr<shell::SystemActions> actions {};
    // Where the recent sessions' reports come from; none opens the "not available" page.
    std::shared_ptr<const ui::MatchReportPages> reports {};

    // The registry's database, player repository, training records and report pages.
    static ProfileServices registered(shell::ServiceLocator& locator);
};

// One line of a card: the label on the left, the value in bold on the right; the value's label.
QLabel* addProfileInfoRow(QVBoxLayout* column, const QString& label, const QString& value,
    const QString& valueName, QWidget* parent);
// A card's heading on the row: the kit's painted sign in the light screens' words' colour, then the
// bold title, each with its object name; the title's label. The fonts drew the picture characters
// the headings led with in colour or as empty boxes.
QLabel* addProfileCardHeading(QHBoxLayout* row, shell::KitIcon sign, const QString& title,
    const QString& name, const QString& signName, QWidget* parent);
inline constexpr int kProfileHeadingSignSize = 18;
// The right-aligned "Cancel" (dismisses the overlay) and action buttons of a dialog; the action button.
QPushButton* addProfileDialogButtons(QVBoxLayout* column, shell::ModalOverlay* overlay,
    const QString& cancelName, const QString& actionName, const QString& actionText, QWidget* parent);

// A plain 4-second snack bar on the window of the widget.
void showProfileNotice(QWidget* widget, const QString& text);

// A busy indicator over the window that cannot be dismissed; it goes with this object.
class ProfileBusy
{
public:
    explicit ProfileBusy(QWidget* context);
    ~ProfileBusy();
    ProfileBusy(const ProfileBusy&) = delete;
    ProfileBusy& operator=(const ProfileBusy&) = delete;

private:
    QPointer<shell::ModalOverlay> m_overlay;
};

} // namespace tarvex::players
