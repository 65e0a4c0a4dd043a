/*
 * Opens the track record of an academy mode by the clicks a guest would make and checks its
 * figures, its empty state and the reopening of stored sessions. The shared helper registers the
 * screens, opens the solo home, lets the caller store rows for the selected player and then walks
 * on to the history screen. The rows have to be in the database before that screen loads, which is
 * why they are passed in as a callback.
 */
#include "modes/academy/academy_mode_repository.h"
#include "lane_display/ui/lane_mode_views.h"
#include "shell/service_locator.h"
#include "modes/academy/ui/academy_hub_page.h"
#include "modes/academy/ui/academy_mode_grid.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/field/field_details.h"
#include "modes/field/ui/champ_sim_result_screen.h"
#include "modes/field/ui/field_screens.h"
#include "modes/field/ui/mode_session_history_screen.h"
#include "modes/field/ui/tests/field_result_fixtures.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lobbies/championship_sim_lobby_screen.h"
#include "modes/ui/historical/lobbies/rank_me_lobby_screen.h"
#include "platform/paths.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/sqlite_tool.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_field_history_from_start
{

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;

namespace
{

// Start screen → the guest's solo home → TX ACADEMY → the mode's tile → its lobby's Track Record.
field::ModeSessionHistoryScreen* openTrackRecord(
    tarvex::test::SoloTrainerApp& trainer, const QString& tileKey, const std::function<void(const QString&)>& fill)
{
    // No lane runs here: the lane Academy goes into views nobody reads.
    lane_display::LaneModeViews laneViews;
    academy::registerAcademyScreens(tarvex::test::registry(), laneViews, trainer.pages);
    historical::registerHistoricalScreens(
        tarvex::test::registry(), laneViews, trainer.history, trainer.pages.home);
    field::installFieldScreens(tarvex::test::registry(), trainer.history);
    // The player's id exists only once the home is open, and the stored rows need it, so a home
    // without a selected player ends the walk here.
    MatchSelectorScreen* home = trainer.openSoloHome();
    if (home == nullptr || !home->selectedPlayer()) {
        return nullptr;
    }
    fill(home->selectedPlayer()->id);
    Navigator* nav = trainer.nav;
    // The tour page lies over the home at first and has to be closed. The steps are joined by ||,
    // so each one runs only if the step before it succeeded.
    if (!tarvex::test::waitUntil([&] { return nav->top()->objectName() == QStringLiteral("academyTourPage"); })
        || !trainer.clickWhenShown(QStringLiteral("academy_tour_close"))
        || !tarvex::test::waitUntil([&] { return qobject_cast<MatchSelectorScreen*>(nav->top()) != nullptr; })) {
        return nullptr;
    }
    qobject_cast<MatchSelectorScreen*>(nav->top())->startAcademy();
    academy::AcademyHubPage* hub = nullptr;
    if (!tarvex::test::waitUntil([&] { return (hub = qobject_cast<academy::AcademyHubPage*>(nav->top())) != nullptr; })) {
        return nullptr;
    }
    // Null when the grid has no tile for this key.
    QWidget* tile = hub->grid()->tile(tileKey);
    if (tile == nullptr) {
        return nullptr;
    }
    // Clicks near the lower left corner instead of the centre, which is the default of QTest. On a
    // tile 200 high the point is (10, 190).
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, tile->height() - 10));
    QToolButton* trackRecord = nullptr;
    // The top screen is read again at each poll, because the lobby may not be open yet when the
    // wait begins.
    if (!tarvex::test::waitUntil([&] {
            trackRecord = nav->top()->findChild<QToolButton*>(QStringLiteral("academyLobbyTrackRecord"));
            return trackRecord != nullptr && trackRecord->isVisible();
        })) {
        return nullptr;
    }
    QTest::mouseClick(trackRecord, Qt::LeftButton);
    field::ModeSessionHistoryScreen* history = nullptr;
    // Being on top is not enough: the figures and tiles are read from storage, so the caller gets
    // the screen only after loading has ended.
    if (!tarvex::test::waitUntil([&] {
            return (history = qobject_cast<field::ModeSessionHistoryScreen*>(nav->top())) != nullptr;
        })
        || !tarvex::test::waitUntil([&] { return !history->isLoading(); }, 10000)) {
        return nullptr;
    }
    return history;
}

// Stores one finished session through the repository, in the database the app itself uses. Score,
// event and field size are the same for each row; callers vary the date, the position and the
// detail. The detail is passed as text, so the row holds a JSON string and not a nested object,
// which lets a caller store text that does not parse.
void fileSession(const QString& playerId, const QString& modeKey, qint64 date, int position, Json detail)
{
    auto database = tarvex::test::registry().lookup<storage::DatabaseHelper>();
    Json row = Json::object();
    row["playerId"] = playerId.toStdString();
    row["modeKey"] = modeKey.toStdString();
    row["eventCode"] = "ARM";
    row["date"] = date;
    row["playerScore"] = 585;
    row["playerDecimal"] = 585.0;
    row["opponentLabel"] = "World Cup, Lima";
    row["position"] = position;
    row["fieldSize"] = 11;
    // The outcome is worked out from the position and the same field size of 11 as above; the two
    // have to be changed together.
    row["outcome"] = academy::academyModeOutcome(position, 11).toStdString();
    row["detailJson"] = detail;
    academy::AcademyModeRepository repository(*database);
    // Blocks until the insert is done, so the row is there when the history screen loads.
    QCoro::waitFor(repository.insertAcademyModeSession(row));
}

// A missing label gives a marker text, so the comparison fails with a readable value instead of a
// null pointer being used.
QString shownLabel(QWidget* root, const QString& key)
{
    const auto* label = root->findChild<QLabel*>(key);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class TstFieldHistoryFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // The app goes first, while the database is still registered, and only then is the
        // database taken out so that the next test does not find it.
        tarvex::test::endSoloTrainerApp();
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    }

    void anEmptyZiveDaTrackRecordShowsDashes()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1200, 800));
        field::ModeSessionHistoryScreen* history
            = openTrackRecord(trainer, QStringLiteral("rankMe"), [](const QString&) {});
        QVERIFY(history);
        QCOMPARE(history->mode(), training::MatchMode::rankMe);
        // Without sessions the three counts are zero, while the score and the place have no value
        // to show and become dashes.
        QCOMPARE(history->statValues(), (QStringList { "0", "0", "0", "–", "–" }));
        QCOMPARE(shownLabel(history, QStringLiteral("modeHistoryEmpty")), QStringLiteral("No Zive Da sessions yet"));
        // Leaving the history must lead back to the lobby it was opened from.
        trainer.nav->pop();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<historical::RankMeLobbyScreen*>(trainer.nav->top()) != nullptr; }));
    }

    // Two stored Championship Sim sessions: the record over both, the good one reopening its page
    // (no "History") whose PDF lands in Downloads, the broken one its raw columns.
    void aChampionshipSimSessionReopensAndExports()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1200, 800));
        const field::ChampSimResult result = field::fixtures::champSimWith(585.0, 5, false, -5.0);
        const QString detail = QString::fromStdString(field::champSimResultToDetail(result).dump());
        field::ModeSessionHistoryScreen* history
            = openTrackRecord(trainer, QStringLiteral("championshipSim"), [&](const QString& playerId) {
                  // The later date, 2000 against 1000, puts the intact session first in the list,
                  // so it is tiles[0] below.
                  fileSession(playerId, QStringLiteral("championshipSim"), 2000, 11, detail.toStdString());
                  // The first 20 characters of the detail are an object without its end, which
                  // cannot be parsed.
                  fileSession(playerId, QStringLiteral("championshipSim"), 1000, 1, detail.left(20).toStdString());
              });
        QVERIFY(history);
        // Both rows count, the one with the broken detail too. They hold places 11 and 1 with 585
        // points each, so the score shown is 585.0 and the place #1.
        QCOMPARE(history->statValues(), (QStringList { "2", "1", "1", "585.0", "#1" }));
        Navigator* nav = trainer.nav;
        const QList<QWidget*> tiles = history->findChildren<QWidget*>(QStringLiteral("modeSessionTile"));
        // Checked before the list is indexed, as a missing tile would otherwise be read out of
        // range.
        QCOMPARE(tiles.size(), 2);
        QTest::mouseClick(tiles[0], Qt::LeftButton);
        field::ChampSimResultScreen* page = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (page = qobject_cast<field::ChampSimResultScreen*>(nav->top())) != nullptr; }));
        // The result has been turned into text, stored, read back and parsed, and must still equal
        // the one it started from.
        QCOMPARE(page->result(), result);
        QVERIFY(!page->button(QStringLiteral("History")));
        QTest::mouseClick(page->button(QStringLiteral("PDF")), Qt::LeftButton);
        const QString file = QDir(Paths::downloads()).filePath(QStringLiteral("Championship_Lima_ARM.pdf"));
        QVERIFY(tarvex::test::waitUntil([&] { return QFile::exists(file); }));
        const QString text = tarvex::test::pdfToText(file);
        QVERIFY(text.contains(QStringLiteral("Tom Quill")));
        QVERIFY(text.contains(QStringLiteral("585.0-5x")));
        QVERIFY(text.contains(QStringLiteral("600.0-20x")));
        // Closes the dialogs still open on the page after the export, before the page is left.
        for (QDialog* dialog : page->findChildren<QDialog*>()) {
            dialog->close();
        }
        // Despite its label, the button returns to the history here, since the page was opened
        // from there.
        QTest::mouseClick(page->button(QStringLiteral("Back to Academy")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == history; }));

        // The tile was found before the other page opened, so this click relies on the history
        // keeping its widgets while it is covered.
        QTest::mouseClick(tiles[1], Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return history->rawDetailsDialog() != nullptr; }));
        // The unreadable session opens a dialog over the history and no new page.
        QCOMPARE(nav->top(), history);
        QStringList lines;
        for (QLabel* label : history->rawDetailsDialog()->findChildren<QLabel*>()) {
            lines.append(label->text());
        }
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.last(), QStringLiteral("eventCode: ARM"));
    }
};

TARVEX_TEST_MAIN(TstFieldHistoryFromStart)
} // namespace tst_field_history_from_start
#include "tst_field_history_from_start.moc"
