/*
 * Plays each cue through recording players and checks that the flash appears in the right colour,
 * fills its view and goes away by itself.
 */
#include "audio/ui/cue_flash.h"
#include "recording_sound_player.h"
#include "run_task.h"
#include "tests/support/event_loop.h"

#include <QImage>
#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::audio::AudioCue25m;
using tarvex::audio::test::RecordingPlayerFactory;
using tarvex::audio::ui::CueFlash;

class tst_CueFlash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flashesWithEachCue_data()
    {
        QTest::addColumn<bool>("start");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("start is green") << true << QColor(0x2E, 0x7D, 0x32, 150);
        QTest::newRow("stop is red") << false << QColor(0xC6, 0x28, 0x28, 150);
    }

    void flashesWithEachCue()
    {
        QFETCH(bool, start);
        QFETCH(QColor, colour);
        RecordingPlayerFactory players;
        AudioCue25m cues(players.factory());
        QWidget view;
        view.resize(200, 120);
        // The view owns the flash and is declared after cues, so both are gone before the cues
        // they listen to.
        auto* flash = new CueFlash(cues, &view);
        view.show();
        QVERIFY(!flash->isVisible());
        QVERIFY(tarvex::audio::test::runTask(start ? cues.playStartBeep() : cues.playStopBeep()));
        QVERIFY(flash->isVisible());
        QVERIFY(flash->isFlashing());
        QCOMPARE(flash->geometry(), view.rect());
        QCOMPARE(flash->flashColor(), colour);
        const QImage shot = view.grab().toImage();
        // The centre of the 200 by 120 view. The colour is translucent and mixes with what lies
        // below, so the test asks for a change and not for an exact colour.
        QVERIFY(shot.pixelColor(100, 60) != view.palette().window().color());
        // Leaves ample time beyond the 600 ms of a flash.
        QVERIFY(tarvex::test::waitUntil([flash] { return !flash->isVisible(); }, 2000));
    }
};

TARVEX_TEST_MAIN(tst_CueFlash)
#include "tst_cue_flash.moc"
