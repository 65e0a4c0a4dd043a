/*
 * Starts the application afresh for each case and drives its competition screens with clicks and
 * key strokes, from the list through the form and the event wizard to the detail and players
 * screens. CompetitionsApp holds the start and the steps that several cases share; two cases start
 * the application themselves. Results are checked on the widgets and by SQL on the stored rows.
 * The service registry is shared by the process, so cleanup() resets it after a case, but the
 * database may still hold earlier competitions, so cases look for their own by name or id. Screens
 * come up asynchronously, so a step waits for the navigator to show the expected screen before
 * using it.
 */
#include "app_services_reset.h"
#include "competition/competition_records.h"
#include "competition_list_from_start.h"
#include "composition/composition_root.h"
#include "desk_registers.h"
#include "range/competition_ui/comp_player_form_dialog.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/competition_form_screen.h"
#include "range/competition_ui/competition_list_screen.h"
#include "range/competition_ui/competition_players_screen.h"
#include "range/competition_ui/competition_ui_registration.h"
#include "range/competition_ui/event_setup_wizard.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/popped_menu.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_paths.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_competitions_from_start
{

using namespace tarvex;
using namespace tarvex::shell;

namespace
{

// The labels of that name in the open dialog, in order.
QStringList overlayTexts(QWidget& window, const QString& name)
{
    // Stays empty when no dialog is open as well as when the dialog has no such label, so a wait
    // can poll this function from before the dialog appears. A name may occur several times, as
    // "skippedRow" does with one label for each refused row.
    QStringList texts;
    if (ModalOverlay* overlay = tarvex::test::openOverlay(window)) {
        for (QLabel* label : overlay->findChildren<QLabel*>(name)) {
            texts << label->text();
        }
    }
    return texts;
}

// The application started with recording system actions, on its list of competitions.
struct CompetitionsApp {
    // The size reaches AppWindow before anything is shown, so a case can repeat its checks at
    // several window sizes. Constructing this object starts nothing: start() must be called and
    // must return true before root, nav and list are used.
    explicit CompetitionsApp(QSize size = QSize(1280, 800))
        : app(size)
    {
    }

    // Declared before the window and so destroyed after it. The screens registered in start() are
    // given desk.competition, so the registers should live at least as long as the window that
    // shows those screens.
    tarvex::test::DeskRegisters desk;
    tarvex::test::AppWindow app;
    std::shared_ptr<tarvex::shell::test::RecordingSystemActions> actions
        = std::make_shared<tarvex::shell::test::RecordingSystemActions>();
    AppRoot* root = nullptr;
    Navigator* nav = nullptr;
    range::contest::CompetitionListScreen* list = nullptr;

    // Returns false where a test slot would use QVERIFY, because that macro leaves its function
    // with a plain return and so cannot be used in one that returns a value. The caller wraps the
    // call in QVERIFY instead. createRifleCompetition() and openPlayers() report failure the same
    // way, with an empty id and a null pointer.
    bool start()
    {
        // The competition screens have to be among the routes before runApplication receives them.
        range::contest::registerCompetitionScreens(
            app.routes.roles, tarvex::test::registry(), desk.competition);
        root = QCoro::waitFor(
            tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        if (root == nullptr) {
            return false;
        }
        // The recorder is registered once the application is composed and before the list is
        // opened. The import and export cases rely on this: they hand over the files to open
        // through it and read from it what was shared.
        tarvex::test::registry().registerInstance<SystemActions>(actions);
        nav = root->navigator();
        list = tarvex::test::competitionListFromStart(nav);
        return list != nullptr;
    }

    // A new competition of that name with one men's air rifle event, made from the list's add menu
    // through the wizard (an earlier case's competitions may still be listed: it is found by its
    // name); its id, or an empty one when a step does not come up.
    QString createRifleCompetition(const QString& name)
    {
        // Triggers the action directly without opening the menu, so no popup has to be handled
        // here. How the menu opens and looks is checked by theAddMenuOpensInsideTheWindow().
        list->addMenuButton()->menu()->findChild<QAction*>(QStringLiteral("add_create"))->trigger();
        range::contest::CompetitionFormScreen* form = nullptr;
        // The predicate stores the cast result in form as it polls, so the pointer is ready to use
        // once the wait succeeds. While another screen is on top, qobject_cast gives null and the
        // polling goes on.
        if (!tarvex::test::waitUntil([&] {
                return (form = qobject_cast<range::contest::CompetitionFormScreen*>(nav->top())) != nullptr;
            })) {
            return {};
        }
        QTest::keyClicks(form->nameField(), name);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        range::contest::EventSetupWizard* wizard = nullptr;
        if (!tarvex::test::waitUntil([&] {
                return (wizard = qobject_cast<range::contest::EventSetupWizard*>(nav->top())) != nullptr;
            })) {
            return {};
        }
        // The clicks follow the wizard's own order: a range, the next step, one pair of event type
        // and gender, then create. The pair box belongs to the event chosen here, so a different
        // event type may need a different range card.
        wizard->rangeCard(10)->click();
        wizard->nextButton()->click();
        wizard->pairBox(training::EventType::airRifle10m, competition::Gender::men)->click();
        wizard->createButton()->click();
        QString id;
        // Three things must hold together: the wizard has given way to the list, the list has
        // finished loading, and the new name is in it. Checking the name alone could succeed while
        // the wizard is still on top, and the next click on a card would then miss. If two
        // competitions had the same name, the last one listed would give the id, so callers use a
        // name of their own.
        if (!tarvex::test::waitUntil([&] {
                for (const competition::Competition& c : list->competitions()) {
                    if (c.name == name) {
                        id = c.id;
                    }
                }
                return nav->top() == list && !list->isLoading() && !id.isEmpty();
            })) {
            return {};
        }
        // Read on the application's own connection: the file may sit in an earlier case's home.
        db = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        return id;
    }

    // The players screen of that competition, opened from the list through its detail; null when a
    // step does not come up.
    range::contest::CompetitionPlayersScreen* openPlayers(const QString& id)
    {
        // The card is found by an object name that ends in the competition's id, so cards left by
        // earlier cases cannot be mistaken for it. The list must be on top and loaded, which
        // createRifleCompetition() has made sure of when it returns an id.
        QTest::mouseClick(list->findChild<QWidget*>(QStringLiteral("competitionCard_") + id), Qt::LeftButton);
        range::contest::CompetitionDetailScreen* detail = nullptr;
        // Being on top is not enough here: the click that follows needs the statistics card, so
        // the wait also covers the screen's loading.
        if (!tarvex::test::waitUntil([&] {
                detail = qobject_cast<range::contest::CompetitionDetailScreen*>(nav->top());
                return detail != nullptr && !detail->isLoading();
            })) {
            return nullptr;
        }
        QTest::mouseClick(detail->findChild<QWidget*>(QStringLiteral("statCard_players")), Qt::LeftButton);
        range::contest::CompetitionPlayersScreen* players = nullptr;
        if (!tarvex::test::waitUntil([&] {
                players = qobject_cast<range::contest::CompetitionPlayersScreen*>(nav->top());
                return players != nullptr && !players->isLoading();
            })) {
            return nullptr;
        }
        return players;
    }

    // The values of the query's rows on the application's connection, one a line.
    QString sql(const QString& query) const
    {
        QStringList values;
        for (const Json& row : db->rawQuery(query)) {
            for (const auto& [key, value] : row.items()) {
                values << (value.is_string() ? QString::fromStdString(value.get<std::string>())
                                             : QString::fromStdString(value.dump()));
            }
        }
        return values.join(QLatin1Char('\n'));
    }

    // Null until createRifleCompetition() has succeeded or a case has set it itself; sql() must
    // not be called before then. The connection belongs to the application's DatabaseHelper, and
    // this is only a pointer to it.
    storage::Database* db = nullptr;
};

// Replaces a file that already exists, since opening for writing alone truncates it. The QFile
// closes and flushes when it goes out of scope, so the bytes are on disk by the time the caller
// lets the application import the file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Qt Test runs the slots in the order they are declared, and a slot ending in _data supplies the
// rows for the slot of the same name without that ending. The order matters for the first case,
// which expects a list without competitions.
class TstCompetitionsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each case, and after each data row of a case, also when it failed. Without it the
    // next start would meet the services and the cloud backend of the previous one in the same
    // process.
    void cleanup()
    {
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
    }

    // Keep this case first. It expects the empty state on the list, exactly one competition at the
    // end, and a database inside its own home, while later cases allow for competitions left over
    // from earlier ones.
    void newUserCreatesACompetitionAndItsFirstEvents()
    {
        // Created before the window and the application parts, and so destroyed after them: locals
        // go in reverse order. The home is then still there while the window is being torn down.
        tarvex::test::TestHome appHome;
        tarvex::test::DeskRegisters desk;
        tarvex::test::AppWindow app;
        range::contest::registerCompetitionScreens(
            app.routes.roles, tarvex::test::registry(), desk.competition);
        AppRoot* root = QCoro::waitFor(
            tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        range::contest::CompetitionListScreen* list = tarvex::test::competitionListFromStart(nav);
        QVERIFY(list != nullptr);
        QCOMPARE(list->titleBar()->title(), QStringLiteral("Manage Competitions"));
        // The button clicked next belongs to the empty state, so this check also guards the way
        // into the form for a user who has no competition yet.
        QVERIFY(list->emptyState()->isVisible());
        QTest::mouseClick(
            list->emptyState()->findChild<QPushButton*>(QStringLiteral("createCompetition")), Qt::LeftButton);

        range::contest::CompetitionFormScreen* form = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (form = qobject_cast<range::contest::CompetitionFormScreen*>(nav->top())) != nullptr;
        }));
        QTest::keyClicks(form->nameField(), QStringLiteral("Club Open"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        range::contest::EventSetupWizard* wizard = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (wizard = qobject_cast<range::contest::EventSetupWizard*>(nav->top())) != nullptr;
        }));
        QCOMPARE(wizard->titleBar()->title(), QStringLiteral("Event Setup"));

        // Reads the database file by its path, separately from the application's own connection,
        // so the check covers what has really been written. The test that the path begins with the
        // home's path makes sure that no other database is being read.
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        QVERIFY(database.startsWith(appHome.path()));
        // The competition is stored as soon as the form is saved, while the wizard is still open
        // and no event exists. The expected text spells out the defaults for a form where only the
        // name was typed: club level, status created, both scoring and format switches 0, and
        // empty JSON lists for officers and jury.
        QCOMPARE(
            tarvex::test::sqliteRead(database,
                QStringLiteral(
                    "SELECT name || '|' || level || '|' || status || '|' || useDecimalScoringForAR || '|' || "
                    "useIssf40Shot || '|' || rangeOfficers || '|' || juryMembers FROM competitions")),
            QStringLiteral("Club Open|club|created|0|0|[]|[]"));

        wizard->rangeCard(10)->click();
        wizard->nextButton()->click();
        // Two boxes are ticked before a single create, so one pass through the wizard has to make
        // two events.
        wizard->pairBox(training::EventType::airPistol10m, competition::Gender::men)->click();
        wizard->pairBox(training::EventType::airPistol10m, competition::Gender::women)->click();
        wizard->createButton()->click();
        QVERIFY(
            tarvex::test::waitUntil([&] { return nav->top() == list && list->competitions().size() == 1; }));
        // The inner SELECT sorts by gender so that group_concat joins the rows in a fixed order,
        // "men" before "women". Without it the result would depend on the order in which the
        // events were inserted.
        QCOMPARE(
            tarvex::test::sqliteRead(database,
                QStringLiteral("SELECT group_concat(gender || ' ' || ruleSet || ' ' || matchType || ' ' || "
                               "participantCategory, ',') FROM (SELECT * FROM comp_events ORDER BY gender)")),
            QStringLiteral("men nr match40 open,women nr match40 open"));
    }

    // A new user's competition has one men's air rifle event, made by the wizard: no match number,
    // the wizard's rule set. The athletes added by hand and by file land in it, and the summary says so.
    void entrantsAddedByHandAndByFileAreRegisteredAndCounted()
    {
        tarvex::test::TestHome appHome;
        CompetitionsApp started;
        QVERIFY(started.start());
        tarvex::test::AppWindow& app = started.app;
        AppRoot* root = started.root;
        const std::shared_ptr<tarvex::shell::test::RecordingSystemActions>& actions = started.actions;
        const QString id = started.createRifleCompetition(QStringLiteral("Rifle Open"));
        QVERIFY(!id.isEmpty());
        const auto sql = [&](const QString& query) { return started.sql(query); };
        // Appended to the queries below so that they count rows of this competition only; the
        // tables may also hold those of earlier cases. It works for tables with a competitionId
        // column of their own.
        const QString ofThis = QStringLiteral(" WHERE competitionId = '%1'").arg(id);
        // IFNULL is needed because joining text with a null gives null in SQLite, and then the
        // whole value would be lost. The "-" in the expected text therefore stands for a match
        // number that is not set.
        QCOMPARE(sql(QStringLiteral("SELECT ruleSet || ' ' || participantCategory || ' ' || "
                                    "IFNULL(matchNumber, '-') FROM comp_events")
                     + ofThis),
            QStringLiteral("nr open -"));

        range::contest::CompetitionPlayersScreen* players = started.openPlayers(id);
        QVERIFY(players != nullptr);
        // Gives an empty string while no message is showing, so it can be polled and compared
        // without a separate check for the messenger.
        const auto snack = [&] {
            SnackBarMessenger* messenger = root->messenger();
            return messenger && messenger->isShowing() ? messenger->currentText() : QString();
        };

        // By hand: a man of 25 who shoots air rifle.
        QTest::mouseClick(
            players->titleBar()->findChild<QToolButton*>(QStringLiteral("addPlayer")), Qt::LeftButton);
        range::contest::CompPlayerFormDialog* dialog = nullptr;
        // The dialog is searched for inside the open overlay and may be missing for some polls,
        // first because there is no overlay and then because it is still loading. Typing before
        // the loading ends could reach fields that are not ready.
        QVERIFY(tarvex::test::waitUntil([&] {
            ModalOverlay* overlay = tarvex::test::openOverlay(app.window);
            dialog = overlay ? overlay->findChild<range::contest::CompPlayerFormDialog*>() : nullptr;
            return dialog != nullptr && !dialog->isLoading();
        }));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("nameField")), QStringLiteral("Arun"));
        auto* age = dialog->findChild<QLineEdit*>(QStringLiteral("ageField"));
        age->setText(QStringLiteral("25"));
        // QLineEdit sends textEdited for a user's edits but not for setText(), so the signal is
        // emitted by hand with the same text. Without it, code in the dialog that listens for
        // edits of the age would not learn of the 25.
        Q_EMIT age->textEdited(QStringLiteral("25"));
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("eventType_airRifle10m")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("submitButton")), Qt::LeftButton);
        // One event type was ticked and the competition has one matching event, hence "1 events".
        // On failure the output shows the message that was on screen instead.
        QVERIFY2(
            tarvex::test::waitUntil([&] { return snack() == QStringLiteral("Arun registered to 1 events"); }),
            qPrintable(snack()));
        QCOMPARE(
            sql(QStringLiteral("SELECT COUNT(*) FROM comp_registrations") + ofThis), QStringLiteral("1"));
        // The screen has to show the new athlete and be done loading before the import starts, so
        // that a reload still under way does not mix with it.
        QVERIFY(
            tarvex::test::waitUntil([&] { return !players->isLoading() && players->players().size() == 1; }));

        // By file: nine more, their discipline in an "Event Type" column.
        QByteArray csv("Name,Gender,DOB,Event Type\n");
        for (int i = 1; i <= 9; ++i) {
            csv += "Entrant " + QByteArray::number(i) + ",M,15/05/1998,airRifle10m\n";
        }
        const QString path = appHome.filePath(QStringLiteral("entries.csv"));
        writeFile(path, csv);
        // The answer must be in place before the button is clicked, because the recorder takes the
        // part of the file dialog. The inner list holds the files picked in one request, here a
        // single one.
        actions->openFilesAnswers = { QStringList { path } };
        QTest::mouseClick(
            players->titleBar()->findChild<QToolButton*>(QStringLiteral("importFile")), Qt::LeftButton);
        // Waits for a label that the import summary has and the earlier dialog did not need to
        // have, so its presence tells that the import is finished. The limit is passed explicitly,
        // as an import takes more work than opening a screen.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return !overlayTexts(app.window, QStringLiteral("value_registrations")).isEmpty(); },
            10000));
        QCOMPARE(
            overlayTexts(app.window, QStringLiteral("value_imported")), QStringList { QStringLiteral("9") });
        QCOMPARE(overlayTexts(app.window, QStringLiteral("value_registrations")),
            QStringList { QStringLiteral("9") });
        // The file has no category column, so each of the nine rows is reported as given a
        // category automatically.
        QCOMPARE(overlayTexts(app.window, QStringLiteral("value_autoCategory")),
            QStringList { QStringLiteral("9") });
        // One athlete entered by hand and nine from the file make ten. The summary above counts
        // the nine of this import alone.
        QCOMPARE(
            sql(QStringLiteral("SELECT COUNT(*) FROM comp_registrations") + ofThis), QStringLiteral("10"));
        QTest::mouseClick(
            tarvex::test::openOverlay(app.window)->findChild<QPushButton*>(QStringLiteral("okButton")),
            Qt::LeftButton);
        // The summary has to be gone before the next import. Otherwise the next wait for
        // "value_imported" would be met at once by the old labels, and the old numbers would be
        // checked.
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(app.window) == nullptr; }));

        // A workbook with formula BIBs, two saved without their value: those rows are listed with
        // why, the rest is imported.
        actions->openFilesAnswers = { QStringList { tarvex::test::sourcePath(
            QStringLiteral("app/competition/exchange/tests/data/entries_formula.xlsx")) } };
        QTest::mouseClick(
            players->titleBar()->findChild<QToolButton*>(QStringLiteral("importFile")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return !overlayTexts(app.window, QStringLiteral("value_imported")).isEmpty(); }, 10000));
        QCOMPARE(
            overlayTexts(app.window, QStringLiteral("value_imported")), QStringList { QStringLiteral("2") });
        // Each refused row names its place as sheet and cell, so the organiser can find it in the
        // workbook. The order of the labels follows the rows, C3 before C5.
        QCOMPARE(overlayTexts(app.window, QStringLiteral("skippedRow")),
            (QStringList { QStringLiteral("Entries!C3: formula without a saved value"),
                QStringLiteral("Entries!C5: formula without a saved value") }));
        // Counting alone would not show that the right cells were read; this ties a BIB from the
        // workbook to the name in the same row.
        QCOMPARE(sql(QStringLiteral("SELECT name FROM comp_players") + ofThis
                     + QStringLiteral(" AND bibNumber = 103")),
            QStringLiteral("Corin Dastra"));
    }

    // An entry list whose rows name a BIB the competition has already given out: each such row is listed
    // with its reason in the summary, and nothing of it is stored (no player, no registration); the other
    // rows are imported whole.
    void anEntryListWithAUsedBibListsThatRowAndImportsTheRest()
    {
        tarvex::test::TestHome appHome;
        CompetitionsApp started;
        QVERIFY(started.start());
        tarvex::test::AppWindow& app = started.app;
        const QString id = started.createRifleCompetition(QStringLiteral("Bib Cup"));
        QVERIFY(!id.isEmpty());
        const auto sql = [&](const QString& query) { return started.sql(query); };
        const QString ofThis = QStringLiteral(" WHERE competitionId = '%1'").arg(id);
        range::contest::CompetitionPlayersScreen* players = started.openPlayers(id);
        QVERIFY(players != nullptr);
        // Writes the list, lets the recorder answer with it and waits for the summary. An earlier
        // summary must have been closed with closeSummary() first, or its labels would end the
        // wait too soon. The result is returned as a bool so that the calling slot can stop on it
        // with QVERIFY.
        const auto importFile = [&](const QString& name, const QByteArray& csv) {
            const QString path = appHome.filePath(name);
            writeFile(path, csv);
            started.actions->openFilesAnswers = { QStringList { path } };
            QTest::mouseClick(
                players->titleBar()->findChild<QToolButton*>(QStringLiteral("importFile")), Qt::LeftButton);
            return tarvex::test::waitUntil(
                [&] { return !overlayTexts(app.window, QStringLiteral("value_imported")).isEmpty(); }, 10000);
        };
        // Needs an open summary, as it takes the button straight from the overlay. It waits until
        // the overlay has really gone, which makes the next importFile() reliable.
        const auto closeSummary = [&] {
            QTest::mouseClick(
                tarvex::test::openOverlay(app.window)->findChild<QPushButton*>(QStringLiteral("okButton")),
                Qt::LeftButton);
            return tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(app.window) == nullptr; });
        };

        // The first list gives out BIBs 100 and 101.
        QVERIFY(importFile(QStringLiteral("first.csv"),
            "BIB,Name,Gender,DOB,Event Type\n100,Asha Rao,M,15/05/1998,airRifle10m\n"
            "101,Bela Sen,M,02/03/1997,airRifle10m\n"));
        QCOMPARE(
            overlayTexts(app.window, QStringLiteral("value_imported")), QStringList { QStringLiteral("2") });
        QVERIFY(overlayTexts(app.window, QStringLiteral("skippedRow")).isEmpty());
        QVERIFY(closeSummary());
        // Both athletes must be shown before the second list comes in, since that list is meant to
        // collide with BIBs already given out.
        QVERIFY(
            tarvex::test::waitUntil([&] { return !players->isLoading() && players->players().size() == 2; }));

        // The second names BIB 100 again for someone else, and BIB 101 for the athlete who holds it under
        // another spelling, beside two new athletes.
        QVERIFY(importFile(QStringLiteral("second.csv"),
            "BIB,Name,Gender,DOB,Event Type\n102,Chitra Das,M,11/11/1999,airRifle10m\n"
            "100,Dev Patil,M,01/01/2000,airRifle10m\n103,Esha Roy,M,07/07/2001,airRifle10m\n"
            "101,Bela  Sen,M,02/03/1997,airRifle10m\n"));
        // Of the four rows, 102 and 103 are free and go in, while 100 and 101 are taken.
        QCOMPARE(
            overlayTexts(app.window, QStringLiteral("value_imported")), QStringList { QStringLiteral("2") });
        QCOMPARE(overlayTexts(app.window, QStringLiteral("skippedRow")),
            (QStringList { QStringLiteral("line 3: BIB 100 is already taken in this competition"),
                QStringLiteral("line 5: BIB 101 is already taken in this competition") }));
        // Counts this import's registrations, not the competition's: two here, four in the table
        // further down.
        QCOMPARE(overlayTexts(app.window, QStringLiteral("value_registrations")),
            QStringList { QStringLiteral("2") });
        QVERIFY(closeSummary());
        QVERIFY(
            tarvex::test::waitUntil([&] { return !players->isLoading() && players->players().size() == 4; }));

        // Nothing of the refused rows is stored: the BIBs keep their athletes, and only the imported ones
        // were registered.
        QCOMPARE(sql(QStringLiteral("SELECT group_concat(bibNumber || ' ' || name, ', ') FROM (SELECT * FROM "
                                    "comp_players")
                     + ofThis + QStringLiteral(" ORDER BY bibNumber)")),
            QStringLiteral("100 Asha Rao, 101 Bela Sen, 102 Chitra Das, 103 Esha Roy"));
        // Looks through all competitions, which works because no other case uses these names. The
        // two spaces in the second name are deliberate: with one space the query would find the
        // athlete who rightly holds BIB 101.
        QCOMPARE(
            sql(QStringLiteral("SELECT COUNT(*) FROM comp_players WHERE name IN ('Dev Patil', 'Bela  Sen')")),
            QStringLiteral("0"));
        QCOMPARE(
            sql(QStringLiteral("SELECT COUNT(*) FROM comp_registrations") + ofThis), QStringLiteral("4"));
        // Lists athletes registered more than once. Four registrations could also be three
        // athletes with one of them doubled; no row, and so an empty string, rules that out.
        QCOMPARE(sql(QStringLiteral(
                     "SELECT COUNT(*) FROM comp_registrations r JOIN comp_players p ON p.id = "
                     "r.playerId WHERE p.competitionId = '%1' GROUP BY r.playerId HAVING COUNT(*) > 1")
                         .arg(id)),
            QString());
    }

    void templateCompetitionTravelsThroughItsFile()
    {
        tarvex::test::TestHome appHome;
        // On Unix Qt takes its temporary directory from TMPDIR, so this points temporary files
        // into the test's own home. It is set before the application starts so that the
        // application sees it from the beginning.
        qputenv("TMPDIR", appHome.filePath(QStringLiteral("tmp")).toUtf8());
        CompetitionsApp started;
        QVERIFY(started.start());
        tarvex::test::AppWindow& app = started.app;
        Navigator* nav = started.nav;
        range::contest::CompetitionListScreen* list = started.list;
        const std::shared_ptr<tarvex::shell::test::RecordingSystemActions>& actions = started.actions;
        const auto addItem
            = [&](const QString& name) { return list->addMenuButton()->menu()->findChild<QAction*>(name); };

        addItem(QStringLiteral("add_template"))->trigger();
        QWidget* demo = nullptr;
        // The pointer to the template's entry is taken inside the wait, because the overlay can be
        // open before the entry is in it.
        QVERIFY(tarvex::test::waitUntil([&] {
            ModalOverlay* overlay = tarvex::test::openOverlay(app.window);
            return overlay
                && (demo = overlay->findChild<QWidget*>(QStringLiteral("template_demo45"))) != nullptr;
        }));
        QTest::mouseClick(demo, Qt::LeftButton);
        // Only what this test made counts: an earlier case's competitions may still be listed.
        const auto demos = [&] {
            QStringList ids;
            for (const competition::Competition& c : list->competitions()) {
                if (c.name == QLatin1String("Demo NVRA")) {
                    ids << c.id;
                }
            }
            return ids;
        };
        // This is the only case that makes a "Demo NVRA", so exactly one is expected after the
        // template and two after the import. The loading check keeps a half-filled list from being
        // counted.
        QVERIFY(tarvex::test::waitUntil([&] { return !list->isLoading() && demos().size() == 1; }, 10000));
        const QString id = demos().first();

        QTest::mouseClick(list->findChild<QWidget*>(QStringLiteral("competitionCard_") + id), Qt::LeftButton);
        range::contest::CompetitionDetailScreen* detail = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            detail = qobject_cast<range::contest::CompetitionDetailScreen*>(nav->top());
            return detail != nullptr && !detail->isLoading();
        }));
        // Triggers the full export from the button's menu without opening it. The result arrives
        // later through the recorder, so the next line waits for the first shared file.
        detail->findChild<QToolButton*>(QStringLiteral("export"))
            ->menu()
            ->findChild<QAction*>(QStringLiteral("export_full"))
            ->trigger();
        QVERIFY(tarvex::test::waitUntil([&] { return !actions->shared.isEmpty(); }));
        // The name is the competition's with its space turned into an underscore, then "_full" for
        // the kind of export.
        QCOMPARE(QFileInfo(actions->shared.first()).fileName(), QStringLiteral("Demo_NVRA_full.txc"));
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == list && !list->isLoading(); }));

        // The very file that was exported is handed back as the one to import. Returning to the
        // list first is needed because the import entry is in the list's add menu.
        actions->openFilesAnswers = { QStringList { actions->shared.first() } };
        addItem(QStringLiteral("add_import"))->trigger();
        // The import must add a second competition beside the first, although both have the same
        // name; replacing it would leave the count at one and end in a timeout.
        QVERIFY(tarvex::test::waitUntil([&] { return !list->isLoading() && demos().size() == 2; }, 10000));
        // Read on the application's own connection: the file may sit in an earlier case's home.
        storage::Database* db
            = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        QStringList rows;
        // Follows the chain from competition through relay group and relay to lane assignment, and
        // gives one row for each competition. In SQLite a comparison is 1 or 0, so the SUM counts
        // the assignments whose lane equals the BIB. Since these are inner joins, a link lost in
        // the file would lower n or drop the row, and the two rows, template and import, would no
        // longer be the same.
        for (const Json& row : db->rawQuery(QStringLiteral(
                 "SELECT COUNT(a.id) AS n, SUM(a.laneNumber = a.bibNumber) AS same FROM competitions c JOIN "
                 "relay_groups g ON g.competitionId = c.id JOIN relays r ON r.relayGroupId = g.id JOIN "
                 "player_assignments a ON a.relayId = r.id WHERE c.name = 'Demo NVRA' GROUP BY c.id"))) {
            rows << QString::fromStdString(row.dump());
        }
        QCOMPARE(rows, QStringList({ "{\"n\":45,\"same\":45}", "{\"n\":45,\"same\":45}" }));
    }

    // Each row runs the whole case again with a newly started application, at a smaller and a
    // larger window size, as the layout depends on the room there is.
    void theCompetitionScreensAreReadableWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    // The form's logo square holds "Add Logo" whole; on the competition's screen the events
    // header's add sign and an event's "0 players registered" stand out from what they lie on.
    void theCompetitionScreensAreReadableWhole()
    {
        QFETCH(QSize, size);
        tarvex::test::TestHome appHome;
        CompetitionsApp started(size);
        QVERIFY(started.start());
        QMainWindow& window = started.app.window;
        Navigator* nav = started.nav;
        range::contest::CompetitionListScreen* list = started.list;
        list->addMenuButton()->menu()->findChild<QAction*>(QStringLiteral("add_create"))->trigger();
        range::contest::CompetitionFormScreen* form = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (form = qobject_cast<range::contest::CompetitionFormScreen*>(nav->top())) != nullptr;
        }));
        auto* logo = form->findChild<QPushButton*>(QStringLiteral("logoBox"));
        // The layout is measured below, so the box has to be on screen first.
        QVERIFY(tarvex::test::waitUntil([&] { return logo->isVisible(); }));
        // The words under the kit's painted camera.
        QCOMPARE(logo->findChild<QLabel*>(QStringLiteral("addLogoText"))->text(), QStringLiteral("Add Logo"));
        QVERIFY(!logo->findChild<QLabel*>(QStringLiteral("addLogoSign"))->pixmap().isNull());
        QStringList logoFaults;
        // The check covers the whole window, but this case is about the logo box, so faults are
        // kept only for the box itself and for widgets inside it. Their details are joined so that
        // a failure shows all of them at once.
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(window)) {
            if (fault.widget == logo || logo->isAncestorOf(fault.widget)) {
                logoFaults << fault.detail;
            }
        }
        QVERIFY2(logoFaults.isEmpty(), qPrintable(logoFaults.join(QLatin1Char('\n'))));

        QTest::keyClicks(form->nameField(), QStringLiteral("Readable Open"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        range::contest::EventSetupWizard* wizard = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (wizard = qobject_cast<range::contest::EventSetupWizard*>(nav->top())) != nullptr;
        }));
        wizard->rangeCard(10)->click();
        wizard->nextButton()->click();
        wizard->pairBox(training::EventType::airPistol10m, competition::Gender::men)->click();
        wizard->createButton()->click();
        QString id;
        QVERIFY(tarvex::test::waitUntil([&] {
            for (const competition::Competition& c : list->competitions()) {
                if (c.name == QLatin1String("Readable Open")) {
                    id = c.id;
                }
            }
            return nav->top() == list && !list->isLoading() && !id.isEmpty();
        }));
        QTest::mouseClick(list->findChild<QWidget*>(QStringLiteral("competitionCard_") + id), Qt::LeftButton);
        range::contest::CompetitionDetailScreen* detail = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            detail = qobject_cast<range::contest::CompetitionDetailScreen*>(nav->top());
            return detail != nullptr && !detail->isLoading();
        }));
        QPushButton* add = nullptr;
        QPushButton* link = nullptr;
        // Both widgets are looked up anew on each poll and must be visible, because the contrast
        // is taken from what is drawn.
        QVERIFY(tarvex::test::waitUntil([&] {
            add = detail->findChild<QPushButton*>(QStringLiteral("addEventsButton"));
            link = detail->findChild<QPushButton*>(QStringLiteral("registrationLink"));
            return add != nullptr && link != nullptr && add->isVisible() && link->isVisible();
        }));
        QCOMPARE(link->text(), QStringLiteral("0 players registered"));
        // A sign is read at 3:1, a text at 4.5:1.
        const double sign = tarvex::test::drawnContrast(*add);
        // The two limits differ on purpose: a ratio of 3.2 passes for the sign here but would fail
        // for the text below. The measured value is put in the message so that a failure shows how
        // far off it is.
        QVERIFY2(sign >= 3.0, qPrintable(QStringLiteral("add sign at %1:1").arg(sign)));
        const double text = tarvex::test::drawnContrast(*link);
        QVERIFY2(text >= 4.5, qPrintable(QStringLiteral("\"%1\" at %2:1").arg(link->text()).arg(text)));
    }

    // The line under "ISSF Match Format" names the format the wizard then makes the events with:
    // below national level every match is an NR 40-shot match whatever the switch says.
    void theMatchFormatLineNamesTheShotsOfTheEventsMade_data()
    {
        // "level" is the index in the form's level box, "forty" the state of the switch, "line"
        // the expected text, and "made" the rule set and match type stored for the event. The rows
        // lie on both sides of national level, index 3: at state level the switch is on and the
        // event is "nr match40" anyway, while from national level the switch decides between
        // match60 and match40.
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("forty");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("made");
        QTest::newRow("club, switch off")
            << 0 << false
            << QStringLiteral(
                   "M40 — 40 shots, 4 series (Club level, NR) · ISSF events: M60 — 60 shots, 6 series")
            << QStringLiteral("nr match40");
        QTest::newRow("state, switch on")
            << 2 << true << QStringLiteral("M40 — 40 shots, 4 series (state level)")
            << QStringLiteral("nr match40");
        QTest::newRow("national, switch off")
            << 3 << false << QStringLiteral("M60 — 60 shots, 6 series (default)")
            << QStringLiteral("issf match60");
        QTest::newRow("international, switch on")
            << 4 << true << QStringLiteral("M40 — 40 shots, 4 series (state level)")
            << QStringLiteral("issf match40");
    }
    void theMatchFormatLineNamesTheShotsOfTheEventsMade()
    {
        QFETCH(int, level);
        QFETCH(bool, forty);
        QFETCH(QString, line);
        QFETCH(QString, made);
        tarvex::test::TestHome appHome;
        CompetitionsApp started;
        QVERIFY(started.start());
        Navigator* nav = started.nav;
        started.list->addMenuButton()->menu()->findChild<QAction*>(QStringLiteral("add_create"))->trigger();
        range::contest::CompetitionFormScreen* form = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (form = qobject_cast<range::contest::CompetitionFormScreen*>(nav->top())) != nullptr;
        }));
        // Checked before anything is chosen: a new form starts at club level with the switch off,
        // so the text is the same as in the first data row.
        auto* formatLine = form->findChild<QLabel*>(QStringLiteral("issf40Line"));
        QCOMPARE(formatLine->text(),
            QStringLiteral(
                "M40 — 40 shots, 4 series (Club level, NR) · ISSF events: M60 — 60 shots, 6 series"));
        // The database may hold an earlier case's competitions: this one is found by its own name.
        const QString name = QStringLiteral("Format Open ") + QString::fromLatin1(QTest::currentDataTag());
        QTest::keyClicks(form->nameField(), name);
        form->findChild<QComboBox*>(QStringLiteral("levelBox"))->setCurrentIndex(level);
        if (forty) {
            auto* format = form->findChild<QCheckBox*>(QStringLiteral("issf40Switch"));
            // Clicks 8 pixels from the left edge at half height, where the switch itself is. The
            // default would be the widget's centre, and a check box that is wider than its content
            // does not react there. The check that follows makes sure the click took effect.
            QTest::mouseClick(format, Qt::LeftButton, {}, QPoint(8, format->height() / 2));
            QVERIFY(format->isChecked());
        }
        // Compared without waiting, so the line has to follow the level and the switch at once.
        QCOMPARE(formatLine->text(), line);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        range::contest::EventSetupWizard* wizard = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (wizard = qobject_cast<range::contest::EventSetupWizard*>(nav->top())) != nullptr;
        }));
        wizard->rangeCard(10)->click();
        wizard->nextButton()->click();
        wizard->pairBox(training::EventType::airRifle10m, competition::Gender::men)->click();
        wizard->createButton()->click();
        // Does not look for the name in the list; the query below does that in the database, where
        // the event has to be stored already.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return nav->top() == started.list && !started.list->isLoading(); }));
        // Set here because this case goes through the form itself and not through
        // createRifleCompetition(), which would otherwise provide the connection that sql() needs.
        started.db = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        QCOMPARE(started.sql(QStringLiteral("SELECT e.ruleSet || ' ' || e.matchType FROM comp_events e JOIN "
                                            "competitions c ON c.id = e.competitionId WHERE c.name = '%1'")
                                 .arg(name)),
            made);
    }

    void aCompetitionWhoseRelaysAreAllShotIsCompletedByItsOrganiser_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    // Every relay shot leaves the competition in progress, its step on "Relay Setup", until the
    // organiser presses Complete: finals may still follow. Then it reads Completed on its screen and
    // in the list, the last step current and nothing left to start.
    void aCompetitionWhoseRelaysAreAllShotIsCompletedByItsOrganiser()
    {
        QFETCH(QSize, size);
        tarvex::test::TestHome appHome;
        // Started by hand and not through CompetitionsApp, since start() would go straight on to
        // the list. Here the rows have to be in the database before the list is opened and reads
        // them.
        tarvex::test::DeskRegisters desk;
        tarvex::test::AppWindow app(size);
        range::contest::registerCompetitionScreens(
            app.routes.roles, tarvex::test::registry(), desk.competition);
        AppRoot* root = QCoro::waitFor(
            tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        storage::Database* db
            = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        competition::Competition cup = competition::newCompetition(
            QStringLiteral("Autumn Cup ") + QString::fromLatin1(QTest::currentDataTag()),
            QDateTime(QDate(2026, 10, 3), QTime(9, 0)));
        // Active is the state of a competition in progress, which is where the organiser is
        // offered Complete. The status is changed before the insert, so the row is stored with it.
        cup.status = competition::CompetitionStatus::active;
        db->insert(QStringLiteral("competitions"), competition::competitionToMap(cup));
        db->insert(QStringLiteral("comp_events"),
            competition::compEventToMap(competition::newCompEvent(cup.id, training::EventType::airRifle10m,
                training::MatchMode::match40, competition::Gender::men,
                competition::ParticipantCategory::open, competition::RuleSet::nr)));
        // The rows are inserted from parent to child: competition, event, relay group, then
        // relays, with the id of each parent passed to its children. The group's "airRifle10m"
        // names the same event type as the event inserted above.
        const competition::RelayGroup group
            = competition::newRelayGroup(cup.id, QStringLiteral("airRifle10m"));
        db->insert(QStringLiteral("relay_groups"), competition::relayGroupToMap(group));
        // Two relays, both already completed, so there is none left to start, and yet the
        // competition itself is still active.
        for (int number = 1; number <= 2; ++number) {
            competition::Relay relay = competition::newRelay(group.id, number);
            relay.status = competition::RelayStatus::completed;
            db->insert(QStringLiteral("relays"), competition::relayToMap(relay));
        }

        range::contest::CompetitionListScreen* list = tarvex::test::competitionListFromStart(nav);
        QVERIFY(list != nullptr);
        QTest::mouseClick(
            list->findChild<QWidget*>(QStringLiteral("competitionCard_") + cup.id), Qt::LeftButton);
        range::contest::CompetitionDetailScreen* detail = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            detail = qobject_cast<range::contest::CompetitionDetailScreen*>(nav->top());
            return detail != nullptr && !detail->isLoading();
        }));
        // Looks the step widgets up on each call and returns their states in the order created,
        // registration, active, completed. It can therefore be used before and after the
        // competition is completed, even if the screen rebuilds them in between.
        const auto steps = [&] {
            QStringList states;
            for (const char* name :
                { "step_created", "step_registration", "step_active", "step_completed" }) {
                states << detail->findChild<QWidget*>(QString::fromLatin1(name))
                              ->property("stepState")
                              .toString();
            }
            return states;
        };
        auto* start = detail->findChild<QPushButton*>(QStringLiteral("startButton"));
        QVERIFY(start != nullptr);
        QCOMPARE(start->text(), QStringLiteral("ALL RELAYS COMPLETED"));
        QVERIFY(!start->icon().isNull());
        // The button stays on the screen as a notice but cannot be pressed, so no further relay
        // can be started from it.
        QVERIFY(!start->isEnabled());
        QCOMPARE(steps(), (QStringList { "done", "done", "current", "later" }));
        auto* complete = detail->findChild<QPushButton*>(QStringLiteral("completeCompetition"));
        QVERIFY(complete != nullptr);
        QVERIFY(tarvex::test::waitUntil([&] { return complete->isVisible(); }));
        // Scrolled to as the organiser would, it lies inside the window.
        detail->findChild<QScrollArea*>()->ensureWidgetVisible(complete);
        // Lets the scroll area carry out the move before the position is read; otherwise the
        // button's old place could be measured.
        QCoreApplication::processEvents();
        // The button's rectangle is converted to the window's coordinates, since its own geometry
        // is relative to its parent inside the scroll area. The whole rectangle must fit, not just
        // a corner of it.
        const QRect inWindow(complete->mapTo(&app.window, QPoint()), complete->size());
        QVERIFY2(app.window.rect().contains(inWindow),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(inWindow.x())
                           .arg(inWindow.y())
                           .arg(inWindow.width())
                           .arg(inWindow.height())));
        QTest::mouseClick(complete, Qt::LeftButton);

        // findChild also finds hidden widgets, so this waits until the start button has been
        // removed and not merely hidden.
        QVERIFY(tarvex::test::waitUntil([&] {
            return !detail->isLoading()
                && detail->findChild<QPushButton*>(QStringLiteral("startButton")) == nullptr;
        }));
        QCOMPARE(steps(), (QStringList { "done", "done", "done", "current" }));
        QVERIFY(detail->findChild<QPushButton*>(QStringLiteral("completeCompetition")) == nullptr);
        // Reads the stored row to make sure that the new state was saved and is not just shown on
        // the screen.
        const QList<Json> stored
            = db->query(QStringLiteral("competitions"), QStringLiteral("id = ?"), { cup.id });
        QCOMPARE(stored.size(), qsizetype(1));
        QCOMPARE(stored.first()["status"].get<std::string>(), std::string("completed"));
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == list && !list->isLoading(); }));
        // The list read again: its card's chip.
        const auto chip = [&] {
            for (QWidget* card : list->findChildren<QWidget*>(QStringLiteral("competitionCard_") + cup.id)) {
                if (card->isVisible()) {
                    if (auto* label = card->findChild<QLabel*>(QStringLiteral("statusChip"))) {
                        return label->text();
                    }
                }
            }
            return QString();
        };
        QVERIFY2(tarvex::test::waitUntil([&] { return chip() == QStringLiteral("Completed"); }),
            qPrintable(chip()));
    }

    void theAddMenuOpensInsideTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    // The "+" at the right end of the list's bar: its menu and every entry in it lie inside the
    // window, each entry tall and wide enough for its text, also when the window does not reach
    // the screen's right edge.
    void theAddMenuOpensInsideTheWindow()
    {
        QFETCH(QSize, size);
        tarvex::test::TestHome appHome;
        CompetitionsApp competitions(size);
        QVERIFY(competitions.start());
        QMainWindow& window = competitions.app.window;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Leaves 120 pixels between the window's right edge and the screen's. QRect::right() is
        // the last pixel inside, hence the + 1: on a 1920 pixel wide screen starting at 0, a 1280
        // pixel wide window goes to 1919 + 1 - 120 - 1280 = 520. A menu kept within the screen
        // alone could then reach past the window, which this case is meant to notice.
        window.move(screen.right() + 1 - 120 - size.width(), screen.top());
        // The limits below are taken from the window, so it must really have the size that the
        // data row asks for.
        QCOMPARE(window.size(), size);
        auto* add = competitions.list->findChild<QToolButton*>(QStringLiteral("addCompetition"));
        QVERIFY(add != nullptr);
        QVERIFY(tarvex::test::waitUntil([&] { return add->isVisible(); }));

        struct Entry {
            QString text;
            QRect area;
        };
        // Invalid until the menu has been recorded, and so also the sign that the timer's work is
        // done.
        QRect opened;
        QImage picture;
        QList<Entry> entries;
        int textHeight = 0;
        QTimer poll;
        poll.setInterval(10);
        // The menu is examined from a timer because a tool button's menu can run its own event
        // loop, in which case the click below does not return while the menu is open. The timer
        // must therefore be running before the click. All that is checked later is copied here, as
        // the menu is closed at the end.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Skips the ticks before the popup is visible and those after it was recorded, so the
            // entries are collected once.
            if (shown == nullptr || !shown->isVisible() || opened.isValid()) {
                return;
            }
            QCOMPARE(shown->objectName(), QStringLiteral("addCompetitionMenu"));
            opened = shown->geometry();
            picture = shown->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            textHeight = shown->fontMetrics().height();
            for (QAction* action : shown->actions()) {
                // actionGeometry() is relative to the menu, so the corner is mapped to the screen.
                // Window, menu and entries can then be compared in the same coordinates.
                const QRect local = shown->actionGeometry(action);
                entries.append({ action->text(), QRect(shown->mapToGlobal(local.topLeft()), local.size()) });
            }
            // Closing the popup ends its event loop, if it runs one, and lets the click below
            // return.
            shown->close();
        });
        poll.start();
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return opened.isValid(); }));
        poll.stop();

        // The window's own area in screen coordinates, without the frame, to match the menu's
        // geometry.
        const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
        const auto describe = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        QVERIFY2(area.contains(opened),
            qPrintable(QStringLiteral("menu %1 in window %2").arg(describe(opened), describe(area))));
        // The menu may not begin above the top of the button that opens it.
        QVERIFY(opened.top() >= add->mapToGlobal(QPoint(0, 0)).y());
        QStringList texts;
        for (const Entry& entry : std::as_const(entries)) {
            texts << entry.text;
            QVERIFY2(area.contains(entry.area) && opened.contains(entry.area),
                qPrintable(QStringLiteral("\"%1\" at %2").arg(entry.text, describe(entry.area))));
            // An entry less high than one line of the menu's font would cut its text off.
            QVERIFY2(entry.area.height() >= textHeight,
                qPrintable(QStringLiteral("\"%1\" %2 px high").arg(entry.text).arg(entry.area.height())));
            // The text has to be narrower than its entry, not just as wide, so that some room is
            // left beside it. The width is measured in the list's font.
            QVERIFY2(
                QFontMetrics(competitions.list->font()).horizontalAdvance(entry.text) < entry.area.width(),
                qPrintable(QStringLiteral("\"%1\" in %2 px").arg(entry.text).arg(entry.area.width())));
        }
        // Fixes the order of the entries too, as they were collected in the menu's own order.
        QCOMPARE(texts,
            QStringList({ QStringLiteral("New Competition"), QStringLiteral("From Template"),
                QStringLiteral("Import .txc File") }));
        // Its own panel: no pixel of the list behind shows through between the entries.
        tarvex::test::PoppedMenu seen;
        seen.picture = picture;
        // The picture was converted to a format with an alpha value for each pixel, so transparent
        // spots in the grabbed menu can be told from painted ones. The share must be the full 1.0.
        QCOMPARE(seen.opaqueShare(), 1.0);
    }
};

// The moc output is included at the end because the class with Q_OBJECT is defined in this source
// and not in a header; it has to come after the class definition.
TARVEX_TEST_MAIN(TstCompetitionsFromStart)
} // namespace tst_competitions_from_start
#include "tst_competitions_from_start.moc"
