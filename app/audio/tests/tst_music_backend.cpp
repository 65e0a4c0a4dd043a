/*
 * Drives MusicBackend and the two sources of its tracks, the built-in break tracks and the
 * operator's own music folder. Apart from the first test, which uses the real player, the backend
 * gets a RecordingPlayerFactory, so the checks are on the calls made to a player and not on sound.
 * Failures are read back from the log through LogCapture, and tests that need files work in a
 * TestHome.
 */
#include "audio/built_in_sounds.h"
#include "audio/match_audio_mode.h"
#include "audio/music_backend.h"
#include "audio/music_track.h"
#include "recording_sound_player.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::audio::MusicBackend;
using tarvex::audio::MusicTrack;
using tarvex::audio::test::RecordingPlayerFactory;
using tarvex::test::LogCapture;

namespace
{

// A failed QVERIFY in here marks the running test as failed but returns only from this helper, so
// the caller still carries on to its next line.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class tst_MusicBackend : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // No sound server to reach, whatever this machine runs: the real
        // player below then sees no audio output at all.
        qputenv("PULSE_SERVER", "unix:/nonexistent/tarvex-test-no-sound-server");
    }

    // Qt's media back ends crash the process when they play with no audio
    // output: the track is skipped with the backend's failure line instead.
    void withoutAnAudioOutputTheRealPlayerSkipsTheTrack()
    {
        // Declared before the backend so that it is already capturing when play reports its
        // failure, and goes out of scope after the backend does.
        LogCapture log;
        MusicBackend backend;
        const MusicTrack track = tarvex::audio::builtInBreakTracks().first();
        backend.play(track, 0.6);
        // With the track skipped there is nothing to control, yet these three calls must still be
        // harmless.
        backend.pause();
        backend.resume();
        backend.stop();
        // Runs the event loop for a moment, so that anything the calls above have queued happens
        // inside this test.
        QTest::qWait(200);
        QVERIFY2(log.contains(QStringLiteral("MusicBackend.play(") + track.path + QStringLiteral(") failed: no audio output device")),
            qPrintable(log.lines().join('\n')));
    }

    void firstListingCreatesTheFolder()
    {
        tarvex::test::TestHome home;
        const QString folder = home.filePath("Documents/Tarvex Music");
        // Without this check the last one could pass on a folder that was there before the
        // listing.
        QVERIFY(!QDir(folder).exists());
        QVERIFY(tarvex::audio::loadOperatorMusicTracks().isEmpty());
        QVERIFY(QDir(folder).exists());
    }

    void listsAudioFilesSortedByPath()
    {
        tarvex::test::TestHome home;
        const QString folder = home.filePath("Documents/Tarvex Music");
        // A directory with a music file's name: it must stay out of the list, so matching the
        // extension alone is not enough.
        QVERIFY(QDir().mkpath(folder + "/x.mp3"));
        // The upper-case extension must match too. The files are made in an order other than the
        // expected one, so the order of the result comes from sorting.
        touch(folder + "/song.MP3");
        touch(folder + "/notes.txt");
        touch(folder + "/b track.m4a");
        touch(folder + "/a.wav");
        touch(folder + "/c.aac");
        const QList<MusicTrack> tracks = tarvex::audio::loadOperatorMusicTracks();
        QStringList paths;
        for (const MusicTrack& track : tracks) {
            QVERIFY(!track.isAsset);
            // Paths are compared relative to the folder because the home folder in front of them
            // belongs to this run.
            paths.append(QDir(folder).relativeFilePath(track.path));
        }
        QCOMPARE(paths, QStringList({ "a.wav", "b track.m4a", "c.aac", "song.MP3" }));
    }

    void builtInTracksAreThere()
    {
        const QList<MusicTrack> tracks = tarvex::audio::builtInBreakTracks();
        QCOMPARE(tracks.size(), 4);
        for (const MusicTrack& track : tracks) {
            QVERIFY(track.isAsset);
            QVERIFY2(tarvex::audio::BuiltInSounds::exists(track.path), qPrintable(track.path));
        }
        QCOMPARE(tracks.first().path, QStringLiteral("sounds/music/break_track_1.wav"));
    }

    void playsAtTheMusicVolumeFromTheStart()
    {
        RecordingPlayerFactory players;
        MusicBackend backend(players.factory());
        int completions = 0;
        backend.setCompletionCallback([&completions] { ++completions; });
        // Index 1 is the second track, hence break_track_2 below. The requested 1.0 reaches the
        // player as 0.60, and the stop comes first even though nothing has played yet.
        backend.play(tarvex::audio::builtInBreakTracks().at(1), 1.0);
        auto* player = players.player(0);
        QCOMPARE(player->calls,
            QStringList(
                { "stop", "setSource qrc:/sounds/music/break_track_2.wav", "setVolume 0.60", "play" }));
        // The callback stays set after it has run: two ends give two completions.
        player->finish();
        player->finish();
        QCOMPARE(completions, 2);

        backend.pause();
        backend.resume();
        backend.stop();
        // The first four calls are those of play, checked above; finish adds none of its own.
        QCOMPARE(player->calls.mid(4), QStringList({ "pause", "resume", "stop" }));
        backend.play(tarvex::audio::builtInBreakTracks().at(0), 0.2);
        // The second play reuses the first player instead of asking the factory for another.
        QCOMPARE(players.created(), 1);
    }

    void playsAnOperatorFile()
    {
        tarvex::test::TestHome home;
        touch(home.filePath("tune.mp3"));
        RecordingPlayerFactory players;
        MusicBackend backend(players.factory());
        // The false is isAsset, so the path becomes a local file URL and not a qrc one.
        backend.play({ home.filePath("tune.mp3"), false }, 0.6);
        QCOMPARE(players.player(0)->source, QUrl::fromLocalFile(home.filePath("tune.mp3")));
    }

    void controlsBeforeAnyPlayDoNothing()
    {
        LogCapture log;
        RecordingPlayerFactory players;
        MusicBackend backend(players.factory());
        backend.pause();
        backend.resume();
        backend.stop();
        // A player is made by the first play and not by the constructor or the controls, which
        // also leave the log empty.
        QCOMPARE(players.created(), 0);
        QVERIFY(!backend.hasPlayer());
        QVERIFY(log.lines().isEmpty());
    }

    void missingTrackIsLogged()
    {
        LogCapture log;
        RecordingPlayerFactory players;
        MusicBackend backend(players.factory());
        backend.play({ QStringLiteral("sounds/music/none.wav"), true }, 0.6);
        QVERIFY(log.contains("MusicBackend.play(sounds/music/none.wav) failed: no built-in sound"));
    }

    void matchAudioModes()
    {
        using tarvex::audio::MatchAudioMode;
        QCOMPARE(tarvex::audio::matchAudioModeLabel(MatchAudioMode::off), QStringLiteral("Match audio off"));
        QCOMPARE(tarvex::audio::matchAudioModeLabel(MatchAudioMode::drums), QStringLiteral("Drums"));
        // The stored name carries the type name in front, unlike the label shown for the same kind
        // of value.
        QCOMPARE(
            tarvex::training::toStoredName(MatchAudioMode::music), QStringLiteral("MatchAudioMode.music"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_MusicBackend)
#include "tst_music_backend.moc"
