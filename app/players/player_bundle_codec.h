#pragma once

#include "platform/json.h"
#include "players/player.h"
#include "players/player_event.h"
#include "training/session.h"
#include "training/shot.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// The one reader of player files (both layouts and older versions; a foreign athlete-results
// document is converted first). Pure: it reads a parsed document and writes nothing.
namespace tarvex::players
{

// A message and the error's text.
using ImportWarning = std::function<void(const QString& message, const QString& error)>;
// Logs the warning at level warning with the tag "TXPLAYER".
void logImportWarning(const QString& message, const QString& error);

struct PlayerBundle {
    Player player;
    QList<PlayerEvent> events {};
    QList<training::Session> sessions {};
    // By the session id as the file gives it.
    QHash<QString, Json> biometrics {};
    // Session entries of the file that were left out (malformed, or an id that names a path).
    int skippedSessions = 0;
    // Series and shots left out of sessions that were kept.
    int skippedParts = 0;
};

// Years of training with every shot and biometric stream stay in the tens of MB, and the photo is
// the one long text. More is refused before it is read whole: a file of long texts becomes a tree as
// large as its text beside the text itself, and the lexer copies each of its bytes one at a time
// (a file of 31 photo-sized texts, 127 MiB, took 2.4 s and 272 MB).
inline constexpr qint64 kPlayerFileMaxBytes = qint64(48) << 20;

class PlayerBundleCodec
{
public:
    // The document of a player file's text, checked against what a player file can hold before its tree is
    // built; raises with the reason for a text past a bound, one that is not JSON or not an object.
    static Json parseFileText(const QByteArray& text);
    // Raises for a document that is not an object, a "player" that cannot be read (an id that names
    // a path: "invalid player id") or a missing "sessions" list; skips malformed sessions, series and
    // shots with a warning.
    static PlayerBundle decodePlayerBundle(const Json& file, const ImportWarning& warn);
    // One shot object; raises on a missing or mistyped required key.
    static training::Shot shotFromFileMap(const Json& map);
    // The file's "player" object made readable: an empty or missing PIN becomes a placeholder (no PIN).
    static Json readablePlayerObject(const Json& player);
};

} // namespace tarvex::players
