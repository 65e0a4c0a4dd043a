/*
 * Copies settings stored under older preference names to their new names and turns the stored
 * account links into database rows. migratePreferences runs the renames, counts some other keys
 * for the log, then calls translateAccountLinks and gathers the outcomes in a report. Whatever
 * already exists at the target is kept, and the old keys are not removed, so a repeated run finds
 * the targets filled and skips them. A failed rename or a failed link translation is logged and
 * does not stop the steps after it.
 */
#include "shell/prefs_migrator.h"

#include "platform/error_text.h"
#include "platform/json.h"
#include "platform/preference_store.h"
#include "platform/startup_log.h"
#include "storage/database.h"

#include <QRegularExpression>

#include <stdexcept>

namespace tarvex::shell
{

namespace
{

// One rename: the key to read, the key to write, and whether the text is stored as a boolean or as
// a string.
struct RenamedKey {
    const char* oldKey;
    const char* newKey;
    PrefsValueKind kind;
};

constexpr RenamedKey kRenamedPreferenceKeys[] = {
    { "velorin_ecg_auto", "vl_ecg_auto_enable", PrefsValueKind::boolValue },
    { "velorin_emg_auto", "vl_emg_auto_enable", PrefsValueKind::boolValue },
    { "velorin_last_device_id", "vl_last_device_id", PrefsValueKind::stringValue },
    { "velorin_last_device_name", "vl_last_device_name", PrefsValueKind::stringValue },
    { "live_widget_visible", "vl_live_widget_visible", PrefsValueKind::boolValue },
    { "shot_review_visible", "vl_shot_review_visible", PrefsValueKind::boolValue },
};

// Counted, never read into a log: `sta_setup_pwd` is among them.
constexpr const char* kSameNamePreferenceKeys[] = { "safety_guidelines_accepted", "entry_mode", "linked_player_id",
    "connection_mode", "sta_setup_ssid", "sta_setup_pwd", "home_screen_theme_mode", "dark_mode_migration_v2_5",
    "advanced_features_unlocked", "advanced_features_unlock_time", "advanced_features_attempts",
    "advanced_features_last_attempt" };

// Thrown and caught inside renameKey, to keep a value of the wrong form apart from errors of the
// store, which pass through to the caller.
class PrefsTypeMismatch : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

void prefsLog(const QString& text)
{
    startupLog(QStringLiteral("[PrefsMigrator] ") + text);
}

} // namespace

PrefsMigrator::PrefsMigrator(PreferenceStore& store)
    : m_store(store)
{
}

RenameOutcome PrefsMigrator::renameKey(const QString& oldKey, const QString& newKey, PrefsValueKind kind)
{
    // The old key is tested first, so without it the result is noTrainingValue even when the new
    // key exists.
    if (!m_store.contains(oldKey)) {
        return RenameOutcome::noTrainingValue;
    }
    // Presence decides, not content: a new key that holds false or an empty text still keeps its
    // value.
    if (m_store.contains(newKey)) {
        return RenameOutcome::skippedProWins;
    }
    try {
        const QString text = m_store.getString(oldKey);
        if (kind == PrefsValueKind::boolValue) {
            // Case and outer spaces do not matter, so " TRUE " is written as true. A text such as
            // "1" is a type mismatch, and so is one of spaces only, because the empty check below
            // looks at the untrimmed text.
            const QString word = text.trimmed().toLower();
            if (word == QLatin1String("true") || word == QLatin1String("false")) {
                m_store.setBool(newKey, word == QLatin1String("true"));
                return RenameOutcome::written;
            }
            if (text.isEmpty()) {
                return RenameOutcome::noTrainingValue;
            }
            throw PrefsTypeMismatch("stored text is not a boolean");
        }
        if (text.isEmpty()) {
            return RenameOutcome::noTrainingValue;
        }
        m_store.setString(newKey, text);
        return RenameOutcome::written;
    } catch (const PrefsTypeMismatch& e) {
        prefsLog(oldKey + QStringLiteral(" is stored as an unexpected type for a rename to ") + newKey + QStringLiteral(" (")
            + errorText(e) + QStringLiteral(") — reporting as a type mismatch, not a Pro-wins skip"));
        return RenameOutcome::typeMismatch;
    }
}

AccountLinksResult PrefsMigrator::translateAccountLinks(storage::Database& db)
{
    const QString text = m_store.getString(QStringLiteral("account_links"));
    if (text.isEmpty()) {
        return {};
    }
    // Checked before parsing, because the queries below would fail without the table. The result
    // is then all zeros with malformed unset, whatever the stored text holds.
    if (db.rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'account_player_link'")).isEmpty()) {
        prefsLog(QStringLiteral("account_player_link table not found on the target database — skipping account_links translation"));
        return {};
    }
    Json links;
    try {
        links = Json::parse(text.toStdString());
    } catch (const std::exception& e) {
        prefsLog(QStringLiteral("account_links JSON malformed: ") + errorText(e));
        // The values are inserted, skipped and malformed, in the order of the struct's fields.
        // Text that parses but is no object, such as a list, is reported the same way below.
        return { 0, 0, true };
    }
    if (!links.is_object()) {
        prefsLog(QStringLiteral("account_links is not a JSON object — skipping"));
        return { 0, 0, true };
    }
    AccountLinksResult result;
    // Each key is an account uid and its value an object with playerId and perhaps lastSynced. An
    // unusable entry is passed over without touching the counts or the malformed flag, so the
    // other links still get their rows.
    for (const auto& [key, value] : links.items()) {
        const QString uid = QString::fromStdString(key);
        if (uid.isEmpty()) {
            continue;
        }
        if (!value.is_object()) {
            prefsLog(QStringLiteral("account_links[\"") + uid + QStringLiteral("\"] is not an object — skipping entry"));
            continue;
        }
        // The null default makes a missing playerId fail the same string test as one of another
        // type.
        const Json player = value.value("playerId", Json());
        if (!player.is_string() || player.get<std::string>().empty()) {
            prefsLog(QStringLiteral("account_links[\"") + uid + QStringLiteral("\"] has no playerId — skipping entry"));
            continue;
        }
        const Json synced = value.value("lastSynced", Json());
        // A lastSynced that is missing or no integer becomes null; the link is inserted all the
        // same.
        const Json lastSynced = synced.is_number_integer() ? synced : Json();
        // A uid that already has a row keeps it, even when the stored link names another player.
        // Looking first is what lets such an entry be counted as skipped.
        if (!db.rawQuery(QStringLiteral("SELECT uid FROM account_player_link WHERE uid = ? LIMIT 1"), { uid }).isEmpty()) {
            ++result.skipped;
            continue;
        }
        db.execute(QStringLiteral("INSERT OR IGNORE INTO account_player_link (uid, player_id, last_synced_at) VALUES (?, ?, ?)"),
            { uid, player, lastSynced });
        ++result.inserted;
    }
    return result;
}

PrefsMigrationReport PrefsMigrator::migratePreferences(storage::Database& db)
{
    PrefsMigrationReport report;
    for (const RenamedKey& key : kRenamedPreferenceKeys) {
        const QString oldKey = QLatin1String(key.oldKey);
        const QString newKey = QLatin1String(key.newKey);
        // The try sits inside the loop so that one failing key does not stop the rest. A key that
        // fails here is in none of the report's maps, just like one with noTrainingValue; only the
        // log tells them apart.
        try {
            switch (renameKey(oldKey, newKey, key.kind)) {
            case RenameOutcome::written:
                report.renamed.insert(oldKey, newKey);
                break;
            case RenameOutcome::skippedProWins:
                report.skippedProWins.insert(oldKey, newKey);
                break;
            case RenameOutcome::typeMismatch:
                report.typeMismatches.insert(oldKey, newKey);
                break;
            case RenameOutcome::noTrainingValue:
                break;
            }
        } catch (const std::exception& e) {
            prefsLog(QStringLiteral("rename ") + oldKey + QStringLiteral(" -> ") + newKey + QStringLiteral(" failed unexpectedly (")
                + errorText(e) + QStringLiteral(") — leaving both keys as found"));
        }
    }
    // Only whether these keys exist is asked, and the count goes to the log, not into the report.
    int present = 0;
    for (const char* key : kSameNamePreferenceKeys) {
        present += m_store.contains(QLatin1String(key)) ? 1 : 0;
    }
    // At least one character must follow the prefix: "handedness_asked_p7" captures "p7", while
    // the bare prefix does not match.
    static const QRegularExpression handedness(QStringLiteral("^handedness_asked_(.+)$"));
    QStringList handednessPlayers;
    for (const QString& key : m_store.allKeys()) {
        const QRegularExpressionMatch match = handedness.match(key);
        if (match.hasMatch()) {
            handednessPlayers.append(match.captured(1));
        }
    }
    handednessPlayers.sort();
    AccountLinksResult links;
    try {
        links = translateAccountLinks(db);
    } catch (const std::exception& e) {
        prefsLog(QStringLiteral("account_links translation failed (") + errorText(e) + QLatin1Char(')'));
        links = {};
    }
    report.accountLinksInserted = links.inserted;
    report.accountLinksMalformed = links.malformed;
    // The arguments fill %1 to %8 in order, so a new placeholder must keep its place in the chain.
    // With three of the twelve same-name keys stored, %4/%5 reads "3/12". The skipped links appear
    // only here, as the report has no field for them.
    prefsLog(QStringLiteral("%1 renamed, %2 skipped (Pro-wins), %3 type-mismatched, %4/%5 same-name keys present, %6 "
                            "handedness_asked_* player(s), account_links: %7 inserted / %8 skipped (Pro-wins)")
                 .arg(report.renamed.size())
                 .arg(report.skippedProWins.size())
                 .arg(report.typeMismatches.size())
                 .arg(present)
                 .arg(std::size(kSameNamePreferenceKeys))
                 .arg(handednessPlayers.size())
                 .arg(links.inserted)
                 .arg(links.skipped)
        + (links.malformed ? QStringLiteral(" — malformed JSON") : QString()));
    return report;
}

} // namespace tarvex::shell
