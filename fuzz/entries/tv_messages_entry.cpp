#include "fuzz_entries.h"
#include "property_violation.h"

#include "platform/json.h"
#include "tv/tv_discovery.h"
#include "tv/tv_finals_shots.h"
#include "tv/tv_ops_figures.h"
#include "tv/tv_ws_client.h"
#include "display_protocol/tv_playlist.h"
#include "display_protocol/tv_view_data.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvex::fuzz
{

namespace
{

// A reader either reads or refuses with std::invalid_argument; nothing else may escape.
template <typename Read> bool tvReads(Read read)
{
    try {
        read();
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    } catch (const std::exception& e) {
        throw PropertyViolation(
            QStringLiteral("a TV reader let another error out: ") + QString::fromUtf8(e.what()));
    }
}

void tvFrame(const QByteArray& frame)
{
    // As the TV's link reads a frame: refused unless it is a JSON object within the link's bounds.
    Json message;
    if (!tvReads([&] { message = tv::TvWsClient::parseMessage(QString::fromUtf8(frame)); })) {
        return;
    }
    tvReads([&] { display_protocol::tvLeaderboardDataFromJson(message); });
    tvReads([&] { display_protocol::tvGridDataFromJson(message); });
    tvReads([&] {
        const display_protocol::TvLaneFocusData lane = display_protocol::tvLaneFocusDataFromJson(message);
        display_protocol::tvScoreText(lane);
    });
    tvReads([&] {
        const display_protocol::TvTimerUpdate timer = display_protocol::tvTimerUpdateFromJson(message);
        const std::optional<int> left = display_protocol::tvClockSeconds(timer);
        promise(!left || (*left >= 0 && *left <= std::max(0, *timer.duration)),
            "seconds left outside 0 .. duration");
        display_protocol::tvClockText(timer);
    });
    tvReads([&] {
        const display_protocol::TvFinalsState finals = display_protocol::tvFinalsStateFromJson(message);
        // Shoot-off shots are read only as far as they are finite numbers.
        for (const display_protocol::TvFinalsEntry& entry : finals.ranking) {
            for (const Json& shot : entry.shootOffs) {
                const tv::FinalsShootOffShot read = tv::finalsShootOffShot(shot);
                for (const std::optional<double>& part : { read.x, read.y, read.score }) {
                    promise(
                        !part || std::isfinite(*part), "a shoot-off shot read a number that is not finite");
                }
            }
            tv::lastShootOff(entry);
        }
    });
    tvReads([&] { display_protocol::tvConfigUpdateFromJson(message); });
    // The operations figures take anything: a value of the wrong kind counts as missing.
    promise(tvReads([&] { tv::tvOpsFiguresFromJson(message); }), "the operations figures refused a message");
    tvReads([&] { display_protocol::tvShotNoticeFromJson(message); });
    // Playlists as messages carry them and as the stored steps array: what reads writes back
    // and reads back to the same text.
    for (const bool bareSteps : { false, true }) {
        display_protocol::TvPlaylist playlist;
        if (!tvReads([&] {
                playlist = bareSteps ? display_protocol::tvPlaylistFromStepsJson(message)
                                     : display_protocol::tvPlaylistFromJson(message);
            })) {
            continue;
        }
        const Json written = display_protocol::tvPlaylistToJson(playlist);
        display_protocol::TvPlaylist again;
        promise(tvReads([&] { again = display_protocol::tvPlaylistFromJson(written); }),
            "a written playlist does not read");
        promise(display_protocol::tvPlaylistToJson(again).dump() == written.dump(),
            "a written playlist reads differently");
        display_protocol::playlistSummary(playlist);
    }
}

} // namespace

void tvMessages(QByteArrayView input)
{
    if (input.isEmpty()) {
        return;
    }
    const QByteArray rest = input.sliced(1).toByteArray();
    if ((static_cast<unsigned char>(input.front()) & 1) != 0) {
        // A welcome either names the controller at its source or is refused.
        try {
            const auto controller = tv::parseTvWelcomeDatagram(rest, QStringLiteral("127.0.0.2"));
            promise(!controller || controller->ip == QLatin1String("127.0.0.2"),
                "a welcome not listed at its source");
        } catch (const PropertyViolation&) {
            throw;
        } catch (const std::exception&) {
        }
        return;
    }
    for (const QByteArray& frame : rest.split(kPieceSeparator)) {
        tvFrame(frame);
    }
}

} // namespace tarvex::fuzz
