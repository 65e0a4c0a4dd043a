/*
 * Puts a mirror into competition mode for lane 5, then feeds it the pieces of the input as relayed
 * messages, none of which may end that mode, change the lane or send a line.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "solo/screen/competition_mirror.h"
#include "platform/json.h"

namespace tarvex::fuzz
{

void competitionMirror(QByteArrayView input)
{
    QStringList sent;
    solo::CompetitionMirror::Hooks hooks;
    hooks.sendCommand = [&sent](const QString& line) { sent.append(line); };
    hooks.statusLine = [](const QString&) {};
    hooks.isConnected = [] { return true; };
    hooks.setScreenPaused = [](bool) {};
    hooks.nowMs = [] { return qint64(1765000000000); };
    solo::CompetitionMirror mirror(std::move(hooks), 3600000);
    mirror.checkCompetitionMode(true, QStringLiteral("LANE05"));
    // Taken after the mode is entered, so lines sent on entry are not blamed on the messages.
    const qsizetype pings = sent.size();

    for (const QByteArray& piece : QByteArray(input.data(), input.size()).split(kPieceSeparator)) {
        QByteArray text = piece.trimmed();
        // One leading '>' is dropped before parsing.
        if (text.startsWith('>')) {
            text.remove(0, 1);
        }
        try {
            const Json value = parseJson(text);
            mirror.handleRelayedMessage(value);
        } catch (const std::exception&) {
            // The target link drops a line it cannot read.
        }
        // Stands outside the try, so the state is also checked after a piece that raised an error.
        promise(mirror.state().active && mirror.state().laneNumber == 5, "a relayed message left the mirror");
    }
    // Only the entry ping goes out: the messages themselves answer nothing.
    promise(sent.size() == pings, "a relayed message sent a line");
}

} // namespace tarvex::fuzz
