/*
 * Drives the LED, paper, training and system sheets of the solo screen against a connected fake
 * target. One test follows a brightness level from the click to the target, the log, the
 * preference store and the player's row; the others judge how the sheets look, mostly by reading
 * pixels from a grab of the window or comparing painted icons. Each test starts its own app and
 * practice and reaches a sheet through its control bar button. Short spins before the grabs give
 * pending repaints time to run.
 */
#include "bundled_glyphs.h"
#include "solo_target_setup_app.h"

#include "shell/ui/icon_kit.h"
#include "tests/support/picture_characters.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

namespace tst_solo_led_sheet_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;

namespace
{

// Reads the colour a button really shows, overlays included, because the whole window is grabbed.
// The sample lies halfway across and 4 px below the top edge, to meet the fill and not the
// caption: for a button 80 px wide that is (40, 4) in its own coordinates. The button must be a
// descendant of the window, as mapTo() requires.
QColor fillOf(QWidget& window, QWidget* button)
{
    const QImage drawn = window.grab().toImage();
    return drawn.pixelColor(button->mapTo(&window, QPoint(button->width() / 2, 4)));
}

} // namespace

class TstSoloLedSheetFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A test that ends with its target's link down leaves its running practice saved, which the next
    // start would offer back before the home: each test starts without the last one's sessions.
    void cleanup()
    {
        // A test that failed early may have left no database helper registered, and then there is
        // nothing to delete. The rows go before endSoloTrainerApp(), while the helper can still be
        // looked up.
        if (test::registry().isRegistered<storage::DatabaseHelper>()) {
            storage::Database* db = QCoro::waitFor(test::registry().lookup<storage::DatabaseHelper>()->database());
            db->execute(QStringLiteral("DELETE FROM sessions"));
        }
        test::endSoloTrainerApp();
    }

    void theLedSheetSendsNinetyNineForMaxAndStoresAHundred()
    {
        SoloTrainerApp app;
        solo::HomeScreen* screen = app.startConnectedPractice();
        QVERIFY(screen != nullptr);
        QVERIFY(app.clickWhenShown(QStringLiteral("ledButton")));
        QWidget* max = test::shownOverlayContent(app.shown(), QStringLiteral("ledLevelMax"));
        QVERIFY(max != nullptr);
        // Connecting can already have sent LED lines, so the record is emptied to let the count of
        // one stand for this click alone.
        app.target.clearReceived();
        QTest::mouseClick(static_cast<QPushButton*>(max), Qt::LeftButton);
        QVERIFY(
            waitUntil([&] { return app.target.countReceived(QStringLiteral("{\"LED_BRIGHT\":99}")) == 1; }));
        QVERIFY(
            waitUntil([&] { return logCount(*screen, QStringLiteral("LED brightness saved: 100%")) == 1; }));
        // The target is sent 99 while the level is saved as 100, and the log must show the command
        // before the save. The index check against 0 comes first because a line that is not found
        // would otherwise pass as the earlier one.
        QVERIFY(logIndex(*screen, QStringLiteral(">> LED_BRIGHT:99")) >= 0);
        QVERIFY(logIndex(*screen, QStringLiteral(">> LED_BRIGHT:99"))
            < logIndex(*screen, QStringLiteral("LED brightness saved: 100%")));
        // The default of 0 makes a key that was never written fail here.
        QCOMPARE(PreferenceStore().getInt(QStringLiteral("led_brightness"), 0), 100);
        // The level is also kept in the guest's hardwarePreferences column, which is polled since
        // that write may finish after the log line.
        QVERIFY(waitUntil([] {
            return shell::HardwarePreferences::fromColumn(
                       Json(storedGuest(QStringLiteral("hardwarePreferences")).toStdString()))
                       .ledBrightness
                == 100;
        }));

        // Without a target the controls cannot be used and nothing is stored.
        test::overlayHolding(max)->dismiss();
        QCoro::waitFor(screen->controller().connection()->disconnect());
        QVERIFY(waitUntil([&] { return !screen->controller().state.isConnected; }));
        // A value unlike the 100 saved above, so that any write made by opening the sheet without
        // a link would show.
        PreferenceStore().setInt(QStringLiteral("led_brightness"), 40);
        QVERIFY(app.clickWhenShown(QStringLiteral("ledButton")));
        QWidget* low = nullptr;
        QVERIFY(waitUntil([&] {
            low = test::shownOverlayContent(app.shown(), QStringLiteral("ledLevelLow"));
            return low != nullptr && low != max;
        }));
        QVERIFY(!low->isEnabled());
        // The slider is a second way to change the level, so it has to be disabled along with the
        // buttons.
        QVERIFY(!low->parentWidget()->findChild<QSlider*>(QStringLiteral("ledLevelSlider"))->isEnabled());
        QCOMPARE(PreferenceStore().getInt(QStringLiteral("led_brightness"), 0), 40);
    }

    void theChosenLevelAndTheChosenDriveStandOut()
    {
        SoloTrainerApp app;
        solo::HomeScreen* screen = app.startConnectedPractice();
        QVERIFY(screen != nullptr);
        QVERIFY(app.clickWhenShown(QStringLiteral("ledButton")));
        QWidget* off = test::shownOverlayContent(app.shown(), QStringLiteral("ledLevelOff"));
        QVERIFY(off != nullptr);
        QList<QAbstractButton*> levels;
        for (const char* name : { "ledLevelOff", "ledLevelLow", "ledLevelMid", "ledLevelHigh", "ledLevelMax" }) {
            levels << off->parentWidget()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        }
        // Holds when a level is checked, the unchecked ones share a single fill and the checked
        // one has another. With five levels, four grey fills collapse to one entry in the set and
        // an orange one is not in it; a single odd button among the four makes two entries and
        // fails.
        const auto checkedStandsOut = [&] {
            // Lets the sheet repaint after opening or after a click, as the fills are read from
            // what is drawn.
            test::spinFor(100);
            QAbstractButton* chosen = nullptr;
            QSet<QString> others;
            for (QAbstractButton* level : levels) {
                if (level->isChecked()) {
                    chosen = level;
                } else {
                    others << fillOf(app.shown(), level).name();
                }
            }
            return chosen != nullptr && others.size() == 1 && !others.contains(fillOf(app.shown(), chosen).name());
        };
        QVERIFY(checkedStandsOut());
        // The level's figures are large and bold and the title stands over the body text: a size
        // given as a plain font would be lost to the application's body size.
        QWidget* sheet = off->window();
        // A level button's font stands in for the application's body size.
        const QFontInfo body(levels[0]->font());
        const QFontInfo figures(sheet->findChild<QLabel*>(QStringLiteral("ledLevelFigures"))->font());
        // Asks for about twice the body size with 4 px of leeway: over a body of 16 px the figures
        // need at least 28 px.
        QVERIFY2(figures.bold() && figures.pixelSize() >= 2 * body.pixelSize() - 4,
            qPrintable(QStringLiteral("%1 px over %2 px").arg(figures.pixelSize()).arg(body.pixelSize())));
        const QFontInfo title(sheet->findChild<QLabel*>(QStringLiteral("ledSheetTitle"))->font());
        QVERIFY2(title.bold() && title.pixelSize() > body.pixelSize(),
            qPrintable(QStringLiteral("%1 px over %2 px").arg(title.pixelSize()).arg(body.pixelSize())));
        // A level pressed moves the highlight with it.
        QAbstractButton* next = levels[0]->isChecked() ? levels[1] : levels[0];
        // The level clicked is one that was not checked, since pressing the current one would move
        // nothing and prove nothing.
        QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY(next->isChecked());
        QVERIFY(checkedStandsOut());
        QWidget* mid = off;
        test::overlayHolding(mid)->dismiss();

        QVERIFY(app.clickWhenShown(QStringLiteral("paperButton")));
        QWidget* alder = test::shownOverlayContent(app.shown(), QStringLiteral("paperDriveAlder"));
        QVERIFY(alder != nullptr);
        QWidget* birch = alder->parentWidget()->findChild<QWidget*>(QStringLiteral("paperDriveBirch"));
        test::spinFor(100);
        // Which drive is chosen at the start depends on the stored settings, so this asks only
        // that the two differ. The click on birch then settles it, and the last check can name the
        // exact fill.
        QVERIFY(fillOf(app.shown(), alder) != fillOf(app.shown(), birch));
        QTest::mouseClick(static_cast<QAbstractButton*>(birch), Qt::LeftButton);
        test::spinFor(100);
        QVERIFY(fillOf(app.shown(), alder) != fillOf(app.shown(), birch));
        // QColor::name() yields "#ff9800" without the alpha, so just the red, green and blue parts
        // are compared.
        QCOMPARE(fillOf(app.shown(), birch).name(), QColor(0xFF, 0x98, 0x00).name());
    }

    void theTrainingSheetShowsAnOpenSectionWhole()
    {
        SoloTrainerApp app;
        solo::HomeScreen* screen = app.startConnectedPractice();
        QVERIFY(screen != nullptr);
        QVERIFY(app.clickWhenShown(QStringLiteral("trainingButton")));
        QWidget* sheet = test::shownOverlayContent(app.shown(), QStringLiteral("trainingControlsScreen"));
        QVERIFY(sheet != nullptr);
        auto* header = sheet->findChild<QToolButton*>(QStringLiteral("sectionFollowThrough"));
        QVERIFY(header);
        // The section has to be opened by its header first; its Apply button is then the control
        // that shows whether the whole section fits.
        QTest::mouseClick(header, Qt::LeftButton);
        auto* apply = sheet->findChild<QWidget*>(QStringLiteral("followThroughApply"));
        QVERIFY(apply);
        // The section's last control lies inside the window and inside the sheet's scrolling part.
        QVERIFY(waitUntil([&] {
            // Two separate conditions: the button's rectangle must lie inside the window, and
            // nothing of it may be clipped by the scroll area. visibleRegion() leaves out what the
            // viewport cuts off, so a 40 px high button with 10 px scrolled away reports 30 px and
            // fails. The wait leaves time for the section to open and scroll.
            const QRect inWindow(apply->mapTo(&app.shown(), QPoint(0, 0)), apply->size());
            return apply->isVisible() && app.shown().rect().contains(inWindow)
                && apply->visibleRegion().boundingRect() == apply->rect();
        }));
    }

    // The four sheets of the solo screen's control bar, each by the button that opens it.
    void everySheetDrawsItsGlyphsFromABundledFace_data()
    {
        // QFETCH looks the columns up by these names and types, so a change here must be made in
        // the tests that fetch them too.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("LED") << QStringLiteral("ledButton") << QStringLiteral("soloLedSheet");
        QTest::newRow("Paper") << QStringLiteral("paperButton") << QStringLiteral("paperControlsDialog");
        QTest::newRow("Training") << QStringLiteral("trainingButton") << QStringLiteral("trainingControlsScreen");
        QTest::newRow("System") << QStringLiteral("systemButton") << QStringLiteral("targetAdminSheet");
    }

    void everySheetDrawsItsGlyphsFromABundledFace()
    {
        QFETCH(QString, button);
        QFETCH(QString, sheet);
        SoloTrainerApp app;
        solo::HomeScreen* screen = app.startConnectedPractice();
        QVERIFY(screen != nullptr);
        QVERIFY(app.clickWhenShown(button));
        QWidget* content = test::shownOverlayContent(app.shown(), sheet);
        QVERIFY(content != nullptr);
        test::spinFor(300);
        // Losses are gathered over the whole sheet and reported together, each with the text it
        // was found in, so one run names them all.
        QStringList missing;
        for (QLabel* label : content->findChildren<QLabel*>()) {
            if (const QStringList lost = test::undrawnSymbols(label->text()); !lost.isEmpty()) {
                missing << label->text() + QStringLiteral(": ") + lost.join(u' ');
            }
        }
        // Buttons draw their own text and are not QLabels, hence a second pass over them.
        for (QAbstractButton* control : content->findChildren<QAbstractButton*>()) {
            if (const QStringList lost = test::undrawnSymbols(control->text()); !lost.isEmpty()) {
                missing << control->text() + QStringLiteral(": ") + lost.join(u' ');
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(" | "))));
    }

    // Borrows the rows of the glyph test, so a sheet added there is checked for its surface as
    // well.
    void eachSheetStandsOnItsOwnSurface_data() { everySheetDrawsItsGlyphsFromABundledFace_data(); }

    // Each sheet's signs are the kit's painted ones, drawn in the ink of the words beside them: the
    // range machine's fonts draw picture characters in colour or as empty boxes.
    void eachSheetsSignsAreTheKits_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("signName");
        // The icon travels as a plain int and is cast back to KitIcon in the test.
        QTest::addColumn<int>("sign");
        QTest::newRow("LED") << QStringLiteral("ledButton") << QStringLiteral("soloLedSheet")
                             << QStringLiteral("ledSheetSign") << int(shell::KitIcon::sun);
        QTest::newRow("Paper") << QStringLiteral("paperButton") << QStringLiteral("paperControlsDialog")
                               << QStringLiteral("paperControlsSign") << int(shell::KitIcon::page);
        QTest::newRow("Training") << QStringLiteral("trainingButton")
                                  << QStringLiteral("trainingControlsScreen")
                                  << QStringLiteral("trainingControlsClose") << int(shell::KitIcon::close);
    }

    void eachSheetsSignsAreTheKits()
    {
        QFETCH(QString, button);
        QFETCH(QString, sheet);
        QFETCH(QString, signName);
        QFETCH(int, sign);
        SoloTrainerApp app;
        solo::HomeScreen* screen = app.startConnectedPractice();
        QVERIFY(screen != nullptr);
        QVERIFY(app.clickWhenShown(button));
        QWidget* content = test::shownOverlayContent(app.shown(), sheet);
        QVERIFY(content != nullptr);
        test::spinFor(100);
        // Covers the whole sheet, whereas the checks below look at the one named sign.
        QVERIFY2(test::shownPictureCharacters(*content).isEmpty(),
            qPrintable(test::shownPictureCharacters(*content).join(QLatin1Char('|'))));
        QWidget* drawn = content->findChild<QWidget*>(signName);
        QVERIFY(drawn != nullptr && drawn->isVisible());
        // A sign is either a label holding a pixmap or a button holding an icon, and must carry no
        // text in either case. Anything else ends in the failed cast of the other branch.
        if (auto* label = qobject_cast<QLabel*>(drawn)) {
            QVERIFY(label->text().isEmpty());
            // The ink is taken from the widget's own palette, so the expected picture follows the
            // theme instead of a fixed colour.
            const QColor ink = label->palette().color(QPalette::WindowText);
            // QImage compares pixel by pixel: the right icon in another ink, or drawn at a size
            // other than 24 px, does not match.
            QCOMPARE(label->pixmap().toImage(),
                shell::kitIcon(shell::KitIcon(sign), ink, 24).pixmap(24, 24).toImage());
        } else {
            auto* close = qobject_cast<QAbstractButton*>(drawn);
            QVERIFY(close != nullptr && close->text().isEmpty());
            // Buttons take their ink from ButtonText, where labels use WindowText, and this sign
            // is compared at 18 px.
            const QColor ink = close->palette().color(QPalette::ButtonText);
            QCOMPARE(close->icon().pixmap(QSize(18, 18)).toImage(),
                shell::kitIcon(shell::KitIcon(sign), ink, 18).pixmap(18, 18).toImage());
        }
    }

    // The sheet's own surface lies under its title and controls, not the dimmed face behind it.
    void eachSheetStandsOnItsOwnSurface()
    {
        QFETCH(QString, button);
        QFETCH(QString, sheet);
        SoloTrainerApp app;
        solo::HomeScreen* screen = app.startConnectedPractice();
        QVERIFY(screen != nullptr);
        QVERIFY(app.clickWhenShown(button));
        QWidget* content = test::shownOverlayContent(app.shown(), sheet);
        QVERIFY(content != nullptr);
        test::spinFor(100);
        // The colour the sheet claims as its background; the pixels of the window grab must show
        // the same one.
        const QColor surface = content->palette().color(QPalette::Window);
        const QImage drawn = app.shown().grab().toImage();
        // Three points close to the edges, to keep clear of the controls: on a sheet 400 by 600
        // they are (3, 3), (396, 3) and (3, 300). A sheet that left its background unpainted would
        // show the dimmed face there.
        for (const QPoint& at : { QPoint(3, 3), QPoint(content->width() - 4, 3), QPoint(3, content->height() / 2) }) {
            const QPoint inWindow = content->mapTo(&app.shown(), at);
            QCOMPARE(drawn.pixelColor(inWindow).name(), surface.name());
        }
    }
};

// The test class is declared in a .cpp, so moc's output for it is included at the end, after the
// class is complete.
TARVEX_TEST_MAIN(TstSoloLedSheetFromStart)
} // namespace tst_solo_led_sheet_from_start
#include "tst_solo_led_sheet_from_start.moc"
