/*
 * Moves a player's announcement settings between the player record, the live announcer and the
 * database. Loading decodes the held player's text and applies it to the announcer; saving
 * re-encodes the settings, writes them to the player's row, then refreshes the held copy and emits
 * playerChanged. The work runs in coroutines that can outlive this object or see the player
 * replaced while suspended, so they recheck both after waiting. The load and the saves report
 * failures to the logs instead of passing them to the caller.
 */
#include "audio/announcement_preferences_store.h"

#include "audio/announcement_service.h"
#include "audio/error_text.h"
#include "audio/voice_selection.h"
#include "platform/app_logger.h"
#include "shell/player_preference_blobs.h"
#include "storage/database_helper.h"

#include <QPointer>

namespace tarvex::audio
{

namespace
{

const QString kAnnouncementPreferencesStoreTag = QStringLiteral("HomeScreen");

shell::AnnouncementPreferencesBlob envelopeOf(const players::Player& player)
{
    return shell::decodePrefBlob(shell::announcementPreferencesBlobCodec(), player.announcementPreferences);
}

} // namespace

AnnouncementPreferencesStore::AnnouncementPreferencesStore(AnnouncementService& announcer,
    storage::DatabaseHelper& database, std::function<void(const QString&)> appendTargetLog, QObject* parent)
    : QObject(parent)
    , m_announcer(announcer)
    , m_database(database)
    , m_appendTargetLog(std::move(appendTargetLog))
{
}

// Replaces the held copy. With no player, loading applies default preferences and both saves
// return without writing.
void AnnouncementPreferencesStore::setPlayer(std::optional<players::Player> player)
{
    m_player = std::move(player);
}

QCoro::Task<> AnnouncementPreferencesStore::loadAnnouncementPreferences()
{
    // The coroutine can resume after this object is gone; the QPointer then reads null and no
    // member may be touched.
    QPointer<AnnouncementPreferencesStore> self(this);
    try {
        const shell::TrainingAppAnnouncementPreferences prefs = m_player
            ? shell::announcementPreferencesOf(envelopeOf(*m_player))
            : shell::TrainingAppAnnouncementPreferences {};
        co_await m_announcer.applyPreferences(prefs);
        if (self) {
            log(QStringLiteral(">> Audio settings loaded: ") + shell::announcementSummaryLabel(prefs));
        }
    } catch (...) {
        // The exception may arrive after destruction too, in which case it is dropped without a
        // log line.
        if (self) {
            const QString error = currentErrorText();
            AppLogger::log(
                QStringLiteral("Error loading announcement preferences: ") + error, kAnnouncementPreferencesStoreTag, LogLevel::error);
            log(QStringLiteral("⚠️ Warning: Could not load audio settings"));
        }
    }
}

QCoro::Task<> AnnouncementPreferencesStore::saveAnnouncementPreferences()
{
    if (!m_player) {
        co_return;
    }
    QPointer<AnnouncementPreferencesStore> self(this);
    try {
        const shell::TrainingAppAnnouncementPreferences snapshot = m_announcer.preferencesSnapshot();
        // Starts from the player's stored envelope and replaces only the preferences, instead of
        // building a new envelope from the snapshot alone.
        const shell::AnnouncementPreferencesBlob envelope
            = envelopeOf(*m_player).copyWith(std::nullopt, snapshot);
        const QString text = shell::encodePrefBlob(shell::announcementPreferencesBlobCodec(), envelope);
        // Copied before the wait because setPlayer may run during it. If a save starts for player
        // "a" and "b" is set meanwhile, row "a" is still written, but the id check below leaves
        // the copy of "b" alone and emits nothing.
        const QString id = m_player->id;
        const bool written = co_await writeEnvelope(id, text);
        if (!self) {
            co_return;
        }
        if (m_player && m_player->id == id) {
            m_player->announcementPreferences = text;
            Q_EMIT playerChanged(*m_player);
        }
        if (written) {
            log(QStringLiteral(">> Audio settings saved: ") + shell::announcementSummaryLabel(snapshot));
        } else {
            AppLogger::log(QStringLiteral("No rows updated for player: ") + id, kAnnouncementPreferencesStoreTag, LogLevel::error);
            log(QStringLiteral("⚠️ Warning: Could not save audio settings"));
        }
    } catch (...) {
        if (self) {
            AppLogger::log(QStringLiteral("Error saving announcement preferences: ") + currentErrorText(),
                kAnnouncementPreferencesStoreTag, LogLevel::error);
            log(QStringLiteral("⚠️ Warning: Could not save audio settings"));
        }
    }
}

QCoro::Task<> AnnouncementPreferencesStore::saveVoicePreferences(shell::VoicePreferences voice)
{
    if (!m_player) {
        co_return;
    }
    QPointer<AnnouncementPreferencesStore> self(this);
    try {
        const shell::AnnouncementPreferencesBlob stored = envelopeOf(*m_player);
        // Based on the stored preferences, not the announcer's snapshot, so other live changes
        // that have not been saved are not written along with the voice.
        shell::TrainingAppAnnouncementPreferences prefs = shell::announcementPreferencesOf(stored);
        prefs.voicePreferences = voice;
        const QString text = shell::encodePrefBlob(
            shell::announcementPreferencesBlobCodec(), stored.copyWith(std::nullopt, prefs));
        const QString id = m_player->id;
        const bool written = co_await writeEnvelope(id, text);
        if (!self) {
            co_return;
        }
        if (!written) {
            AppLogger::log(QStringLiteral("No rows updated for player: ") + id, kAnnouncementPreferencesStoreTag, LogLevel::error);
        }
        // Reached even when no row was updated, so the chosen voice still takes effect; an
        // exception from the write skips it. This second wait is why self is tested again
        // afterwards.
        co_await m_announcer.applyVoicePreferences(voice);
        if (!self) {
            co_return;
        }
        if (m_player && m_player->id == id) {
            m_player->announcementPreferences = text;
            Q_EMIT playerChanged(*m_player);
        }
        log(written ? QStringLiteral(">> Voice changed to: ") + voicePreferenceLabel(voice)
                    : QStringLiteral("⚠️ Warning: Could not save voice settings"));
    } catch (...) {
        if (self) {
            AppLogger::log(QStringLiteral("Error saving voice preferences: ") + currentErrorText(), kAnnouncementPreferencesStoreTag,
                LogLevel::error);
            log(QStringLiteral("⚠️ Warning: Could not save voice settings"));
        }
    }
}

QCoro::Task<> AnnouncementPreferencesStore::onAnnouncerSwitch(bool enabled)
{
    // Switched before saving, because the save takes its snapshot from the announcer. Without a
    // player the switch still applies but is not stored.
    m_announcer.setEnabled(enabled);
    co_await saveAnnouncementPreferences();
}

// The arguments are taken by value so they live in the coroutine frame across the wait, where
// references could dangle. After resuming, no member is used.
QCoro::Task<bool> AnnouncementPreferencesStore::writeEnvelope(QString playerId, QString envelope)
{
    storage::Database* db = co_await m_database.database();
    Json values = Json::object();
    values["announcementPreferences"] = envelope;
    // True when at least one row changed: an unknown id updates 0 rows and gives false, which
    // callers report as a failed save.
    co_return db->update(QStringLiteral("players"), values, QStringLiteral("id = ?"), { Json(playerId) }) > 0;
}

void AnnouncementPreferencesStore::log(const QString& line)
{
    // Calling an empty std::function throws, so a store built without a callback skips these
    // lines.
    if (m_appendTargetLog) {
        m_appendTargetLog(line);
    }
}

} // namespace tarvex::audio

#include "moc_announcement_preferences_store.cpp"
