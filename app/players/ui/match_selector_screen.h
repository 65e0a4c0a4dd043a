#pragma once

#include "players/player.h"
#include "shell/support_contact.h"
#include "training/match_mode.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tarvex::players
{
class PlayerRepository;
class AcademyTourService;
struct PlayerPages;
}

namespace tarvex::shell
{
class FrameTicker;
class Navigator;
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::players::ui
{

class MatchModeCardPanel;

// The start screen of solo training: who is about to shoot, the kinds of
// session that suit the shooter's event, and the ways on to the profile,
// analysis, help and the players hub. It reads the player list at most once
// and writes nothing.
class MatchSelectorScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSnackBarMs = 4000;

    struct Options {
        // Null: the cards' own wall clocks.
        shell::FrameTicker* ticker = nullptr;
        // Null: the desktop's own actions.
        std::shared_ptr<shell::SystemActions> actions;
        shell::SupportContact contact = shell::SupportContact::fromBuild();
        // Where a screen opened without a player finds the most recently active one; null
        // reports that the player list cannot be read.
        std::shared_ptr<players::PlayerRepository> players;
        // The tour's memory, told the player's field before the tour opens; null tells nothing.
        std::shared_ptr<players::AcademyTourService> tour;
        // What the profile, analysis, saved sessions and Academy buttons open; null: the not-available
        // pages, and no tour. Outlives the screen.
        const players::PlayerPages* pages = nullptr;
    };

    // Without a player the most recently active one is selected; with a mode
    // that mode is started as soon as the screen has been drawn.
    explicit MatchSelectorScreen(std::optional<players::Player> player = std::nullopt,
        std::optional<training::MatchMode> initialMode = std::nullopt, QWidget* parent = nullptr);
    MatchSelectorScreen(std::optional<players::Player> player, std::optional<training::MatchMode> initialMode,
        Options options, QWidget* parent = nullptr);

    // "match_selector_" and the player's id: the name of a home opened for that player.
    static QString keyFor(const QString& playerId);

    const std::optional<players::Player>& selectedPlayer() const { return m_selectedPlayer; }
    std::optional<training::MatchMode> selectedMode() const { return m_selectedMode; }
    bool tourOpened() const { return m_tourOpened; }
    bool isAcademyAvailable() const;
    // Still held by its navigator (not replaced or dropped).
    bool isShown() const;

    MatchModeCardPanel* cardPanel() const { return m_panel; }
    QPushButton* playerButton() const { return m_playerButton; }
    QToolButton* analysisButton() const { return m_analysis; }
    QToolButton* helpButton() const { return m_help; }
    QWidget* titleButton() const { return m_title; }

    void onMatchModeSelected(training::MatchMode mode);
    QCoro::Task<> startSelectedMode();
    void startAcademy();
    void loadSessionsForMode();
    void maybeOpenAcademyTour();
    void openAcademyTour(const std::optional<players::Player>& player, const std::optional<QString>& modeKey);
    void openPlayersHub();
    // The home never just closes: back leads to the players hub.
    void requestBack();

    QCoro::Task<> showMatchModeDialog(training::MatchMode mode);
    QCoro::Task<> showPlayerOptions();
    QCoro::Task<> showContactInformation();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startUp();
    QCoro::Task<> loadLastActivePlayer();
    void selectPlayer(const players::Player& player);
    void rebuildHeader();
    void rebuildBody();
    void applyMetrics();
    shell::Navigator* navigator() const;
    void showError(const QString& text);

    std::optional<players::Player> m_inputPlayer;
    std::optional<training::MatchMode> m_initialMode;
    Options m_options;
    std::optional<players::Player> m_selectedPlayer;
    std::optional<training::MatchMode> m_selectedMode;
    bool m_tourOpened = false;
    bool m_started = false;

    QPushButton* m_playerButton = nullptr;
    QLabel* m_playerName = nullptr;
    QLabel* m_playerCategory = nullptr;
    QWidget* m_avatarSlot = nullptr;
    QWidget* m_title = nullptr;
    QLabel* m_titleText = nullptr;
    QLabel* m_logo = nullptr;
    QToolButton* m_analysis = nullptr;
    QToolButton* m_help = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_noPlayer = nullptr;
    QWidget* m_panelFrame = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
    MatchModeCardPanel* m_panel = nullptr;
};

} // namespace tarvex::players::ui
