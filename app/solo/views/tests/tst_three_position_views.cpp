/*
 * Drives the three-position rifle views as real widgets and compares the text, colours and painted
 * pixels they show with expected values. Where a slot has a partner ending in _data, Qt Test runs
 * it once for each row of the table that partner fills, and QFETCH reads the columns back by name.
 * Enums cross the tables as int and are cast back in the test body. Painted signs are checked by
 * rendering the same kit icon in the same ink and size and comparing the images. Child widgets are
 * found by object name, so renaming one in a view breaks its test here.
 */
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "solo/views/position_change_card.h"
#include "solo/views/rifle_3p_progress_panel.h"
#include "solo/views/rifle_position_chip.h"
#include "solo/views/rifle_position_style.h"
#include "solo/views/sensor_reading_tile.h"
#include "solo/views/skip_sighting_dialog.h"
#include "solo/views/start_match_button.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>

#include <optional>
#include "tests/support/test_runner.h"

using namespace tarvex::solo;
using tarvex::training::Position3PPhase;
using tarvex::training::RiflePosition;

using Column = Rifle3PProgressPanel::Column;

// The tables below carry these two types in columns, which pass through Qt's meta-type system. The
// macro has to stand at global scope, ahead of the code that uses the types as columns.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(Column)

class tst_ThreePositionViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chip_data()
    {
        // Names and types here must match the QFETCH lines in chip(); a mismatch stops the test at
        // run time, not at compile time.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("shots");
        QTest::addColumn<bool>("initial");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QColor>("background");

        // The initial flag outranks the position: kneeling is passed, yet the label is the plain
        // "SIGHT" on a neutral dark face instead of a position's letter and colour.
        QTest::newRow("initial sighting") << int(RiflePosition::kneeling) << int(Position3PPhase::sighting) << 0
                                          << true << "SIGHT" << QString() << QColor(0x21, 0x26, 0x2D);
        // Sighting shots are not counted towards the match, so the count text is expected to be
        // empty. The face is the same green as in the prone match row: the phase changes the
        // label, not the colour.
        QTest::newRow("prone sighting") << int(RiflePosition::prone) << int(Position3PPhase::sighting) << 0 << false
                                        << "P-S" << QString() << QColor(0x3F, 0xB9, 0x50);
        QTest::newRow("prone match, 7 of 20") << int(RiflePosition::prone) << int(Position3PPhase::match) << 7
                                              << false << "P-M" << "7/20" << QColor(0x3F, 0xB9, 0x50);
        // A full position still shows its count, 20/20, rather than dropping it.
        QTest::newRow("standing match") << int(RiflePosition::standing) << int(Position3PPhase::match) << 20
                                        << false << "S-M" << "20/20" << QColor(0xF8, 0x51, 0x49);
    }

    void chip()
    {
        QFETCH(int, position);
        QFETCH(int, phase);
        QFETCH(int, shots);
        QFETCH(bool, initial);
        QFETCH(QString, label);
        QFETCH(QString, count);
        QFETCH(QColor, background);
        // The last value is the number of shots per position, fixed at 20, which is why the
        // expected counts end in "/20".
        RiflePositionChip chip({ RiflePosition(position), Position3PPhase(phase), shots, initial, 20 });
        QCOMPARE(chip.labelText(), label);
        QCOMPARE(chip.countText(), count);
        QCOMPARE(chip.background(), background);
    }

    void progressColumns_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("inPosition");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("initial");
        QTest::addColumn<QList<Column>>("columns");
        QTest::addColumn<QString>("totalText");

        // Each Column reads shots, done, active, in the order kneeling, prone, standing. Before
        // the match begins no column is active, although the position passed is already kneeling.
        // The total of 60 is three positions of 20 shots.
        QTest::newRow("start of a match") << int(RiflePosition::kneeling) << 0 << 0 << true
                                          << QList<Column> { { 0, false, false }, { 0, false, false }, { 0, false, false } }
                                          << "0 / 60 shots";
        // The change of position moves the active mark at once: prone is active with 0 shots,
        // while kneeling keeps its 20 and turns done.
        QTest::newRow("kneeling done, prone begins") << int(RiflePosition::prone) << 0 << 20 << false
            << QList<Column> { { 20, true, false }, { 0, false, true }, { 0, false, false } } << "20 / 60 shots";
        // Of 25 shots in total 5 belong to prone, so the finished kneeling column accounts for the
        // other 20.
        QTest::newRow("prone half way") << int(RiflePosition::prone) << 5 << 25 << false
            << QList<Column> { { 20, true, false }, { 5, false, true }, { 0, false, false } } << "25 / 60 shots";
        // The last position is done and still active at the same time. This is the one row in
        // which a tick is expected in its position's colour instead of grey.
        QTest::newRow("end of a 60-shot match") << int(RiflePosition::standing) << 20 << 60 << false
            << QList<Column> { { 20, true, false }, { 20, true, false }, { 20, true, true } } << "60 / 60 shots";
    }

    void progressColumns()
    {
        QFETCH(int, position);
        QFETCH(int, inPosition);
        QFETCH(int, total);
        QFETCH(bool, initial);
        QFETCH(QList<Column>, columns);
        QFETCH(QString, totalText);
        const Rifle3PProgressPanel::Inputs inputs { RiflePosition(position), inPosition, total, initial, 20 };
        // The column logic is static and checked without a widget first, so a failure here points
        // at the calculation and one further down at the drawing.
        QCOMPARE(Rifle3PProgressPanel::columnsFor(inputs), columns);
        Rifle3PProgressPanel panel(inputs);
        QCOMPARE(panel.totalText(), totalText);
        // value(0) gives an empty string when the list is empty, so a missing count fails the
        // comparison instead of reading out of range.
        QCOMPARE(panel.countTexts().value(0), QStringLiteral("%1/20").arg(columns[0].shots));
        // A finished position's tick is the kit's painted sign beside its letter, in the letter's colour.
        const QList<RiflePosition> order { RiflePosition::kneeling, RiflePosition::prone,
            RiflePosition::standing };
        // The index has to mean the same position three times over: in the expected columns, in
        // the object name's suffix and in the order list above.
        for (int i = 0; i < 3; ++i) {
            auto* done = panel.findChild<QLabel*>(QStringLiteral("progressDone%1").arg(i));
            QVERIFY(done != nullptr);
            // The panel is never shown, so isVisible() would be false for every child.
            // isVisibleTo() asks whether the tick would show if the panel did.
            QCOMPARE(done->isVisibleTo(&panel), columns[i].done);
            if (columns[i].done) {
                const QColor ink
                    = columns[i].active ? riflePositionColour(order[i]) : QColor(0x8B, 0x94, 0x9E);
                QCOMPARE(done->pixmap().toImage(),
                    tarvex::shell::kitIcon(tarvex::shell::KitIcon::check, ink, 14).pixmap(14, 14).toImage());
            }
        }
        // The second argument is the failure message: it lists the offending characters, separated
        // by '|'.
        QVERIFY2(tarvex::test::shownPictureCharacters(panel).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(panel).join(QLatin1Char('|'))));
    }

    void changeCard_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("completedShots");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("changeTo");

        // Kneeling comes first, so nothing was completed before it. The empty text stands for "no
        // completed badge", even though a count of 20 is passed.
        QTest::newRow("to kneeling") << int(RiflePosition::kneeling) << 20 << QString()
                                     << "Change to Kneeling";
        QTest::newRow("standing after prone")
            << int(RiflePosition::standing) << 20 << "Prone: 20 shots completed"
            << "Change to Standing";
        // The badge takes its number from the count passed in: 10 shots give "10 shots completed",
        // with no fixed 20 behind it.
        QTest::newRow("30-shot match after kneeling")
            << int(RiflePosition::prone) << 10 << "Kneeling: 10 shots completed"
            << "Change to Prone";
    }

    void changeCard()
    {
        QFETCH(int, position);
        QFETCH(int, completedShots);
        QFETCH(QString, completed);
        QFETCH(QString, changeTo);
        int started = 0;
        int skipped = 0;
        const RiflePosition next = RiflePosition(position);
        // The callbacks hold references to the two counters, which are declared before the card
        // and so outlive it.
        PositionChangeCard card({ next, PositionChangeCard::positionBefore(next), completedShots,
            [&started] { ++started; }, [&skipped] { ++skipped; } });
        const QStringList texts = card.texts();
        QVERIFY(texts.contains(QStringLiteral("Timer is running!")));
        QVERIFY(texts.contains(changeTo));
        QVERIFY(texts.contains(QStringLiteral("Sighting Phase")));
        QVERIFY(texts.contains(QStringLiteral("Shoot sighting shots to adjust, then tap \"Start Match\" when ready")));
        // Without a completed position the badge must not exist at all; a hidden one would still
        // be found and fail here.
        QCOMPARE(card.findChild<QWidget*>(QStringLiteral("completedBadge")) != nullptr, !completed.isEmpty());
        if (!completed.isEmpty()) {
            QVERIFY(texts.contains(completed));
        }
        // The badges' stopwatch and tick, the swap arrows and Start Sighting's eye are the kit's painted
        // signs; a badge's sign and words in the ink that reads on its face.
        namespace kit = tarvex::shell;
        // A missing label, or one that still carries text, yields a null image. That fails against
        // any painted sign, and it also serves below as the test for "no completed sign".
        const auto drawn = [&card](const QString& name) {
            auto* sign = card.findChild<QLabel*>(name);
            return sign != nullptr && sign->text().isEmpty() ? sign->pixmap().toImage() : QImage();
        };
        const auto kitSign = [](kit::KitIcon sign, const QColor& ink, int side) {
            return kit::kitIcon(sign, ink, side).pixmap(side, side).toImage();
        };
        const QColor orange(0xFF, 0x98, 0x00);
        const QColor green(0x3F, 0xB9, 0x50);
        QCOMPARE(drawn(QStringLiteral("timerRunningBadgeSign")),
            kitSign(kit::KitIcon::timer, kit::readableTextOn(orange), 16));
        QCOMPARE(drawn(QStringLiteral("completedBadgeSign")).isNull(), completed.isEmpty());
        if (!completed.isEmpty()) {
            QCOMPARE(drawn(QStringLiteral("completedBadgeSign")),
                kitSign(kit::KitIcon::check, kit::readableTextOn(green), 16));
        }
        const QColor colour = riflePositionColour(next);
        QCOMPARE(drawn(QStringLiteral("changeToSign")), kitSign(kit::KitIcon::compareArrows, colour, 30));
        // The icon is asked for at 18 by 18, the size of the reference picture, because images of
        // different sizes never compare equal.
        QCOMPARE(card.startSightingButton()->icon().pixmap(QSize(18, 18)).toImage(),
            kitSign(kit::KitIcon::eye, kit::readableTextOn(colour), 18));
        QCOMPARE(card.startSightingButton()->text(), QStringLiteral("Start Sighting"));
        QCOMPARE(card.skipSightingButton()->icon().pixmap(QSize(18, 18)).toImage(),
            kitSign(kit::KitIcon::skipNext, QColor(0x6E, 0x76, 0x81), 18));
        QCOMPARE(card.skipSightingButton()->text(), QStringLiteral("Skip Sighting"));
        QVERIFY2(tarvex::test::shownPictureCharacters(card).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(card).join(QLatin1Char('|'))));
        // The signs were compared with ink from the same helper, which says nothing about
        // legibility. This checks the helper's choice against 4.5 : 1, the usual minimum for
        // normal-size text.
        for (const QColor& face : { orange, green }) {
            QVERIFY(kit::contrastRatio(kit::readableTextOn(face), face) >= 4.5);
        }
        // Both buttons are pressed on one card, and exact counts of 1 show that each reaches its
        // own callback, once, and not the other's.
        card.startSightingButton()->click();
        card.skipSightingButton()->click();
        QCOMPARE(started, 1);
        QCOMPARE(skipped, 1);
    }

    void skipSightingDialogAnswers_data()
    {
        // This column holds the object name of the button to press, not its caption.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("cancel") << "skipSightingCancel" << false;
        QTest::newRow("skip") << "skipSightingConfirm" << true;
    }

    void skipSightingDialogAnswers()
    {
        QFETCH(QString, button);
        QFETCH(bool, answer);
        QWidget window;
        window.resize(800, 600);
        window.show();
        // The optional keeps "not answered yet" apart from an answer of false; with a plain bool
        // the cancel row would pass without any answer.
        std::optional<bool> result;
        QCoro::connect(askSkipSighting(&window, RiflePosition::prone), &window, [&result](bool value) { result = value; });
        // The dialog's button is waited for, not assumed to exist as soon as the call returns.
        // Once this passes, the later lookup of the same button can be used without a null check.
        QVERIFY(tarvex::test::waitUntil([&] { return window.findChild<QPushButton*>(button) != nullptr; }));
        auto* text = window.findChild<QLabel*>(QStringLiteral("skipSightingText"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Are you sure you want to skip sighting for Prone position?"));
        // The title's warning is the kit's painted sign in orange, no picture character left.
        auto* sign = window.findChild<QLabel*>(QStringLiteral("skipSightingSign"));
        QVERIFY(sign != nullptr && sign->text().isEmpty());
        QCOMPARE(sign->pixmap().toImage(),
            tarvex::shell::kitIcon(tarvex::shell::KitIcon::warning, QColor(0xFF, 0x98, 0x00), 22)
                .pixmap(22, 22)
                .toImage());
        // So is the note's information sign, in the note's ink on its pale blue.
        auto* infoSign = window.findChild<QLabel*>(QStringLiteral("skipSightingInfoSign"));
        QVERIFY(infoSign != nullptr && infoSign->text().isEmpty());
        const QColor infoInk
            = tarvex::shell::readableInkOn(QColor(0x1F, 0x6F, 0xEB), QColor(0xDD, 0xF4, 0xFF));
        // The expected ink comes from the kit's own helper, so its contrast on the pale blue is
        // measured separately.
        QVERIFY(tarvex::shell::contrastRatio(infoInk, QColor(0xDD, 0xF4, 0xFF)) >= 4.5);
        QCOMPARE(infoSign->pixmap().toImage(),
            tarvex::shell::kitIcon(tarvex::shell::KitIcon::info, infoInk, 16).pixmap(16, 16).toImage());
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("skipSightingInfo"))->text(),
            QStringLiteral("Match shots will start immediately. Timer is still running!"));
        QVERIFY2(tarvex::test::shownPictureCharacters(window).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(window).join(QLatin1Char('|'))));
        window.findChild<QPushButton*>(button)->click();
        // The answer comes back through the coroutine and may arrive after click() has returned,
        // so the result is read only once it holds a value.
        QVERIFY(tarvex::test::waitUntil([&] { return result.has_value(); }));
        QCOMPARE(*result, answer);
    }

    void startMatchButtonReadsStartMatch()
    {
        StartMatchButton button(RiflePosition::standing);
        // Only the end of the text is fixed, which leaves room for something in front of the
        // words.
        QVERIFY(button.text().endsWith(QStringLiteral("Start Match")));
        // The search is case-sensitive, so the style sheet must spell the colour in lower case. It
        // is the red that the standing chip has as its background.
        QVERIFY(button.styleSheet().contains(QStringLiteral("#f85149")));
        // Its words read on each position's colour (white read at 2.5 to 3.4 : 1 on them).
        for (const RiflePosition position :
            { RiflePosition::kneeling, RiflePosition::prone, RiflePosition::standing }) {
            button.setPosition(position);
            // No layout sizes the button, so it takes its size hint by hand after each change of
            // position. The measured area follows from that size: at a height of 40 it leaves out
            // 20 pixels on the left and right and 4 at the top and bottom.
            button.resize(button.sizeHint());
            // Inside its rounded ends, where the page shows.
            const double contrast = tarvex::test::drawnContrastWithin(
                button, button.rect().adjusted(button.height() / 2, 4, -button.height() / 2, -4));
            QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        }
    }

    void sensorTiles_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<std::optional<int>>("reading");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dead");
        QTest::newRow("N 812") << "N" << std::optional<int>(812) << "812" << false;
        // A reading of 0 is a real value that marks the sensor as dead; the tile still shows the
        // "0".
        QTest::newRow("E dead") << "E" << std::optional<int>(0) << "0" << true;
        QTest::newRow("S 655") << "S" << std::optional<int>(655) << "655" << false;
        // No reading at all is a different case from 0: the tile shows an em dash and does not
        // count as dead.
        QTest::newRow("W absent") << "W" << std::optional<int>() << "\u2014" << false;
    }

    void sensorTiles()
    {
        QFETCH(QString, label);
        QFETCH(std::optional<int>, reading);
        QFETCH(QString, text);
        QFETCH(bool, dead);
        SensorReadingTile tile(label, reading);
        QCOMPARE(tile.readingText(), text);
        QCOMPARE(tile.isDead(), dead);
        // The note belongs to the dead state alone, so an absent reading must leave it empty as
        // well.
        QCOMPARE(tile.noteText(), dead ? QStringLiteral("SENSOR DEAD") : QString());
        QCOMPARE(tile.findChild<QLabel*>(QStringLiteral("sensorLabel"))->text(), label);
    }
};

TARVEX_TEST_MAIN(tst_ThreePositionViews)
#include "tst_three_position_views.moc"
