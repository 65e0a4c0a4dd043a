#pragma once

#include "players/player.h"
#include "players/tablet_player.h"
#include "training/event_type.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::players
{
class TabletPlayerStore;
} // namespace tarvex::players

namespace tarvex::shell
{
class AttemptGuard;
class ModalOverlay;
} // namespace tarvex::shell

namespace tarvex::lane_display
{

// The PIN prompt for a registered athlete: true only for the athlete's PIN. A wrong entry shows
// "Incorrect PIN" (a refused one the guard's wait text) as a snack bar over context while it is
// shown; a cancelled prompt shows nothing. The typed PIN is never logged or shown. A null guard is
// the process-wide one.
QCoro::Task<bool> confirmAthletePin(QPointer<QWidget> context, players::Player athlete,
    storage::DatabaseHelper* database, shell::AttemptGuard* guard = nullptr);

// The sheet that adds a local profile: name, gender and a 10 m event.
class ProfileEditorSheet : public QWidget
{
    Q_OBJECT

public:
    ProfileEditorSheet(
        players::TabletPlayerStore& store, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    bool saving() const { return m_saving; }
    const std::optional<players::TabletPlayer>& created() const { return m_created; }
    // Nothing for a blank name or while a save runs; otherwise stores the profile and closes with it.
    // A failed insert shows "Could not save profile: <error>" and leaves the sheet usable.
    QCoro::Task<> save();

private:
    void refreshButtons();

    players::TabletPlayerStore& m_store;
    QPointer<shell::ModalOverlay> m_overlay;
    QLineEdit* m_name = nullptr;
    QButtonGroup* m_gender = nullptr;
    QButtonGroup* m_event = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_error = nullptr;
    bool m_saving = false;
    std::optional<players::TabletPlayer> m_created;
};

// Shows the editor as a bottom sheet over context; the created profile, none when closed without.
QCoro::Task<std::optional<players::TabletPlayer>> showProfileEditor(
    QWidget* context, players::TabletPlayerStore& store);

} // namespace tarvex::lane_display
