#pragma once

#include <functional>

namespace tarvex::storage
{

class Database;

// Brings a file from oldVersion up to newVersion. It runs inside the exclusive transaction of the
// open, with foreign keys off. Answer true only when every step ran; on false or an exception the
// open rolls all of it back and the file keeps oldVersion, so that the next start tries again.
using UpgradeChain = std::function<bool(Database& db, int oldVersion, int newVersion)>;

} // namespace tarvex::storage
