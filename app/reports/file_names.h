#pragma once

#include <QString>

namespace tarvex::competition
{
struct CompEvent;
}

namespace tarvex::reports
{

// A text safe as a file or folder name: the characters that file systems refuse
// become "_", white space runs become "_", "_" runs collapse and edge "_" go.
// Letters outside ASCII stay.
QString sanitizeFileName(const QString& text);

// "<documents>/Tarvex Results/<competition name made safe>", created with its
// parents when missing. Throws std::runtime_error when it cannot be created.
QString resultsFolder(const QString& competitionName);

// The competition exchange exports write into the same folder.
QString resultsFolderForExports(const QString& competitionName);

// The event's match number (its id without one), "_" and its short label, made safe: the stem of
// the event's registration files.
QString eventFileStem(const competition::CompEvent& event);

} // namespace tarvex::reports
