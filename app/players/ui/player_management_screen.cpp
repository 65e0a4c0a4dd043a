#include "players/ui/player_management_screen.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/preference_store.h"
#include "players/academy_tour_service.h"
#include "players/player_file_service.h"
#include "players/player_preference_lookups.h"
#include "players/player_repository.h"
#include "players/ui/add_new_player_dialog.h"
#include "players/ui/complete_profile_screen.h"
#include "players/ui/event_selection_sheet.h"
#include "players/ui/player_actions.h"
#include "players/ui/player_card.h"
#include "players/ui/player_dialog_frame.h"
#include "players/ui/player_file_flows.h"
#include "players/ui/player_management_dialogs.h"
#include "players/ui/player_pin_settings_screen.h"
#include "players/ui/player_result_screen.h"
#include "players/ui/player_selection_flow.h"
#include "shell/process_hooks.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "shell/ui/account_menu_button.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/help_guide_screen.h"
#include "shell/ui/home_icon.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::players
{

namespace
{

constexpr char kPlayerManagementTag[] = "PlayerManagement";

enum BodyPage { loadingPage, errorPage, emptyPage, listPage };

// As lookupIfRegistered, with the failure of a builder logged.
template <typename T> std::shared_ptr<T> loggedLookup(shell::ServiceLocator& locator)
{
    try {
        return shell::registeredOrNull<T>(locator);
    } catch (const std::exception& e) {
        debugLog(kPlayerManagementTag, QStringLiteral("Service lookup failed: ") + errorText(e));
        return nullptr;
    }
}

} // namespace

PlayerScreenServices PlayerScreenServices::fromRegistry(shell::ServiceLocator& locator)
{
    PlayerScreenServices services;
    if (auto helper = loggedLookup<storage::DatabaseHelper>(locator)) {
        services.helper = helper.get();
    }
    services.players = loggedLookup<PlayerRepository>(locator);
    services.files = loggedLookup<PlayerFileService>(locator);
    services.tour = loggedLookup<players::AcademyTourService>(locator);
    services.profile = ProfileServices::registered(locator);
    services.actions = shell::registeredSystemActions(locator);
    services.preferences = std::make_shared<PreferenceStore>();
    services.flowPages = defaultPlayerFlowPages(registeredFlowPageServices(locator));
    services.processHooks = loggedLookup<shell::ProcessHooks>(locator);
    return services;
}

PlayerFlowPages defaultPlayerFlowPages(PlayerFlowPageServices services)
{
    PlayerFlowPages pages;
    pages.chooseEvent = [merge = services.merge](QWidget* context, Player player) {
        return showEventSelection(context, std::move(player), merge);
    };
    pages.completeProfile = [database = services.database, actions = services.actions](
                                shell::Navigator& navigator, Player player) {
        return pushForPlayer(navigator,
            new CompleteProfileScreen(
                std::move(player), database ? database() : nullptr, actions ? actions() : nullptr));
    };
    return pages;
}

PlayerFlowPageServices registeredFlowPageServices(shell::ServiceLocator& locator)
{
    PlayerFlowPageServices services;
    services.database = [&locator] {
        return shell::registeredOrNull<storage::DatabaseHelper>(locator);
    };
    services.merge = [&locator] { return MergeProfilesScreen::registeredServices(locator); };
    services.actions = [&locator] { return shell::registeredSystemActions(locator); };
    return services;
}

PlayerManagementScreen::PlayerManagementScreen(PlayerScreenServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("playerManagementScreen"));
    if (!m_services.preferences) {
        m_services.preferences = std::make_shared<PreferenceStore>();
    }
    m_services.actions = shell::orDesktopSystemActions(std::move(m_services.actions));
    m_draft.resetForOpening();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildAppBar(root);

    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("playerListBody"));
    root->addWidget(m_body, 1);

    // Loading.
    auto* loading = new QWidget(m_body);
    loading->setObjectName(QStringLiteral("playerListLoading"));
    auto* loadingLayout = new QVBoxLayout(loading);
    auto* spinner = new QProgressBar(loading);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(160);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    m_body->addWidget(loading);

    // Error.
    auto* error = new QWidget(m_body);
    error->setObjectName(QStringLiteral("playerListError"));
    auto* errorLayout = new QVBoxLayout(error);
    errorLayout->addStretch(1);
    QLabel* errorIcon = playerSignLabel(
        shell::KitIcon::warning, shell::palette::error, 56, QStringLiteral("playerListErrorSign"), error);
    errorLayout->addWidget(errorIcon, 0, Qt::AlignCenter);
    auto* errorTitle = new QLabel(QStringLiteral("Error loading players"), error);
    errorTitle->setObjectName(QStringLiteral("playerListErrorTitle"));
    errorTitle->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 18px;"));
    errorLayout->addWidget(errorTitle, 0, Qt::AlignCenter);
    m_errorText = new QLabel(error);
    m_errorText->setObjectName(QStringLiteral("playerListErrorText"));
    m_errorText->setWordWrap(true);
    m_errorText->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(m_errorText);
    auto* retry = new QPushButton(QStringLiteral("Try Again"), error);
    retry->setObjectName(QStringLiteral("playerListRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { reloadPlayerList(); });
    errorLayout->addWidget(retry, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    m_body->addWidget(error);

    // Empty.
    auto* empty = new QWidget(m_body);
    empty->setObjectName(QStringLiteral("playerListEmpty"));
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    auto* emptyIcon = new QLabel(empty);
    emptyIcon->setPixmap(
        shell::homeIcon(shell::HomeIcon::personAdd, shell::palette::textMuted, 64).pixmap(64, 64));
    emptyLayout->addWidget(emptyIcon, 0, Qt::AlignCenter);
    m_emptyTitle = new QLabel(empty);
    m_emptyTitle->setObjectName(QStringLiteral("playerListEmptyTitle"));
    m_emptyTitle->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 18px;"));
    emptyLayout->addWidget(m_emptyTitle, 0, Qt::AlignCenter);
    m_emptyHint = new QLabel(empty);
    m_emptyHint->setObjectName(QStringLiteral("playerListEmptyHint"));
    m_emptyHint->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::textMuted.name()));
    emptyLayout->addWidget(m_emptyHint, 0, Qt::AlignCenter);
    m_clearSearch = new QPushButton(QStringLiteral("Clear Search"), empty);
    m_clearSearch->setObjectName(QStringLiteral("playerListClearSearch"));
    connect(m_clearSearch, &QPushButton::clicked, this, [this] { setSearching(false); });
    emptyLayout->addWidget(m_clearSearch, 0, Qt::AlignCenter);
    emptyLayout->addStretch(1);
    m_body->addWidget(empty);

    // List.
    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("playerListScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* cards = new QWidget(scroll);
    cards->setObjectName(QStringLiteral("playerListCards"));
    m_cards = new QVBoxLayout(cards);
    m_cards->setContentsMargins(16, 12, 16, 96);
    m_cards->setSpacing(10);
    scroll->setWidget(cards);
    m_body->addWidget(scroll);

    m_addButton = new QPushButton(
        shell::homeIcon(shell::HomeIcon::personAdd, shell::readableTextOn(shell::palette::primary), 22),
        QStringLiteral("ADD PLAYER"), this);
    m_addButton->setObjectName(QStringLiteral("addPlayerButton"));
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border-radius: 24px;"
                       " padding: 12px 22px; font-weight: 700; }")
            .arg(shell::palette::primary.name(), shell::readableTextOn(shell::palette::primary).name()));
    connect(m_addButton, &QPushButton::clicked, this, [this] { openAddPlayerDialog(); });
    m_busyButton = new QPushButton(this);
    m_busyButton->setObjectName(QStringLiteral("exportBusyButton"));
    m_busyButton->setEnabled(false);
    m_busyButton->setFixedSize(52, 52);
    auto* busyLayout = new QVBoxLayout(m_busyButton);
    auto* busy = new QProgressBar(m_busyButton);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumHeight(6);
    busyLayout->addWidget(busy);
    m_busyButton->hide();
    refresh();
}

PlayerManagementScreen::~PlayerManagementScreen()
{
    m_tearingDown = true;
}

void PlayerManagementScreen::buildAppBar(QVBoxLayout* root)
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("playerManagementAppBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 8, 8, 8);
    layout->setSpacing(4);

    m_title = new QLabel(QStringLiteral("Player Management"), bar);
    m_title->setObjectName(QStringLiteral("playerManagementTitle"));
    m_title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 20px;"));
    layout->addWidget(m_title, 1);
    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("playerSearchField"));
    m_search->setPlaceholderText(QStringLiteral("Search players..."));
    m_search->hide();
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { setSearchQuery(text); });
    layout->addWidget(m_search, 1);

    const auto reload = [self = QPointer<PlayerManagementScreen>(this)] {
        if (self) {
            self->reloadPlayerList();
        }
    };
    QWidget* account
        = m_services.accountChip ? m_services.accountChip(reload) : new shell::AccountMenuButton(reload, bar);
    layout->addWidget(account);
    // Every sign of the bar is the kit's, in the theme's words as they read on the bar: the style's
    // stock arrows and tick were dark and all but vanished on its dark face.
    const QColor barInk = shell::readableInkOn(shell::palette::text, shell::palette::background);
    auto* security = playerIconButton(QStringLiteral("Security Settings"),
        QStringLiteral("securitySettingsButton"), shell::kitIcon(shell::KitIcon::shield, barInk, 22), bar);
    connect(security, &QToolButton::clicked, this, [this] { openPinSettings(); });
    layout->addWidget(security);

    m_selectAll = playerIconButton(QStringLiteral("Select All"), QStringLiteral("selectAllButton"),
        shell::kitIcon(shell::KitIcon::check, barInk, 22), bar);
    connect(m_selectAll, &QToolButton::clicked, this, [this] { toggleSelectAll(); });
    layout->addWidget(m_selectAll);
    m_exportSelected = playerIconButton(QStringLiteral("Export Selected"),
        QStringLiteral("exportSelectedButton"), shell::kitIcon(shell::KitIcon::download, barInk, 22), bar);
    connect(m_exportSelected, &QToolButton::clicked, this,
        [this] { exportSelectedPlayers(QPointer<PlayerManagementScreen>(this)); });
    layout->addWidget(m_exportSelected);

    m_searchToggle = playerIconButton(
        QString(), QStringLiteral("searchToggleButton"), shell::kitIcon(shell::KitIcon::search, barInk, 22), bar);
    connect(m_searchToggle, &QToolButton::clicked, this, [this] { setSearching(!m_searching); });
    layout->addWidget(m_searchToggle);
    m_import = playerIconButton(QStringLiteral("Import Players"), QStringLiteral("importPlayersButton"),
        shell::kitIcon(shell::KitIcon::fileImport, barInk, 22), bar);
    connect(m_import, &QToolButton::clicked, this,
        [this] { runPlayerImport(QPointer<PlayerManagementScreen>(this)); });
    layout->addWidget(m_import);

    m_selectionToggle = playerIconButton(QStringLiteral("Select Multiple"),
        QStringLiteral("selectionToggleButton"), shell::kitIcon(shell::KitIcon::checklist, barInk, 22), bar);
    connect(m_selectionToggle, &QToolButton::clicked, this, [this] { toggleSelectionMode(); });
    layout->addWidget(m_selectionToggle);

    auto* help
        = new QPushButton(shell::homeIcon(shell::HomeIcon::book, Qt::white, 18), QStringLiteral("Help"), bar);
    help->setObjectName(QStringLiteral("helpButton"));
    help->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 16px; padding: 4px 14px; }")
            .arg(shell::palette::border.name()));
    connect(help, &QPushButton::clicked, this, [this] { openHelp(); });
    layout->addWidget(help);
    auto* exit = playerIconButton(
        QStringLiteral("Exit"), QStringLiteral("exitButton"), shell::kitIcon(shell::KitIcon::close, barInk, 22), bar);
    connect(exit, &QToolButton::clicked, this, [this] { openExitDialog(); });
    layout->addWidget(exit);
    root->addWidget(bar);
}

bool PlayerManagementScreen::isShown() const
{
    if (m_tearingDown) {
        return false;
    }
    const QWidget* held = this;
    for (QWidget* w = parentWidget(); w != nullptr; held = w, w = w->parentWidget()) {
        if (auto* nav = qobject_cast<shell::Navigator*>(w)) {
            return nav->indexOf(const_cast<QWidget*>(held)) >= 0;
        }
    }
    return true;
}

void PlayerManagementScreen::showInfoBar(const QString& text)
{
    if (!isShown()) {
        return;
    }
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, shell::palette::card, kSnackBarMs);
    }
}

void PlayerManagementScreen::showErrorBar(const QString& text)
{
    if (!isShown()) {
        return;
    }
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, shell::palette::error, kSnackBarMs);
    }
}

void PlayerManagementScreen::setExporting(bool exporting)
{
    m_exporting = exporting;
    m_addButton->setVisible(!exporting);
    m_busyButton->setVisible(exporting);
    placeFloatingButton();
}

QList<Player> PlayerManagementScreen::visiblePlayers() const
{
    return players::visiblePlayers(m_state.players, m_searchQuery);
}

QCoro::Task<> PlayerManagementScreen::reloadPlayerList()
{
    if (!isShown()) {
        co_return;
    }
    QPointer<PlayerManagementScreen> self(this);
    m_state.readStarted();
    refresh();
    try {
        QList<Player> read;
        if (m_services.readPlayers) {
            read = co_await m_services.readPlayers();
        } else if (m_services.players) {
            read = co_await m_services.players->getAllPlayers();
        }
        if (!self || !self->isShown()) {
            co_return;
        }
        m_state.readSucceeded(std::move(read));
    } catch (const std::exception& e) {
        debugLog(kPlayerManagementTag, QStringLiteral("Error loading players: ") + errorText(e));
        if (!self || !self->isShown()) {
            co_return;
        }
        m_state.readFailed(errorText(e));
    }
    refresh();
}

QCoro::Task<> PlayerManagementScreen::loadPinRule()
{
    QPointer<PlayerManagementScreen> self(this);
    std::shared_ptr<PreferenceStore> preferences = m_services.preferences;
    const bool required = co_await players::isPlayerPinRequired(*preferences);
    if (self && self->isShown()) {
        m_state.pinRuleRead(required);
        refresh();
    }
}

void PlayerManagementScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeFloatingButton();
    if (!m_started) {
        m_started = true;
        // Both start together; neither waits for the other.
        reloadPlayerList();
        loadPinRule();
    }
}

void PlayerManagementScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFloatingButton();
}

void PlayerManagementScreen::placeFloatingButton()
{
    for (QPushButton* button : { m_addButton, m_busyButton }) {
        button->adjustSize();
        button->move(width() - button->width() - 24, height() - button->height() - 24);
        button->raise();
    }
}

void PlayerManagementScreen::setSearching(bool searching)
{
    m_searching = searching;
    m_search->blockSignals(true);
    m_search->clear();
    m_search->blockSignals(false);
    if (!searching) {
        m_searchQuery.reset();
    }
    m_title->setVisible(!searching);
    m_search->setVisible(searching);
    if (searching) {
        m_search->setFocus(Qt::OtherFocusReason);
    }
    refresh();
}

void PlayerManagementScreen::setSearchQuery(const std::optional<QString>& query)
{
    m_searchQuery = query;
    refresh();
}

void PlayerManagementScreen::toggleSelectionMode()
{
    m_selectionMode = !m_selectionMode;
    if (!m_selectionMode) {
        m_selectedIds.clear();
    }
    refresh();
}

void PlayerManagementScreen::toggleSelectAll()
{
    if (m_selectedIds.size() == m_state.players.size()) {
        m_selectedIds.clear();
    } else {
        m_selectedIds.clear();
        for (const Player& player : std::as_const(m_state.players)) {
            m_selectedIds.insert(player.id);
        }
    }
    refresh();
}

void PlayerManagementScreen::togglePlayerSelected(const QString& playerId)
{
    if (!m_selectedIds.remove(playerId)) {
        m_selectedIds.insert(playerId);
    }
    refresh();
}

void PlayerManagementScreen::refresh()
{
    m_selectAll->setVisible(m_selectionMode);
    m_exportSelected->setVisible(m_selectionMode);
    m_searchToggle->setVisible(!m_selectionMode);
    m_import->setVisible(!m_selectionMode);
    const bool allSelected = m_selectedIds.size() == m_state.players.size();
    m_selectAll->setToolTip(allSelected ? QStringLiteral("Deselect All") : QStringLiteral("Select All"));
    m_selectionToggle->setToolTip(
        m_selectionMode ? QStringLiteral("Cancel Selection") : QStringLiteral("Select Multiple"));

    if (m_state.isLoading) {
        m_body->setCurrentIndex(loadingPage);
        return;
    }
    if (m_state.errorMessage) {
        m_errorText->setText(*m_state.errorMessage);
        m_body->setCurrentIndex(errorPage);
        return;
    }
    const QList<Player> shown = visiblePlayers();
    if (shown.isEmpty()) {
        const bool searched = m_searchQuery && !m_searchQuery->isEmpty();
        m_emptyTitle->setText(
            searched ? QStringLiteral("No players match your search") : QStringLiteral("No players yet"));
        m_emptyHint->setText(searched ? QStringLiteral("Try a different search term")
                                      : QStringLiteral("Add your first player with the + button"));
        m_clearSearch->setVisible(searched);
        m_body->setCurrentIndex(emptyPage);
        return;
    }
    rebuildList();
    m_body->setCurrentIndex(listPage);
}

void PlayerManagementScreen::rebuildList()
{
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (QWidget* card = item->widget()) {
            card->hide();
            card->deleteLater();
        }
        delete item;
    }
    QWidget* holder = m_cards->parentWidget();
    QPointer<PlayerManagementScreen> self(this);
    for (const Player& player : visiblePlayers()) {
        auto* card = new PlayerCard(player, m_selectionMode, m_selectedIds.contains(player.id), holder);
        const QString id = player.id;
        connect(card, &PlayerCard::tapped, this, [this, player] {
            if (m_selectionMode) {
                togglePlayerSelected(player.id);
            } else {
                selectPlayerForTraining(player);
            }
        });
        connect(card, &PlayerCard::selectionToggled, this, [this, id] { togglePlayerSelected(id); });
        connect(card, &PlayerCard::editRequested, this, [this, player] { editPlayerProfile(player); });
        connect(card, &PlayerCard::exportRequested, this, [self, player] { exportOnePlayer(self, player); });
        connect(card, &PlayerCard::deleteRequested, this, [this, player] { deletePlayerFlow(player); });
        m_cards->addWidget(card);
    }
    m_cards->addStretch(1);
}

void PlayerManagementScreen::openAddPlayerDialog()
{
    if (m_addOverlay && !m_addOverlay->isFinished()) {
        return;
    }
    m_draft.resetForOpening();
    m_addOverlay = AddNewPlayerDialog::open(this);
}

QCoro::Task<> PlayerManagementScreen::saveNewPlayer()
{
    co_await players::saveNewPlayer(QPointer<PlayerManagementScreen>(this));
}

QCoro::Task<> PlayerManagementScreen::editPlayerProfile(Player player)
{
    co_await players::editPlayerProfile(QPointer<PlayerManagementScreen>(this), std::move(player));
}

QCoro::Task<> PlayerManagementScreen::deletePlayerFlow(Player player)
{
    co_await players::deletePlayerFlow(QPointer<PlayerManagementScreen>(this), std::move(player));
}

QCoro::Task<> PlayerManagementScreen::selectPlayerForTraining(Player player)
{
    co_await players::selectPlayerForTraining(QPointer<PlayerManagementScreen>(this), std::move(player));
}

QCoro::Task<> PlayerManagementScreen::openExitDialog()
{
    QPointer<PlayerManagementScreen> self(this);
    const bool leave = co_await showExitTrainingDialog(this);
    if (!leave || !self) {
        co_return;
    }
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        nav->replaceAll(new shell::ModeSelectionScreen(nav->shellRoutes().roles));
    }
}

void PlayerManagementScreen::openPinSettings()
{
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        nav->push(new PlayerPinSettingsScreen(m_services.preferences));
    }
}

void PlayerManagementScreen::openHelp()
{
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        nav->push(new shell::HelpGuideScreen(m_services.actions));
    }
}

} // namespace tarvex::players

#include "moc_player_management_screen.cpp"
