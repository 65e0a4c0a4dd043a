#pragma once

#include <QString>

namespace tarvex::shell
{

class SystemActions;

// Hands the migration report over: saved as a copy in Downloads and revealed (true), or, when that
// fails, put on the clipboard (false).
bool shareMigrationDiagnostics(const QString& report, SystemActions& actions);

} // namespace tarvex::shell
