/*
 * Runs the playlist repository against a real database in a test home and checks saving,
 * replacing, naming, listing, deleting and the limits on shared playlists. A fixture ties the
 * home, the database helper and the repository together and supplies the clock, which the tests
 * move forward so that every save has its own time. Some tests put rows in by SQL to reach states
 * a normal save would not give; the table is created on the repository's first use, so they list
 * or save once beforehand. The tests of sharing fill the library to its limit and watch which
 * address gives way.
 */
#include "display_protocol/playlist_repo.h"

#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>
#include <QUuid>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using tarvex::Json;
using tarvex::storage::test::run;

namespace
{

// A fresh database and a repository whose clock the test moves.
struct PlaylistRepoFixture {
    // The clock is a lambda that reads now through this at each call, so moving now is enough to
    // change the repository's time. It also ties the repository to this object's address, so a
    // fixture must not be copied or moved.
    PlaylistRepoFixture()
        : helper(tarvex::storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) })
        , repo(helper, [this] { return now; })
    {
    }

    // A result without a value also comes back as an empty list.
    QList<TvPlaylist> list() { return run(repo.listTvPlaylists())->value.value_or(QList<TvPlaylist>()); }
    // A name of nullopt means the share gave none, which is not the same as giving an empty one.
    TvPlaylist save(const TvPlaylist& playlist, std::optional<QString> name = std::nullopt)
    {
        // The clock moves before the save, so afterwards now is still the time of the latest save,
        // and tests can compare createdAt with it.
        now = now.addSecs(60);
        auto saved = run(repo.saveTvPlaylistRow(playlist, std::move(name)));
        return saved->value.value_or(TvPlaylist {});
    }
    tarvex::storage::Database& db() { return *run(helper.database())->value.value(); }

    // Members are built in this order and destroyed in reverse: the home must exist before the
    // helper opens a file in it, and must outlast both the helper and the repository.
    tarvex::test::TestHome home;
    tarvex::storage::DatabaseHelper helper;
    QDateTime now { QDate(2026, 3, 14), QTime(9, 5, 30) };
    PlaylistRepo repo;
};

// The playlist has no id and no name, so saving it adds a new row and leaves the name to the share
// or the clock.
TvPlaylist stepsOfViews(const QList<TvDisplayRole>& views)
{
    TvPlaylist playlist;
    for (TvDisplayRole view : views) {
        playlist.steps.append(PlaylistStep { view, std::nullopt, 20 });
    }
    return playlist;
}

} // namespace

class tst_PlaylistRepo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstUseCreatesTheTableOnce()
    {
        tarvex::test::LogCapture log;
        PlaylistRepoFixture f;
        // Listing twice and finding one log line shows that only the first use creates the table.
        QVERIFY(f.list().isEmpty());
        QVERIFY(f.list().isEmpty());
        QCOMPARE(log.count(QStringLiteral("[PlaylistRepo] Table ready")), 1);
        // The column order matters to other tests, whose INSERT statements name no columns and
        // fill them by position.
        QCOMPARE(f.db().columnNames(QStringLiteral("tv_playlists")),
            QStringList({ "id", "name", "stepsJson", "createdAt", "updatedAt" }));
    }

    void sharesWithoutIdAreNewRowsAndWithIdReplace()
    {
        PlaylistRepoFixture f;
        TvPlaylist playlist = stepsOfViews({ TvDisplayRole::top8, TvDisplayRole::finals });
        const TvPlaylist first = f.save(playlist, QStringLiteral("Hall"));
        const TvPlaylist second = f.save(playlist, QStringLiteral("Hall"));
        // fromString gives a null UUID for text it cannot read. The length of 36 means the id is
        // stored without braces, which would make it 38.
        QVERIFY(!QUuid::fromString(first.id.value()).isNull());
        QCOMPARE(first.id->size(), 36);
        // Equal steps and an equal name do not merge two shares; only the id decides.
        QVERIFY(first.id != second.id);
        QCOMPARE(f.list().size(), 2);

        // Shared again under the first id: replaced, its creation the time of this share, and on top.
        TvPlaylist again = stepsOfViews({ TvDisplayRole::operations });
        again.id = first.id;
        const TvPlaylist replaced = f.save(again, QStringLiteral("Renamed"));
        QCOMPARE(replaced.createdAt.value(), f.now);
        const QList<TvPlaylist> listed = f.list();
        QCOMPARE(listed.size(), 2);
        // The list is newest first. The saves fall at 09:06:30, 09:07:30 and 09:08:30, and the
        // last one, under the first id, moves that row above the second.
        QCOMPARE(listed.first().id, first.id);
        QCOMPARE(listed.first().name.value(), QStringLiteral("Renamed"));
        QCOMPARE(listed.first().steps.size(), 1);
        QCOMPARE(listed.first().steps.first().view, TvDisplayRole::operations);
        QCOMPARE(listed.first().createdAt.value(), f.now);
        QCOMPARE(listed.last().id, second.id);
    }

    void namesComeFromTheShareThePlaylistOrTheClock()
    {
        PlaylistRepoFixture f;
        TvPlaylist named = stepsOfViews({ TvDisplayRole::top8 });
        named.name = QStringLiteral("Own name");
        QCOMPARE(f.save(named).name.value(), QStringLiteral("Own name"));
        // An empty name given with the share still counts as given and wins over the playlist's
        // own.
        QCOMPARE(f.save(named, QString()).name.value(), QString());
        // This is the third save, so the clock stands at 09:05:30 plus three minutes, 09:08:30,
        // and the default name leaves out the seconds.
        QCOMPARE(f.save(stepsOfViews({ TvDisplayRole::top8 })).name.value(),
            QStringLiteral("Playlist 2026-03-14 09:08"));
    }

    // The rows fail at different depths: valid JSON that is no list, text that does not parse, and
    // a list whose step has a view of the wrong type.
    void brokenRowIsSkippedAndTheOthersListed_data()
    {
        QTest::addColumn<QString>("stepsJson");
        QTest::newRow("not a list") << R"({"view":"top8"})";
        QTest::newRow("not JSON") << "[{";
        QTest::newRow("step with a numeric view") << R"([{"view":3}])";
    }

    void brokenRowIsSkippedAndTheOthersListed()
    {
        QFETCH(QString, stepsJson);
        tarvex::test::LogCapture log;
        PlaylistRepoFixture f;
        // Saving the good row first also creates the table that the INSERT below needs.
        f.save(stepsOfViews({ TvDisplayRole::top8 }), QStringLiteral("Good"));
        // The bad last date is not what gets the row skipped, as unreadable dates alone are
        // tolerated; the steps are.
        const QList<Json> args { Json("bad"), Json("Bad"), Json(stepsJson), Json("2026-03-14T09:00:00.000"),
            Json("not a date") };
        f.db().execute(QStringLiteral("INSERT INTO tv_playlists VALUES (?, ?, ?, ?, ?)"), args);
        const QList<TvPlaylist> listed = f.list();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().name.value(), QStringLiteral("Good"));
        QVERIFY(log.contains(QStringLiteral("[PlaylistRepo] Skipping playlist bad")));
    }

    void unreadableDatesAreAbsent()
    {
        PlaylistRepoFixture f;
        // Called only to have the table created before the INSERT.
        f.list();
        // The steps are a valid empty list, so the two dates are the only odd values. The row
        // stays listed and its dates are left unset.
        const QList<Json> args { Json("d"), Json("Dated"), Json("[]"), Json("yesterday"), Json("") };
        f.db().execute(QStringLiteral("INSERT INTO tv_playlists VALUES (?, ?, ?, ?, ?)"), args);
        const QList<TvPlaylist> listed = f.list();
        QCOMPARE(listed.size(), 1);
        QVERIFY(!listed.first().createdAt);
        QVERIFY(!listed.first().updatedAt);
    }

    void deleteLogsAlsoForAnUnknownId()
    {
        tarvex::test::LogCapture log;
        PlaylistRepoFixture f;
        const TvPlaylist saved = f.save(stepsOfViews({ TvDisplayRole::top8 }), QStringLiteral("One"));
        // Deleting an id that is not there still counts as done and is logged, and the saved row
        // stays.
        QVERIFY(run(f.repo.deleteTvPlaylistRow(QStringLiteral("missing")))->done);
        QCOMPARE(f.list().size(), 1);
        QVERIFY(log.contains(QStringLiteral("[PlaylistRepo] Deleted missing")));
        QVERIFY(run(f.repo.deleteTvPlaylistRow(saved.id.value()))->done);
        QVERIFY(f.list().isEmpty());
    }

    // Five addresses keeping their whole share fill the library: a TV of another address still gets
    // a place, taken from the oldest row of an address keeping the most. The officer's own rows
    // (of no address) never give way.
    void aFullLibraryIsTheRangesNotAFewAddresses()
    {
        tarvex::test::LogCapture log;
        PlaylistRepoFixture f;
        const TvPlaylist playlist = stepsOfViews({ TvDisplayRole::top8 });
        // Each share comes one second after the last, so the oldest row is well defined. The
        // playlist has no id, so each share asks for a new row. A refusal is an ordinary outcome
        // with saved empty and a reason in refusal, while a missing outcome throws at value().
        const auto share = [&](const QString& tvId, const QString& address) {
            f.now = f.now.addSecs(1);
            return run(f.repo.saveSharedPlaylist(playlist, std::nullopt, tvId, address))->value.value();
        };
        const int perAddress = PlaylistRepo::kMaxPlaylistsPerAddress;
        // The shares fill the library exactly only if the per-address limit divides the total; the
        // size check after the loops would show a remainder.
        const int addresses = PlaylistRepo::kMaxPlaylists / perAddress;
        for (int a = 0; a < addresses; ++a) {
            for (int i = 0; i < perAddress; ++i) {
                // Each address splits its shares between two TVs, by even and odd i. The addresses
                // end in 2 and up, which leaves 1 free for the hall.
                const QString tvId = QStringLiteral("tv-%1-%2").arg(a).arg(i % 2);
                const PlaylistRepo::ShareOutcome outcome
                    = share(tvId, QStringLiteral("127.0.0.%1").arg(2 + a));
                QVERIFY2(outcome.saved, qPrintable(outcome.refusal));
            }
        }
        QCOMPARE(f.list().size(), PlaylistRepo::kMaxPlaylists);
        const PlaylistRepo::ShareOutcome hall = share(QStringLiteral("tv-hall"), QStringLiteral("127.0.0.1"));
        QVERIFY2(hall.saved, qPrintable(hall.refusal));
        // The size has not changed, so one row went out for the one that came in.
        QCOMPARE(f.list().size(), PlaylistRepo::kMaxPlaylists);
        QVERIFY(log.contains(
            QStringLiteral(" gives its place to a share from 127.0.0.1 (%1 kept by ").arg(perAddress)));
        const auto stored = [&](const QString& id) {
            for (const TvPlaylist& each : f.list()) {
                if (each.id == id) {
                    return true;
                }
            }
            return false;
        };
        // The row given up must be an old one, not the share just saved.
        QVERIFY(stored(hall.saved->id.value()));
        // Shares go on taking places until the address would keep as many as the busiest: then the
        // library refuses, and no address keeps more than one above it.
        PlaylistRepo::ShareOutcome last = hall;
        // Starts at 1 because the hall has already made one share. The cap of 200 ends the loop if
        // no refusal comes, and the check after it then fails instead of the test hanging.
        int shares = 1;
        while (last.saved && shares < 200) {
            last = share(QStringLiteral("tv-hall-%1").arg(shares % 4), QStringLiteral("127.0.0.1"));
            ++shares;
        }
        QVERIFY(!last.saved);
        QCOMPARE(last.refusal, QStringLiteral("the library already holds 500 playlists, the most it keeps"));
        QCOMPARE(f.list().size(), PlaylistRepo::kMaxPlaylists);
        // Counts are taken from the table of origins, which holds the address behind each share.
        const qint64 hallKept = f.db()
                                    .queryValue(QStringLiteral("SELECT COUNT(*) FROM tv_playlist_origins WHERE address = ?"),
                                        { Json("127.0.0.1") })
                                    .get<qint64>();
        const qint64 most = f.db()
                                .queryValue(QStringLiteral("SELECT MAX(kept) FROM (SELECT COUNT(*) AS kept FROM "
                                                           "tv_playlist_origins GROUP BY address)"))
                                .get<qint64>();
        // If five addresses start with 100 each, the hall can reach 83 while the others hold 417,
        // the busiest 84. One more would bring the hall level at 84, so it is refused, and the
        // busiest is one above it.
        QVERIFY2(most <= hallKept + 1, qPrintable(QStringLiteral("%1 against %2").arg(most).arg(hallKept)));

        // A library full of the officer's own playlists refuses a share.
        PlaylistRepoFixture officer;
        // These go through the plain save and belong to no address, so there is no row to take a
        // place from. Even an address that keeps nothing yet is refused.
        for (int i = 0; i < PlaylistRepo::kMaxPlaylists; ++i) {
            officer.save(playlist);
        }
        officer.now = officer.now.addSecs(1);
        const PlaylistRepo::ShareOutcome refused
            = run(officer.repo.saveSharedPlaylist(
                      playlist, std::nullopt, QStringLiteral("tv-x"), QStringLiteral("127.0.0.2")))
                  ->value.value();
        QVERIFY(!refused.saved);
        QCOMPARE(
            refused.refusal, QStringLiteral("the library already holds 500 playlists, the most it keeps"));
    }

    void sharedPlaylistsAreBounded_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<bool>("refused");
        // Both limits are inclusive. Each refused row goes past one limit only, so neither check
        // can hide behind the other.
        QTest::newRow("at the limits") << 1000 << 200 << false;
        QTest::newRow("1,001 steps") << 1001 << 10 << true;
        QTest::newRow("201 characters") << 3 << 201 << true;
    }

    void sharedPlaylistsAreBounded()
    {
        QFETCH(int, steps);
        QFETCH(int, nameLength);
        QFETCH(bool, refused);
        TvPlaylist playlist;
        // resize fills in default steps, as only their number matters here. The refusal is static
        // and needs no database, so no fixture is built.
        playlist.steps.resize(steps);
        QCOMPARE(
            PlaylistRepo::sharedPlaylistRefusal(playlist, QString(nameLength, QLatin1Char('n'))).has_value(),
            refused);
    }
};

TARVEX_TEST_MAIN(tst_PlaylistRepo)
#include "tst_playlist_repo.moc"
