#pragma once

#include "players/new_player_draft.h"
#include "players/player.h"
#include "players/ui/merge_profiles_screen.h"
#include "players/ui/player_flow_timings.h"
#include "players/ui/player_list_load_state.h"
#include "players/ui/profile_services.h"
#include "shell/ui/modal_overlay.h"
#include "training/event_type.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::shell
{
class Navigator;
struct ProcessHooks;
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::players
{
class AcademyTourService;
} // namespace tarvex::players

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::players
{

class PlayerFileService;
class PlayerRepository;
struct PlayerPages;

// The pages the selection flow opens that other screens own; empty ones are skipped.
struct PlayerFlowPages {
    // The event of the coming session (none when dismissed or after a merge).
    std::function<QCoro::Task<std::optional<training::EventType>>(QWidget* context, Player player)>
        chooseEvent;
    // The pushed profile completion; the completed player, none when left.
    std::function<QCoro::Task<std::optional<Player>>(shell::Navigator& navigator, Player player)>
        completeProfile;
};
// What the default pages open their screens with; an empty one gives none.
struct PlayerFlowPageServices {
    std::function<std::shared_ptr<storage::DatabaseHelper>()> database;
    std::function<MergeProfilesScreen::Services()> merge;
    // The profile completion's date picker.
    std::function<std::shared_ptr<shell::SystemActions>()> actions;
};
// The event sheet and the profile completion screen.
PlayerFlowPages defaultPlayerFlowPages(PlayerFlowPageServices services = {});
// The pages' services out of the registry.
PlayerFlowPageServices registeredFlowPageServices(shell::ServiceLocator& locator);

// What the player list works with; fromRegistry() fills it from the service locator.
struct PlayerScreenServices {
    storage::DatabaseHelper* helper = nullptr;
    std::shared_ptr<PlayerRepository> players;
    std::shared_ptr<PlayerFileService> files;
    std::shared_ptr<shell::SystemActions> actions;
    std::shared_ptr<PreferenceStore> preferences;
    // Handed to the match selection the chosen player goes to.
    std::shared_ptr<players::AcademyTourService> tour;
    PlayerFlowTimings timings {};
    // Empty: the players' own last-activity update.
    std::function<QCoro::Task<>(QString playerId)> updateLastActive;
    // Empty: every stored player. A read that raises shows the load error.
    std::function<QCoro::Task<QList<Player>>()> readPlayers;
    // What the profile screen opened from the list works with.
    ProfileServices profile {};
    // The event sheet and the profile completion the selection of a player opens.
    PlayerFlowPages flowPages = defaultPlayerFlowPages();
    // The account chip beside the list, given the list's reload; empty: the plain account button.
    std::function<QWidget*(std::function<void()>)> accountChip;
    // The account's removal of its tied player; null: every deletion is local.
    std::shared_ptr<const shell::ProcessHooks> processHooks;
    // What the hub's club tabs, the profile and the home opened from the list build of the modules
    // above; null: the not-available pages. Outlives the screens.
    const PlayerPages* pages = nullptr;

    static PlayerScreenServices fromRegistry(shell::ServiceLocator& locator);
};


// The list of local shooters: search, select, add, import and export, and the way to train, edit
// or delete a player behind the PIN. The first tab of the players hub.
class PlayerManagementScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSnackBarMs = 4000;

    explicit PlayerManagementScreen(PlayerScreenServices services, QWidget* parent = nullptr);
    ~PlayerManagementScreen() override;

    const PlayerScreenServices& services() const { return m_services; }
    const PlayerListLoadState& loadState() const { return m_state; }
    bool requirePin() const { return m_state.pinRequired; }
    QList<Player> visiblePlayers() const;
    const QSet<QString>& selectedIds() const { return m_selectedIds; }
    bool selectionMode() const { return m_selectionMode; }
    bool exporting() const { return m_exporting; }
    NewPlayerDraft& draft() { return m_draft; }
    const std::optional<QString>& searchQuery() const { return m_searchQuery; }

    // Still held by its navigator and not being torn down.
    bool isShown() const;
    void showInfoBar(const QString& text);
    void showErrorBar(const QString& text);
    void setExporting(bool exporting);

    QCoro::Task<> reloadPlayerList();
    void setSearching(bool searching);
    void setSearchQuery(const std::optional<QString>& query);
    void toggleSelectionMode();
    void toggleSelectAll();
    void togglePlayerSelected(const QString& playerId);

    // The app bar and card actions.
    void openAddPlayerDialog();
    QCoro::Task<> saveNewPlayer();
    QCoro::Task<> editPlayerProfile(Player player);
    QCoro::Task<> deletePlayerFlow(Player player);
    QCoro::Task<> selectPlayerForTraining(Player player);
    QCoro::Task<> openExitDialog();
    void openPinSettings();
    void openHelp();

    // The add-player dialog while it is open.
    shell::ModalOverlay* addPlayerOverlay() const
    {
        return m_addOverlay && !m_addOverlay->isFinished() ? m_addOverlay.data() : nullptr;
    }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildAppBar(QVBoxLayout* root);
    void refresh();
    void rebuildList();
    void placeFloatingButton();
    QCoro::Task<> loadPinRule();

    PlayerScreenServices m_services;
    PlayerListLoadState m_state;
    NewPlayerDraft m_draft;
    QSet<QString> m_selectedIds;
    bool m_selectionMode = false;
    bool m_searching = false;
    std::optional<QString> m_searchQuery;
    bool m_exporting = false;
    bool m_started = false;
    bool m_tearingDown = false;
    QPointer<shell::ModalOverlay> m_addOverlay;

    QLabel* m_title = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_selectAll = nullptr;
    QToolButton* m_exportSelected = nullptr;
    QToolButton* m_searchToggle = nullptr;
    QToolButton* m_import = nullptr;
    QToolButton* m_selectionToggle = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_errorText = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyHint = nullptr;
    QPushButton* m_clearSearch = nullptr;
    QVBoxLayout* m_cards = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_busyButton = nullptr;
};

} // namespace tarvex::players
