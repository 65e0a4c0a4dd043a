#pragma once

#include "storage/competition_schema.h"

#include <vector>

namespace tarvex::storage
{

// The schema version of this edition, stored in the file as SQLite's user_version.
inline constexpr int kDatabaseVersion = 80;

// Every table and index of a new file in creation order: the training and competition statements
// interleaved by table, each table's indexes right after it, except the indexes of `sessions`, which
// follow the squad tables. `player_events` comes just before `zero_review_log`; the guest seeding runs
// right after it.
std::vector<SchemaStatement> creationStatements();

} // namespace tarvex::storage
