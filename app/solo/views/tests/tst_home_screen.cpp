/*
 * Drives the whole solo screen through a Screen harness: it taps buttons, turns pages, sends shots
 * and sets battery levels, then reads back session state, widget geometry, dialogs and grabbed
 * pixels. Two kinds of time run side by side. Tests step the header, page slide and battery poll
 * by hand through the ticker, while the return to focus mode, the shot card's expiry and the
 * opening of the certificate are awaited on the event loop. Tests that write session state
 * directly must ask for an update or refresh, and often let the event loop turn once, before they
 * look at widgets.
 */
#include "audio/announcement_service.h"
#include "audio/ui/announcement_settings_menu.h"
#include "home_screen_test_screen.h"
#include "platform/preference_store.h"
#include "players/player.h"
#include "players/ui/match_report_slot.h"
#include "recording_speech_engine.h"
#include "shell/battery_service.h"
#include "shell/ui/battery_indicator.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/snack_bar_messenger.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/shot_recorder.h"
#include "solo/views/display_mode_button.h"
#include "solo/views/display_mode_rules.h"
#include "solo/views/fullscreen_page.h"
#include "solo/views/fullscreen_shot_card.h"
#include "solo/views/home_screen.h"
#include "solo/views/match_complete_card.h"
#include "solo/views/panel_style.h"
#include "solo/views/shot_table.h"
#include "solo/views/solo_body_split.h"
#include "solo/views/solo_view_hooks.h"
#include "solo/views/zoom_speaker_block.h"
#include "target/ui/connection/connection_status_bar.h"
#include "target/ui/series_grid.h"
#include "target/ui/target_display.h"
#include "target/ui/target_page_controller.h"
#include "target/ui/target_page_view.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/painted_texts.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"
#include <cstdlib>
#include <memory>
#include <optional>

using namespace tarvex;
using namespace tarvex::solo;
using training::EventType;
using training::MatchMode;
using training::MatchPhase;
using training::Shot;

using namespace tarvex::solo::home_screen_test;

// Qt Test runs the private slots one by one. initTestCase runs once before the others, and a slot
// ending in _data runs before its namesake to build the rows that QFETCH reads by column name. The
// class holds no fields, so tests share nothing through it; those that need a screen build their
// own.
class tst_HomeScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The size hints checked below and the reference pictures depend on the font in use, so the
    // fonts are registered before any screen is built.
    void initTestCase() { shell::registerBundledFonts(); }

    void threeTapsCycleFocusFullscreenNormal();
    void doubleTapInFullscreenReturnsToFocus();
    void fullscreenOpensOnTheCurrentSeriesPage_data();
    void theFullViewKeepsItsClockOffTheShotTableAndItsCardWhole_data();
    void theFullViewKeepsItsClockOffTheShotTableAndItsCardWhole();
    void fullscreenOpensOnTheCurrentSeriesPage();
    void pagingInFocusModeShowsHeaderThenRefocuses();
    void pagingInSightingKeepsHeaderShown();
    void matchCompleteCardScore_data();
    void matchCompleteCardScore();
    void theCompletionCountdownDrawsTheKitsStar();
    void certificateOpensByItselfExceptInChallenges_data();
    void certificateOpensByItselfExceptInChallenges();
    void certificateNamesTheShooterAndTheScore_data();
    void certificateNamesTheShooterAndTheScore();
    void lowBatterySpokenOncePerFall();
    void criticalBatteryInFocusModeShowsHeaderAndDialog();
    void reviewBeforeFirstShotShowsSnackBar();
    void systemAsksForTheShotCountAndOpensTheAdminSheet();
    void exitTwiceOpensOneDialog();
    void exitDialogFillsOnlyExit();
    void compactWindowDropsButtonLabels();
    void layoutAndReferencePictures_data();
    void layoutAndReferencePictures();
    void fullViewDrawsTheTargetAndLeavesTheNormalViewWhole();
    void bodySplitWeights_data();
    void bodySplitWeights();
    void zoomLabelText_data();
    void zoomLabelText();
    void zoomBlockDropsItsTextsWhenNarrow_data();
    void zoomBlockDropsItsTextsWhenNarrow();
    void speakerSwitchTurnsTheAnnouncerOff();
    void openingTellsThePlayersAudioSettings();
    void placeholderShotsAreNeitherDrawnNorCounted();
    void theFirstMatchShotHidesTheBarsOnce();
    void theLastShotCardStaysWhileItIsDragged();
    void aMatchShotSlidesThePagesASightingShotJumps();
};

// Walks the mode button through its full cycle. The label names the mode the next tap leads to,
// not the current one: in the normal view it reads Focus, in focus mode Full, in the full view
// Exit.
void tst_HomeScreen::threeTapsCycleFocusFullscreenNormal()
{
    Screen s;
    // Full and Exit lead with the kit's painted frame and cross; Focus with its plain arrow.
    const auto sign = [&s] { return s.modeButton()->findChild<QLabel*>(QStringLiteral("displayModeSign")); };
    // Paints the expected sign with the same colour and size as the button's, so the images can be
    // compared pixel for pixel.
    const auto kitSign
        = [](shell::KitIcon icon) { return shell::kitIcon(icon, Qt::white, 20).pixmap(20, 20).toImage(); };
    QCOMPARE(s.modeButton()->label(), QStringLiteral("Focus"));
    QCOMPARE(sign()->text(), QStringLiteral("\u2195"));
    s.tapModeButton();
    QVERIFY(s.state().focusMode);
    QVERIFY(s.state().shotTableCollapsed);
    QVERIFY(!s.state().fullscreenMode);
    QCOMPARE(s.modeButton()->label(), QStringLiteral("Full"));
    // The arrow is text while the other signs are pixmaps, so the label must have dropped its text
    // when it took the picture.
    QVERIFY(sign()->text().isEmpty());
    QCOMPARE(sign()->pixmap().toImage(), kitSign(shell::KitIcon::frameSize));
    // The mode flags flip at the tap, but the header value moves with the ticker. It reaches 0.0,
    // fully hidden, only after the time is advanced.
    s.ticker.advance(300);
    QCOMPARE(s.screen->headerValue(), 0.0);
    QVERIFY(s.shown(QStringLiteral("focusStrip")));

    s.tapModeButton();
    QVERIFY(s.state().fullscreenMode);
    QCOMPARE(s.modeButton()->label(), QStringLiteral("Exit"));
    QVERIFY(sign()->text().isEmpty());
    QCOMPARE(sign()->pixmap().toImage(), kitSign(shell::KitIcon::close));
    QVERIFY2(test::shownPictureCharacters(*s.modeButton()).isEmpty(),
        qPrintable(test::shownPictureCharacters(*s.modeButton()).join(QLatin1Char('|'))));
    QVERIFY(s.shown(QStringLiteral("fullscreenPage")));
    QVERIFY(!s.shown(QStringLiteral("homePage")));
    QVERIFY(!s.shown(QStringLiteral("shotInfoPanel")));

    // Leaving by the button clears focus mode as well as the full view. A double tap on the target
    // takes the other way out and keeps focus mode.
    s.tapModeButton();
    QVERIFY(!s.state().fullscreenMode);
    QVERIFY(!s.state().focusMode);
    QVERIFY(!s.state().shotTableCollapsed);
    QCOMPARE(s.modeButton()->label(), QStringLiteral("Focus"));
    QCOMPARE(sign()->text(), QStringLiteral("\u2195"));
    s.ticker.advance(300);
    QCOMPARE(s.screen->headerValue(), 1.0);
    QVERIFY(s.shown(QStringLiteral("titleBar")));
    QVERIFY(!s.shown(QStringLiteral("focusStrip")));
}

// A double tap on the face steps back one mode only, from the full view to focus mode, so the
// button afterwards offers Full and not Focus.
void tst_HomeScreen::doubleTapInFullscreenReturnsToFocus()
{
    Screen s;
    s.fillSeries(false);
    s.tapModeButton();
    s.tapModeButton();
    QVERIFY(s.state().fullscreenMode);
    auto* page = s.find<FullscreenPage>(QStringLiteral("fullscreenPage"));
    target::TargetDisplay* target = page->targetDisplay();
    QVERIFY(target->pageCount() > 0);
    // The double click has to land on the page the full view's own pager is showing, so the page
    // is looked up by that pager's current number.
    target::TargetPageView* shown = target->page(s.screen->displayModes().fullscreenPager()->currentPage());
    QVERIFY(shown);
    QTest::mouseDClick(shown, Qt::LeftButton);
    QVERIFY(!s.state().fullscreenMode);
    QVERIFY(s.state().focusMode);
    QCOMPARE(s.modeButton()->label(), QStringLiteral("Full"));
}

void tst_HomeScreen::theFullViewKeepsItsClockOffTheShotTableAndItsCardWhole_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1280 x 800") << QSize(1280, 800);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
}

// Checks the full view for overlaps with the shot table open, then puts the last-shot card where
// it cannot fit and expects it to be moved back onto the page.
void tst_HomeScreen::theFullViewKeepsItsClockOffTheShotTableAndItsCardWhole()
{
    QFETCH(QSize, window);
    Screen s(MatchMode::match60, window);
    s.fillSeries(false);
    s.tapModeButton();
    s.tapModeButton();
    QVERIFY(s.state().fullscreenMode);
    auto* page = s.find<FullscreenPage>(QStringLiteral("fullscreenPage"));
    QVERIFY(page);
    // The shot table opened beside the face.
    auto* handle = page->findChild<QWidget*>(QStringLiteral("panelHandle"));
    auto* panel = page->findChild<QWidget*>(QStringLiteral("shotTablePanel"));
    QVERIFY(handle && panel);
    // The handle is clicked only while the table is hidden, so a table that is already open is
    // left alone.
    if (!panel->isVisible() && handle->isVisible()) {
        QTest::mouseClick(handle, Qt::LeftButton);
    }
    // Ten steps of 100 ms give the opening table a full second of ticker time in small frames.
    for (int i = 0; i < 10; ++i) {
        s.ticker.advance(100);
    }
    // Lets pending layout and show events run, so the rectangles read next are the final ones.
    QTest::qWait(0);
    // The widgets may sit in different parents, and their own positions are relative to those.
    // Mapping them to the page gives rectangles that can be compared.
    const auto rectIn
        = [page](QWidget* widget) { return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size()); };
    auto* clock = page->findChild<QLabel*>(QStringLiteral("fullscreenClock"));
    // A hidden or empty clock could pass the overlap checks without proving anything, so it must
    // be visible and hold text first.
    QVERIFY(clock && clock->isVisible() && !clock->text().isEmpty());
    QVERIFY(panel->isVisible());
    {
        QVERIFY2(!rectIn(clock).intersects(rectIn(panel)),
            qPrintable(QStringLiteral("clock at %1,%2").arg(clock->x()).arg(clock->y())));
    }
    QVERIFY(
        !rectIn(clock).intersects(rectIn(page->findChild<QWidget*>(QStringLiteral("fullscreenZoomPanel")))));

    // The last shot's card: whole on the page, and its texts whole on the card, wherever it was
    // left on a window of another size.
    FullscreenShotCard* card = page->shotCard();
    // Leaves only 60 by 40 pixels to the window's corner. In a 1280 by 800 window the stored
    // position is (1220, 760), so a larger card would hang over the edge if the position were used
    // as it is.
    s.state().fullscreenShotInfoPosition = QPointF(window.width() - 60, window.height() - 40);
    s.screen->displayModes().showFullscreenShotCard();
    s.screen->refresh();
    QVERIFY(card->isVisible());
    QVERIFY2(page->rect().contains(rectIn(card)),
        qPrintable(QStringLiteral("card %1,%2 %3x%4 on %5x%6")
                       .arg(card->x())
                       .arg(card->y())
                       .arg(card->width())
                       .arg(card->height())
                       .arg(page->width())
                       .arg(page->height())));
    // A label smaller than its size hint cuts its text, so each label must be at least as wide and
    // as high as its hint.
    for (QLabel* text : card->findChildren<QLabel*>()) {
        QVERIFY2(text->sizeHint().width() <= text->width() && text->sizeHint().height() <= text->height(),
            qPrintable(text->objectName()));
    }
}

// Both rows have 25 shots, which puts the current series at index 2. With a sighting page in front
// that series is page 3, without one it is page 2.
void tst_HomeScreen::fullscreenOpensOnTheCurrentSeriesPage_data()
{
    QTest::addColumn<bool>("sighting");
    QTest::addColumn<int>("page");
    QTest::newRow("sighting page leads") << true << 3;
    QTest::newRow("no sighting shots") << false << 2;
}

// Checks both directions of the hand-over: the full view opens on the page of the current series,
// and a page turned there is carried back to the normal view's pager.
void tst_HomeScreen::fullscreenOpensOnTheCurrentSeriesPage()
{
    QFETCH(bool, sighting);
    QFETCH(int, page);
    Screen s;
    s.fillSeries(sighting, 25);
    QCOMPARE(s.state().currentSeriesIndex, 2);
    // The flag is on in both rows. The second row therefore shows that the flag alone adds no
    // leading page while there are no sighting shots.
    s.state().showSightingShots = true;
    s.tapModeButton();
    s.tapModeButton();
    QVERIFY(s.screen->displayModes().fullscreenPager());
    QCOMPARE(s.screen->displayModes().fullscreenPager()->currentPage(), page);

    // Paging in fullscreen and leaving it shows that series in the main pager.
    const int fifth = pageForSeries(4, true, s.state().series);
    // pageForSeries turns series index 4 into a page number for the filled series, so the same
    // jump serves the row with a sighting page and the row without.
    s.screen->displayModes().fullscreenPager()->jumpToPage(fifth);
    // The page turn is written back to the session state, not just kept by the full view's pager,
    // before the full view is left.
    QCOMPARE(s.state().currentSeriesIndex, 4);
    s.tapModeButton();
    QCOMPARE(s.screen->displayModes().seriesPager()->currentPage(), fifth);
}

// In the match phase a page turned in focus mode brings the header back for a moment, and a timer
// then restores focus mode without another tap.
void tst_HomeScreen::pagingInFocusModeShowsHeaderThenRefocuses()
{
    Screen s;
    s.fillSeries(false, 25);
    s.state().phase = MatchPhase::match;
    // The pager follows the recorded shots to the third series.
    s.screen->displayModes().movePagers(2);
    // The pager has to start away from page 0, or the jump below would be no page change and
    // nothing would bring the header back.
    QCOMPARE(s.state().currentSeriesIndex, 2);
    s.tapModeButton();
    QVERIFY(s.state().focusMode);

    s.screen->displayModes().seriesPager()->jumpToPage(0);
    QCOMPARE(s.state().currentSeriesIndex, 0);
    // Focus mode ends with the page turn itself; the header value needs ticker time to follow.
    QVERIFY(!s.state().focusMode);
    s.ticker.advance(300);
    QCOMPARE(s.screen->headerValue(), 1.0);
    // Read before the event loop is allowed to run, since the timer can fire as soon as it does.
    QVERIFY(s.screen->displayModes().refocusPending());

    // The 2000 ms is only a limit. The wait ends as soon as focus mode is back.
    QVERIFY(test::waitUntil([&] { return s.state().focusMode; }, 2000));
    QVERIFY(s.state().shotTableCollapsed);
    s.ticker.advance(300);
    QCOMPARE(s.screen->headerValue(), 0.0);
    // The first return to focus mode explains the bars once.
    QVERIFY(s.preferences.getBool(DisplayModes::kTipShownKey));
}

// Takes the same steps as the match-phase test above, but in the sighting phase, where the page
// turn ends focus mode for good.
void tst_HomeScreen::pagingInSightingKeepsHeaderShown()
{
    Screen s;
    s.fillSeries(false, 25);
    s.state().phase = MatchPhase::sighting;
    s.screen->displayModes().movePagers(2);
    s.tapModeButton();
    s.screen->displayModes().seriesPager()->jumpToPage(1);
    QVERIFY(!s.state().focusMode);
    // The return to focus mode is judged once its timer has run out, not after a fixed spin: a
    // starved loop can spend the whole spin in one pass begun before the timer was due. The
    // deadline only guards against a timer that never ends; the timer itself runs 60 ms.
    QVERIFY(test::waitUntil([&] { return !s.screen->displayModes().refocusPending(); }, 3000));
    // Checked a second time because the first check came before the timer ran out and could not
    // show what the timer does.
    QVERIFY(!s.state().focusMode);
    s.ticker.advance(300);
    QCOMPARE(s.screen->headerValue(), 1.0);
}

// The integer row rounds 586.6 to 587 out of 60 x 10 = 600. The decimal row cuts 612.44 to one
// place, 612.4, out of 60 x 10.9 = 654.0. Each row leaves the other total at 0.0, so reading the
// wrong field would show at once.
void tst_HomeScreen::matchCompleteCardScore_data()
{
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("decimalTotal");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << false << 586.6 << 0.0 << QStringLiteral("587/600");
    QTest::newRow("decimal") << true << 0.0 << 612.44 << QStringLiteral("612.4/654.0");
}

// The totals are written straight into the state and the overlay is opened by hand, so the card's
// text depends on these numbers and not on recorded shots.
void tst_HomeScreen::matchCompleteCardScore()
{
    QFETCH(bool, decimal);
    QFETCH(double, total);
    QFETCH(double, decimalTotal);
    QFETCH(QString, text);
    Screen s;
    s.state().decimalScoring = decimal;
    s.state().totalScore = total;
    s.state().totalDecimalScore = decimalTotal;
    s.controller->matchCompletion().showMatchCompleteOverlay();
    auto* card = s.find<MatchCompleteCard>(QStringLiteral("matchCompleteCard"));
    QVERIFY(card);
    QVERIFY(s.shown(QStringLiteral("matchCompleteCard")));
    QCOMPARE(card->scoreText(), text);
    QCOMPARE(card->shooterName(), QStringLiteral("Ada Marsh"));
    // The card's star is the kit's painted sign in amber, no picture character left on the card.
    auto* star = card->findChild<QLabel*>(QStringLiteral("matchCompleteTrophy"));
    QVERIFY(star != nullptr && star->text().isEmpty());
    QCOMPARE(star->pixmap().toImage(),
        shell::kitIcon(shell::KitIcon::star, soloColours::amber, 40).pixmap(40, 40).toImage());
    QVERIFY2(test::shownPictureCharacters(*card).isEmpty(),
        qPrintable(test::shownPictureCharacters(*card).join(QLatin1Char('|'))));
}

// Reaches completion by recording shots rather than by opening the overlay, because the countdown
// belongs to that path.
void tst_HomeScreen::theCompletionCountdownDrawsTheKitsStar()
{
    Screen s(MatchMode::match40);
    s.state().phase = MatchPhase::match;
    // A 40-shot match needs at most 40 turns, and the loop stops early once the phase is complete
    // so that no shot is recorded after the end. n % 10 restarts the shot's index with each series
    // of ten.
    for (int n = 0; n < 40 && s.state().phase != MatchPhase::complete; ++n) {
        s.controller->shotRecorder().recordShot(shotAt(0.5, -0.5, 9.6, training::ShotType::match, n % 10));
    }
    // The countdown's flag is up right after the last shot, while the banner itself is waited for
    // on the next line.
    QVERIFY(s.controller->matchCompletion().completionCountdownVisible());
    QVERIFY(test::waitUntil([&] { return s.shown(QStringLiteral("completionCountdownBanner")); }));
    auto* banner = s.find(QStringLiteral("completionCountdownBanner"));
    auto* sign = banner->findChild<QLabel*>(QStringLiteral("completionCountdownBannerSign"));
    QVERIFY(sign != nullptr && sign->text().isEmpty());
    QCOMPARE(sign->pixmap().toImage(),
        shell::kitIcon(shell::KitIcon::star, soloColours::amber, 28).pixmap(28, 28).toImage());
    QCOMPARE(banner->findChild<QLabel*>(QStringLiteral("completionCountdownBannerTitle"))->text(),
        QStringLiteral("MATCH COMPLETE"));
    QVERIFY2(test::shownPictureCharacters(*banner).isEmpty(),
        qPrintable(test::shownPictureCharacters(*banner).join(QLatin1Char('|'))));
}

// The mode column is a plain word that the test turns into state flags. "match" sets neither of
// them, which stands for the ordinary match.
void tst_HomeScreen::certificateOpensByItselfExceptInChallenges_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("opens");
    QTest::newRow("60-shot match") << QStringLiteral("match") << true;
    QTest::newRow("VE Divodavodo") << QStringLiteral("trainer") << false;
    QTest::newRow("Zirav Ov") << QStringLiteral("catchMe") << false;
}

// After an ordinary match the certificate replaces the completion card by itself. In the two
// challenge modes the card stays until its button is pressed.
void tst_HomeScreen::certificateOpensByItselfExceptInChallenges()
{
    QFETCH(QString, mode);
    QFETCH(bool, opens);
    Screen s;
    s.state().isTXTrainerMode = mode == QLatin1String("trainer");
    s.state().isCatchMe = mode == QLatin1String("catchMe");
    QList<players::ui::CertificateRequest> opened;
    // The stub stands in for the certificate page. It records each request and returns an empty
    // widget, so the test can count openings without building the real page.
    s.reports->certificate = [&opened](const players::ui::CertificateRequest& request) -> QWidget* {
        opened << request;
        return new QWidget;
    };
    s.controller->matchCompletion().showMatchCompleteOverlay();
    QVERIFY(s.find(QStringLiteral("matchCompleteCard")));
    if (opens) {
        // The opening comes a little after the overlay, so it is polled for. A size of exactly one
        // also rules out a second opening up to that point.
        QVERIFY(test::waitUntil([&] { return opened.size() == 1; }, 2000));
        QVERIFY(!s.find(QStringLiteral("matchCompleteCard")));
        // Depth 1 is the home screen alone; the certificate page makes it 2.
        QCOMPARE(s.navigator->depth(), 2);
    } else {
        // That nothing opens can only be shown by giving it time, so the loop spins for 250 ms
        // before the count is read.
        test::spinFor(250);
        QCOMPARE(opened.size(), 0);
        QVERIFY(s.find(QStringLiteral("matchCompleteCard")));
        // The button still leads there.
        QTest::mouseClick(s.find<QPushButton>(QStringLiteral("certificateButton")), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
    }
}

// With decimal scoring the text comes from the decimal total, 612.3 of 654.0, and otherwise from
// the integer total, 590 of 600. Without a player the name falls back to "Shooter".
void tst_HomeScreen::certificateNamesTheShooterAndTheScore_data()
{
    QTest::addColumn<bool>("withPlayer");
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("score");
    QTest::newRow("decimal match") << true << true << QStringLiteral("Ada Marsh")
                                   << QStringLiteral("612.3/654.0");
    QTest::newRow("integer match") << true << false << QStringLiteral("Ada Marsh")
                                   << QStringLiteral("590/600");
    QTest::newRow("no player") << false << false << QStringLiteral("Shooter") << QStringLiteral("590/600");
}

// Captures the request handed to the certificate page and checks its fields, not the page itself.
void tst_HomeScreen::certificateNamesTheShooterAndTheScore()
{
    QFETCH(bool, withPlayer);
    QFETCH(bool, decimal);
    QFETCH(QString, name);
    QFETCH(QString, score);
    Screen s(MatchMode::match60, QSize(1280, 800), nullptr, withPlayer);
    // A whole match of 60 shots has ended.
    s.fillSeries(false, 60);
    s.state().decimalScoring = decimal;
    // Both totals are set in each row, so the score text shows which of them the scoring mode
    // picked.
    s.state().totalDecimalScore = 612.3;
    s.state().totalScore = 590;
    QList<players::ui::CertificateRequest> opened;
    s.reports->certificate = [&opened](const players::ui::CertificateRequest& request) -> QWidget* {
        opened << request;
        return new QWidget;
    };
    s.controller->matchCompletion().showMatchCompleteOverlay();
    QVERIFY(test::waitUntil([&] { return opened.size() == 1; }, 2000));
    QCOMPARE(opened.first().name, name);
    // Age 25 is the fallback used when no player is given, so it is checked in that row only.
    if (!withPlayer) {
        QCOMPARE(opened.first().age, 25);
    }
    QCOMPARE(opened.first().scoreText, score);
    QCOMPARE(opened.first().matchTitle, QStringLiteral("60 Shot Match"));
}

// The warning is spoken at 20 percent or less, then stays silent until the level has risen above
// 25. Through 19, 15, 26, 20 it speaks at 19, is silent at 15, re-arms at 26 and speaks again at
// 20, which makes two. The spoken text says 20 percent whatever the level is.
void tst_HomeScreen::lowBatterySpokenOncePerFall()
{
    Screen s;
    // The announcer becomes ready on its own time. The counts below take it to be ready before the
    // first reading.
    QVERIFY(test::waitUntil([&] { return s.announcer->initialised(); }));
    const QString line = QStringLiteral("Battery low, 20 percent");
    for (int level : { 19, 15, 26, 20 }) {
        s.battery.level = level;
        // Advancing by exactly one poll interval gives each level its own reading; without it a
        // level could be replaced before it was seen.
        s.ticker.advance(shell::BatteryIndicator::kPollMs);
        QTest::qWait(0);
    }
    QVERIFY(test::waitUntil([&] { return s.engine->spoken.count(line) == 2; }, 2000));
    // Levels 21 to 25 neither warn nor re-arm.
    s.battery.level = 24;
    s.ticker.advance(shell::BatteryIndicator::kPollMs);
    // After 24 a fall to 19 must stay silent. If 24 had re-armed the warning, the count would
    // become 3.
    s.battery.level = 19;
    s.ticker.advance(shell::BatteryIndicator::kPollMs);
    // Gives a late announcement time to arrive before the count is taken to be final.
    test::spinFor(50);
    QCOMPARE(s.engine->spoken.count(line), 2);
}

// A reading of 5 already counts as critical. It is spoken, it ends focus mode so that the header
// is back, and it opens a dialog.
void tst_HomeScreen::criticalBatteryInFocusModeShowsHeaderAndDialog()
{
    Screen s;
    QVERIFY(test::waitUntil([&] { return s.announcer->initialised(); }));
    s.tapModeButton();
    QVERIFY(s.state().focusMode);
    s.battery.level = 5;
    s.ticker.advance(shell::BatteryIndicator::kPollMs);
    QVERIFY(test::waitUntil(
        [&] { return s.engine->spoken.contains(QStringLiteral("Battery critical, save your session")); },
        2000));
    QVERIFY(!s.state().focusMode);
    // More ticker time than the header needs, so the value read next is the resting one.
    s.ticker.advance(1000);
    QCOMPARE(s.screen->headerValue(), 1.0);
    // Looked up from the window, because the overlay need not be a child of the screen.
    auto* dialog
        = s.screen->window()->findChild<shell::ModalOverlay*>(QStringLiteral("batteryCriticalDialog"));
    QVERIFY(dialog);
    // This dialog only informs, so a tap beside it may close it. The exit dialog further down does
    // not allow that.
    QVERIFY(dialog->isBarrierDismissible());
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("batteryCriticalTitle"))->text(),
        QStringLiteral("Battery Critical"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("batteryCriticalText"))->text(),
        QStringLiteral("Battery is below 5%. Please save your session or connect to power."));
    // The title's warning is the kit's painted sign in the dialog's red.
    auto* sign = dialog->findChild<QLabel*>(QStringLiteral("batteryCriticalSign"));
    QVERIFY(sign != nullptr && sign->text().isEmpty());
    QCOMPARE(sign->pixmap().toImage(),
        shell::kitIcon(shell::KitIcon::warning, shell::palette::error, 22).pixmap(22, 22).toImage());
    QVERIFY2(test::shownPictureCharacters(*dialog).isEmpty(),
        qPrintable(test::shownPictureCharacters(*dialog).join(QLatin1Char('|'))));
}

// The same button gives two results: without shots a short message and no new page, with shots the
// report page on top of the home screen.
void tst_HomeScreen::reviewBeforeFirstShotShowsSnackBar()
{
    Screen s;
    QList<players::ui::MatchReportRequest> opened;
    // Records each request and returns an empty page, so the test sees what the report would have
    // been given.
    s.reports->report = [&opened](const players::ui::MatchReportRequest& request) -> QWidget* {
        opened << request;
        return new QWidget;
    };
    QTest::mouseClick(s.find<QPushButton>(QStringLiteral("reviewButton")), Qt::LeftButton);
    // Neither a request nor a page change may happen; the depth stays at the home screen's 1.
    QCOMPARE(opened.size(), 0);
    QCOMPARE(s.navigator->depth(), 1);
    auto* snack = shell::SnackBarMessenger::of(s.screen);
    QCOMPARE(snack->currentText(), QStringLiteral("No shots in this session to review yet."));
    QCOMPARE(snack->durationMs(), 2000);

    // Three shots fill only the first series, so the report is expected to hold one series with
    // three shots.
    s.fillSeries(false, 3);
    QTest::mouseClick(s.find<QPushButton>(QStringLiteral("reviewButton")), Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(s.navigator->depth(), 2);
    // The report gets the running session's series that hold shots, as the second generation.
    QCOMPARE(opened.first().generation, 2);
    QCOMPARE(opened.first().series.size(), 1);
    QCOMPARE(opened.first().series.first().shots.size(), 3);
}

// The first match shot hides the bars; once the shooter has brought them back with the mode button,
// the shots after it leave them shown.
void tst_HomeScreen::theFirstMatchShotHidesTheBarsOnce()
{
    Screen s;
    // The shots in this test travel through the fake target's connection, so it must be up before
    // the first is sent.
    QVERIFY(test::waitUntil([&] { return s.state().isConnected; }, 5000));
    s.state().phase = MatchPhase::match;
    s.target.sendShot(1.0, 1.0);
    // Waits for the recorder's count, since the shot arrives over the event loop and not at the
    // call.
    QVERIFY(test::waitUntil([&] { return s.controller->shotRecorder().matchShotCount() == 1; }));
    // The bars go by the same two flags that a tap on Focus sets, which is why the next tap leads
    // to the full view.
    QVERIFY(s.state().focusMode);
    QVERIFY(s.state().shotTableCollapsed);
    // Full view, then the normal one: the bars are back.
    s.tapModeButton();
    s.tapModeButton();
    QVERIFY(!s.state().focusMode);
    QVERIFY(!s.state().fullscreenMode);
    for (int shot = 2; shot <= 3; ++shot) {
        s.target.sendShot(0.5 * shot, 1.0);
        QVERIFY(test::waitUntil([&] { return s.controller->shotRecorder().matchShotCount() == shot; }));
        // The count can rise before the screen has reacted to the shot. The extra 50 ms gives an
        // unwanted change to focus mode time to show.
        test::spinFor(50);
        QVERIFY2(!s.state().focusMode, qPrintable(QStringLiteral("shot %1").arg(shot)));
        QVERIFY(!s.state().shotTableCollapsed);
    }
}

// In the full view the last shot's card goes when its time is up, but not from under the shooter's
// finger: held in a drag past its time, it stays.
void tst_HomeScreen::theLastShotCardStaysWhileItIsDragged()
{
    // The last argument shortens the card's time to 150 ms so that the test need not wait for the
    // normal one.
    Screen s(MatchMode::match60, QSize(1280, 800), nullptr, true, std::chrono::milliseconds(150));
    s.fillSeries(false);
    // The card shows the state's last shot, so one of the filled shots is put there by hand.
    s.state().lastShot = s.state().series.first().shots.last();
    s.tapModeButton();
    s.tapModeButton();
    QVERIFY(s.state().fullscreenMode);
    auto* page = s.find<FullscreenPage>(QStringLiteral("fullscreenPage"));
    FullscreenShotCard* card = page->shotCard();

    // Left alone, it goes.
    s.screen->displayModes().showFullscreenShotCard();
    s.screen->refresh();
    QVERIFY(card->isVisible());
    // This half proves that the card does expire with the shortened time. Without it, the card
    // staying during the drag would mean nothing.
    QVERIFY(test::waitUntil([&] { return !s.screen->displayModes().fullscreenShotCardVisible(); }, 3000));

    // Held in a drag past its time, it stays.
    s.screen->displayModes().showFullscreenShotCard();
    s.screen->refresh();
    QVERIFY(card->isVisible());
    const QPoint grip = card->rect().center();
    QTest::mousePress(card, Qt::LeftButton, Qt::NoModifier, grip);
    // The move is built by hand so that it says the left button is still held: a move has no
    // button of its own, so that field is NoButton, and the held button goes in the buttons field.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(-20, -10)),
        card->mapToGlobal(QPointF(grip + QPoint(-20, -10))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(card, &move);
    // 400 ms is well beyond the card's 150 ms, so only the drag can be keeping it on the page.
    test::spinFor(400);
    QVERIFY(s.screen->displayModes().fullscreenShotCardVisible());
    QVERIFY(card->isVisible());
    QTest::mouseRelease(card, Qt::LeftButton, Qt::NoModifier, grip + QPoint(-20, -10));
    // Letting go does not hide the card at once, even though its time ran out during the drag.
    QVERIFY(s.screen->displayModes().fullscreenShotCardVisible());
}

// One press does two things: it sends the target a single request for the shot count and opens the
// admin sheet on the window.
void tst_HomeScreen::systemAsksForTheShotCountAndOpensTheAdminSheet()
{
    Screen s;
    // Being connected is not enough here; the status bar must also have reached the state in which
    // it names the target.
    QVERIFY(test::waitUntil(
        [&] {
            return s.state().isConnected
                && s.find<target::ConnectionStatusBar>(QStringLiteral("connectionStatusBar"))->look().state
                == target::StatusBadgeState::named;
        },
        5000));
    // Drops what the target received while connecting, so the count below covers only what the
    // button sent.
    s.target.clearReceived();
    // Counts openings of the placeholder page. It must stay at zero, since the button has a real
    // sheet to open.
    QSignalSpy opened(s.screen, &HomeScreen::unavailablePageOpened);
    QTest::mouseClick(s.find<QPushButton>(QStringLiteral("systemButton")), Qt::LeftButton);
    QVERIFY(
        test::waitUntil([&] { return s.target.countReceived(QStringLiteral(R"({"TOTAL_SHOTS":0})")) == 1; }));
    QVERIFY(test::waitUntil([&] {
        return s.screen->window()->findChild<QWidget*>(QStringLiteral("targetAdminSheet")) != nullptr;
    }));
    // Read last, when the sheet is known to be open and the press has had its effect.
    QCOMPARE(opened.size(), 0);
}

// A second request while the dialog is open adds no second one, and after Cancel the dialog can be
// opened again.
void tst_HomeScreen::exitTwiceOpensOneDialog()
{
    Screen s;
    auto* exit = s.find<QPushButton>(QStringLiteral("exitButton"));
    QTest::mouseClick(exit, Qt::LeftButton);
    // The second request calls the screen directly, so the check does not depend on a click
    // reaching the button beneath the open dialog.
    s.screen->showExitDialog();
    QCOMPARE(
        s.screen->window()->findChildren<shell::ModalOverlay*>(QStringLiteral("exitTrainingDialog")).size(),
        1);
    auto* dialog = s.screen->window()->findChild<shell::ModalOverlay*>(QStringLiteral("exitTrainingDialog"));
    // A tap beside the dialog must not count as an answer; the shooter has to choose a button.
    QVERIFY(!dialog->isBarrierDismissible());
    // The guarded pointer turns null when the dialog is destroyed, so the wait below can follow
    // its lifetime without touching a deleted object.
    QPointer<shell::ModalOverlay> open(dialog);
    dialog->findChild<QPushButton*>(QStringLiteral("exitCancel"))->click();
    QVERIFY(test::waitUntil([&] {
        // Processing events by hand does not by itself deliver deferred deletions, so they are
        // sent explicitly. Otherwise the pointer could stay set until the wait ran out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return open.isNull();
    }));
    // Cancel leaves the session running; Exit can be pressed again.
    QVERIFY(s.controller->isShown());
    // Opening again after Cancel shows that the rule against a second dialog ended with the first
    // one.
    s.screen->showExitDialog();
    QCOMPARE(
        s.screen->window()->findChildren<shell::ModalOverlay*>(QStringLiteral("exitTrainingDialog")).size(),
        1);
}

// Under the program's button sheet Exit Training's Cancel is a text action on the dark dialog and
// Exit the one filled button.
void tst_HomeScreen::exitDialogFillsOnlyExit()
{
    const QString programSheet = qApp->styleSheet();
    qApp->setStyleSheet(shell::darkStyleSheet());
    // A failed check returns from the test at once. The guard puts the program's sheet back on
    // that path too, so later tests and their pictures are not drawn with this one.
    const auto restore = qScopeGuard([&] { qApp->setStyleSheet(programSheet); });
    // Built after the sheet is set, so the screen and its dialog are styled by it from the start.
    Screen s;
    QTest::mouseClick(s.find<QPushButton>(QStringLiteral("exitButton")), Qt::LeftButton);
    auto* dialog = s.screen->window()->findChild<shell::ModalOverlay*>(QStringLiteral("exitTrainingDialog"));
    QVERIFY(dialog);
    QTest::qWait(0);
    // Draws the named button and samples one pixel near its left edge at half height, where the
    // button's face shows rather than its caption.
    const auto face = [&](const QString& name) {
        const QImage drawn = dialog->findChild<QPushButton*>(name)->grab().toImage();
        return drawn.pixelColor(3, drawn.height() / 2);
    };
    const QColor cancel = face(QStringLiteral("exitCancel"));
    // Lightness runs from 0 to 255, so below 60 means the dark of the dialog shows there and not a
    // bright fill.
    QVERIFY2(cancel.lightness() < 60, qPrintable(cancel.name()));
    QCOMPARE(face(QStringLiteral("exitConfirm")).rgb(), QColor(0x21, 0x26, 0x2D).rgb());
}

// The captions depend on the window's short side, with the border at 600: at 1000 x 599 they are
// hidden, at 1000 x 600 they are shown.
void tst_HomeScreen::compactWindowDropsButtonLabels()
{
    Screen s(MatchMode::match60, QSize(1000, 599));
    // The caption under the button's painted sign.
    auto* system = s.find<QPushButton>(QStringLiteral("systemButton"));
    auto* caption = system->findChild<QLabel*>(QStringLiteral("systemCaption"));
    QVERIFY(caption && caption->text() == QStringLiteral("System"));
    // isVisibleTo asks about the caption's own state relative to its button, so the answer does
    // not depend on the window being shown. The text stays set while the caption is hidden.
    QVERIFY(!caption->isVisibleTo(system));
    // One pixel more on the live window must bring the caption back, so the rule is applied on
    // resize and not only when the screen is built.
    s.navigator->resize(1000, 600);
    QTest::qWait(0);
    QVERIFY(caption->isVisibleTo(system));
}

void tst_HomeScreen::layoutAndReferencePictures_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("landscape") << QSize(1280, 800);
    QTest::newRow("portrait") << QSize(800, 1280);
}

// Checks the normal view's layout by rectangles first, then the drawn ring by its pixels, and last
// the whole picture against a stored one. The early checks name the widget at fault, which the
// picture comparison cannot do.
void tst_HomeScreen::layoutAndReferencePictures()
{
    QFETCH(QSize, window);
    Screen s(MatchMode::match60, window);
    // Of the 23 shots the last three fall in the third series, index 2, so the face shown has
    // shots on it but is not full.
    s.fillSeries(true, 23);
    s.state().phase = MatchPhase::match;
    // The sighting page comes first, so the page number is worked out from the series index and
    // not used directly.
    s.screen->displayModes().movePagers(pageForSeries(2, true, s.state().series));
    s.controller->requestUpdate();
    QTest::qWait(0);

    for (const char* name : { "titleBar", "controlBar", "targetPanel", "targetDisplay", "sideColumn",
             "scorePanel", "seriesGrid", "shotInfoPanel", "displayModeButton" }) {
        QVERIFY2(s.shown(QString::fromLatin1(name)), name);
    }
    // These belong to other modes and must stay hidden in a plain match.
    for (const char* name : { "focusStrip", "fullscreenPage", "competitionBanner", "finalsBanner" }) {
        QVERIFY2(!s.shown(QString::fromLatin1(name)), name);
    }
    QVERIFY(s.find<QLabel>(QStringLiteral("systemCaption"))->isVisibleTo(s.navigator.get()));
    QVERIFY(s.find<QPushButton>(QStringLiteral("trainingButton"))->isVisibleTo(s.navigator.get()));

    const QRect target = s.find(QStringLiteral("targetPanel"))->geometry();
    const QRect side = s.find(QStringLiteral("sideColumn"))->geometry();
    // Maps a widget to the navigator's coordinates. Widgets from different parents can then be
    // compared, and the same numbers address pixels in the picture grabbed from the navigator
    // later on.
    const auto box = [&](const QString& name) {
        QWidget* widget = s.find(name);
        return QRect(widget->mapTo(s.navigator.get(), QPoint(0, 0)), widget->size());
    };
    const QRect panel = box(QStringLiteral("shotInfoPanel"));
    QVERIFY(QRect(QPoint(0, 0), window).contains(panel));
    QVERIFY(panel.height() > 60);
    // One row in both orientations: the side column right of the target pane.
    QVERIFY(side.left() >= target.right());
    QCOMPARE(side.top(), target.top());
    // The shot panel starts in the bottom right corner.
    QVERIFY(panel.bottom() > window.height() * 3 / 4);
    if (window.width() > window.height()) {
        // The landscape panel must end in the last quarter of the width: beyond x = 960 in a
        // window 1280 wide.
        QVERIFY(panel.right() > window.width() * 3 / 4);
    } else {
        // Upright it waits in the target pane's corner, clear of the series grid.
        QVERIFY(panel.right() <= box(QStringLiteral("targetPanel")).right());
        QVERIFY2(!panel.intersects(box(QStringLiteral("seriesGrid"))),
            "the shot panel leaves the series grid free");
    }
    // The whole face lies inside its pane: the page that draws it is square and within the pane.
    const QRect pane = box(QStringLiteral("targetPanel"));
    QRect face;
    auto* display = s.find<target::TargetDisplay>(QStringLiteral("targetDisplay"));
    // The display holds one page per series and more than one may exist at a time, so the page
    // that is visible gives the face's rectangle.
    for (int i = 0; i < display->pageCount(); ++i) {
        target::TargetPageView* page = display->page(i);
        if (page && page->isVisibleTo(s.navigator.get())) {
            face = QRect(page->mapTo(s.navigator.get(), QPoint(0, 0)), page->size());
        }
    }
    // The rectangle stays empty when no page is visible, so this check also catches a face that
    // was never found.
    QVERIFY(face.width() > 200);
    QCOMPARE(face.width(), face.height());
    const auto placed = [](const QString& what, const QRect& inner, const QRect& outer) {
        const auto at = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        return QStringLiteral("%1 %2 in pane %3").arg(what, at(inner), at(outer));
    };
    QVERIFY2(pane.contains(face), qPrintable(placed(QStringLiteral("face"), face, pane)));
    QVERIFY2(!panel.intersects(box(QStringLiteral("displayModeButton"))), "Focus is not over the shot panel");

    // What changes from run to run: the wall clock and the fake target's port.
    QVERIFY(test::waitUntil(
        [&] {
            // The picture includes the connection badge, so the test waits until it has settled on
            // the named state.
            return s.state().isConnected
                && s.find<target::ConnectionStatusBar>(QStringLiteral("connectionStatusBar"))->look().state
                == target::StatusBadgeState::named;
        },
        5000));
    // Panels rebuilt on the last refresh show themselves on the next turn of the event loop.
    QTest::qWait(50);
    // Set as the last step before the grab, with no turn of the event loop between, so nothing can
    // write the real time back.
    s.find<QLabel>(QStringLiteral("headerClock"))->setText(QStringLiteral("01-02-2026  09:05:03"));

    const QImage picture = s.navigator->grab().toImage();
    // The sizes agree only at a device pixel ratio of 1. The pixel search below relies on that,
    // because it uses widget coordinates as picture coordinates.
    QCOMPARE(picture.size(), window);
    if (window.width() > window.height()) {
        // The outer ring as drawn: the first dark pixel met from each side of the face's page,
        // through its centre. The whole ring lies in the pane and is as wide as it is high.
        const QPoint centre = face.center();
        // Walks from the given point in single steps until a pixel's grey value is below 100. It
        // gives nothing once it has left the face, so a blank face is a failed check and not an
        // endless walk.
        const auto firstDark = [&](QPoint at, QPoint step) -> std::optional<QPoint> {
            for (; face.contains(at); at += step) {
                if (qGray(picture.pixel(at)) < 100) {
                    return at;
                }
            }
            return std::nullopt;
        };
        const auto left = firstDark(QPoint(face.left(), centre.y()), QPoint(1, 0));
        const auto right = firstDark(QPoint(face.right(), centre.y()), QPoint(-1, 0));
        const auto top = firstDark(QPoint(centre.x(), face.top()), QPoint(0, 1));
        const auto bottom = firstDark(QPoint(centre.x(), face.bottom()), QPoint(0, -1));
        QVERIFY(left && right && top && bottom);
        // Built from its two corner pixels, both included: from x = 10 to x = 509 the width is
        // 500.
        const QRect ring(QPoint(left->x(), top->y()), QPoint(right->x(), bottom->y()));
        // Were the outer ring not drawn, the walk would stop at some darker part further in.
        // Asking for more than nine tenths of the face, over 450 in a face of 500, rules that out.
        QVERIFY2(ring.width() > face.width() * 9 / 10,
            qPrintable(
                QStringLiteral("outer ring %1 wide in a face of %2").arg(ring.width()).arg(face.width())));
        // The pane is shrunk by one pixel on each side, so the ring must keep clear of its edge
        // and not merely touch it.
        QVERIFY2(pane.adjusted(1, 1, -1, -1).contains(ring),
            qPrintable(placed(QStringLiteral("outer ring"), ring, pane)));
        // Two pixels of play allow for soft edges, where the dark limit may be met slightly
        // earlier on one side.
        QVERIFY(std::abs(ring.width() - ring.height()) <= 2);
        // Compares the left and right margins, so the ring must also sit in the middle of the
        // face.
        QVERIFY(std::abs((ring.left() - face.left()) - (face.right() - ring.right())) <= 2);
    }
    const QString name = QStringLiteral("solo_screen_%1x%2.png").arg(window.width()).arg(window.height());
    // The link badge's animation and the fake target's port move a few glyphs between runs; a
    // moved panel changes tens of thousands of pixels.
    const QString mismatch
        = tarvex::test::referencePictureMismatch(picture, tarvex::test::testDataPath(name), 48, 0.005);
    // An empty text means the picture matches; otherwise the text tells what differs.
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Every text its painters draw (the face, the series grid, the connection and battery signs)
    // reads where it is drawn.
    QVERIFY(tarvex::test::paintedTexts(*s.screen).size() >= 10);
    // The count checked just before ensures that painted texts were found at all, since an empty
    // list of faults would also result from finding none.
    const QStringList faults = tarvex::test::unreadablePaintedTexts(*s.screen);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Goes from the normal view to the full view and back, and asks each time for a page that is laid
// out and drawn, not just for the mode flags.
void tst_HomeScreen::fullViewDrawsTheTargetAndLeavesTheNormalViewWhole()
{
    Screen s;
    s.fillSeries(true, 13);
    s.state().phase = MatchPhase::match;
    s.controller->requestUpdate();
    QTest::qWait(0);
    // Finds the first page that is visible and larger than 100 pixels both ways. The size matters
    // because a page not yet laid out can be visible and still far too small. Gives null when
    // there is none.
    const auto drawnPage = [](target::TargetDisplay* display) -> target::TargetPageView* {
        if (display == nullptr || !display->isVisible()) {
            return nullptr;
        }
        for (int i = 0; i < display->pageCount(); ++i) {
            target::TargetPageView* page = display->page(i);
            if (page && page->isVisible() && page->width() > 100 && page->height() > 100) {
                return page;
            }
        }
        return nullptr;
    };
    QVERIFY(drawnPage(s.find<target::TargetDisplay>(QStringLiteral("targetDisplay"))));

    s.tapModeButton();
    s.tapModeButton();
    QVERIFY(s.state().fullscreenMode);
    // The card is put up on purpose, so that the Exit button's place can be checked against it.
    s.screen->displayModes().showFullscreenShotCard();
    s.controller->requestUpdate();
    QTest::qWait(0);
    auto* page = s.find<FullscreenPage>(QStringLiteral("fullscreenPage"));
    target::TargetPageView* drawn = drawnPage(page->targetDisplay());
    QVERIFY2(drawn, "the full view draws the target");
    // The page shows the face: its middle is not the page's dark background.
    const QImage full = s.navigator->grab().toImage();
    const QPoint middle = drawn->mapTo(s.navigator.get(), drawn->rect().center());
    // One pixel is enough here: if the page had been left empty, its background colour would show
    // in the middle.
    QVERIFY(full.pixelColor(middle) != QColor(0x0D, 0x11, 0x17));
    QWidget* card = page->shotCard();
    QVERIFY(card->isVisible());
    const QRect cardBox(card->mapTo(s.navigator.get(), QPoint(0, 0)), card->size());
    const QRect exitBox(s.modeButton()->mapTo(s.navigator.get(), QPoint(0, 0)), s.modeButton()->size());
    QCOMPARE(s.modeButton()->label(), QStringLiteral("Exit"));
    QVERIFY2(!exitBox.intersects(cardBox), "Exit leaves the last-shot card free");

    s.tapModeButton();
    QVERIFY(!s.state().fullscreenMode);
    QTest::qWait(0);
    for (const char* name : { "homePage", "titleBar", "controlBar", "targetPanel", "targetDisplay",
             "sideColumn", "scorePanel", "seriesGrid", "shotInfoPanel", "displayModeButton" }) {
        QVERIFY2(s.shown(QString::fromLatin1(name)), name);
    }
    QVERIFY(!s.shown(QStringLiteral("fullscreenPage")));
    QVERIFY2(drawnPage(s.find<target::TargetDisplay>(QStringLiteral("targetDisplay"))),
        "the normal view is whole again");
}

// The weights are shares of their own sum, not percentages: 55 and 44 or 57 and 42 add up to 99.
// At 1000 wide the split also depends on the window's orientation.
void tst_HomeScreen::bodySplitWeights_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("side");
    QTest::newRow("500 wide") << QSize(500, 800) << 50 << 50;
    QTest::newRow("700 wide") << QSize(700, 900) << 55 << 44;
    QTest::newRow("1000 wide, landscape") << QSize(1000, 700) << 65 << 35;
    QTest::newRow("1000 wide, portrait") << QSize(1000, 1400) << 57 << 42;
    QTest::newRow("1280 by 800") << QSize(1280, 800) << 65 << 35;
}

void tst_HomeScreen::bodySplitWeights()
{
    QFETCH(QSize, window);
    QFETCH(int, target);
    QFETCH(int, side);
    // The rule is checked by itself first, so a failure tells a wrong weight from a wrong layout.
    QCOMPARE(bodySplitFor(QSizeF(window)), (BodySplit { target, side }));

    Screen s(MatchMode::match60, window);
    const QRect pane = s.find(QStringLiteral("targetPanel"))->geometry();
    const QRect column = s.find(QStringLiteral("sideColumn"))->geometry();
    QCOMPARE(pane.width() + column.width(), window.width());
    // Integer division rounds the target pane down and the side column takes the rest. At 700 wide
    // with 55 and 44 the pane gets 700 * 55 / 99 = 388 and the column 312, so no gap is left.
    QCOMPARE(pane.width(), window.width() * target / (target + side));
}

// The number appears only with automatic zoom on and a value that is not at or close to one of
// five plain ones. 3.004 is near enough to 3 to count as plain, while 6.0 is whole but not among
// the five, so it is written out.
void tst_HomeScreen::zoomLabelText_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("autoZoom");
    QTest::addColumn<QString>("text");
    QTest::newRow("auto off") << 2.46 << false << QStringLiteral("Zoom:");
    QTest::newRow("near a whole 3") << 3.004 << true << QStringLiteral("Zoom:");
    QTest::newRow("whole 1") << 1.0 << true << QStringLiteral("Zoom:");
    QTest::newRow("2.46 rounds up") << 2.46 << true << QStringLiteral("Zoom: 2.5x");
    QTest::newRow("2.4") << 2.4 << true << QStringLiteral("Zoom: 2.4x");
    QTest::newRow("6 is not one of the five") << 6.0 << true << QStringLiteral("Zoom: 6.0x");
}

void tst_HomeScreen::zoomLabelText()
{
    QFETCH(double, zoom);
    QFETCH(bool, autoZoom);
    QFETCH(QString, text);
    QCOMPARE(zoomLabel(zoom, autoZoom), text);
}

// Either measure makes the block narrow: a width of 1000 at a sufficient height, or a short side
// of 599 in a window 1280 wide.
void tst_HomeScreen::zoomBlockDropsItsTextsWhenNarrow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("narrow");
    QTest::newRow("1280 by 720") << QSize(1280, 720) << false;
    QTest::newRow("1000 wide") << QSize(1000, 720) << true;
    QTest::newRow("short side 599") << QSize(1280, 599) << true;
}

void tst_HomeScreen::zoomBlockDropsItsTextsWhenNarrow()
{
    QFETCH(QSize, window);
    QFETCH(bool, narrow);
    // Checks the rule alone, then the built screen, so that the widgets are known to follow it.
    QCOMPARE(isNarrowZoomBlock(QSizeF(window)), narrow);
    Screen s(MatchMode::match60, window);
    for (const char* name : { "zoomLabel", "autoZoomCaption", "zoomSpeakerDivider" }) {
        QVERIFY2(s.shown(QString::fromLatin1(name)) == !narrow, name);
    }
    // The texts and the divider may go, but the slider and the speaker control must remain usable
    // at each size.
    QVERIFY(s.shown(QStringLiteral("zoomSlider")));
    QVERIFY(s.shown(QStringLiteral("speakerControl")));
}

// One click in the speaker's popup must reach both the announcer service and the menu's own state.
void tst_HomeScreen::speakerSwitchTurnsTheAnnouncerOff()
{
    Screen s;
    auto* speaker = s.find<audio::ui::AnnouncementSettingsMenu>(QStringLiteral("speakerControl"));
    QVERIFY(speaker);
    QVERIFY(s.announcer->enabled());
    // The popup's check box is looked up only after the menu has been opened and its popup is
    // known to exist.
    speaker->openMenu();
    QVERIFY(speaker->popup());
    auto* enable = speaker->popup()->findChild<QCheckBox*>(QStringLiteral("enableAnnouncements"));
    QVERIFY(enable);
    enable->click();
    QVERIFY(!s.announcer->enabled());
    QVERIFY(!speaker->menuEnabled());
}

// The screen opened for a player applies that player's announcement settings and says so in the
// target log, before the profile line.
void tst_HomeScreen::openingTellsThePlayersAudioSettings()
{
    Screen s;
    // Gives the index of the first log line that contains the text anywhere in it, or -1 when
    // there is none. Comparing two such indexes gives the order in which the lines were logged.
    const auto lineOf = [&](const QString& start) {
        const QStringList& log = s.state().targetLog;
        for (qsizetype i = 0; i < log.size(); ++i) {
            if (log[i].contains(start)) {
                return i;
            }
        }
        return qsizetype(-1);
    };
    // Waits for the profile line because it is the later of the two. Once it is there, the audio
    // line must already be in the log.
    QVERIFY(test::waitUntil([&] { return lineOf(QStringLiteral(">> Player profile loaded: ")) >= 0; }));
    const qsizetype audio = lineOf(QStringLiteral(">> Audio settings loaded: Scores + Stages (Indian Male)"));
    QVERIFY2(audio >= 0, qPrintable(s.state().targetLog.join(QLatin1Char('\n'))));
    QVERIFY(audio < lineOf(QStringLiteral(">> Player profile loaded: ")));
    QVERIFY(s.announcer->announceScores());
}

// Recovery's stand-ins keep their places (the next shot is the eighth) but the grid, the totals
// and the shot table leave them out.
void tst_HomeScreen::placeholderShotsAreNeitherDrawnNorCounted()
{
    Screen s;
    s.fillSeries(false, 0);
    for (int i = 0; i < 7; ++i) {
        Shot stand = shotAt(0, 0, 10.9, training::ShotType::match, i);
        stand.undoReason = QStringLiteral("recovery_placeholder");
        s.state().series[0].shots.append(stand);
    }
    s.state().phase = MatchPhase::match;
    s.state().currentSeriesIndex = 0;
    s.state().shotsRemaining = 53;
    s.controller->requestUpdate();
    QTest::qWait(0);

    auto* grid = s.find<target::SeriesGrid>(QStringLiteral("seriesGrid"));
    QVERIFY(grid);
    QCOMPARE(s.state().totalScore, 0.0);
    ShotTable::Inputs rows;
    rows.shots = s.state().series[0].shots;
    const ShotTable table(rows);
    QCOMPARE(table.rowCount(), 7);
    QCOMPARE(table.rowTexts(0).value(1), QStringLiteral("\u2014"));
    QCOMPARE(table.rowTexts(0).value(2), QStringLiteral("\u2014"));

    // The face with the seven stand-ins draws as the face without them.
    const auto facePicture = [&s]() -> QImage {
        auto* display = s.find<target::TargetDisplay>(QStringLiteral("targetDisplay"));
        for (int i = 0; i < display->pageCount(); ++i) {
            target::TargetPageView* page = display->page(i);
            if (page && page->isVisibleTo(s.navigator.get()) && page->width() > 100) {
                return page->grab().toImage();
            }
        }
        return {};
    };
    const QImage withStandIns = facePicture();
    // Two null images would compare as equal, so an empty grab must be ruled out first.
    QVERIFY(!withStandIns.isNull());
    const QList<Shot> standIns = s.state().series[0].shots;
    s.state().series[0].shots.clear();
    s.controller->requestUpdate();
    QTest::qWait(0);
    const QImage without = facePicture();
    QCOMPARE(without.size(), withStandIns.size());
    QVERIFY2(without == withStandIns, "a stand-in was drawn");
    // A real shot in the centre is drawn.
    s.state().series[0].shots = standIns;
    s.state().series[0].shots.append(shotAt(0, 0, 10.9, training::ShotType::match, 7));
    s.controller->requestUpdate();
    QTest::qWait(0);
    // Shows that a shot at this spot does change the picture, so the equality above was a real
    // finding.
    QVERIFY(facePicture() != without);
}

// The pages follow the shots: a match shot slides the next series' page in over 300 ms, eased, and
// the screen's own move holds off page events until it has come to rest; a sighting shot jumps.
void tst_HomeScreen::aMatchShotSlidesThePagesASightingShotJumps()
{
    Screen s;
    QVERIFY(test::waitUntil([&] { return s.state().isConnected; }, 5000));
    s.state().showSightingShots = true;
    s.state().phase = MatchPhase::sighting;
    // The state was written directly, so the refresh makes the pager follow the sighting phase
    // before a shot arrives.
    s.screen->refresh();
    target::TargetPageController* pager = s.screen->displayModes().seriesPager();
    QVERIFY(pager);
    s.target.sendShot(1.0, 1.0);
    QVERIFY(test::waitUntil([&] { return s.state().series.first().sightingShots.size() == 1; }));
    // With sighting shots shown, page 0 is the sighting page and the first series is page 1.
    QCOMPARE(pager->currentPage(), 0);
    QVERIFY(!pager->isSliding());

    s.state().phase = MatchPhase::match;
    s.target.sendShot(0.5, 0.5);
    QVERIFY(test::waitUntil([&] { return s.controller->shotRecorder().matchShotCount() == 1; }));
    // The pager already reports the page it is moving to, while the slide itself has yet to run.
    QCOMPARE(pager->currentPage(), 1);
    // The slide moves with the ticker, which has not been advanced since the shot, so it is still
    // at its start however long the wait above took.
    QVERIFY(pager->isSliding());
    QVERIFY(s.screen->displayModes().programmaticPageChange());
    auto* display = s.screen->findChild<target::TargetDisplay*>();
    QVERIFY(display);
    // Half of the 300 ms slide.
    s.ticker.advance(150);
    // Halfway through the eased slide both pages share the pager, a pager's width apart, each half
    // way across.
    QVERIFY(display->page(0)->isVisible());
    QVERIFY(display->page(1)->isVisible());
    const int width = display->page(1)->parentWidget()->width();
    // One pixel of play allows for rounding, since each page's position is rounded to whole
    // pixels.
    QVERIFY2(std::abs(display->page(1)->x() - display->page(0)->x() - width) <= 1,
        qPrintable(QStringLiteral("%1 / %2").arg(display->page(0)->x()).arg(display->page(1)->x())));
    // With the 150 ms before it this makes 350 ms, past the end of the slide, so the pages must be
    // at rest.
    s.ticker.advance(200);
    QVERIFY(!pager->isSliding());
    // The hold on page events must end with the slide, or a page turned by the shooter afterwards
    // would still be taken for the screen's own move.
    QVERIFY(!s.screen->displayModes().programmaticPageChange());
    QVERIFY(!display->page(0)->isVisible());
    QVERIFY(display->page(1)->isVisible());
    // At rest the page is centred in the pager, with the spare width shared equally between both
    // sides.
    QCOMPARE(
        display->page(1)->x(), (display->page(1)->parentWidget()->width() - display->page(1)->width()) / 2);
}

// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
TARVEX_TEST_MAIN(tst_HomeScreen)
#include "tst_home_screen.moc"
