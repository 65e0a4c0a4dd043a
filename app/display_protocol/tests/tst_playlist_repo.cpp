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
    PlaylistRepoFixture()
        : helper(tarvex::storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) })
        , repo(helper, [this] { return now; })
    {
    }

    QList<TvPlaylist> list() { return run(repo.listTvPlaylists())->value.value_or(QList<TvPlaylist>()); }
    TvPlaylist save(const TvPlaylist& playlist, std::optional<QString> name = std::nullopt)
    {
        now = now.addSecs(60);
        auto saved = run(repo.saveTvPlaylistRow(playlist, std::move(name)));
        return saved->value.value_or(TvPlaylist {});
    }
    tarvex::storage::Database& db() { return *run(helper.database())->value.value(); }

    tarvex::test::TestHome home;
    tarvex::storage::DatabaseHelper helper;
    QDateTime now { QDate(2026, 3, 14), QTime(9, 5, 30) };
    PlaylistRepo repo;
};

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
        QVERIFY(f.list().isEmpty());
        QVERIFY(f.list().isEmpty());
        QCOMPARE(log.count(QStringLiteral("[PlaylistRepo] Table ready")), 1);
        QCOMPARE(f.db().columnNames(QStringLiteral("tv_playlists")),
            QStringList({ "id", "name", "stepsJson", "createdAt", "updatedAt" }));
    }

    void sharesWithoutIdAreNewRowsAndWithIdReplace()
    {
        PlaylistRepoFixture f;
        TvPlaylist playlist = stepsOfViews({ TvDisplayRole::top8, TvDisplayRole::finals });
        const TvPlaylist first = f.save(playlist, QStringLiteral("Hall"));
        const TvPlaylist second = f.save(playlist, QStringLiteral("Hall"));
        QVERIFY(!QUuid::fromString(first.id.value()).isNull());
        QCOMPARE(first.id->size(), 36);
        QVERIFY(first.id != second.id);
        QCOMPARE(f.list().size(), 2);

        // Shared again under the first id: replaced, its creation the time of this share, and on top.
        TvPlaylist again = stepsOfViews({ TvDisplayRole::operations });
        again.id = first.id;
        const TvPlaylist replaced = f.save(again, QStringLiteral("Renamed"));
        QCOMPARE(replaced.createdAt.value(), f.now);
        const QList<TvPlaylist> listed = f.list();
        QCOMPARE(listed.size(), 2);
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
        QCOMPARE(f.save(named, QString()).name.value(), QString());
        QCOMPARE(f.save(stepsOfViews({ TvDisplayRole::top8 })).name.value(),
            QStringLiteral("Playlist 2026-03-14 09:08"));
    }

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
        f.save(stepsOfViews({ TvDisplayRole::top8 }), QStringLiteral("Good"));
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
        f.list();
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
        QVERIFY(run(f.repo.deleteTvPlaylistRow(QStringLiteral("missing")))->done);
        QCOMPARE(f.list().size(), 1);
        QVERIFY(log.contains(QStringLiteral("[PlaylistRepo] Deleted missing")));
        QVERIFY(run(f.repo.deleteTvPlaylistRow(saved.id.value()))->done);
        QVERIFY(f.list().isEmpty());
    }

    void sharedPlaylistsAreBounded_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<bool>("refused");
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
        playlist.steps.resize(steps);
        QCOMPARE(
            PlaylistRepo::sharedPlaylistRefusal(playlist, QString(nameLength, QLatin1Char('n'))).has_value(),
            refused);
    }
};

TARVEX_TEST_MAIN(tst_PlaylistRepo)
#include "tst_playlist_repo.moc"
