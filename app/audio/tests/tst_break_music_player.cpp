/*
 * Follows the break music through its states using a recording player: a track can be loaded or
 * not, and playing can be wanted or not, and the two are checked separately. startOrResume() loads
 * the current track or resumes a paused one, the end of a track moves the index on, and a new
 * track list or another mode stops the music and forgets the loaded track. Player calls are
 * compared in order, because a track is loaded by stop, setSource, setVolume and play.
 */
#include "audio/break_music_player.h"
#include "recording_sound_player.h"
#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"
#include <QDir>
#include <QFile>
#include <QTest>

using tarvex::audio::BreakMusicPlayer;
using tarvex::audio::MatchAudioMode;
using tarvex::audio::MusicTrack;
using tarvex::audio::test::RecordingPlayerFactory;

class tst_BreakMusicPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneOperatorFileLoopsTrackAfterTrack()
    {
        tarvex::test::TestHome home;
        const QString folder = home.filePath("Documents/Tarvex Music");
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + "/only.wav");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The recording player decodes nothing, so any content will do.
        file.write("x");
        file.close();
        RecordingPlayerFactory players;
        BreakMusicPlayer music(tarvex::audio::builtInBreakTracks(), players.factory());
        music.startOrResume();
        QVERIFY(music.trackLoaded());
        music.loadOperatorTracks();
        // The operator's file replaces the built-in tracks; it is not added to them.
        QCOMPARE(music.tracks(), QList<MusicTrack>({ { folder + "/only.wav", false } }));
        // New tracks stop the music.
        QVERIFY(!music.trackLoaded());
        QVERIFY(!music.playWanted());
        music.startOrResume();
        auto* player = players.player(0);
        const QUrl only = QUrl::fromLocalFile(folder + "/only.wav");
        QCOMPARE(player->source, only);
        // Cleared so that the next comparison shows only what the end of the track caused.
        player->calls.clear();
        player->finish();
        QCOMPARE(
            player->calls, QStringList({ "stop", "setSource " + only.toString(), "setVolume 0.60", "play" }));
        player->finish();
        QCOMPARE(player->calls.count("play"), 2);
        // With one track the next index wraps from 0 to 0, and the same file has to be loaded and
        // played again.
        QCOMPARE(music.currentIndex(), 0);
    }

    void noTrackMeansStartDoesNothing()
    {
        RecordingPlayerFactory players;
        BreakMusicPlayer music({}, players.factory());
        music.startOrResume();
        // With an empty list not even a player is created.
        QCOMPARE(players.created(), 0);
        QVERIFY(!music.playWanted());
        // An empty operator folder keeps what there is.
        tarvex::test::TestHome home;
        music.loadOperatorTracks();
        QVERIFY(music.tracks().isEmpty());
    }

    void pauseResumesTheLoadedTrackAndEndsMoveOn()
    {
        RecordingPlayerFactory players;
        BreakMusicPlayer music(tarvex::audio::builtInBreakTracks(), players.factory());
        music.startOrResume();
        auto* player = players.player(0);
        QCOMPARE(player->source, QUrl("qrc:/sounds/music/break_track_1.wav"));
        music.pause();
        music.startOrResume();
        // The first four calls loaded and started the track, so mid(4) leaves the pause and the
        // resume, with no second load.
        QCOMPARE(player->calls.mid(4), QStringList({ "pause", "resume" }));
        player->finish();
        QCOMPARE(music.currentIndex(), 1);
        QCOMPARE(player->source, QUrl("qrc:/sounds/music/break_track_2.wav"));
        // A track that ends while paused does not start the next one.
        music.pause();
        player->finish();
        // The index moves on to 2, but nothing is loaded and the player keeps the source of track
        // 2; the next track waits for startOrResume().
        QCOMPARE(music.currentIndex(), 2);
        QVERIFY(!music.trackLoaded());
        QCOMPARE(player->source, QUrl("qrc:/sounds/music/break_track_2.wav"));
    }

    // Leaving music mode stops the player and drops the track, and starting is refused until the
    // mode is music again. After dispose() a start has no effect even in music mode.
    void onlyMusicModePlays()
    {
        RecordingPlayerFactory players;
        BreakMusicPlayer music(tarvex::audio::builtInBreakTracks(), players.factory());
        music.startOrResume();
        music.setMode(MatchAudioMode::drums);
        QVERIFY(!music.trackLoaded());
        QVERIFY(!music.playWanted());
        QCOMPARE(players.player(0)->calls.last(), QStringLiteral("stop"));
        music.startOrResume();
        QVERIFY(!music.playWanted());
        music.setMode(MatchAudioMode::music);
        music.startOrResume();
        QVERIFY(music.playWanted());
        music.dispose();
        music.startOrResume();
        QVERIFY(!music.playWanted());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_BreakMusicPlayer)
#include "tst_break_music_player.moc"
