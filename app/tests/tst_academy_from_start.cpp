#include "modes/academy/academy_modes.h"
#include "lane_display/ui/lane_mode_views.h"
#include "modes/academy/ui/academy_hub_page.h"
#include "modes/academy/ui/academy_mode_grid.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/academy/ui/academy_tour_dialog.h"
#include "modes/academy/ui/academy_tour_page_card.h"
#include "solo_trainer_app.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/sqlite_tool.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_academy_from_start
{

using namespace tarvex;
using tarvex::academy::AcademyHubPage;
using tarvex::academy::AcademyTourDialog;
using tarvex::players::ui::MatchSelectorScreen;
using tarvex::shell::Navigator;
using tarvex::players::ui::openAcademyTourPage;
using tarvex::shell::ServiceLocator;

namespace
{

QString storedTour(const QString& database)
{
    return tarvex::test::sqliteRead(database,
        QStringLiteral(
            "SELECT json_extract(trainingPreferences, '$.training.academyTour') FROM players WHERE id = "
            "'builtin-guest'"));
}

template <typename T> T* visibleChild(QWidget& root, const QString& name)
{
    for (T* child : root.findChildren<T*>(name)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

bool clickVisible(QWidget& root, const QString& name)
{
    QAbstractButton* button = nullptr;
    const bool shown = tarvex::test::waitUntil(
        [&] { return (button = visibleChild<QAbstractButton>(root, name)) != nullptr; });
    if (shown) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    return shown;
}

} // namespace

class TstAcademyFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    void theHomesAcademyCardOpensTheHubItsTourAndItsModes()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1200, 800));
        // No lane runs here: the lane Academy goes into views nobody reads.
        lane_display::LaneModeViews laneViews;
        academy::registerAcademyScreens(tarvex::test::registry(), laneViews, trainer.pages);
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home);
        QMainWindow& window = trainer.window->window;
        Navigator* nav = trainer.nav;
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        QVERIFY(home->selectedPlayer());
        QVERIFY(academy::isAcademyEvent(players::primaryEventType(*home->selectedPlayer())));

        // A new player gets the tour once on the home; its close button stores nothing, box ticked.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return nav->top()->objectName() == QStringLiteral("academyTourPage"); }));
        auto* tour = nav->top()->findChild<AcademyTourDialog*>();
        QVERIFY(tour);
        QCOMPARE(tour->position(), 0);
        {
            // The home stays under the tour's 80 % black scrim: beside the panel each colour is a
            // fifth of the home's own there, not the black of an empty page.
            QWidget* page = nav->top();
            QWidget* panel = page->findChild<QWidget*>(QStringLiteral("academyDialogPanel"));
            QVERIFY(panel != nullptr && panel->geometry().left() > 8);
            tarvex::test::spinFor(100);
            const QImage over = page->grab().toImage();
            const QImage under = home->grab().toImage();
            QCOMPARE(under.size(), over.size());
            const QPoint beside
                = QPoint(panel->geometry().left() / 2, page->height() / 2) * over.devicePixelRatio();
            const QColor shown = over.pixelColor(beside);
            const QColor hubs = under.pixelColor(beside);
            QVERIFY2(hubs.lightness() > 60, qPrintable(hubs.name()));
            for (const auto& [drawn, own] : { std::pair { shown.red(), hubs.red() },
                     std::pair { shown.green(), hubs.green() }, std::pair { shown.blue(), hubs.blue() } }) {
                QVERIFY2(std::abs(drawn - own / 5.0) <= 4.0,
                    qPrintable(shown.name() + QStringLiteral(" over ") + hubs.name()));
            }
        }
        auto* box = visibleChild<QCheckBox>(window, QStringLiteral("academyTourDontShowAgain"));
        QVERIFY(box);
        // Its words on one line beside the box.
        auto* words = visibleChild<QLabel>(window, QStringLiteral("academyTourDontShowAgainText"));
        QVERIFY(words);
        QVERIFY2(words->height() < 2 * words->fontMetrics().lineSpacing(), qPrintable(QString::number(words->height())));
        box->click();
        QVERIFY(tour->dontShowAgain());
        QVERIFY(trainer.clickWhenShown(QStringLiteral("academy_tour_close")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<MatchSelectorScreen*>(nav->top()) != nullptr; }));
        QCOMPARE(storedTour(database), QString());

        // TX ACADEMY: the hub replaces the home, eight ready tiles in four columns.
        home = qobject_cast<MatchSelectorScreen*>(nav->top());
        const int depth = nav->depth();
        home->startAcademy();
        AcademyHubPage* hub = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (hub = qobject_cast<AcademyHubPage*>(nav->top())) != nullptr; }));
        QCOMPARE(nav->depth(), depth);
        QCOMPARE(hub->findChild<QLabel*>(QStringLiteral("academyHubTitle"))->text(),
            QStringLiteral("Tarvex Academy"));
        QVERIFY(tarvex::test::waitUntil([&] { return hub->grid()->columnCount() == 4; }));
        const QList<QLabel*> badges = hub->grid()->findChildren<QLabel*>(QStringLiteral("academyTileBadge"));
        QCOMPARE(badges.size(), 8);
        for (QLabel* badge : badges) {
            QCOMPARE(badge->text(), QStringLiteral("READY"));
        }
        window.resize(600, 800);
        QVERIFY(tarvex::test::waitUntil([&] { return hub->grid()->columnCount() == 1; }));
        window.resize(1200, 800);
        QVERIFY(tarvex::test::waitUntil([&] { return hub->grid()->columnCount() == 4; }));

        // "What is this?" on DI Vedevu marks it seen once; a later tap writes nothing, and the
        // profile's own edits of the row made meanwhile stay.
        const QImage hubAlone = window.grab().toImage();
        QTest::mouseClick(
            hub->findChild<QPushButton*>(QStringLiteral("academyTileHelp_spread")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return visibleChild<QWidget>(window, QStringLiteral("academyModeDetail")); }));
        {
            // The hub stays under the dialog's 80 % black scrim: beside the panel each colour is
            // a fifth of the hub's own there, not the black of an empty page.
            auto* detail = visibleChild<QWidget>(window, QStringLiteral("academyModeDetail"));
            QWidget* panel = detail->findChild<QWidget*>(QStringLiteral("academyDialogPanel"));
            QVERIFY(panel != nullptr);
            tarvex::test::spinFor(100);
            const QImage over = window.grab().toImage();
            const QPoint beside
                = QPoint(panel->geometry().left() / 2, window.height() / 2) * over.devicePixelRatio();
            QVERIFY(panel->geometry().left() > 8);
            const QColor under = hubAlone.pixelColor(beside);
            const QColor shown = over.pixelColor(beside);
            for (const auto& [drawn, hubs] : { std::pair { shown.red(), under.red() },
                     std::pair { shown.green(), under.green() }, std::pair { shown.blue(), under.blue() } }) {
                QVERIFY2(std::abs(drawn - hubs / 5.0) <= 4.0,
                    qPrintable(shown.name() + QStringLiteral(" over ") + under.name()));
            }
        }
        QCOMPARE(storedTour(database),
            QStringLiteral("{\"tourDismissed\":false,\"modeDetailsSeen\":{\"spread\":true}}"));
        QVERIFY(clickVisible(window, QStringLiteral("academy_tour_slide_close")));
        QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database())
            ->execute(QStringLiteral("UPDATE players SET name = 'Renamed' WHERE id = 'builtin-guest'"));
        const QString before = tarvex::test::sqliteRead(
            database, QStringLiteral("SELECT trainingPreferences FROM players WHERE id = 'builtin-guest'"));
        QTest::mouseClick(
            hub->findChild<QPushButton*>(QStringLiteral("academyTileHelp_spread")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return visibleChild<QWidget>(window, QStringLiteral("academyModeDetail")); }));
        QCOMPARE(tarvex::test::sqliteRead(database,
                     QStringLiteral("SELECT trainingPreferences FROM players WHERE id = 'builtin-guest'")),
            before);
        QCOMPARE(tarvex::test::sqliteRead(
                     database, QStringLiteral("SELECT name FROM players WHERE id = 'builtin-guest'")),
            QStringLiteral("Renamed"));
        QVERIFY(clickVisible(window, QStringLiteral("academy_tour_slide_close")));

        // A competition tile opens its lobby's slot, a module tile its page's.
        for (const auto& [key, text] : { std::pair { QStringLiteral("shadowFinals"),
                                             QStringLiteral("Rizuro Vorize is not available yet.") },
                 std::pair {
                     QStringLiteral("spread"), QStringLiteral("Max spread: 60mm | 6/6 series to pass") } }) {
            QWidget* tile = hub->grid()->tile(key);
            QVERIFY(tile);
            QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, tile->height() - 10));
            QVERIFY(tarvex::test::waitUntil([&] { return nav->top() != hub; }));
            // A module page shows its ladder once its progress is read.
            const QString wanted = text;
            QVERIFY2(tarvex::test::waitUntil([&] {
                for (QLabel* label : nav->top()->findChildren<QLabel*>()) {
                    if (label->text() == wanted) {
                        return true;
                    }
                }
                return false;
            }),
                qPrintable(text));
            nav->pop();
            QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == hub; }));
        }

        // The tour from the hub: two columns at 1200, one at 900; "Skip tour" with the box ticked
        // stores the dismissal.
        QVERIFY(clickVisible(window, QStringLiteral("academyHubTourAll")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return nav->top()->objectName() == QStringLiteral("academyTourPage"); }));
        tour = nav->top()->findChild<AcademyTourDialog*>();
        QVERIFY(tarvex::test::waitUntil([&] { return tour->currentCard()->columnCount() == 2; }));
        window.resize(900, 800);
        QVERIFY(tarvex::test::waitUntil([&] { return tour->currentCard()->columnCount() == 1; }));
        window.resize(1200, 800);
        tour->goTo(4);
        QVERIFY(tarvex::test::waitUntil([&] { return tour->currentCard()->isVisible(); }));
        bool athletes = false;
        for (QLabel* label :
            tour->currentCard()->findChildren<QLabel*>(QStringLiteral("academyTourSectionBody"))) {
            // The shipped statistics pack's figures: five files of 25 opponents per event group, 500 in
            // all, from the ten Championship Sim competitions up to December 2025.
            athletes = athletes
                || label->text().startsWith(QStringLiteral("125 real Air Pistol Men athletes — part of 500 "
                                                           "from 10 ISSF competitions (2023–December 2025)"));
        }
        QVERIFY(athletes);
        tour->goTo(0);
        box = visibleChild<QCheckBox>(window, QStringLiteral("academyTourDontShowAgain"));
        QVERIFY(box);
        box->click();
        QVERIFY(clickVisible(window, QStringLiteral("academyTourSkipTour")));
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == hub; }));
        QCOMPARE(storedTour(database),
            QStringLiteral("{\"tourDismissed\":true,\"modeDetailsSeen\":{\"spread\":true}}"));

        // On the dismissed tour the box stays ticked; opening a mode from it writes nothing: the
        // stored preferences keep every byte.
        const QString storedBytes = tarvex::test::sqliteRead(database,
            QStringLiteral("SELECT hex(trainingPreferences) FROM players WHERE id = 'builtin-guest'"));
        QVERIFY(!storedBytes.isEmpty());
        QVERIFY(clickVisible(window, QStringLiteral("academyHubTourAll")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return nav->top()->objectName() == QStringLiteral("academyTourPage"); }));
        tour = nav->top()->findChild<AcademyTourDialog*>();
        QVERIFY(tour->dontShowAgain());
        tour->goTo(2);
        QVERIFY(clickVisible(window, QStringLiteral("academyTourPrimary")));
        QVERIFY(tarvex::test::waitUntil([&] {
            return nav->top() != hub && nav->top()->objectName() != QStringLiteral("academyTourPage");
        }));
        QCOMPARE(tarvex::test::sqliteRead(database,
                     QStringLiteral("SELECT hex(trainingPreferences) FROM players WHERE id = 'builtin-guest'")),
            storedBytes);
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == hub; }));

        // Back returns to the solo home of the same player.
        QVERIFY(clickVisible(window, QStringLiteral("academyHubBack")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<MatchSelectorScreen*>(nav->top()) != nullptr; }));
    }

    void aTourStartedAtAModeOpensOnItsPage()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1200, 800));
        // No lane runs here: the lane Academy goes into views nobody reads.
        lane_display::LaneModeViews laneViews;
        academy::registerAcademyScreens(tarvex::test::registry(), laneViews, trainer.pages);
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home);
        Navigator* nav = trainer.nav;
        if (tarvex::test::waitUntil(
                [&] { return nav->top()->objectName() == QStringLiteral("academyTourPage"); }, 1000)) {
            QVERIFY(trainer.clickWhenShown(QStringLiteral("academy_tour_close")));
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<MatchSelectorScreen*>(nav->top()) != nullptr; }));
        openAcademyTourPage(*nav, &trainer.pages,
            *qobject_cast<MatchSelectorScreen*>(nav->top())->selectedPlayer(), {}, QStringLiteral("rankMe"));
        auto* tour = nav->top()->findChild<AcademyTourDialog*>();
        QVERIFY(tour);
        QCOMPARE(tour->position(), 7);
        QCOMPARE(tour->currentCard()->findChild<QLabel*>(QStringLiteral("academyTourBadge"))->text(),
            QStringLiteral("MODE 7 OF 8"));
        QVERIFY(tour->findChild<QToolButton*>(QStringLiteral("academy_tour_prev"))->isEnabled());
        tour->goTo(9);
        QVERIFY(!tour->findChild<QToolButton*>(QStringLiteral("academy_tour_next"))->isEnabled());
    }
};

TARVEX_TEST_MAIN(TstAcademyFromStart)
} // namespace tst_academy_from_start
#include "tst_academy_from_start.moc"
