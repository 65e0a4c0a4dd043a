/*
 * Brings the account and club tables up to date, one method for each file version. Later steps
 * build on earlier ones: v61 extends the table of v60, while v72 and v74 extend tables of v62, so
 * they have to run in ascending order. Each step ends with a log line.
 */
#include "storage/account_upgrade_steps.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "storage/built_in_players.h"
#include "storage/database.h"
#include "storage/player_stats.h"
#include "storage/schema.h"
#include "storage/schema_upgrader.h"
#include "storage/time_text.h"
#include "storage/upgrade_step_failure.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <stdexcept>

namespace tarvex::storage::upgrade_steps
{

// Creates the table without last_synced_at, which v61 adds.
void AccountUpgradeSteps::v60()
{
    exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS account_player_link (uid TEXT PRIMARY KEY, player_id TEXT NOT NULL)"));
    say(QStringLiteral("✅ v60 account_player_link ensured"));
}

void AccountUpgradeSteps::v61()
{
    // Nullable and without a default, so links that exist already read NULL until
    // markAccountLinkSynced stamps them.
    add(QStringLiteral("account_player_link"), QStringLiteral("last_synced_at"), QStringLiteral("INTEGER"));
    say(QStringLiteral("✅ v61 account_player_link.last_synced_at added"));
}

void AccountUpgradeSteps::v62()
{
    for (const char* name : { "clubs", "club_memberships", "share_grants", "coach_links" }) {
        // The columns listed for clubs are those v72 adds, and the one for coach_links is that of
        // v74. The other two tables take their current definition. Wrapping the literal in
        // QLatin1String compares the text; two plain char pointers would compare addresses.
        exec(name == QLatin1String("clubs") ? tableForm(QStringLiteral("clubs"), QStringLiteral("clubs"),
                 { QStringLiteral("adminPinHash"), QStringLiteral("adminPinSalt") })
                : name == QLatin1String("coach_links") ? tableForm(QStringLiteral("coach_links"),
                      QStringLiteral("coach_links"), { QStringLiteral("assignedByClub") })
                                                       : currentTableSql(QLatin1String(name)));
    }
    // The tables come first, since SQLite cannot index a table that does not exist.
    createIndex(QStringLiteral("idx_club_memberships_profile"));
    createIndex(QStringLiteral("idx_share_grants_profile"));
    say(QStringLiteral("✅ v62 clubs/memberships/share_grants/coach_links ensured"));
}

void AccountUpgradeSteps::v63()
{
    createCurrent(QStringLiteral("club_invites"));
    createCurrent(QStringLiteral("join_requests"));
    say(QStringLiteral("✅ v63 club_invites/join_requests ensured"));
}

void AccountUpgradeSteps::v64()
{
    createCurrent(QStringLiteral("profile_claims"));
    say(QStringLiteral("✅ v64 profile_claims ensured"));
}

void AccountUpgradeSteps::v72()
{
    for (const char* name :
        { "coach_session_notes", "club_audit_log", "club_profile_deletions", "sync_consents" }) {
        createCurrent(QLatin1String(name));
    }
    // Needs the clubs table from v62. Both columns are nullable, so clubs that exist already hold
    // NULL in them. Names and types match the clubs table in competitionSchemaStatements and have
    // to stay in step with it.
    addColumnsIfMissing(QStringLiteral("clubs"),
        { { QStringLiteral("adminPinHash"), QStringLiteral("TEXT") },
            { QStringLiteral("adminPinSalt"), QStringLiteral("TEXT") } },
        QStringLiteral("v72"));
    say(QStringLiteral("✅ v72 Clubs & Coaches V2 tables created"));
}

void AccountUpgradeSteps::v74()
{
    // SQLite accepts a NOT NULL column on an existing table only with a non-null default; links
    // made earlier read 0.
    addColumnsIfMissing(QStringLiteral("coach_links"),
        { { QStringLiteral("assignedByClub"), QStringLiteral("INTEGER NOT NULL DEFAULT 0") } },
        QStringLiteral("v74"));
    say(QStringLiteral("✅ v74 coach_links.assignedByClub added"));
}

} // namespace tarvex::storage::upgrade_steps
