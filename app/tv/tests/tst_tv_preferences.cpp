/*
 * Tests how the TV's settings, identity, last role and playlists are stored in a PreferenceStore
 * and read back. Each storing test uses a prefs.ini in its own TestHome, so no keys carry over
 * from one to the next. Some values go in through the functions under test and others are written
 * raw under their tv_keys, which allows text that those functions would not produce.
 */
#include "tv/tv_preferences.h"

#include "tests/support/test_home.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using namespace tarvex::tv;
using tarvex::Json;
using tarvex::PreferenceStore;

class tst_TvPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshMachineReadsTheDefaults()
    {
        tarvex::test::TestHome home;
        PreferenceStore prefs(home.filePath(QStringLiteral("prefs.ini")));
        const TvSettings settings = loadTvSettings(prefs);
        QCOMPARE(settings.tvNumber, 0);
        QVERIFY(!settings.serverIp);
        QCOMPARE(settings.lastRole, TvDisplayRole::leaderboard);
        QVERIFY(settings.autoConnect);
        // Auto-connect is switched on by default but cannot act until a TV number and an address
        // are known.
        QVERIFY(!settings.canAutoConnect());
        // Loading must not write the defaults back, so the store still has no keys.
        QVERIFY(prefs.allKeys().isEmpty());
    }

    void canAutoConnect_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("autoConnect");
        QTest::addColumn<bool>("connects");
        QTest::newRow("all set") << 3 << "127.0.0.2" << true << true;
        QTest::newRow("number rejected") << 0 << "127.0.0.2" << true << false;
        QTest::newRow("empty address") << 3 << "" << true << false;
        // The null QString stands for no address and the empty one above for a stored but blank
        // address. The test turns only the null one into nullopt, so both states are covered.
        QTest::newRow("no address") << 3 << QString() << true << false;
        QTest::newRow("switched off") << 3 << "127.0.0.2" << false << false;
    }

    void canAutoConnect()
    {
        QFETCH(int, number);
        QFETCH(QString, ip);
        QFETCH(bool, autoConnect);
        QFETCH(bool, connects);
        const TvSettings settings { number, ip.isNull() ? std::nullopt : std::optional<QString>(ip),
            TvDisplayRole::leaderboard, autoConnect };
        QCOMPARE(settings.canAutoConnect(), connects);
    }

    void connectionStoresAndKeepsTheIdentity()
    {
        tarvex::test::TestHome home;
        const QString file = home.filePath(QStringLiteral("prefs.ini"));
        {
            PreferenceStore prefs(file);
            // Switched off first so that the check below proves that remembering a connection
            // switches it on again.
            turnOffTvAutoConnect(prefs);
            const TvIdentity first
                = rememberTvConnection(prefs, QStringLiteral("127.0.0.2"), 4, 1765000000123);
            QCOMPARE(first.tvId, QStringLiteral("tv-1765000000123"));
            QCOMPARE(first.name, QStringLiteral("TV Display"));
            QVERIFY(loadTvSettings(prefs).canAutoConnect());
            // Stands for a name given to the TV later, which the next connection must not set back
            // to "TV Display".
            prefs.setString(QLatin1String(tv_keys::name), QStringLiteral("Hall TV"));
            prefs.sync();
        }
        // The first store has gone out of scope, so what is read here comes from the file and not
        // from its memory.
        PreferenceStore again(file);
        // The later time must not produce a new id: the time is used only when no id is stored.
        // The address is replaced all the same.
        const TvIdentity second = rememberTvConnection(again, QStringLiteral("127.0.0.3"), 5, 1765999999999);
        QCOMPARE(second.tvId, QStringLiteral("tv-1765000000123"));
        QCOMPARE(second.name, QStringLiteral("Hall TV"));
        QCOMPARE(loadTvSettings(again).serverIp.value(), QStringLiteral("127.0.0.3"));
        // With the id gone the next connection makes a new one from the time it is given, so 42
        // yields "tv-42".
        again.remove(QLatin1String(tv_keys::id));
        QCOMPARE(
            rememberTvConnection(again, QStringLiteral("127.0.0.3"), 5, 42).tvId, QStringLiteral("tv-42"));
    }

    void lastRoleAndFilterText_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("text");
        QTest::newRow("auto") << "auto"
                              << "auto" << QString() << QString();
        // Role names are matched with their case; one that is not recognised reads as leaderboard.
        QTest::newRow("misspelt") << "singlelane"
                                  << "leaderboard" << QString() << QString();
        // The filter is stored without quotes around its keys and with a space after each colon
        // and comma, so the stored text is no longer JSON.
        QTest::newRow("single lane") << "singleLane"
                                     << "singleLane"
                                     << R"({"lane":3})"
                                     << "{lane: 3}";
        QTest::newRow("lane group") << "laneGroup"
                                    << "laneGroup"
                                    << R"({"lanes":[1,2,3]})"
                                    << "{lanes: [1, 2, 3]}";
    }

    void lastRoleAndFilterText()
    {
        QFETCH(QString, role);
        QFETCH(QString, readBack);
        QFETCH(QString, filter);
        QFETCH(QString, text);
        tarvex::test::TestHome home;
        PreferenceStore prefs(home.filePath(QStringLiteral("prefs.ini")));
        // Written raw because a misspelt role has no enum value that could be saved through
        // rememberTvRole.
        prefs.setString(QLatin1String(tv_keys::lastRole), role);
        QCOMPARE(tvDisplayRoleName(loadTvSettings(prefs).lastRole), readBack);
        std::optional<Json> parsed;
        // A null filter stays nullopt, and the stored text must then read back as empty.
        if (!filter.isNull()) {
            parsed = Json::parse(filter.toStdString());
        }
        rememberTvRole(prefs, loadTvSettings(prefs).lastRole, parsed);
        QCOMPARE(prefs.getString(QLatin1String(tv_keys::lastFilter)), text);
    }

    void playlistsInThePreferences()
    {
        tarvex::test::TestHome home;
        PreferenceStore prefs(home.filePath(QStringLiteral("prefs.ini")));
        TvPlaylist playlist;
        playlist.id = QStringLiteral("p1");
        playlist.steps.append(PlaylistStep { TvDisplayRole::finals, std::nullopt, 30 });
        saveTvPlaylist(prefs, playlist);
        // The comparison is on the text, so the order of the keys matters too. A step without a
        // config is written with null, and the playlist's id is not part of the stored value.
        QCOMPARE(prefs.getString(QLatin1String(tv_keys::playlist)),
            QStringLiteral(R"([{"view":"finals","config":null,"durationSeconds":30}])"));
        // Saving a playlist without steps removes the key instead of storing an empty list.
        saveTvPlaylist(prefs, TvPlaylist {});
        QVERIFY(!prefs.contains(QLatin1String(tv_keys::playlist)));

        QVERIFY(loadSavedTvPlaylists(prefs).isEmpty());
        // Neither entry is complete: one has no name and a step with only a view, the other has no
        // id and no steps. Both must load.
        prefs.setString(QLatin1String(tv_keys::savedPlaylists),
            QStringLiteral(R"([{"id":"a","steps":[{"view":"top8"}]},{"name":"b","steps":[]}])"));
        const QList<TvPlaylist> saved = loadSavedTvPlaylists(prefs);
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.first().steps.first().view, TvDisplayRole::top8);
        // In order: text that is not JSON, an object where a list is expected, and a list whose
        // second entry has steps of the wrong type. The last shows that one bad entry empties the
        // whole result, including the good entry before it.
        for (const QString& broken : { QStringLiteral("not json"), QStringLiteral(R"({"steps":[]})"),
                 QStringLiteral(R"([{"steps":[]},{"steps":"x"}])") }) {
            prefs.setString(QLatin1String(tv_keys::savedPlaylists), broken);
            QVERIFY2(loadSavedTvPlaylists(prefs).isEmpty(), qPrintable(broken));
        }
    }
};

TARVEX_TEST_MAIN(tst_TvPreferences)
#include "tst_tv_preferences.moc"
