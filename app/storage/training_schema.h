#pragma once

#include "storage/competition_schema.h"

#include <vector>

namespace tarvex::storage
{

// The tables and indexes of players, training sessions, the challenge, historical and Academy modes,
// biometric recording, coaching and saved targets, in creation order, each index tagged with its
// table and placed right after it. The creation of a new file interleaves them with
// competitionSchemaStatements() (see creationStatements()).
//
// Not here: the small tables that their own components create on first use (`app_settings`,
// `sighting_shots`) and the `session_metadata` columns `finals_state` and `rifle_3p_state`, which the
// session code adds when it finds them missing.
std::vector<SchemaStatement> trainingSchemaStatements();

} // namespace tarvex::storage
