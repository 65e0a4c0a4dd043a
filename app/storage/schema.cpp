/*
 * Builds the ordered list of SQL statements that creates a new database. creationStatements pools
 * the training and competition statements, then goes through kCreationOrder and picks out the ones
 * that belong to each entry, with takes and isIndex deciding whether an entry wants tables,
 * indexes or both. Nothing is executed here; the caller gets the list.
 */
#include "storage/schema.h"

#include "storage/training_schema.h"

#include <array>

namespace tarvex::storage
{

namespace
{

// Lets one table appear twice in the order, once for its table statement and once for its indexes.
enum class Take { All, TableOnly, IndexesOnly };

struct Step {
    const char* table;
    // An entry that gives just a name takes the table and its indexes together.
    Take take = Take::All;
};

// The position here decides when a table is created. The sessions table comes second, but its
// indexes wait until after practice_group_member. Names must match the statements' table field
// exactly; a misspelt one matches nothing, and its statements move to the end of the list.
constexpr std::array kCreationOrder = {
    Step { "players" },
    Step { "sessions", Take::TableOnly },
    Step { "series" },
    Step { "shots" },
    Step { "sighting_shots" },
    Step { "session_metadata" },
    Step { "tx_trainer_progress" },
    Step { "tx_trainer_sessions" },
    Step { "tx_trainer_certificates" },
    Step { "catch_me_progress" },
    Step { "catch_me_sessions" },
    Step { "tx_spread_progress" },
    Step { "tx_spread_sessions" },
    Step { "shadow_finals_sessions" },
    Step { "favorite_opponents" },
    Step { "academy_mode_sessions" },
    Step { "shot_timeline_analysis" },
    Step { "session_continuous_timeline" },
    Step { "saved_devices" },
    Step { "competitions" },
    Step { "comp_events" },
    Step { "comp_registrations" },
    Step { "relay_groups" },
    Step { "relays" },
    Step { "player_assignments" },
    Step { "comp_shots" },
    Step { "relay_timer_state" },
    Step { "shot_corrections" },
    Step { "lane_transfers" },
    Step { "connection_events" },
    Step { "shooter_movements" },
    Step { "comp_players" },
    Step { "practice_template" },
    Step { "practice_session_group" },
    Step { "coach_notes" },
    Step { "practice_group" },
    Step { "practice_group_member" },
    Step { "sessions", Take::IndexesOnly },
    Step { "lane_journal" },
    Step { "lane_display_cache" },
    Step { "player_events" },
    Step { "zero_review_log" },
    Step { "finals" },
    Step { "finals_entries" },
    Step { "finals_shots" },
    Step { "account_player_link" },
    Step { "clubs" },
    Step { "club_memberships" },
    Step { "share_grants" },
    Step { "coach_links" },
    Step { "club_invites" },
    Step { "join_requests" },
    Step { "profile_claims" },
    Step { "coach_session_notes" },
    Step { "club_audit_log" },
    Step { "club_profile_deletions" },
    Step { "sync_consents" },
    Step { "biometric_samples" },
    Step { "biometric_shot_windows" },
    Step { "biometric_pairings" },
    Step { "player_performance_rag" },
    Step { "focus_samples" },
    Step { "blink_events" },
    Step { "rpeaks" },
    Step { "ecg_samples" },
    Step { "emg_samples" },
    Step { "shot_emg_window" },
    Step { "shot_ecg_window" },
};

// Looks only at the start of the text, ignoring case and leading whitespace but expecting single
// spaces between the words. Any other statement counts as a table statement.
bool isIndex(const SchemaStatement& statement)
{
    const QString sql = statement.sql.trimmed();
    return sql.startsWith(QLatin1String("CREATE INDEX"), Qt::CaseInsensitive)
        || sql.startsWith(QLatin1String("CREATE UNIQUE INDEX"), Qt::CaseInsensitive);
}

bool takes(Take take, const SchemaStatement& statement)
{
    switch (take) {
    case Take::TableOnly:
        return !isIndex(statement);
    case Take::IndexesOnly:
        return isIndex(statement);
    case Take::All:
        break;
    }
    return true;
}

} // namespace

std::vector<SchemaStatement> creationStatements()
{
    std::vector<SchemaStatement> pending = trainingSchemaStatements();
    for (SchemaStatement& statement : competitionSchemaStatements()) {
        pending.push_back(std::move(statement));
    }
    // Marks statements already in the result, so that none is added twice and the last loop can
    // find those no entry took.
    std::vector<bool> placed(pending.size(), false);
    std::vector<SchemaStatement> ordered;
    ordered.reserve(pending.size());
    for (const Step& step : kCreationOrder) {
        const QLatin1String table(step.table);
        // Scanning the pool from the front keeps the statements of one table in their source
        // order, so a table listed before its indexes stays before them.
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (!placed[i] && pending[i].table == table && takes(step.take, pending[i])) {
                ordered.push_back(pending[i]);
                placed[i] = true;
            }
        }
    }
    // A table missing from the order still gets created, after all the others.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (!placed[i]) {
            ordered.push_back(pending[i]);
        }
    }
    return ordered;
}

} // namespace tarvex::storage
