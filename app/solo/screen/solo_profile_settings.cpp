/*
 * Moves the selected player's settings between the player row, the shared screen state and the
 * announcer, and keeps screen settings in the local preferences. Database saves copy the player
 * out of the state, change one settings column and write just that column. Hardware saves update
 * the state before the write, while follow-through and announcement saves update it afterwards.
 * This object can be destroyed during a wait, so flows that still need it afterwards hold a
 * QPointer and test it on resuming.
 */
#include "solo/screen/solo_profile_settings.h"

#include "audio/announcement_service.h"
#include "audio/voice_selection.h"
#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/preference_store.h"
#include "players/player_repository.h"
#include "solo/screen/home_screen_state.h"
#include "players/player_preference_lookups.h"
#include "solo/screen/screen_player_refresh.h"
#include "solo/screen/solo_store.h"

#include <QPointer>

#include <QCoroTimer>

#include <exception>
#include <stdexcept>

namespace tarvex::solo
{

namespace
{

const QString kSoloProfileSettingsTag = QStringLiteral("HomeScreen");

void logProfileError(const QString& message)
{
    AppLogger::log(message, kSoloProfileSettingsTag, LogLevel::error);
}

} // namespace

// The state is held by reference and must outlive this object. Preferences, repository and
// announcer are plain pointers and not owned; the store is shared.
SoloProfileSettings::SoloProfileSettings(HomeScreenState& state, Services services, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_services(std::move(services))
{
}

SoloProfileSettings::~SoloProfileSettings() = default;

// Lets the shared refresh look the selected player up among the stored ones, then loads the
// settings of the record that comes back. Without a selected player nothing is loaded and no
// signal goes out.
QCoro::Task<> SoloProfileSettings::refreshPlayer()
{
    if (!m_state.selectedPlayer) {
        co_return;
    }
    QPointer<SoloProfileSettings> self(this);
    // A copy, because the selection in the state can be replaced while the read is waiting.
    players::Player chosen = *m_state.selectedPlayer;
    if (m_services.players) {
        players::PlayerRepository* repository = m_services.players;
        // The refresh reaches the screen through these callbacks, which hold their own QPointer
        // and can therefore tell when this object is gone. setScreenPlayer does not test it, so it
        // may run only while isShown gives true; assign tests it and sends no signal.
        ScreenPlayerSlot<players::Player> slot;
        slot.isShown = [self] { return self && self->m_shown; };
        slot.setScreenPlayer = [self](const players::Player& player) {
            self->m_state.selectedPlayer = player;
            Q_EMIT self->changed();
        };
        slot.assign = [self](const players::Player& player) {
            if (self) {
                self->m_state.selectedPlayer = player;
            }
        };
        chosen = co_await refreshScreenPlayerRecord<players::Player>(
            [repository]() { return repository->getAllPlayers(); }, chosen, std::move(slot));
        if (!self) {
            co_return;
        }
    }
    co_await loadProfileSettings(chosen);
    if (self && m_shown) {
        Q_EMIT changed();
    }
}

// Applies the announcer settings first, then goes on to the training switch-off, which also makes
// this player the selected one. Exceptions end in the log here and do not reach the caller. The
// player comes by value so that the coroutine keeps its own copy across the waits.
QCoro::Task<> SoloProfileSettings::loadProfileSettings(players::Player player)
{
    QPointer<SoloProfileSettings> self(this);
    try {
        if (m_services.announcer) {
            // The player's own announcement settings, told in the target log; a failure leaves the
            // announcer as it was and the profile still loads.
            const shell::TrainingAppAnnouncementPreferences preferences
                = players::playerAnnouncementPreferences(player);
            // Tells success from a caught error after the inner try, so that the summary line is
            // sent only for settings the announcer accepted, and only once self has been tested.
            bool applied = false;
            try {
                co_await m_services.announcer->applyPreferences(preferences);
                applied = true;
            } catch (const std::exception& e) {
                if (self) {
                    logProfileError(QStringLiteral("Error loading announcement preferences: ") + errorText(e));
                    Q_EMIT logLine(QStringLiteral("⚠️ Warning: Could not load audio settings"));
                }
            }
            if (!self) {
                co_return;
            }
            if (applied) {
                Q_EMIT logLine(
                    QStringLiteral(">> Audio settings loaded: ") + shell::announcementSummaryLabel(preferences));
            }
        }
        co_await autoDisableTrainingOnProfileLoad(player);
    } catch (const std::exception& e) {
        if (self) {
            logProfileError(QStringLiteral("Error loading profile settings: ") + errorText(e));
        }
    }
}

// The order counts: the switch-off request goes out first, then the new player enters the state,
// and the hardware sync comes last, so it works with the new player's settings. Without a
// connection the flow ends after the log line, with no wait and no sync.
QCoro::Task<> SoloProfileSettings::autoDisableTrainingOnProfileLoad(players::Player player)
{
    QPointer<SoloProfileSettings> self(this);
    try {
        Q_EMIT trainingModesOffRequested();
        m_state.selectedPlayer = player;
        Q_EMIT changed();
        Q_EMIT logLine(QStringLiteral(">> Player profile loaded: ") + player.name);
        if (m_state.isConnected) {
            // With the default delay the sync request follows the switch-off request by about 100
            // ms. If the screen is hidden or destroyed in that time, no sync is requested.
            co_await QCoro::sleepFor(m_services.trainingOffDelay);
            if (!self || !m_shown) {
                co_return;
            }
            Q_EMIT hardwareSyncRequested();
        }
    } catch (const std::exception& e) {
        if (self) {
            logProfileError(QStringLiteral("Error in _autoDisableTrainingOnProfileLoad: ") + errorText(e));
            Q_EMIT logLine(QStringLiteral(">> Error applying profile training settings: ") + errorText(e));
        }
    }
}

// Starts from the player's current training preferences so that the other values in the column are
// kept. The state takes the new player only after the write has returned, so a failed write leaves
// the old duration there.
QCoro::Task<> SoloProfileSettings::saveFollowThroughDuration(int seconds)
{
    QPointer<SoloProfileSettings> self(this);
    if (!m_state.selectedPlayer) {
        co_return;
    }
    try {
        shell::TrainingAppTrainingPreferences preferences = players::playerTrainingPreferences(*m_state.selectedPlayer);
        preferences.followThroughDuration = seconds;
        const players::Player updated = players::withTrainingPreferences(*m_state.selectedPlayer, preferences);
        if (!m_services.store) {
            throw std::runtime_error("no database");
        }
        // This local share keeps the store alive during the write, even if this object and its
        // share in m_services go away meanwhile.
        std::shared_ptr<SoloStore> store = m_services.store;
        Json columns = Json::object();
        columns["trainingPreferences"] = updated.trainingPreferences;
        co_await store->updatePlayerColumns(updated.id, columns);
        if (!self) {
            co_return;
        }
        m_state.selectedPlayer = updated;
    } catch (const std::exception& e) {
        if (self) {
            logProfileError(QStringLiteral("Error saving follow through: ") + errorText(e));
        }
    }
}

// Lets exceptions through to the caller instead of logging them, and leaves the state untouched.
// After the wait it uses only the coroutine's own copy of the player, so it needs no QPointer.
QCoro::Task<> SoloProfileSettings::writeTrainingPreferences(players::Player player)
{
    if (!m_services.store) {
        throw std::runtime_error("no database");
    }
    std::shared_ptr<SoloStore> store = m_services.store;
    Json columns = Json::object();
    columns["trainingPreferences"] = player.trainingPreferences;
    const int changedRows = co_await store->updatePlayerColumns(player.id, columns);
    // An update that matches no row comes back as a plain zero, so it is turned into an exception
    // here.
    if (changedRows == 0) {
        throw std::runtime_error(("No player found with ID: " + player.id).toStdString());
    }
}

// A request for the paper mode the player already has returns early, without a signal or a
// database write.
QCoro::Task<> SoloProfileSettings::setPaperMode(bool stepped)
{
    if (!m_state.selectedPlayer) {
        co_return;
    }
    shell::HardwarePreferences hardware = players::playerHardwarePreferences(*m_state.selectedPlayer);
    if (hardware.useBirchPaper == stepped) {
        co_return;
    }
    hardware.useBirchPaper = stepped;
    players::Player updated = *m_state.selectedPlayer;
    updated.hardwarePreferences = hardware.toColumn();
    // State and signal come before the write, so the screen follows at once and does not wait for
    // the database.
    m_state.selectedPlayer = updated;
    Q_EMIT changed();
    co_await savePlayerProfile(updated, QStringLiteral("paper mode"));
}

// The keys present decide the kind of paper, and a numeric STEP_TIME wins over PAPER_TIME.
// STEP_TIME 2 with STEP_COUNT 3 gives stepTime 2, stepCount 3 and useBirchPaper true; PAPER_TIME 5
// alone gives paperTime 5 and useBirchPaper false. The times of the kind not chosen stay as they
// were.
QCoro::Task<> SoloProfileSettings::applyPaperSettings(Json settings)
{
    if (!m_state.selectedPlayer || !settings.is_object()) {
        co_return;
    }
    shell::HardwarePreferences hardware = players::playerHardwarePreferences(*m_state.selectedPlayer);
    // A missing key and a value that is not a number both give nullopt. Fractions are accepted but
    // cut off, so 2.9 becomes 2.
    const auto number = [&settings](const char* key) -> std::optional<int> {
        const auto it = settings.find(key);
        if (it == settings.end() || !it->is_number()) {
            return std::nullopt;
        }
        return static_cast<int>(it->get<double>());
    };
    if (const std::optional<int> stepTime = number("STEP_TIME")) {
        hardware.stepTime = *stepTime;
        // Without a usable STEP_COUNT the count becomes 1 and does not keep the player's earlier
        // value.
        hardware.stepCount = number("STEP_COUNT").value_or(1);
        hardware.useBirchPaper = true;
    } else if (const std::optional<int> paperTime = number("PAPER_TIME"); paperTime && *paperTime >= 1) {
        // The limit applies after the fraction is cut: a PAPER_TIME of 0.9 becomes 0, does not get
        // here and changes nothing.
        hardware.paperTime = *paperTime;
        hardware.useBirchPaper = false;
    } else {
        co_return;
    }
    players::Player updated = *m_state.selectedPlayer;
    updated.hardwarePreferences = hardware.toColumn();
    m_state.selectedPlayer = updated;
    Q_EMIT changed();
    co_await savePlayerProfile(updated, QStringLiteral("paper settings"));
}

// The value goes to the local preferences, to the state's own field and, if a player is selected,
// to that player's hardware preferences. The first two do not depend on a player, so the
// brightness can also be set with nobody selected.
QCoro::Task<> SoloProfileSettings::saveLedBrightness(int percent)
{
    QPointer<SoloProfileSettings> self(this);
    if (m_services.preferences) {
        m_services.preferences->setInt(QStringLiteral("led_brightness"), percent);
    }
    m_state.ledBrightness = percent;
    if (m_state.selectedPlayer) {
        shell::HardwarePreferences hardware = players::playerHardwarePreferences(*m_state.selectedPlayer);
        hardware.ledBrightness = percent;
        players::Player updated = *m_state.selectedPlayer;
        updated.hardwarePreferences = hardware.toColumn();
        m_state.selectedPlayer = updated;
        Q_EMIT changed();
        co_await savePlayerProfile(updated, QStringLiteral("LED brightness"));
    }
    if (self) {
        Q_EMIT logLine(QStringLiteral("LED brightness saved: %1%").arg(percent));
    }
}

// The column is written first, then the announcer changes its voice, and the state follows last.
// An exception on the way skips the remaining steps, so the state keeps the old player. With no
// announcer the voice is still stored.
QCoro::Task<> SoloProfileSettings::saveVoicePreferences(shell::VoicePreferences voice)
{
    QPointer<SoloProfileSettings> self(this);
    if (!m_state.selectedPlayer) {
        co_return;
    }
    try {
        shell::TrainingAppAnnouncementPreferences preferences = players::playerAnnouncementPreferences(*m_state.selectedPlayer);
        preferences.voicePreferences = voice;
        const players::Player updated = players::withAnnouncementPreferences(*m_state.selectedPlayer, preferences);
        co_await writeAnnouncementColumn(updated);
        if (!self) {
            co_return;
        }
        if (m_services.announcer) {
            co_await m_services.announcer->applyVoicePreferences(voice);
            if (!self) {
                co_return;
            }
        }
        m_state.selectedPlayer = updated;
        if (m_shown) {
            Q_EMIT changed();
        }
        Q_EMIT logLine(QStringLiteral(">> Voice changed to: ") + audio::voicePreferenceLabel(voice));
    } catch (const std::exception& e) {
        if (self) {
            logProfileError(QStringLiteral("Error saving voice preferences: ") + errorText(e));
            Q_EMIT logLine(QStringLiteral("⚠️ Warning: Could not save voice settings"));
        }
    }
}

// The reverse of loadProfileSettings: the announcer is the source and the player's column the
// destination. One snapshot, taken before the write, feeds the column, the state and the log line,
// so they agree even if the announcer changes during the wait.
QCoro::Task<> SoloProfileSettings::saveAnnouncementPreferences()
{
    QPointer<SoloProfileSettings> self(this);
    if (!m_state.selectedPlayer || !m_services.announcer) {
        co_return;
    }
    try {
        const shell::TrainingAppAnnouncementPreferences preferences = m_services.announcer->preferencesSnapshot();
        const players::Player updated = players::withAnnouncementPreferences(*m_state.selectedPlayer, preferences);
        const int changedRows = co_await writeAnnouncementColumn(updated);
        if (!self) {
            co_return;
        }
        if (changedRows == 0) {
            logProfileError(QStringLiteral("No rows updated for player: ") + updated.id);
        }
        m_state.selectedPlayer = updated;
        Q_EMIT changed();
        Q_EMIT logLine(QStringLiteral(">> Audio settings saved: ") + shell::announcementSummaryLabel(preferences));
    } catch (const std::exception& e) {
        if (self) {
            logProfileError(QStringLiteral("Error saving announcement preferences: ") + errorText(e));
            Q_EMIT logLine(QStringLiteral("⚠️ Warning: Could not save audio settings"));
        }
    }
}

// Throws without a store, but hands a row count of zero back as it is; the caller decides what
// that means.
QCoro::Task<int> SoloProfileSettings::writeAnnouncementColumn(players::Player player)
{
    if (!m_services.store) {
        throw std::runtime_error("no database");
    }
    std::shared_ptr<SoloStore> store = m_services.store;
    Json columns = Json::object();
    columns["announcementPreferences"] = player.announcementPreferences;
    co_return co_await store->updatePlayerColumns(player.id, columns);
}

// The last step of the hardware saves. It keeps exceptions from the caller and builds both
// messages from what: "paper mode" gives "Couldn't save paper mode - please retry".
QCoro::Task<> SoloProfileSettings::savePlayerProfile(players::Player player, QString what)
{
    QPointer<SoloProfileSettings> self(this);
    // Carries the reason out of the try, so that reporting happens in one place after self has
    // been tested. Empty stands for success.
    QString failure;
    try {
        if (!m_services.store) {
            throw std::runtime_error("no database");
        }
        std::shared_ptr<SoloStore> store = m_services.store;
        Json columns = Json::object();
        columns["hardwarePreferences"] = player.hardwarePreferences;
        const int changedRows = co_await store->updatePlayerColumns(player.id, columns);
        if (changedRows == 0) {
            throw std::runtime_error(("No player found with ID: " + player.id).toStdString());
        }
        debugPrint(QStringLiteral("Player updated successfully: ") + player.id);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (!self || failure.isEmpty()) {
        co_return;
    }
    logProfileError(QStringLiteral("Failed to save ") + what + QStringLiteral(" to player profile: ") + failure);
    // A hidden screen still gets the log entry above, but no snack bar.
    if (m_shown) {
        Q_EMIT snackBar(QStringLiteral("Couldn't save ") + what + QStringLiteral(" - please retry"), true, 4000);
    }
}

// Both coordinates must be stored. If x or y is missing, the state keeps its position and no
// signal goes out, so a stored value is not paired with a made-up one.
void SoloProfileSettings::loadShotInfoPosition()
{
    PreferenceStore* preferences = m_services.preferences;
    if (!preferences || !preferences->contains(QStringLiteral("shot_info_position_x"))
        || !preferences->contains(QStringLiteral("shot_info_position_y"))) {
        return;
    }
    m_state.shotInfoPosition = QPointF(preferences->getDouble(QStringLiteral("shot_info_position_x")),
        preferences->getDouble(QStringLiteral("shot_info_position_y")));
    Q_EMIT changed();
}

void SoloProfileSettings::loadFullscreenShotInfoPosition()
{
    PreferenceStore* preferences = m_services.preferences;
    if (!preferences || !preferences->contains(QStringLiteral("fullscreen_shot_info_position_x"))
        || !preferences->contains(QStringLiteral("fullscreen_shot_info_position_y"))) {
        return;
    }
    m_state.fullscreenShotInfoPosition
        = QPointF(preferences->getDouble(QStringLiteral("fullscreen_shot_info_position_x")),
            preferences->getDouble(QStringLiteral("fullscreen_shot_info_position_y")));
    Q_EMIT changed();
}

// Writes the same two keys that loadShotInfoPosition reads, so a key has to be renamed in both.
// The state is not changed here.
void SoloProfileSettings::saveShotInfoPosition(QPointF position)
{
    if (PreferenceStore* preferences = m_services.preferences) {
        preferences->setDouble(QStringLiteral("shot_info_position_x"), position.x());
        preferences->setDouble(QStringLiteral("shot_info_position_y"), position.y());
    }
}

void SoloProfileSettings::saveFullscreenShotInfoPosition(QPointF position)
{
    if (PreferenceStore* preferences = m_services.preferences) {
        preferences->setDouble(QStringLiteral("fullscreen_shot_info_position_x"), position.x());
        preferences->setDouble(QStringLiteral("fullscreen_shot_info_position_y"), position.y());
    }
}

// With neither key stored, the live widget starts visible and the shot review hidden.
void SoloProfileSettings::loadHeadbandPanelVisibility()
{
    PreferenceStore* preferences = m_services.preferences;
    if (!preferences) {
        return;
    }
    m_state.liveWidgetVisible = preferences->getBool(QStringLiteral("vl_live_widget_visible"), true);
    m_state.shotReviewVisible = preferences->getBool(QStringLiteral("vl_shot_review_visible"), false);
    if (m_shown) {
        Q_EMIT changed();
    }
}

void SoloProfileSettings::saveShotReviewVisible(bool visible)
{
    if (m_services.preferences) {
        m_services.preferences->setBool(QStringLiteral("vl_shot_review_visible"), visible);
    }
}

void SoloProfileSettings::saveLiveWidgetVisible(bool visible)
{
    if (m_services.preferences) {
        m_services.preferences->setBool(QStringLiteral("vl_live_widget_visible"), visible);
    }
}

// The port is stored as an int; coming from a quint16, it lies between 0 and 65535.
void SoloProfileSettings::saveConnectionTarget(const QString& host, quint16 port)
{
    if (m_services.preferences) {
        m_services.preferences->setString(QStringLiteral("connection_ip_address"), host);
        m_services.preferences->setInt(QStringLiteral("connection_port"), port);
    }
}

} // namespace tarvex::solo

#include "moc_solo_profile_settings.cpp"
