#include "storage/finals_upgrade_steps.h"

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

void FinalsUpgradeSteps::v55()
{
    createCurrent(QStringLiteral("finals"));
    createCurrent(QStringLiteral("finals_entries"));
    createCurrent(QStringLiteral("finals_shots"));
    say(QStringLiteral("✅ v55 created finals + finals_entries + finals_shots"));
}

void FinalsUpgradeSteps::v58()
{
    if (table(QStringLiteral("finals_shots"))) {
        ensure(QStringLiteral("finals_shots"), QStringLiteral("afterShot"));
        ensure(QStringLiteral("finals_shots"), QStringLiteral("soRound"));
    }
    say(QStringLiteral("✅ v58 finals_shots.afterShot + soRound ensured"));
}

void FinalsUpgradeSteps::v59()
{
    if (table(QStringLiteral("finals"))) {
        ensure(QStringLiteral("finals"), QStringLiteral("isLocked"));
        exec(QStringLiteral("UPDATE finals SET isLocked = 1 WHERE status = 'complete'"));
    }
    say(QStringLiteral("✅ v59 finals.isLocked ensured (completed finals locked)"));
}

} // namespace tarvex::storage::upgrade_steps
