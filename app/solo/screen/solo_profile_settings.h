#pragma once

#include "platform/json.h"
#include "players/player.h"
#include "shell/voice_preferences.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::audio
{
class AnnouncementService;
}

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::solo
{

struct HomeScreenState;
class SoloStore;

// The solo screen's player and its settings: the refresh of the player at start-up, the profile
// settings, the player's hardware settings and the screen's own preferences (panel positions and
// visibility, the connection target). Null services are skipped.
class SoloProfileSettings : public QObject
{
    Q_OBJECT

public:
    struct Services {
        PreferenceStore* preferences = nullptr;
        std::shared_ptr<SoloStore> store {};
        players::PlayerRepository* players = nullptr;
        audio::AnnouncementService* announcer = nullptr;
        // The wait before the hardware sync after a profile loaded on a live link.
        std::chrono::milliseconds trainingOffDelay { 100 };
    };

    SoloProfileSettings(HomeScreenState& state, Services services, QObject* parent = nullptr);
    ~SoloProfileSettings() override;

    // The screen went away: flows stop after their next wait.
    void setShown(bool shown) { m_shown = shown; }

    // Reads the player again and goes on with the stored record, or the held one when the read
    // gives none.
    QCoro::Task<> refreshPlayer();
    QCoro::Task<> loadProfileSettings(players::Player player);
    QCoro::Task<> saveFollowThroughDuration(int seconds);
    // Writes only the training preferences column; throws when nothing was written.
    QCoro::Task<> writeTrainingPreferences(players::Player player);
    QCoro::Task<> setPaperMode(bool stepped);
    QCoro::Task<> applyPaperSettings(Json settings);
    QCoro::Task<> saveLedBrightness(int percent);
    // The announcer's voice and settings, stored in the player's announcement preferences.
    QCoro::Task<> saveVoicePreferences(shell::VoicePreferences voice);
    QCoro::Task<> saveAnnouncementPreferences();

    void loadShotInfoPosition();
    void loadFullscreenShotInfoPosition();
    void saveShotInfoPosition(QPointF position);
    void saveFullscreenShotInfoPosition(QPointF position);
    void loadHeadbandPanelVisibility();
    void saveShotReviewVisible(bool visible);
    void saveLiveWidgetVisible(bool visible);
    void saveConnectionTarget(const QString& host, quint16 port);

Q_SIGNALS:
    void changed();
    void snackBar(const QString& text, bool error, int durationMs);
    // A line for the target log.
    void logLine(const QString& text);
    // The player's LED and paper settings go to the target.
    void hardwareSyncRequested();
    // Every training aid of the target goes off.
    void trainingModesOffRequested();

private:
    QCoro::Task<> autoDisableTrainingOnProfileLoad(players::Player player);
    // Writes only the hardware preferences column: the totals and other columns of the row may
    // have changed since the screen read the player, and must not be put back.
    QCoro::Task<> savePlayerProfile(players::Player player, QString what);
    // Writes only the announcement column; the rows changed.
    QCoro::Task<int> writeAnnouncementColumn(players::Player player);

    HomeScreenState& m_state;
    Services m_services;
    bool m_shown = true;
};

} // namespace tarvex::solo
