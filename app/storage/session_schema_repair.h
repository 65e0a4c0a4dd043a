#pragma once

namespace tarvex::storage
{

class Database;

// Adds the columns of `sessions` and `series` that a damaged or very old file lacks; a sound file
// only gets its column lists logged. Never throws: an error ends the repair and is logged, columns
// added before it stay.
void repairSessionSchema(Database& db);

} // namespace tarvex::storage
