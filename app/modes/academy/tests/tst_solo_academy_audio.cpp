/*
 * Checks that the solo academy's break music is wanted only once its player has tracks, and that
 * release withdraws the request. The recording factory counts the players made, so silence can be
 * checked without sound.
 */
#include "modes/academy/solo_academy_audio.h"
#include "platform/preference_store.h"
#include "recording_sound_player.h"
#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"
#include <QTest>

using namespace tarvex;

class tst_SoloAcademyAudio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBreakPlayerStaysSilentUntilItHasTracks()
    {
        tarvex::test::TestHome home;
        PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        audio::test::RecordingPlayerFactory players;
        academy::SoloAcademyAudio sounds(preferences, players.factory());
        QVERIFY(sounds.breakPlayer().tracks().isEmpty());
        sounds.breakPlayer().startOrResume();
        QVERIFY(!sounds.playWanted());
        // Starting with an empty track list must not even create a player.
        QCOMPARE(players.created(), 0);

        // Given tracks, it is the same break player as the range final's; leaving stops wanting it.
        sounds.breakPlayer().replaceTracks(audio::builtInBreakTracks());
        sounds.breakPlayer().startOrResume();
        QVERIFY(sounds.playWanted());
        sounds.release();
        QVERIFY(!sounds.playWanted());
        QCOMPARE(sounds.releaseCount(), 1);
        // Release stops the wish to play but leaves the track loaded.
        QVERIFY(sounds.breakPlayer().trackLoaded());
    }
};

TARVEX_TEST_MAIN(tst_SoloAcademyAudio)
#include "tst_solo_academy_audio.moc"
