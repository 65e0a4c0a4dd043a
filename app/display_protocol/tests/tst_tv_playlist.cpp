/*
 * Checks how TV roles and playlists are read, written and summed up. Role names go through two
 * enums, one for the TV and one for the controller, and the tests hold the conversions between
 * them together. Playlists are read from JSON with defaults for what is missing and an exception
 * for what has the wrong kind, then written back with fixed keys and order. The last tests cover
 * dates, the total running time and the summary text.
 */
#include "display_protocol/tv_playlist.h"
#include "display_protocol/tv_role.h"

#include "tests/support/json_keys.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using tarvex::Json;

namespace
{

// The steps differ only in their seconds, which is all the summary and total tests vary. An empty
// list gives a playlist without steps.
TvPlaylist playlistOfSeconds(const QList<int>& seconds)
{
    TvPlaylist playlist;
    for (int s : seconds) {
        playlist.steps.append(PlaylistStep { TvDisplayRole::top8, std::nullopt, s });
    }
    return playlist;
}

} // namespace

class tst_TvPlaylist : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each name is looked up on both ends, and the two columns hold the name each end settles on.
    void rolesMapByNameOnBothEnds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("onTv");
        QTest::addColumn<QString>("onController");
        // The one row where the ends differ: the TV has a role "auto", and the controller takes
        // the same name as the leaderboard.
        QTest::newRow("auto") << "auto"
                              << "auto"
                              << "leaderboard";
        QTest::newRow("empty") << ""
                               << "leaderboard"
                               << "leaderboard";
        QTest::newRow("unknown") << "bogus"
                                 << "leaderboard"
                                 << "leaderboard";
        // Names are matched by exact case, so "SingleLane" counts as unknown and falls back to the
        // leaderboard.
        QTest::newRow("other case") << "SingleLane"
                                    << "leaderboard"
                                    << "leaderboard";
        QTest::newRow("operations") << "operations"
                                    << "operations"
                                    << "operations";
        QTest::newRow("finals") << "finals"
                                << "finals"
                                << "finals";
        QTest::newRow("laneGroup") << "laneGroup"
                                   << "laneGroup"
                                   << "laneGroup";
    }

    void rolesMapByNameOnBothEnds()
    {
        QFETCH(QString, name);
        QFETCH(QString, onTv);
        QFETCH(QString, onController);
        QCOMPARE(tvDisplayRoleName(tvDisplayRoleOrLeaderboard(name)), onTv);
        QCOMPARE(tvRoleName(tvRoleOrLeaderboard(name)), onController);
        // Going through the TV's role and converting it must give the same answer as reading the
        // name on the controller directly.
        QCOMPARE(tvRoleName(tvRoleOf(tvDisplayRoleOrLeaderboard(name))), onController);
    }

    void everyControllerRoleComesBackUnchanged()
    {
        // Walks the enum by number, which relies on the values running without gaps from 0 and on
        // finals being the last. A role added after finals would not be visited.
        for (int i = 0; i <= static_cast<int>(TvRole::finals); ++i) {
            const auto role = static_cast<TvRole>(i);
            QCOMPARE(tvRoleOf(tvDisplayRoleOf(role)), role);
            QCOMPARE(tvDisplayRoleName(tvDisplayRoleOf(role)), tvRoleName(role));
        }
    }

    void laneFilters()
    {
        // Both ends of the range are included: 4 to 6 gives lanes 4, 5 and 6. A single lane uses
        // the key "lane" with a plain number, not a list of one.
        QVERIFY(laneGroupFilter(4, 6) == Json::parse(R"({"lanes":[4,5,6]})"));
        QVERIFY(singleLaneFilter(3) == Json::parse(R"({"lane":3})"));
    }

    // An empty step shows all the defaults at once: the leaderboard, no config and 20 seconds.
    void stepsReadWithTheirDefaults_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("hasConfig");
        QTest::addColumn<int>("seconds");
        QTest::newRow("empty") << "{}"
                               << "leaderboard" << false << 20;
        QTest::newRow("auto") << R"({"view":"auto"})"
                              << "auto" << false << 20;
        QTest::newRow("unknown view") << R"({"view":"wall"})"
                                      << "leaderboard" << false << 20;
        // A null config counts as none, so hasConfig is false even though the key is there.
        QTest::newRow("config null") << R"({"view":"top8","config":null})"
                                     << "top8" << false << 20;
        // The duration loses its fraction, 12.7 becoming 12, and the missing view falls back to
        // the leaderboard while the config is kept.
        QTest::newRow("fraction cut") << R"({"durationSeconds":12.7,"config":{"lane":3}})"
                                      << "leaderboard" << true << 12;
    }

    void stepsReadWithTheirDefaults()
    {
        QFETCH(QString, step);
        QFETCH(QString, view);
        QFETCH(bool, hasConfig);
        QFETCH(int, seconds);
        const PlaylistStep read = playlistStepFromJson(Json::parse(step.toStdString()));
        QCOMPARE(tvDisplayRoleName(read.view), view);
        QCOMPARE(read.config.has_value(), hasConfig);
        QCOMPARE(read.durationSeconds, seconds);
    }

    // One wrong field or step refuses the whole playlist. In [{},3] the first step is fine by
    // itself, yet nothing is returned.
    void badPlaylistsFailWhole_data()
    {
        QTest::addColumn<QString>("playlist");
        QTest::newRow("steps not a list") << R"({"steps":{}})";
        QTest::newRow("step not an object") << R"({"steps":[{},3]})";
        QTest::newRow("id a number") << R"({"id":5,"steps":[]})";
        QTest::newRow("name a list") << R"({"name":[],"steps":[]})";
        QTest::newRow("date a number") << R"({"createdAt":1,"steps":[]})";
        QTest::newRow("view a number") << R"({"steps":[{"view":1}]})";
        QTest::newRow("config text") << R"({"steps":[{"config":"x"}]})";
        QTest::newRow("duration text") << R"({"steps":[{"durationSeconds":"20"}]})";
        QTest::newRow("not an object") << R"([])";
    }

    void badPlaylistsFailWhole()
    {
        QFETCH(QString, playlist);
        // Passes only for std::invalid_argument or a type derived from it. Each row is well-formed
        // JSON, so the exception has to come from the playlist reader and not from the parser.
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument, tvPlaylistFromJson(Json::parse(playlist.toStdString())));
    }

    void writtenFormKeepsKeysAndOrder()
    {
        TvPlaylist bare;
        bare.steps.append(PlaylistStep {});
        // The unset id, name and dates leave no keys behind, while a step writes all three of its
        // keys, with null for a missing config.
        const Json written = tvPlaylistToJson(bare);
        QCOMPARE(tarvex::test::jsonKeys(written), QStringList({ "steps" }));
        QCOMPARE(written.dump(),
            std::string(R"({"steps":[{"view":"leaderboard","config":null,"durationSeconds":20}]})"));

        TvPlaylist full = bare;
        full.id = QStringLiteral("p1");
        full.name = QStringLiteral("Hall");
        full.steps.append(PlaylistStep { TvDisplayRole::singleLane, Json { { "lane", 3 } }, 15 });
        // One date is in UTC and one in local time, to show both written forms: UTC ends in "Z"
        // and local time has no suffix. Milliseconds are written even when zero, as ".000".
        full.createdAt = QDateTime(QDate(2026, 3, 14), QTime(9, 5, 0, 120), Qt::UTC);
        full.updatedAt = QDateTime(QDate(2026, 3, 14), QTime(9, 5, 0), Qt::LocalTime);
        const Json json = tvPlaylistToJson(full);
        QCOMPARE(
            tarvex::test::jsonKeys(json), QStringList({ "id", "name", "steps", "createdAt", "updatedAt" }));
        QCOMPARE(json["createdAt"].get<std::string>(), std::string("2026-03-14T09:05:00.120Z"));
        QCOMPARE(json["updatedAt"].get<std::string>(), std::string("2026-03-14T09:05:00.000"));
        const TvPlaylist back = tvPlaylistFromJson(json);
        // QDateTime compares moments in time, so this alone would not notice a changed time form.
        // Comparing the dumped text at the end does.
        QCOMPARE(back.createdAt.value(), full.createdAt.value());
        QCOMPARE(back.updatedAt.value(), full.updatedAt.value());
        QCOMPARE(tvPlaylistToJson(back).dump(), json.dump());
    }

    void datesReadAnyIsoText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("microseconds") << "2026-03-14T09:05:00.123456" << true;
        QTest::newRow("no fraction") << "2026-03-14T09:05:00" << true;
        QTest::newRow("offset") << "2026-03-14T09:05:00+02:00" << true;
        QTest::newRow("not a date") << "yesterday" << false;
    }

    void datesReadAnyIsoText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(playlistDateFromText(text).has_value(), valid);
        // Text that is not a date does not refuse the playlist: it is read with the date unset. A
        // date given as a number does refuse it, as badPlaylistsFailWhole checks.
        const TvPlaylist read
            = tvPlaylistFromJson(Json { { "updatedAt", text }, { "steps", Json::array() } });
        QCOMPARE(read.updatedAt.has_value(), valid);
    }

    // Minutes appear from 60 seconds on, and a part that is zero is left out: 59 gives "59s", 60
    // gives "1m", 61 gives "1m 1s" and 90 gives "1m 30s". No steps give "Empty" instead of a loop
    // time.
    void summary_data()
    {
        QTest::addColumn<QList<int>>("seconds");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("total");
        QTest::newRow("none") << QList<int>() << "Empty" << 0;
        QTest::newRow("two of 20") << QList<int>({ 20, 20 }) << "2 steps, 40s loop" << 40;
        QTest::newRow("three of 30") << QList<int>({ 30, 30, 30 }) << "3 steps, 1m 30s loop" << 90;
        QTest::newRow("four of 15") << QList<int>({ 15, 15, 15, 15 }) << "4 steps, 1m loop" << 60;
        QTest::newRow("one of 59") << QList<int>({ 59 }) << "1 steps, 59s loop" << 59;
        QTest::newRow("one of 61") << QList<int>({ 61 }) << "1 steps, 1m 1s loop" << 61;
    }

    void summary()
    {
        QFETCH(QList<int>, seconds);
        QFETCH(QString, summary);
        QFETCH(int, total);
        QCOMPARE(playlistSummary(playlistOfSeconds(seconds)), summary);
        QCOMPARE(totalSeconds(playlistOfSeconds(seconds)), total);
    }
};

TARVEX_TEST_MAIN(tst_TvPlaylist)
#include "tst_tv_playlist.moc"
