/*
 * Pins the JSON bytes of the messages exchanged between the TVs and the controller, and the rules
 * by which each end reads them. Every table row carries its own reader, wrapped in a TvReread,
 * which reads a message and turns the result back into JSON. tvOutcome runs that reader and gives
 * either the bytes or the text of the exception. The first table expects a full round trip to the
 * same bytes; the second gives incomplete or wrongly typed messages and expects a default, a
 * dropped field, null or a refusal.
 */
#include "display_protocol/tv_link_messages.h"

#include <QTest>

#include <functional>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using tarvex::Json;

// What the receiving end reads of a message, written back out (a number read, as a JSON number).
struct TvReread {
    // Qt's meta-type system needs a default constructor to hold the type in a test column. An
    // object made this way has an empty function, and calling it throws.
    TvReread() = default;
    // Accepts a plain function as well as a lambda. Rows still spell out TvReread(...), because Qt
    // Test checks that a streamed value has exactly the type of its column.
    TvReread(std::function<Json(const Json&)> reader)
        : read(std::move(reader))
    {
    }
    std::function<Json(const Json&)> read;
};
// Has to stand at global scope, outside the unnamed namespace, and before the first
// addColumn<TvReread>.
Q_DECLARE_METATYPE(TvReread)

namespace
{

QByteArray tvBytes(const Json& message)
{
    return QByteArray::fromStdString(message.dump());
}

// Parsing happens inside the try as well, so malformed JSON also ends up as "threw: " text.
QByteArray tvOutcome(const TvReread& reread, const QByteArray& message)
{
    try {
        return tvBytes(reread.read(Json::parse(message.toStdString())));
    } catch (const std::exception& e) {
        return QByteArrayLiteral("threw: ") + e.what();
    }
}

// One step has no config and the other has one, so both forms travel inside the messages. The
// dates stay unset, which keeps the text the same on each run.
TvPlaylist samplePlaylist()
{
    TvPlaylist playlist;
    playlist.id = QStringLiteral("p-7");
    playlist.name = QStringLiteral("Lobby loop");
    playlist.steps.append(PlaylistStep { TvDisplayRole::top8, std::nullopt, 30 });
    playlist.steps.append(PlaylistStep { TvDisplayRole::singleLane, Json { { "lane", 4 } }, 15 });
    return playlist;
}

// Expected bytes for a nested playlist come from the playlist writer itself. Rows that use them
// pin the message around the playlist, not the playlist's own layout.
QByteArray playlistBytes()
{
    return tvBytes(tvPlaylistToJson(samplePlaylist()));
}

// The order counts: the hello rows spell out these names in the same sequence, and the comparison
// is on bytes.
const QStringList kCapabilities { QStringLiteral("leaderboard"), QStringLiteral("top8"),
    QStringLiteral("multiLane"), QStringLiteral("singleLane"), QStringLiteral("laneGroup"),
    QStringLiteral("custom"), QStringLiteral("operations"), QStringLiteral("finals") };

Json rereadHello(const Json& message)
{
    return tvHelloToJson(tvHelloFromJson(message));
}

Json rereadRoleAssigned(const Json& message)
{
    return tvRoleAssignedToJson(tvRoleAssignedFromJson(message));
}

Json rereadRequestRole(const Json& message)
{
    const TvRequestRole request = tvRequestRoleFromJson(message);
    Json read = tvRequestRoleToJson(request);
    // The writer does not send playlistGiven, so it is added here as an extra key. It separates a
    // playlist that was sent but could not be used from one that was not sent at all.
    read["playlistGiven"] = request.playlistGiven;
    return read;
}

Json rereadShare(const Json& message)
{
    const TvSharePlaylist shared = tvSharePlaylistFromJson(message);
    // A missing name shows as "(none)". The playlist is dereferenced, so a message given to this
    // reader must carry one, unless reading it throws earlier.
    return tvSharePlaylistToJson(
        shared.name.value_or(QStringLiteral("(none)")), tvPlaylistFromJson(*shared.playlist));
}

Json rereadLibrary(const Json& message)
{
    return tvPlaylistLibraryToJson(tvPlaylistLibraryFromJson(message));
}

Json rereadPush(const Json& message)
{
    const std::optional<TvPlaylist> pushed = tvPushPlaylistFromJson(message);
    // JSON null stands for a message that yields no playlist.
    return pushed ? tvPushPlaylistToJson(tvPlaylistToJson(*pushed)) : Json(nullptr);
}

Json rereadRejected(const Json& message)
{
    return tvNumberRejectedToJson(tvNumberRejectedFromJson(message));
}

} // namespace

class tst_TvLinkMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "written" is kept as JSON and dumped only in the test, while "wire" holds the literal bytes.
    // "reread" is the receiving end for that kind of message.
    void eachMessageReadsBackAsWritten_data()
    {
        QTest::addColumn<Json>("written");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<TvReread>("reread");

        TvHello hello { QStringLiteral("tv-1"), QStringLiteral("Lobby"), 3, kCapabilities,
            QStringLiteral("leaderboard"), QStringLiteral("leaderboard"),
            Json { { "lanes", Json::array({ 1, 2 }) } } };
        QTest::newRow("hello") << tvHelloToJson(hello)
                               << QByteArray(
                                      R"({"type":"hello","tvId":"tv-1","name":"Lobby","tvNumber":3,)"
                                      R"("capabilities":["leaderboard","top8","multiLane","singleLane",)"
                                      R"("laneGroup","custom","operations","finals"],)"
                                      R"("preferredRole":"leaderboard","lastRole":"leaderboard",)"
                                      R"("filter":{"lanes":[1,2]}})")
                               << TvReread(rereadHello);
        // The first row has already turned hello into JSON, so clearing the filter affects only
        // the next row. A hello without a filter leaves the key out.
        hello.filter.reset();
        QTest::newRow("hello without a filter")
            << tvHelloToJson(hello)
            << QByteArray(R"({"type":"hello","tvId":"tv-1","name":"Lobby","tvNumber":3,)"
                          R"("capabilities":["leaderboard","top8","multiLane","singleLane",)"
                          R"("laneGroup","custom","operations","finals"],)"
                          R"("preferredRole":"leaderboard","lastRole":"leaderboard"})")
            << TvReread(rereadHello);
        // Here a missing filter is written as null, where a hello leaves the key out.
        QTest::newRow("role_assigned")
            << tvRoleAssignedToJson({ QStringLiteral("top8"), 3, std::nullopt,
                   QStringLiteral("Showing the top 8"), QStringLiteral("controller") })
            << QByteArray(R"({"type":"role_assigned","role":"top8","tvNumber":3,"filter":null,)"
                          R"("message":"Showing the top 8","assignedBy":"controller"})")
            << TvReread(rereadRoleAssigned);
        // A TV number of 0 is written like any other number, not left out.
        QTest::newRow("role_assigned with a filter")
            << tvRoleAssignedToJson(
                   { QStringLiteral("laneGroup"), 0, Json { { "lanes", Json::array({ 5 }) } },
                       QStringLiteral("Lanes 5"), QStringLiteral("tv") })
            << QByteArray(R"({"type":"role_assigned","role":"laneGroup","tvNumber":0,"filter":{"lanes":[5]},)"
                          R"("message":"Lanes 5","assignedBy":"tv"})")
            << TvReread(rereadRoleAssigned);
        // The two last values say that no playlist was given and that there is none, and the
        // message has no "playlist" key. The plain round trip is used as reader because
        // rereadRequestRole would add playlistGiven, which is not on the wire.
        QTest::newRow("request_role")
            << tvRequestRoleToJson(
                   { QStringLiteral("singleLane"), Json { { "lane", 2 } }, false, std::nullopt })
            << QByteArray(R"({"type":"request_role","role":"singleLane","filter":{"lane":2}})")
            << TvReread([](const Json& m) { return tvRequestRoleToJson(tvRequestRoleFromJson(m)); });
        // A request without a filter leaves that key out, so "playlist" follows "role" directly.
        QTest::newRow("request_role, custom")
            << tvRequestRoleToJson(
                   { QStringLiteral("custom"), std::nullopt, true, tvPlaylistToJson(samplePlaylist()) })
            << QByteArray(R"({"type":"request_role","role":"custom","playlist":)") + playlistBytes() + "}"
            << TvReread([](const Json& m) { return tvRequestRoleToJson(tvRequestRoleFromJson(m)); });
        QTest::newRow("number_assigned")
            << tvNumberAssignedToJson(12) << QByteArray(R"({"type":"number_assigned","tvNumber":12})")
            << TvReread([](const Json& m) { return tvNumberAssignedToJson(tvNumberAssignedFromJson(m)); });
        QTest::newRow("number_rejected")
            << tvNumberRejectedToJson({ 4, QStringLiteral("Number 4 is already in use"), { 1, 4, 9 } })
            << QByteArray(R"({"type":"number_rejected","requestedNumber":4,)"
                          R"("reason":"Number 4 is already in use","takenNumbers":[1,4,9]})")
            << TvReread(rereadRejected);
        // The message has no fields to read, so its reader ignores the argument and writes the
        // message afresh. The row therefore pins the written bytes only.
        QTest::newRow("request_playlists")
            << tvRequestPlaylistsToJson() << QByteArray(R"({"type":"request_playlists"})")
            << TvReread([](const Json&) { return tvRequestPlaylistsToJson(); });
        // The name sent is "Finals loop" while the playlist inside is called "Lobby loop". The two
        // differ, so taking one for the other would change the bytes.
        QTest::newRow("share_playlist")
            << tvSharePlaylistToJson(QStringLiteral("Finals loop"), samplePlaylist())
            << QByteArray(R"({"type":"share_playlist","name":"Finals loop","playlist":)") + playlistBytes()
                + "}"
            << TvReread(rereadShare);
        QTest::newRow("playlist_saved")
            << tvPlaylistSavedToJson({ QStringLiteral("p-7"), QStringLiteral("Finals loop") })
            << QByteArray(R"({"type":"playlist_saved","id":"p-7","name":"Finals loop"})")
            << TvReread([](const Json& m) { return tvPlaylistSavedToJson(tvPlaylistSavedFromJson(m)); });
        // The same playlist is listed twice with the same id, and both must come back: the library
        // does not merge duplicates.
        QTest::newRow("playlist_library") << tvPlaylistLibraryToJson({ samplePlaylist(), samplePlaylist() })
                                          << QByteArray(R"({"type":"playlist_library","playlists":[)")
                + playlistBytes() + "," + playlistBytes() + "]}"
                                          << TvReread(rereadLibrary);
        // This writer takes a playlist already turned into JSON, where tvSharePlaylistToJson takes
        // the TvPlaylist itself.
        QTest::newRow("push_playlist")
            << tvPushPlaylistToJson(tvPlaylistToJson(samplePlaylist()))
            << QByteArray(R"({"type":"push_playlist","playlist":)") + playlistBytes() + "}"
            << TvReread(rereadPush);
    }

    // The bytes are those the TVs and the fakes already speak; what the other end reads of them is all
    // that was written.
    void eachMessageReadsBackAsWritten()
    {
        QFETCH(Json, written);
        QFETCH(QByteArray, wire);
        QFETCH(TvReread, reread);

        QCOMPARE(tvBytes(written), wire);
        // Reading starts from the literal bytes, not from the writer's output, and must give back
        // the same bytes. A field the reader lost would be missing here.
        QCOMPARE(tvOutcome(reread, wire), wire);
    }

    // The expected column holds either the JSON made from what was read, "null" for nothing
    // usable, or "threw: " with the reader's message.
    void eachEndReadsByItsOwnRules_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<TvReread>("read");
        QTest::addColumn<QByteArray>("expected");

        // The controller refuses a TV's field of the wrong kind.
        QTest::newRow("hello, number as text")
            << QByteArray(R"({"type":"hello","tvNumber":"3"})") << TvReread(rereadHello)
            << QByteArray("threw: tvNumber is not a number");
        // A number that is too large is not held at the limit: 20000000 is read as 0. The fields
        // that were not sent are left out again, except the capabilities, which come back as an
        // empty list.
        QTest::newRow("hello, number past a million")
            << QByteArray(R"({"type":"hello","tvNumber":20000000})") << TvReread(rereadHello)
            << QByteArray(R"({"type":"hello","tvNumber":0,"capabilities":[]})");
        // A null id is not treated like a missing one: the row above has no id and is read, while
        // this one is refused.
        QTest::newRow("hello, null id") << QByteArray(R"({"type":"hello","tvId":null})")
                                        << TvReread(rereadHello) << QByteArray("threw: tvId is not text");
        // The filter is more lenient than the id, as null counts as no filter. A last role that is
        // a number is dropped without refusing the hello.
        QTest::newRow("hello, null filter")
            << QByteArray(R"({"type":"hello","filter":null,"lastRole":7})") << TvReread(rereadHello)
            << QByteArray(R"({"type":"hello","tvNumber":0,"capabilities":[]})");
        QTest::newRow("hello, filter as a list")
            << QByteArray(R"({"type":"hello","filter":[1]})") << TvReread(rereadHello)
            << QByteArray("threw: filter is not a map");
        // Without steps the playlist cannot be used and is left out, yet playlistGiven is true
        // because the key was there. With no playlist key, in the next row, it is false.
        QTest::newRow("request_role, playlist without steps")
            << QByteArray(R"({"type":"request_role","role":"custom","playlist":{"name":"x"}})")
            << TvReread(rereadRequestRole)
            << QByteArray(R"({"type":"request_role","role":"custom","playlistGiven":true})");
        QTest::newRow("request_role, no playlist")
            << QByteArray(R"({"type":"request_role","role":"custom"})") << TvReread(rereadRequestRole)
            << QByteArray(R"({"type":"request_role","role":"custom","playlistGiven":false})");
        // The fraction is cut, not rounded: 4.7 gives 4.
        QTest::newRow("request_number, 4.7")
            << QByteArray(R"({"type":"request_number","tvNumber":4.7})")
            << TvReread([](const Json& m) { return Json(tvRequestedNumberFromJson(m)); }) << QByteArray("4");
        // A request that names no number is read as 0.
        QTest::newRow("request_number, none")
            << QByteArray(R"({"type":"request_number"})")
            << TvReread([](const Json& m) { return Json(tvRequestedNumberFromJson(m)); }) << QByteArray("0");
        // Shared by the two rename rows. The rename type has no writer in use here, so its two
        // fields are listed by hand, and a rename that could not be read becomes null.
        const TvReread rename([](const Json& m) {
            const std::optional<TvRename> read = tvRenameFromJson(m);
            return read ? Json { { "tvId", read->tvId }, { "name", read->name } } : Json(nullptr);
        });
        QTest::newRow("rename") << QByteArray(R"({"type":"rename","tvId":"tv-1","name":"Hall"})") << rename
                                << QByteArray(R"({"tvId":"tv-1","name":"Hall"})");
        // A rename with a name of the wrong kind is ignored as a whole, whereas the share_playlist
        // row below throws for the same mistake.
        QTest::newRow("rename, name as a number")
            << QByteArray(R"({"type":"rename","tvId":"tv-1","name":5})") << rename << QByteArray("null");
        // The wrong name is refused while the message is being read, so rereadShare never gets to
        // the empty playlist.
        QTest::newRow("share_playlist, name as a number")
            << QByteArray(R"({"type":"share_playlist","name":5,"playlist":{}})") << TvReread(rereadShare)
            << QByteArray("threw: name is not text");

        // The TV reads the strict TV fields: a null is no value, a number is made whole.
        QTest::newRow("role_assigned, role as a number")
            << QByteArray(R"({"type":"role_assigned","role":5})") << TvReread(rereadRoleAssigned)
            << QByteArray("threw: role is not text");
        // 3.9 is cut to 3. The null message counts as not given and its key is left out, while the
        // missing filter is written as null again.
        QTest::newRow("role_assigned, number 3.9")
            << QByteArray(R"({"type":"role_assigned","tvNumber":3.9,"message":null})")
            << TvReread(rereadRoleAssigned)
            << QByteArray(R"({"type":"role_assigned","tvNumber":3,"filter":null})");
        // Only the requested number is needed: a missing reason becomes "Number taken" and missing
        // taken numbers an empty list.
        QTest::newRow("number_rejected, no reason")
            << QByteArray(R"({"type":"number_rejected","requestedNumber":4})") << TvReread(rereadRejected)
            << QByteArray(R"({"type":"number_rejected","requestedNumber":4,)"
                          R"("reason":"Number taken","takenNumbers":[]})");
        QTest::newRow("playlist_library, not a list")
            << QByteArray(R"({"type":"playlist_library","playlists":{}})") << TvReread(rereadLibrary)
            << QByteArray("threw: playlists is not a list");
        // A push without a playlist is no error and reads as nothing.
        QTest::newRow("push_playlist, none")
            << QByteArray(R"({"type":"push_playlist"})") << TvReread(rereadPush) << QByteArray("null");
    }

    void eachEndReadsByItsOwnRules()
    {
        QFETCH(QByteArray, message);
        QFETCH(TvReread, read);
        QFETCH(QByteArray, expected);

        QCOMPARE(tvOutcome(read, message), expected);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TvLinkMessages)
#include "tst_tv_link_messages.moc"
