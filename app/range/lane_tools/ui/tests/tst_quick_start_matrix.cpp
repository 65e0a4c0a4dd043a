/*
 * Drives the quick start matrix as an officer would, on a real database in a temporary home. A rig
 * stores the players, opens the matrix over a window and waits until it has loaded; the tests then
 * pick entries, press keys or click buttons, and compare labels, marks and the matrix's model.
 * Some go on to the outcome: the list of lanes to start, or the template row written to the
 * database. Widgets are found by object name, with the lane number as a suffix for those in a row.
 */
#include "players/player_repository.h"
#include "range/lane_tools/practice_group_service.h"
#include "range/lane_tools/practice_template_service.h"
#include "range/lane_tools/ui/quick_start_matrix.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include "players/built_in_players.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using tarvex::test::waitUntil;

namespace
{

// The order of the members matters: the database lies in the home folder and the services use the
// database, so they are built in that order and destroyed in reverse. The window comes later
// still, so it is gone before the services are.
struct MatrixRig {
    tarvex::test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    QuickStartMatrixServices services { std::make_shared<PracticeTemplateService>(helper),
        std::make_shared<players::PlayerRepository>(helper), std::make_shared<PracticeGroupService>(helper) };
    QWidget window;
    // Guarded pointers, since the overlay and the matrix may be deleted once the matrix closes;
    // they then turn null instead of dangling.
    QPointer<QuickStartMatrix> matrix;
    QPointer<shell::ModalOverlay> overlay;
    QList<players::Player> stored;

    // The players are stored before any matrix is opened, so that its loading finds them.
    explicit MatrixRig(QSize size, int players = 2)
    {
        for (int i = 1; i <= players; ++i) {
            players::Player player;
            player.name = QStringLiteral("Shooter %1").arg(i);
            player.pin = QStringLiteral("1111");
            stored.append(storage::test::run(services.players->createPlayer(player))->value->value());
        }
        window.resize(size);
        window.show();
    }

    // Opens the matrix for the given lane numbers and returns once its data is loaded. False means
    // that no matrix appeared or that loading did not end in time; the tests must not go on then,
    // as the boxes may still be unfilled.
    bool open(const QList<int>& lanes, shell::RangeType range = shell::RangeType::range10m)
    {
        QList<LaneState> states;
        for (int lane : lanes) {
            states.append(LaneState::forLane(lane));
        }
        overlay = QuickStartMatrix::open(&window, range, states, services);
        matrix = window.findChild<QuickStartMatrix*>();
        // The pointer is tested again inside the wait because the matrix could be deleted while
        // events are handled.
        return matrix && waitUntil([&] { return matrix && !matrix->isLoading(); });
    }

    // A missing label gives an empty string, so a comparison with the expected words fails instead
    // of crashing.
    QString text(const char* name) const
    {
        auto* label = matrix->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
    QPushButton* button(const QString& name) const { return matrix->findChild<QPushButton*>(name); }
    // Column Player on lane 3 becomes matrixPlayer_3. The result is null for a lane that was not
    // opened.
    QComboBox* cell(const QString& column, int lane) const
    {
        return matrix->findChild<QComboBox*>(QStringLiteral("matrix%1_%2").arg(column).arg(lane));
    }
    // Picks the entry as the user would (the activated signal).
    static void pick(QComboBox* box, int index)
    {
        // Setting the index in code does not emit activated, which Qt keeps for choices made by
        // the user; without the second line the matrix would not hear of the choice.
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
};

} // namespace

class tst_QuickStartMatrix : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSmallWindowAsksForABiggerScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("bigger");
        // The limit is 600 in both directions: one side at 599 is enough to bring the message, and
        // 600 by 600 is just large enough.
        QTest::newRow("599 high") << QSize(1000, 599) << true;
        QTest::newRow("599 wide") << QSize(599, 900) << true;
        QTest::newRow("600") << QSize(600, 600) << false;
    }
    void aSmallWindowAsksForABiggerScreen()
    {
        QFETCH(QSize, size);
        QFETCH(bool, bigger);
        MatrixRig rig(size);
        QVERIFY(rig.open({ 1, 2 }));
        QCOMPARE(rig.matrix->showsBiggerScreen(), bigger);
        QCOMPARE(rig.matrix->findChild<QWidget*>(QStringLiteral("matrixBiggerScreen"))->isVisible(), bigger);
        if (bigger) {
            QCOMPARE(rig.text("matrixBiggerScreenTitle"), QStringLiteral("Use a bigger screen"));
            QTest::mouseClick(rig.button(QStringLiteral("matrixBiggerScreenOk")), Qt::LeftButton);
            QVERIFY(rig.overlay->isFinished());
        } else {
            // Shrinking the open matrix brings the message.
            rig.window.resize(800, 599);
            // The size is judged again on resize, not just at opening: 800 by 599 fails by its
            // height alone.
            QVERIFY(waitUntil([&] { return rig.matrix->showsBiggerScreen(); }));
        }
    }

    void theMatrixTakesItsWidthAndKeepsBothButtonsInView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    void theMatrixTakesItsWidthAndKeepsBothButtonsInView()
    {
        QFETCH(QSize, size);
        MatrixRig rig(size);
        QVERIFY(rig.open({ 1, 2 }));
        // One shooter on both lanes: a warning, never a block.
        for (int lane : { 1, 2 }) {
            // Entry 1 is the same player in both boxes, which makes the duplicate.
            MatrixRig::pick(rig.cell(QStringLiteral("Player"), lane), 1);
            MatrixRig::pick(rig.cell(QStringLiteral("Event"), lane), 1);
        }
        QVERIFY(rig.matrix->findChild<QLabel*>(QStringLiteral("matrixDuplicates"))->isVisible());
        // The warning that has just appeared changes the layout, so it gets time to settle before
        // anything is measured.
        QTest::qWait(50);
        // The surface takes 85 percent of the window, held between 600 and 1100: a width of 1280
        // gives 1088, while 1920 would give 1632 and is held at 1100.
        const int wanted = std::clamp(int(size.width() * 0.85), 600, 1100);
        QWidget* surface = rig.overlay->surface();
        QCOMPARE(surface->width(), wanted);
        QCOMPARE(rig.matrix->width(), wanted);
        const QRect shown = rig.window.rect();
        for (const QString& name : { QStringLiteral("matrixCancel"), QStringLiteral("matrixStart") }) {
            QPushButton* button = rig.button(name);
            QVERIFY2(button->isVisible(), qPrintable(name));
            // Mapped into window coordinates, so that a button pushed past the window's edge is
            // noticed even though it counts as visible.
            const QRect place(button->mapTo(&rig.window, QPoint(0, 0)), button->size());
            QVERIFY2(shown.contains(place), qPrintable(name));
            // A button narrower than its own text would show the words cut.
            QVERIFY2(
                button->width() >= button->fontMetrics().horizontalAdvance(button->text()), qPrintable(name));
        }
        QVERIFY(rig.button(QStringLiteral("matrixStart"))->isEnabled());
        const QList<QLabel*> headings = rig.matrix->findChildren<QLabel*>(QStringLiteral("matrixHeading"));
        QCOMPARE(headings.size(), 4);
        for (QLabel* heading : headings) {
            const QRect place(heading->mapTo(&rig.window, QPoint(0, 0)), heading->size());
            QVERIFY2(shown.contains(place) && heading->isVisible(), qPrintable(heading->text()));
        }
    }

    // A built-in player is marked with the kit's gold star beside its plain name; the others stand alone.
    void builtInPlayersLeadWithTheKitsStar()
    {
        MatrixRig rig(QSize(1280, 800));
        QVERIFY(rig.open({ 1 }));
        QComboBox* box = rig.cell(QStringLiteral("Player"), 1);
        QVERIFY(box != nullptr);
        // Counted so that the loop cannot pass without having met a built-in player.
        int builtIn = 0;
        // Starts at 1 because entry 0 is the dash for no player.
        for (int i = 1; i < box->count(); ++i) {
            const QString id = box->itemData(i).toString();
            QVERIFY2(!tarvex::test::holdsPictureCharacter(box->itemText(i)), qPrintable(box->itemText(i)));
            if (players::isBuiltInPlayerId(id)) {
                ++builtIn;
                QCOMPARE(box->itemIcon(i).pixmap(14, 14).toImage(),
                    shell::kitIcon(shell::KitIcon::star, QColor(0xF2, 0xC9, 0x4C), 14).pixmap(14, 14).toImage());
            } else {
                QVERIFY2(box->itemIcon(i).isNull(), qPrintable(box->itemText(i)));
            }
        }
        QVERIFY(builtIn > 0);
        // findText gives -1 when the name is missing, and 0 is the dash, so only a result above 0
        // is a real player entry.
        QCOMPARE(box->findText(QStringLiteral("Shooter 1")) > 0, true);
    }

    // Fills lanes 1 and 3 of three with the same shooter and follows them to the result. Lane 2
    // stays empty, so that the ready count, the duplicate marks and the returned starts all have a
    // row to leave out.
    void rowsCountReadyAndMarkDuplicates()
    {
        MatrixRig rig(QSize(1280, 800));
        QVERIFY(rig.open({ 1, 2, 3 }));
        QCOMPARE(rig.text("matrixTitle"), QStringLiteral("\u25b6  Quick Start All \u2014 3 lanes (0 ready)"));
        QVERIFY(!rig.button(QStringLiteral("matrixStart"))->isEnabled());
        // No squad has been stored, so there is nothing to load and the button stays hidden.
        QVERIFY(!rig.matrix->findChild<QToolButton*>(QStringLiteral("matrixLoadSquad"))->isVisible());
        for (int lane : { 1, 3 }) {
            // Entry 0 is "—"; the first player follows.
            QCOMPARE(rig.cell(QStringLiteral("Player"), lane)->itemText(0), QStringLiteral("\u2014"));
            MatrixRig::pick(rig.cell(QStringLiteral("Player"), lane), 1);
            MatrixRig::pick(rig.cell(QStringLiteral("Event"), lane), 1);
        }
        QCOMPARE(rig.cell(QStringLiteral("Event"), 1)->currentText(), QStringLiteral("AR 10m"));
        QCOMPARE(rig.text("matrixTitle"), QStringLiteral("\u25b6  Quick Start All \u2014 3 lanes (2 ready)"));
        QCOMPARE(rig.text("matrixDuplicates"), QStringLiteral("1 shooter on multiple lanes"));
        // The warning's sign is the kit's, beside the words; the header's and the rows' buttons are
        // the kit's people, folder, disk and cross: the range machine's fonts drew their picture
        // characters in colour or as empty boxes.
        auto* warning = rig.matrix->findChild<QLabel*>(QStringLiteral("matrixDuplicatesSign"));
        QVERIFY(warning->isVisible() && !warning->pixmap().isNull());
        QCOMPARE(warning->property("sign").toInt(), int(shell::KitIcon::warning));
        // The squad button is in the list although it is hidden here: findChild also finds widgets
        // that are not shown.
        const QList<std::pair<QString, shell::KitIcon>> signs { { QStringLiteral("matrixLoadSquad"),
                                                                    shell::KitIcon::groups },
            { QStringLiteral("matrixLoadTemplate"), shell::KitIcon::folder },
            { QStringLiteral("matrixSaveTemplate"), shell::KitIcon::save },
            { QStringLiteral("matrixClear_1"), shell::KitIcon::close } };
        for (const auto& [name, sign] : signs) {
            auto* button = rig.matrix->findChild<QAbstractButton*>(name);
            QVERIFY2(
                button != nullptr && button->text().isEmpty() && !button->icon().isNull(), qPrintable(name));
            // The sign property holds the icon's enum number, so the icon can be told without
            // comparing pictures.
            QCOMPARE(button->property("sign").toInt(), int(sign));
            // These buttons have no text, so the tooltip's words must also serve as their
            // accessible name.
            QCOMPARE(button->accessibleName(), button->toolTip());
        }
        QVERIFY2(tarvex::test::shownPictureCharacters(*rig.matrix).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*rig.matrix).join(QLatin1Char('|'))));
        QVERIFY(rig.cell(QStringLiteral("Player"), 1)->property("duplicated").toBool());
        QVERIFY(rig.cell(QStringLiteral("Player"), 3)->property("duplicated").toBool());
        QCOMPARE(rig.button(QStringLiteral("matrixStart"))->text(),
            QStringLiteral("\u25b6  Start All Filled (2)"));
        // Only lane 3 gets another session type; the result must carry it as match60.
        MatrixRig::pick(rig.cell(QStringLiteral("Type"), 3), 2);
        std::optional<QVariant> result;
        // Collects the overlay's result in the background. It is started before the click, while
        // the overlay is certain to exist, and takes the overlay and the target as parameters so
        // that they live in the coroutine's frame.
        auto wait = [](QPointer<shell::ModalOverlay> overlay, std::optional<QVariant>* out) -> QCoro::Task<> {
            *out = co_await overlay->result();
        };
        wait(rig.overlay, &result);
        QTest::mouseClick(rig.button(QStringLiteral("matrixStart")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return result.has_value(); }));
        const MatrixStarts starts = result->value<MatrixStarts>();
        // The starts are pairs of lane number and settings in lane order: lanes 1 and 3, with the
        // unfilled lane 2 left out.
        QCOMPARE(starts.size(), 2);
        QCOMPARE(starts.at(0).first, 1);
        QCOMPARE(starts.at(1).first, 3);
        QCOMPARE(starts.at(1).second.sessionType, SessionType::match60);
        QCOMPARE(
            starts.at(1).second.player.id, rig.cell(QStringLiteral("Player"), 3)->itemData(1).toString());
    }

    void theDuplicateMarkComesAndGoesWithTheDuplicate()
    {
        // The mark is a border on the box: set on both lanes of a shooter, taken off both once one
        // lane no longer has that shooter, and left off a lane that never had a duplicate.
        MatrixRig rig(QSize(1280, 800));
        QVERIFY(rig.open({ 1, 2, 3 }));
        // These two are not opposites: marked wants both the property and the border, unmarked
        // wants neither. A box with only one of them fails both checks.
        const auto marked = [&rig](int lane) {
            QComboBox* box = rig.cell(QStringLiteral("Player"), lane);
            return box->property("duplicated").toBool() && box->styleSheet().contains(QStringLiteral("border"));
        };
        const auto unmarked = [&rig](int lane) {
            QComboBox* box = rig.cell(QStringLiteral("Player"), lane);
            return !box->property("duplicated").toBool() && box->styleSheet().isEmpty();
        };
        MatrixRig::pick(rig.cell(QStringLiteral("Player"), 1), 1);
        // One lane with a shooter is no duplicate yet.
        QVERIFY(unmarked(1));
        MatrixRig::pick(rig.cell(QStringLiteral("Player"), 2), 1);
        QVERIFY(marked(1));
        QVERIFY(marked(2));
        QVERIFY(unmarked(3));
        // Only lane 2 is changed, yet lane 1 must lose its mark too, so the matrix has to look at
        // all rows again after a pick.
        MatrixRig::pick(rig.cell(QStringLiteral("Player"), 2), 0);
        QVERIFY(unmarked(1));
        QVERIFY(unmarked(2));
        QVERIFY(!rig.matrix->findChild<QLabel*>(QStringLiteral("matrixDuplicates"))->isVisible());
        QVERIFY(!rig.matrix->findChild<QLabel*>(QStringLiteral("matrixDuplicatesSign"))->isVisible());
    }

    void clearRowAndTheEmptyEntryLowerTheReadyCount()
    {
        MatrixRig rig(QSize(1280, 800));
        QVERIFY(rig.open({ 4, 5 }));
        for (int lane : { 4, 5 }) {
            // Lanes 4 and 5 take entries 1 and 2, two different shooters, so no duplicate comes
            // into play.
            MatrixRig::pick(rig.cell(QStringLiteral("Player"), lane), lane - 3);
            // In the event box entry 0 is a real event; only the player box starts with an empty
            // entry.
            MatrixRig::pick(rig.cell(QStringLiteral("Event"), lane), 0);
        }
        QCOMPARE(rig.matrix->model().readyCount(), 2);
        QTest::mouseClick(rig.button(QStringLiteral("matrixClear_4")), Qt::LeftButton);
        QCOMPARE(rig.button(QStringLiteral("matrixStart"))->text(),
            QStringLiteral("\u25b6  Start All Filled (1)"));
        // A cleared row goes back to no selection at all, index -1, while picking the dash leaves
        // the box at index 0. Both count as no player.
        QCOMPARE(rig.cell(QStringLiteral("Player"), 4)->currentIndex(), -1);
        // This empties the last filled row, which must disable saving as well as starting.
        MatrixRig::pick(rig.cell(QStringLiteral("Player"), 5), 0);
        QVERIFY(!rig.button(QStringLiteral("matrixStart"))->isEnabled());
        QVERIFY(!rig.button(QStringLiteral("matrixSaveTemplate"))->isEnabled());
    }

    // Down from "Select player" passes the empty entry and reaches the players; Up comes back.
    void arrowKeysStepThroughAPlayerBox()
    {
        MatrixRig rig(QSize(1280, 800));
        QVERIFY(rig.open({ 1, 2 }));
        QComboBox* player = rig.cell(QStringLiteral("Player"), 1);
        QComboBox* event = rig.cell(QStringLiteral("Event"), 1);
        // Both boxes start without a selection, at -1, so the first Down lands on entry 0.
        player->setFocus();
        QTest::keyClick(player, Qt::Key_Down);
        QCOMPARE(player->currentText(), QStringLiteral("\u2014"));
        QTest::keyClick(player, Qt::Key_Down);
        QCOMPARE(player->currentIndex(), 1);
        // The model is compared as well as the box, since a key press that moved only the shown
        // entry would start the wrong shooter.
        QCOMPARE(rig.matrix->model().row(1).player->id, player->itemData(1).toString());
        QTest::keyClick(player, Qt::Key_Down);
        QCOMPARE(player->currentIndex(), 2);
        QCOMPARE(rig.matrix->model().row(1).player->id, player->itemData(2).toString());
        QTest::keyClick(player, Qt::Key_Up);
        QCOMPARE(rig.matrix->model().row(1).player->id, player->itemData(1).toString());
        event->setFocus();
        QTest::keyClick(event, Qt::Key_Down);
        // One Down from no selection reaches entry 0, which is already an event, so the lane
        // becomes ready.
        QCOMPARE(rig.matrix->model().row(1).event, std::optional(training::EventType::airPistol10m));
        QCOMPARE(rig.text("matrixTitle"), QStringLiteral("\u25b6  Quick Start All \u2014 2 lanes (1 ready)"));
        // From entry 1 back to the dash: the model must drop the player it held, not keep the last
        // one.
        QTest::keyClick(player, Qt::Key_Up);
        QVERIFY(!rig.matrix->model().row(1).player);
        QCOMPARE(player->currentText(), QStringLiteral("\u2014"));
    }

    // Saves a matrix with one filled and one untouched lane under a typed name, then reads the
    // stored row back from the database file itself and not through the template service.
    void savesATemplateAndOffersItInTheMenu()
    {
        MatrixRig rig(QSize(1280, 800));
        QVERIFY(rig.open({ 1, 2 }));
        MatrixRig::pick(rig.cell(QStringLiteral("Player"), 1), 2);
        MatrixRig::pick(rig.cell(QStringLiteral("Event"), 1), 0);
        const QString chosen = rig.cell(QStringLiteral("Player"), 1)->itemData(2).toString();
        QVERIFY(rig.button(QStringLiteral("matrixSaveTemplate"))->isEnabled());
        QTest::mouseClick(rig.button(QStringLiteral("matrixSaveTemplate")), Qt::LeftButton);
        QLineEdit* field = nullptr;
        // The name field comes up some time after the click, so the wait repeats the search and
        // keeps what it finds; field may be used only after this check has passed.
        QVERIFY(waitUntil([&] {
            return (field = rig.window.findChild<QLineEdit*>(QStringLiteral("squadNameField"))) != nullptr;
        }));
        QCOMPARE(field->placeholderText(), QStringLiteral("e.g., Tuesday 6PM Squad"));
        // The spaces around the name must be gone from the stored row.
        field->setText(QStringLiteral(" Friday "));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return rig.matrix->templates().size() == 1; }));
        QVERIFY(rig.matrix->findChild<QToolButton*>(QStringLiteral("matrixLoadTemplate"))->isVisible());
        // Name and JSON are joined into one string and compared exactly, key order included. Lane
        // 2 is saved too, but without player and event keys, and a lane whose type was never
        // picked is stored as unlimited.
        QCOMPARE(tarvex::test::sqliteRead(rig.home.filePath(QStringLiteral("tarvex.db")),
                     QStringLiteral("SELECT name || ' ' || configJson FROM practice_template")),
            QStringLiteral(
                R"(Friday [{"laneNumber":1,"playerId":"%1","eventTypeName":"airPistol10m","sessionTypeName":"unlimited"},)"
                R"({"laneNumber":2,"sessionTypeName":"unlimited"}])")
                .arg(chosen));
    }
};

TARVEX_TEST_MAIN(tst_QuickStartMatrix)
#include "tst_quick_start_matrix.moc"
