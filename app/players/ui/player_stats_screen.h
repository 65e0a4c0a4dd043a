#pragma once

#include "players/player.h"
#include "players/ui/profile_services.h"
#include "players/ui/profile_session_history.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace tarvex::players
{

class ProfilePhotoEditor;
struct PlayerPages;

// The round size of the header picture: 15 % of the screen width, from 80 to 150.
double profilePictureSize(int screenWidth);

// "Player Profile": one shooter's picture, category, stored statistics, personal information,
// events, the merge entry and the recent sessions, with the PIN change and the exit to the start
// screen. It keeps a working copy of the player that its dialogs replace after each stored change.
class PlayerStatsScreen : public QWidget
{
    Q_OBJECT

public:
    // The pages, when handed in, build the club card and the player's analysis; they outlive the screen.
    explicit PlayerStatsScreen(Player player, ProfileServices services, const PlayerPages* pages = nullptr,
        QWidget* parent = nullptr);

    const Player& player() const { return m_player; }
    bool isLoading() const { return m_loading; }
    const SessionsByMode& sessionsByMode() const { return m_sessions; }
    ProfilePhotoEditor& photo() const { return *m_photo; }

    QCoro::Task<> loadProfileSessions();
    QCoro::Task<> loadPlayerEvents();
    QCoro::Task<> openMergeProfiles();
    QCoro::Task<> changePin();
    void confirmExit();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setPlayer(Player player);
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildStats();

    Player m_player;
    ProfileServices m_services;
    const PlayerPages* m_pages;
    SessionsByMode m_sessions;
    bool m_loading = true;
    int m_loadGeneration = 0;
    ProfilePhotoEditor* m_photo;
    QVBoxLayout* m_bodyLayout;
    QPointer<QWidget> m_body;
    // The header picture's side as last built: the window it is placed in decides it.
    double m_pictureSide = 0.0;
};

} // namespace tarvex::players
