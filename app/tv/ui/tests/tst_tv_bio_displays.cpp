/*
 * Builds the widgets that show a shooter's biometrics from hand-made values and compares the
 * figures, bar share, colours and visibility they report with expected ones. The chip is also put
 * in a window and painted, so that what it reports is held against what is drawn. The row and the
 * review block are given a second set of inputs as well, to show that nothing of the first set
 * stays behind. Each data-driven slot takes its rows from the slot of the same name ending in
 * _data, which Qt Test calls first; the types named in QFETCH must match those of the columns.
 */
#include "tv/ui/tv_bio_chip.h"

#include "shell/ui/bundled_fonts.h"
#include "shell/ui/manual_ticker.h"
#include "target/ui/tv_bio_block.h"
#include "target/ui/tv_live_focus_block.h"
#include "target/ui/tv_shot_bio_row.h"
#include "target/ui/tv_shot_review_block.h"

#include <QLabel>
#include <QTest>

#include "tests/support/painted_texts.h"
#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using namespace tarvex::tv;

class tst_TvBioDisplays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots, so the fonts are in place before any widget measures or
    // paints its text.
    void initTestCase() { tarvex::shell::registerBundledFonts(); }

    // The bar is the focus as a share of 100 held between 0 and 1, while the figure stays as it
    // came: 64 gives 0.64, 130 gives a full bar beside "130", and -4 an empty bar beside "-4".
    void theChip_data()
    {
        QTest::addColumn<int>("focus");
        QTest::addColumn<std::optional<int>>("bpm");
        QTest::addColumn<double>("bar");
        QTest::addColumn<QStringList>("figures");

        QTest::newRow("focus and heart")
            << 64 << std::optional<int>(72) << 0.64 << QStringList { "64", "72" };
        QTest::newRow("above 100") << 130 << std::optional<int>() << 1.0 << QStringList { "130" };
        QTest::newRow("below 0") << -4 << std::optional<int>() << 0.0 << QStringList { "-4" };
    }

    void theChip()
    {
        QFETCH(int, focus);
        QFETCH(std::optional<int>, bpm);
        QFETCH(double, bar);
        QFETCH(QStringList, figures);

        TvBioChip chip(LaneBioStatus { focus, bpm, true, std::nullopt }, 14);
        QCOMPARE(chip.barShare(), bar);
        QCOMPARE(chip.figures(), figures);
        // The heart and its figure widen the chip.
        const TvBioChip without(LaneBioStatus { focus, std::nullopt, true, std::nullopt }, 14);
        // Where the row has no heart rate both chips are built alike, so the widths must be equal
        // and the comparison false; one line covers both directions.
        QCOMPARE(chip.sizeHint().width() > without.sizeHint().width(), bpm.has_value());

        // Without a status the chip asks for no room at all, so a layout that holds it leaves no
        // gap.
        const TvBioChip none(std::nullopt, 14);
        QCOMPARE(none.sizeHint(), QSize(0, 0));
        QVERIFY(none.figures().isEmpty());

        // Its figures read on a tile's dark face.
        QWidget tile;
        tile.setStyleSheet(QStringLiteral("background: #161B22;"));
        auto* shown = new TvBioChip(LaneBioStatus { focus, bpm, true, std::nullopt }, 14, &tile);
        shown->resize(shown->sizeHint());
        // Eight pixels more each way, with the chip moved in by four, leave an even margin of the
        // tile's own colour around it.
        tile.resize(shown->size() + QSize(8, 8));
        shown->move(4, 4);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        // As many texts must be painted as the chip reports figures, which ties figures() to the
        // real drawing.
        QCOMPARE(tarvex::test::paintedTexts(*shown).size(), figures.size());
        const QStringList faults = tarvex::test::unreadablePaintedTexts(*shown);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Each value has its own form: focus gets a percent sign, the heart rate stands bare, and the
    // blink turns from milliseconds to seconds with one decimal, 2340 becoming "2.3s". An emg of
    // false adds no item, just like a missing one; only true adds "touch".
    void theShotRow_data()
    {
        QTest::addColumn<std::optional<int>>("focus");
        QTest::addColumn<std::optional<int>>("bpm");
        QTest::addColumn<std::optional<int>>("blinkMs");
        QTest::addColumn<std::optional<bool>>("emg");
        QTest::addColumn<QStringList>("shown");

        const std::optional<int> none;
        QTest::newRow("focus alone") << std::optional<int>(72) << none << none << std::optional<bool>()
                                     << QStringList { "72%" };
        QTest::newRow("blink in seconds")
            << none << none << std::optional<int>(2340) << std::optional<bool>() << QStringList { "2.3s" };
        QTest::newRow("trigger not clean") << std::optional<int>(72) << std::optional<int>(64) << none
                                           << std::optional<bool>(false) << QStringList { "72%", "64" };
        QTest::newRow("everything") << std::optional<int>(72) << std::optional<int>(64)
                                    << std::optional<int>(2340) << std::optional<bool>(true)
                                    << QStringList { "72%", "64", "2.3s", "touch" };
    }

    void theShotRow()
    {
        QFETCH(std::optional<int>, focus);
        QFETCH(std::optional<int>, bpm);
        QFETCH(std::optional<int>, blinkMs);
        QFETCH(std::optional<bool>, emg);
        QFETCH(QStringList, shown);

        tarvex::target::ShotBioSnapshot shot;
        shot.shot = 4;
        shot.focusAtShot = focus;
        shot.bpmAtShot = bpm;
        shot.blinkMsBefore = blinkMs;
        shot.emgOk = emg;
        tarvex::target::TvShotBioRow row(shot, 16);
        QCOMPARE(row.shownItems(), shown);
        // A later shot of the same row shows only its own values.
        row.setInputs(tarvex::target::ShotBioSnapshot {}, 16);
        QVERIFY(row.shownItems().isEmpty());
    }

    // One point makes no line, so the curve { 72 } hides the trace while the figure row still
    // shows "72%". With { 60, 72 } the same block must bring the trace back through setInputs,
    // without being built anew.
    void aSingleValueCurveLeavesTheReviewItsRow()
    {
        tarvex::target::ShotBioSnapshot shot;
        shot.shot = 2;
        shot.focusAtShot = 72;
        shot.focusCurve = { 72 };
        tarvex::target::TvShotReviewBlock review(shot, 16);
        QVERIFY(!review.showsFocusTrace());
        QCOMPARE(review.bioRow()->shownItems(), QStringList { "72%" });
        shot.focusCurve = { 60, 72 };
        review.setInputs(shot, 16);
        QVERIFY(review.showsFocusTrace());
    }

    void theLiveHeartDimsWithoutAHeartRate_data()
    {
        QTest::addColumn<std::optional<int>>("bpm");
        QTest::addColumn<bool>("red");

        QTest::newRow("heart rate") << std::optional<int>(70) << true;
        QTest::newRow("none") << std::optional<int>() << false;
    }

    // One flag drives three checks: with a heart rate the heart is the full red and its label is
    // not hidden; without one the heart is another colour, less than half opaque, and the label is
    // hidden.
    void theLiveHeartDimsWithoutAHeartRate()
    {
        QFETCH(std::optional<int>, bpm);
        QFETCH(bool, red);

        // The block is given the ticker's address, so the ticker is declared first: locals are
        // destroyed in reverse order and it outlives the block.
        tarvex::shell::ManualTicker ticker;
        tarvex::target::TvLiveFocusBlock::Inputs inputs;
        inputs.live = { 55, bpm, true, std::nullopt };
        // The shown focus is rounded to the nearest whole number: 54.6 reads "55", where cutting
        // the decimals off would give "54".
        inputs.shownFocus = 54.6;
        tarvex::target::TvLiveFocusBlock block(inputs, &ticker);
        QCOMPARE(block.focusText(), QStringLiteral("55"));
        QCOMPARE(block.heartColour() == QColor(0xFF, 0x52, 0x52), red);
        QCOMPARE(block.heartColour().alphaF() < 0.5, !red);
        // The block is not put on screen here, so isVisible would be false in both rows; isHidden
        // tells whether the label itself was hidden.
        auto* figure = block.findChild<QLabel*>(QStringLiteral("tvBioBpm"));
        QCOMPARE(figure->isHidden(), !red);
    }
};

TARVEX_TEST_MAIN(tst_TvBioDisplays)
#include "tst_tv_bio_displays.moc"
