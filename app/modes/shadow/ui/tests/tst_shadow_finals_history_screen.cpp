/*
 * Checks the shadow race history page from the stored race to the label on screen, and the lobby
 * hooks that supply such pages. The screen tests set up a store of their own for player p1, open
 * the screen, wait for its load to end and then read widgets by object name. They cover empty and
 * failed loads, the filters, the stage table and the colours of a race card and its sheet. The
 * last test works on the hooks alone, without a store. Throughout, a positive margin is a win for
 * the player, a negative one a loss and zero a tie.
 */
#include "modes/shadow/tests/shadow_store_home.h"
#include "modes/shadow/ui/shadow_finals_history_screen.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "modes/shadow/ui/shadow_record_parts.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/share_sheet.h"

#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shadow;
using tarvex::shadow::fixtures::ShadowStoreHome;

namespace
{

QString shownText(QWidget& page, const QString& name)
{
    for (QLabel* label : page.findChildren<QLabel*>(name)) {
        if (!label->isHidden()) {
            return label->text();
        }
    }
    return QStringLiteral("<none>");
}

// The screen takes a shared pointer, but the helper belongs to the test's ShadowStoreHome. The
// empty deleter lends it without deleting it, so the store has to be declared before the screen
// and is then destroyed after it.
std::shared_ptr<storage::DatabaseHelper> held(storage::DatabaseHelper& helper)
{
    return std::shared_ptr<storage::DatabaseHelper>(&helper, [](storage::DatabaseHelper*) {});
}

// The kit sign of the shown, painted sign of that name; -1 when there is none.
int shownSign(QWidget& page, const QString& name)
{
    for (QLabel* label : page.findChildren<QLabel*>(name)) {
        // Visibility is asked relative to the page, so the answer holds even when the page itself
        // is not shown. A label without a pixmap is passed over, since a sign has to be painted to
        // count.
        if (label->isVisibleTo(&page) && !label->pixmap().isNull()) {
            return label->property("kitSign").toInt();
        }
    }
    return -1;
}

QString pictureCharactersOf(QWidget& page)
{
    // Joined into one string so that a failing check can print the characters it found.
    return tarvex::test::shownPictureCharacters(page).join(QLatin1Char('|'));
}

// The load ends through the event loop, so a page read right after construction could still be
// unfinished. False means the wait ran out, which the tests turn into a failure.
bool loaded(ShadowFinalsHistoryScreen& screen)
{
    return tarvex::test::waitUntil([&] { return !screen.isLoading(); });
}

} // namespace

class tst_ShadowFinalsHistoryScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPlayerWithoutRacesSeesTheEmptyPage()
    {
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        ShadowFinalsHistoryScreen screen(QStringLiteral("p1"), held(h.helper));
        QVERIFY(loaded(screen));
        QCOMPARE(shownText(screen, QStringLiteral("shadowHistoryEmpty")),
            QStringLiteral("No Rizuro Vorize matches yet"));
        // The record card must be absent altogether, not just hidden, when there are no races to
        // count.
        QVERIFY(!screen.findChild<QWidget*>(QStringLiteral("shadowHistoryRecord")));
        // The empty page's cup is the kit's painted trophy.
        QCOMPARE(shownSign(screen, QStringLiteral("shadowHistoryEmptySign")), int(shell::KitIcon::trophy));
        QVERIFY2(pictureCharactersOf(screen).isEmpty(), qPrintable(pictureCharactersOf(screen)));
    }

    // The record card's heading cup, its best win's medal and its closest loss's lightning are the
    // kit's painted signs before their words: the range machine's fonts drew the picture characters
    // in colour or as empty boxes.
    void theRecordCardsSignsAreTheKits()
    {
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        // One loss and one win, so the card has both a closest loss and a best win to mark.
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s1"), -0.3);
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s2"), 0.3);
        ShadowFinalsHistoryScreen screen(QStringLiteral("p1"), held(h.helper));
        screen.resize(800, 600);
        QVERIFY(loaded(screen));
        QCOMPARE(shownSign(screen, QStringLiteral("shadowHistoryRecordSign")), int(shell::KitIcon::trophy));
        QCOMPARE(shownSign(screen, QStringLiteral("shadowHistoryBestWinSign")), int(shell::KitIcon::medal));
        QCOMPARE(shownText(screen, QStringLiteral("shadowHistoryBestWin")),
            QStringLiteral("Best win: vs Ana Berg by 0.3"));
        QCOMPARE(shownSign(screen, QStringLiteral("shadowHistoryClosestLossSign")),
            int(shell::KitIcon::lightning));
        QVERIFY2(pictureCharactersOf(screen).isEmpty(), qPrintable(pictureCharactersOf(screen)));
    }

    void aFailedReadSaysSoInsteadOfTheEmptyPage()
    {
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        // With the table gone the read itself fails, which must not be taken for a player without
        // races.
        h.db().execute(QStringLiteral("DROP TABLE shadow_finals_sessions"));
        // Started before the screen is built, so that the log line of its load falls inside the
        // capture.
        tarvex::test::LogCapture capture;
        ShadowFinalsHistoryScreen screen(QStringLiteral("p1"), held(h.helper));
        QVERIFY(loaded(screen));
        QCOMPARE(shownText(screen, QStringLiteral("shadowHistoryError")),
            QStringLiteral("Could not load your track record"));
        // The text shown has to name the missing table, so the cause can be read off the page.
        QVERIFY(shownText(screen, QStringLiteral("shadowHistoryErrorText"))
                    .contains(QStringLiteral("shadow_finals_sessions")));
        QVERIFY(!screen.findChild<QLabel*>(QStringLiteral("shadowHistoryEmpty")));
        QVERIFY(capture.contains(QStringLiteral("Could not load the Rizuro Vorize track record: ")));
    }

    // The expected counts come from the four races filed in the test: one win, two losses and one
    // tie, the tie being the lone APW race. The two filters apply together, so wins within APW
    // leave 0 although each filter alone leaves 1.
    void filtersInMemoryAndCountsTheRecord_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("visible");
        QTest::newRow("all") << int(ShadowFinalsHistoryScreen::ResultFilter::all) << QString() << 4;
        QTest::newRow("wins") << int(ShadowFinalsHistoryScreen::ResultFilter::wins) << QString() << 1;
        QTest::newRow("losses leave the tie out")
            << int(ShadowFinalsHistoryScreen::ResultFilter::losses) << QString() << 2;
        QTest::newRow("event") << int(ShadowFinalsHistoryScreen::ResultFilter::all) << QStringLiteral("APW")
                               << 1;
        QTest::newRow("nothing left")
            << int(ShadowFinalsHistoryScreen::ResultFilter::wins) << QStringLiteral("APW") << 0;
    }
    void filtersInMemoryAndCountsTheRecord()
    {
        QFETCH(int, result);
        QFETCH(QString, event);
        QFETCH(int, visible);
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s1"), -0.3);
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s2"), 0.3);
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s3"), 0.0, QStringLiteral("APW"));
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s4"), -1.0);
        ShadowFinalsHistoryScreen screen(QStringLiteral("p1"), held(h.helper));
        QVERIFY(loaded(screen));
        screen.setResultFilter(static_cast<ShadowFinalsHistoryScreen::ResultFilter>(result));
        // An empty event in the row means the event filter is left as the screen starts with it.
        if (!event.isEmpty()) {
            screen.setEventFilter(event);
        }
        QCOMPARE(screen.visibleRaces().size(), visible);
        // The rebuilt page holds one row of chips, not the earlier pages' as well.
        QTRY_COMPARE(screen.findChildren<QPushButton*>(QStringLiteral("shadowHistoryResult_All")).size(), 1);
        QCOMPARE(screen.findChildren<QPushButton*>(QStringLiteral("shadowHistoryEvent_APW")).size(), 1);
        // The chosen chips' words read on their amber (white read at 1.9 : 1 there).
        int chosen = 0;
        for (QPushButton* chip : screen.findChildren<QPushButton*>()) {
            if (chip->objectName().startsWith(QLatin1String("shadowHistory")) && chip->isCheckable()
                && chip->isChecked()) {
                ++chosen;
                const double contrast = tarvex::test::drawnContrast(*chip);
                // 4.5 to 1 is the WCAG minimum contrast for text of normal size.
                QVERIFY2(contrast >= 4.5,
                    qPrintable(chip->objectName() + QStringLiteral(": ") + QString::number(contrast)));
            }
        }
        // Without this check the loop above would pass if it found no checked chip at all.
        QVERIFY(chosen >= 1);
        // The figures describe the whole record and ignore the filters: in each row the total
        // stays 4, and one win in four gives 25%. The tie counts as a race but not as a win. Of
        // the losses by 0.3 and 1.0, the smaller is the closest.
        QCOMPARE(shownText(screen, QStringLiteral("shadowHistoryFigure_Total")), QStringLiteral("4"));
        QCOMPARE(shownText(screen, QStringLiteral("shadowHistoryFigure_Win %")), QStringLiteral("25%"));
        QCOMPARE(shownText(screen, QStringLiteral("shadowHistoryClosestLoss")),
            QStringLiteral("Closest loss: vs Ana Berg by 0.3"));
        QVERIFY(screen.findChild<QPushButton*>(QStringLiteral("shadowHistoryEvent_APW")));
        // The notice belongs to an empty filter result, so the rows that leave races expect it to
        // be missing.
        QCOMPARE(shownText(screen, QStringLiteral("shadowHistoryNoMatch")),
            visible == 0 ? QStringLiteral("No matches for this filter") : QStringLiteral("<none>"));
    }

    // The stored texts are a readable list, JSON cut off midway and valid JSON that is an object.
    // Of the three, the list alone may produce a table.
    void theRaceSheetShowsItsStagesOnlyWhenTheyRead_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("table");
        QTest::newRow("nine stages")
            << R"([{"stageIndex":7,"shotCount":2,"userScore":20.4,"opponentScore":20.3}])" << true;
        QTest::newRow("broken") << "[{\"stageIndex\":" << false;
        QTest::newRow("not a list") << "{}" << false;
    }
    void theRaceSheetShowsItsStagesOnlyWhenTheyRead()
    {
        QFETCH(QString, stored);
        QFETCH(bool, table);
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s1"), 1.0);
        // Written straight into the table, so the screen meets texts that cannot be read as
        // stages. The update has no condition and changes the one race filed above.
        h.db().execute(
            QStringLiteral("UPDATE shadow_finals_sessions SET stageResultsJson = ?"), { Json(stored) });
        ShadowFinalsHistoryScreen screen(QStringLiteral("p1"), held(h.helper));
        screen.resize(800, 600);
        QVERIFY(loaded(screen));
        // Index 0 is that one race. The sheet and its title must appear for all three texts; a bad
        // one costs the table and nothing else.
        screen.openRace(0);
        QVERIFY(screen.findChild<QWidget*>(QStringLiteral("shadowHistorySheet")));
        QCOMPARE(shownText(screen, QStringLiteral("shadowHistorySheetTitle")),
            QStringLiteral("vs Ana Berg (NOR)"));
        QCOMPARE(screen.findChild<QWidget*>(QStringLiteral("shadowHistoryStageTable")) != nullptr, table);
        if (table) {
            auto* stages = screen.findChild<QWidget*>(QStringLiteral("shadowHistoryStageTable"));
            // Stages are stored counting from 0 and labelled counting from 1, so stageIndex 7
            // reads S8.
            QCOMPARE(stages->findChildren<QLabel*>().first()->text(), QStringLiteral("S8"));
            // The bronze stage's medal is the kit's painted one after its name.
            QCOMPARE(
                shownSign(*stages, QStringLiteral("shadowHistoryStageMedal")), int(shell::KitIcon::medal));
            QVERIFY2(pictureCharactersOf(*stages).isEmpty(), qPrintable(pictureCharactersOf(*stages)));
        }
    }

    // A race card, tapped: its totals in the colours of who won (on the card and in its sheet), the
    // margin in the outcome's colour at the right end, the sheet modal over the page at 70 % of its
    // height, and a tap outside it closing it.
    void aRaceCardAndItsSheetColourWhoWon_data()
    {
        QTest::addColumn<double>("margin");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QColor>("user");
        QTest::addColumn<QColor>("opponent");
        QTest::addColumn<QColor>("marginColour");
        QTest::addColumn<QColor>("sheetUser");
        QTest::addColumn<QColor>("sheetOpponent");
        // The winner's total carries the colour, green for the player and red for the opponent.
        // The other side's is grey on the card and white in the sheet. A tie colours neither side,
        // and its margin is amber.
        QTest::newRow("win") << 2.4 << "WIN" << kHistoryGreen << kHistoryGrey << kHistoryGreen << kHistoryGreen
                             << QColor(Qt::white);
        QTest::newRow("tie") << 0.0 << "TIE" << kHistoryGrey << kHistoryGrey << kHistoryAmber
                             << QColor(Qt::white) << QColor(Qt::white);
        QTest::newRow("loss") << -0.3 << "LOSS" << kHistoryGrey << kHistoryRed << kHistoryRed << QColor(Qt::white)
                              << kHistoryRed;
    }
    void aRaceCardAndItsSheetColourWhoWon()
    {
        QFETCH(double, margin);
        QFETCH(QString, badge);
        QFETCH(QColor, user);
        QFETCH(QColor, opponent);
        QFETCH(QColor, marginColour);
        QFETCH(QColor, sheetUser);
        QFETCH(QColor, sheetOpponent);
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s1"), margin);
        ShadowFinalsHistoryScreen screen(QStringLiteral("p1"), held(h.helper));
        screen.resize(1000, 700);
        // The search for the overlay below asks isVisible, which is true only within a page that
        // is really shown.
        screen.show();
        QVERIFY(loaded(screen));
        const auto ink = [&](const QString& name) {
            for (QLabel* label : screen.findChildren<QLabel*>(name)) {
                if (!label->isHidden()) {
                    // Colours from a style sheet reach the palette when the widget is polished, so
                    // this is forced before the colour is read. If no label is shown, the invalid
                    // colour returned below makes the comparison fail.
                    label->ensurePolished();
                    return label->palette().color(QPalette::WindowText);
                }
            }
            return QColor();
        };
        QCOMPARE(shownText(screen, QStringLiteral("shadowHistoryRaceBadge")), badge);
        QCOMPARE(shownText(screen, QStringLiteral("shadowHistoryRaceName")), QStringLiteral("Ana Berg"));
        QCOMPARE(ink(QStringLiteral("shadowHistoryRaceUser")), user);
        QCOMPARE(ink(QStringLiteral("shadowHistoryRaceOpponent")), opponent);
        QCOMPARE(ink(QStringLiteral("shadowHistoryRaceMargin")), marginColour);
        auto* card = screen.findChild<QPushButton*>(QStringLiteral("shadowHistoryRace_0"));
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton);
        shell::ModalOverlay* overlay = nullptr;
        // The sheet may need a few turns of the event loop to appear. Overlays already finished
        // are skipped, so the one kept is the open one.
        QVERIFY(tarvex::test::waitUntil([&] {
            for (shell::ModalOverlay* each : screen.findChildren<shell::ModalOverlay*>()) {
                if (each->isVisible() && !each->isFinished()) {
                    overlay = each;
                }
            }
            return overlay != nullptr;
        }));
        auto* sheet = overlay->findChild<QWidget*>(QStringLiteral("shadowHistorySheet"));
        QVERIFY(sheet);
        // ink searches the whole screen, which reaches into the sheet because its overlay is a
        // descendant of the screen.
        QCOMPARE(ink(QStringLiteral("shadowHistorySheetUser")), sheetUser);
        QCOMPARE(ink(QStringLiteral("shadowHistorySheetOpponent")), sheetOpponent);
        auto* bottom = overlay->findChild<shell::ShareSheet*>();
        QVERIFY(bottom);
        // On a page 700 high this share is 490, which leaves the top 210 free for the click at a
        // height of 10.
        QCOMPARE(bottom->heightShare(), 0.7);
        // Over the record at the top, outside the sheet: the sheet goes, the page stays.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(overlay->width() / 2, 10));
        QVERIFY(tarvex::test::waitUntil([&] { return overlay == nullptr || overlay->isFinished(); }));
        QCOMPARE(screen.visibleRaces().size(), 1);
    }

    void aLobbyWithoutAHistoryPageKeepsTheNotAvailablePage()
    {
        historical::ModeHistoryHooks hooks;
        // A plain label carrying the id serves as the page, so reading p7 back shows that the
        // player's id was handed through.
        hooks.setLobbyHistoryPage(training::MatchMode::shadowFinals,
            [](const QString& playerId) -> QWidget* { return new QLabel(playerId); });
        // The unique pointers own the pages the hooks hand out, as nothing else in the test would
        // delete them.
        std::unique_ptr<QWidget> mine(hooks.lobbyHistoryPageFor(training::MatchMode::shadowFinals, QStringLiteral("p7")));
        QCOMPARE(qobject_cast<QLabel*>(mine.get())->text(), QStringLiteral("p7"));
        // No page was set for rankMe, so registering one mode must not affect another.
        std::unique_ptr<QWidget> other(hooks.lobbyHistoryPageFor(training::MatchMode::rankMe, QStringLiteral("p7")));
        QVERIFY(qobject_cast<shell::NotAvailablePage*>(other.get()));
        // Setting an empty function takes the page away again, and the mode falls back as if none
        // had been set.
        hooks.setLobbyHistoryPage(training::MatchMode::shadowFinals, {});
        std::unique_ptr<QWidget> gone(hooks.lobbyHistoryPageFor(training::MatchMode::shadowFinals, QStringLiteral("p7")));
        QVERIFY(qobject_cast<shell::NotAvailablePage*>(gone.get()));
        // Without hooks at all, the same page.
        std::unique_ptr<QWidget> none(
            historical::lobbyHistoryPageFor(nullptr, training::MatchMode::shadowFinals, QStringLiteral("p7")));
        QVERIFY(qobject_cast<shell::NotAvailablePage*>(none.get()));
    }
};

TARVEX_TEST_MAIN(tst_ShadowFinalsHistoryScreen)
#include "tst_shadow_finals_history_screen.moc"
