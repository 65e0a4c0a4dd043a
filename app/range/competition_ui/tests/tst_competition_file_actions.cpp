/*
 * Drives the competition list and detail screens through their menus to export a competition to a
 * .txc file, import one, and create one from a template. Each test builds its own fixture, opens a
 * screen on its navigator, triggers a menu action and then reads the outcome from the snack text,
 * the recorded share or picker requests, and the competitions table. Screens load asynchronously,
 * so a test waits for isLoading() to turn false before it relies on what a screen holds. Answers
 * for the file picker have to be queued before the action that opens it.
 */
#include "competition/exchange/competition_file.h"
#include "competition/exchange/competition_file_service.h"
#include "competition_ui_fixture.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/competition_list_screen.h"
#include "shell/ui/icon_kit.h"
#include "tests/support/app_window.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;

namespace
{

// The competition screens' own temporary folder inside the test home.
struct FileActionsFixture : CompetitionUiFixture {
    // On Unix Qt looks up the temporary folder through TMPDIR, and the variable belongs to the
    // process, so it outlives a single test. Setting it for each new fixture also replaces the
    // unusable value that exportFailureIsShown() leaves behind.
    FileActionsFixture() { qputenv("TMPDIR", home->filePath(QStringLiteral("tmp")).toUtf8()); }

    // Writes the competition straight into the database, with one event and one registered player.
    // Call it before a list screen is opened, so that the first load finds the row. The player
    // count of 1 checked after an export comes from here.
    Competition stored()
    {
        Competition c
            = newCompetition(QStringLiteral("Spring Open"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        // The id is set before the insert because the event and the player below are tied to the
        // competition through it.
        c.id = QStringLiteral("c1");
        c.status = CompetitionStatus::active;
        db->insert(QStringLiteral("competitions"), competitionToMap(c));
        CompEvent e = event(c.id, tarvex::training::EventType::airRifle10m);
        registration(e, player(c.id, QStringLiteral("Anna"), 1));
        return c;
    }

    // The result of the wait is dropped, so the list is returned even if loading has not ended in
    // time. Tests that depend on a finished load wait for it again.
    CompetitionListScreen* openList()
    {
        auto* list = new CompetitionListScreen(services());
        nav->push(list);
        tarvex::test::waitUntil([&] { return !list->isLoading(); });
        return list;
    }

    // Finds the tool button by object name and then the action by object name among the children
    // of its menu. Returns null when the button, its menu or the item is absent, so callers can
    // check one pointer.
    static QAction* menuItem(QWidget* screen, const QString& button, const QString& item)
    {
        auto* tool = screen->findChild<QToolButton*>(button);
        return tool && tool->menu() ? tool->menu()->findChild<QAction*>(item) : nullptr;
    }
};

} // namespace

class tst_CompetitionFileActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty snack column means that no snack may appear. The file name is the competition name
    // with the space turned into an underscore and the kind added: "Spring Open" gives
    // "Spring_Open_full.txc".
    void exportsFromTheDetailMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("snack");
        QTest::newRow("full") << "export_full"
                              << "Spring_Open_full.txc"
                              << "Spring Open (full)"
                              << "Full backup exported — save the .txc somewhere safe";
        QTest::newRow("template") << "export_template"
                                  << "Spring_Open_template.txc"
                                  << "Spring Open (template)"
                                  << "";
    }
    void exportsFromTheDetailMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, file);
        QFETCH(QString, subject);
        QFETCH(QString, snack);
        FileActionsFixture f;
        const Competition c = f.stored();
        // A plain page goes in first so that the detail screen is not the bottom page of the
        // navigator.
        f.nav->push(new QWidget);
        auto* detail = new CompetitionDetailScreen(f.services(), c);
        f.nav->push(detail);
        QVERIFY(tarvex::test::waitUntil([&] { return !detail->isLoading(); }));
        QAction* action = FileActionsFixture::menuItem(detail, QStringLiteral("export"), item);
        QVERIFY(action != nullptr);
        QVERIFY(!action->toolTip().isEmpty());
        action->trigger();
        // The export can end after trigger() has returned, so the recorded share is taken as the
        // sign that the file is written.
        QVERIFY(tarvex::test::waitUntil([&] { return !f.actions->shared.isEmpty(); }));
        QCOMPARE(QFileInfo(f.actions->shared.first()).fileName(), file);
        QCOMPARE(f.actions->sharedSubjects.first(), subject);
        if (snack.isEmpty()) {
            // There is no event to wait for when nothing should happen. Running the event loop for
            // a moment gives an unwanted snack the time to show up.
            tarvex::test::spinFor(50);
            QCOMPARE(f.snackText(), QString());
        } else {
            QVERIFY(f.waitForSnack(snack));
        }
        // Reads the shared file back to prove what it holds. Both kinds carry the one player, but
        // the "shots" key exists only in the full backup, even though stored() adds no shots of
        // its own.
        QFile written(f.actions->shared.first());
        QVERIFY(written.open(QIODevice::ReadOnly));
        const Json d = decodeCompetitionFile(written.readAll());
        QCOMPARE(d.at("players").size(), std::size_t(1));
        QCOMPARE(d.contains("shots"), item == QLatin1String("export_full"));
    }

    void exportFailureIsShown()
    {
        FileActionsFixture f;
        const Competition c = f.stored();
        // The temporary folder is a file: nothing can be written under it.
        QFile blocker(f.home->filePath(QStringLiteral("blocked")));
        // Opening for writing is what creates the file; it stays empty.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // This has to come after the fixture is built, whose constructor sets TMPDIR to a usable
        // path, and before the export is triggered.
        qputenv("TMPDIR", blocker.fileName().toUtf8());
        f.nav->push(new QWidget);
        auto* detail = new CompetitionDetailScreen(f.services(), c);
        f.nav->push(detail);
        QVERIFY(tarvex::test::waitUntil([&] { return !detail->isLoading(); }));
        FileActionsFixture::menuItem(detail, QStringLiteral("export"), QStringLiteral("export_full"))
            ->trigger();
        // Only the start of the message is compared, which leaves the reason after the colon free
        // to vary.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.snackText().startsWith(QStringLiteral("Export failed: ")); }));
        QVERIFY(f.actions->shared.isEmpty());
    }

    // The last column is the number of competitions after the import. One is already there from
    // stored(), so 1 means that nothing was added. The good file was exported from that same
    // competition, so 2 shows that an import adds a record and does not overwrite the existing
    // one.
    void importsFromTheAddMenu_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<int>("competitions");
        QTest::newRow("cancelled") << ""
                                   << "" << 1;
        // The file behind this row is a copy of a good export, so it is refused for its name
        // alone: the extension has to be in lower case.
        QTest::newRow("capital extension") << "copy.TXC"
                                           << "Please select a .txc file" << 1;
        QTest::newRow("other file") << "notes.csv"
                                    << "Please select a .txc file" << 1;
        QTest::newRow("damaged") << "damaged.txc"
                                 << "Failed to import competition file" << 1;
        QTest::newRow("good") << "Spring_Open_full.txc"
                              << "Imported: Spring Open" << 2;
    }
    void importsFromTheAddMenu()
    {
        QFETCH(QString, picked);
        QFETCH(QString, snack);
        QFETCH(int, competitions);
        FileActionsFixture f;
        const Competition c = f.stored();
        CompetitionFileService service(*f.repo);
        // Makes the good file with the real export service, so the import is tested against what
        // the app itself writes. The returned path lies outside the home folder's top level, which
        // is why the path chosen below treats this row apart.
        const QString good = *tarvex::storage::test::run(service.exportCompetitionFile(c, true))->value;
        QFile::copy(good, f.home->filePath(QStringLiteral("copy.TXC")));
        // The name passes the extension check, so this file can only be refused once its contents
        // are read.
        QFile damaged(f.home->filePath(QStringLiteral("damaged.txc")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("\x1f\x8b\x08\x00garbage");
        damaged.close();
        // An empty pick stays an empty path, the good row uses the path the export returned, and
        // the others are looked up in the test home. No notes.csv is ever written, since its
        // extension is enough to refuse it.
        const QString path = picked.isEmpty()            ? QString()
            : picked.startsWith(QLatin1String("Spring")) ? good
                                                         : f.home->filePath(picked);
        // Queues one answer for the picker; an empty list plays the part of a cancelled dialog.
        f.actions->openFilesAnswers = { picked.isEmpty() ? QStringList() : QStringList { path } };

        CompetitionListScreen* list = f.openList();
        QVERIFY(tarvex::test::waitUntil([&] { return f.nav->top() == list; }));
        QAction* import = FileActionsFixture::menuItem(
            list, QStringLiteral("addCompetition"), QStringLiteral("add_import"));
        QVERIFY(import != nullptr);
        import->trigger();
        if (snack.isEmpty()) {
            tarvex::test::spinFor(50);
            QCOMPARE(f.snackText(), QString());
        } else {
            QVERIFY2(f.waitForSnack(snack), qPrintable(f.snackText()));
        }
        // The picker is asked once in every row, so a refused file does not open it a second time.
        QCOMPARE(f.actions->pickerRequests.size(), 1);
        QCOMPARE(f.count(QStringLiteral("competitions")), competitions);
        // The list reloads after a successful import, so its own count is read only once loading
        // has ended.
        QVERIFY(tarvex::test::waitUntil([&] { return !list->isLoading(); }));
        QCOMPARE(list->competitions().size(), competitions);
    }

    // The row column is the object name of what gets clicked in the chooser, either a template
    // card or the cancel button. This test stores no competition first, so the expected counts
    // start from 0.
    void createsFromATemplate_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<int>("competitions");
        QTest::newRow("demo") << "template_demo45" << false << "Created: Demo NVRA" << 1;
        QTest::newRow("cancel") << "cancelButton" << false << "" << 0;
        QTest::newRow("store refuses") << "template_demo45" << true << "Failed to create from template" << 0;
    }
    void createsFromATemplate()
    {
        QFETCH(QString, row);
        QFETCH(bool, refuse);
        QFETCH(QString, snack);
        QFETCH(int, competitions);
        FileActionsFixture f;
        // Makes the database itself reject each insert into competitions. A temporary trigger
        // belongs to this connection and disappears with it, so other tests are not affected.
        if (refuse) {
            f.db->execute(
                QStringLiteral("CREATE TEMP TRIGGER refuse_competition BEFORE INSERT ON competitions "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        CompetitionListScreen* list = f.openList();
        QAction* item = FileActionsFixture::menuItem(
            list, QStringLiteral("addCompetition"), QStringLiteral("add_template"));
        QVERIFY(item != nullptr);
        item->trigger();
        // Waits for the chooser inside the overlay and not merely for an overlay, so that the
        // lookups below find its contents.
        QVERIFY(tarvex::test::waitUntil([&] {
            auto* overlay = tarvex::test::openOverlay(f.window);
            return overlay && overlay->findChild<QWidget*>(QStringLiteral("templateChooser"));
        }));
        auto* overlay = tarvex::test::openOverlay(f.window);
        QCOMPARE(overlay->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
            QStringLiteral("Choose Template"));
        QStringList rows;
        for (auto* card : overlay->findChildren<TapCard*>()) {
            rows << card->objectName();
        }
        // Compares the order of the cards as well as their names, so a template added or moved in
        // the chooser has to be changed here too.
        QCOMPARE(rows,
            QStringList({ "template_statePreChampionship2026", "template_demo45", "template_open200",
                "template_openRealEntries" }));
        // Every card leads with the kit's painted copy sign.
        for (auto* card : overlay->findChildren<TapCard*>()) {
            auto* sign = card->findChild<QLabel*>(QStringLiteral("copyIcon"));
            QVERIFY(sign != nullptr && sign->text().isEmpty() && !sign->pixmap().isNull());
            QCOMPARE(sign->property("sign").toInt(), int(shell::KitIcon::copy));
        }
        QVERIFY2(tarvex::test::shownPictureCharacters(*overlay).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*overlay).join(QLatin1Char('|'))));
        QWidget* target = overlay->findChild<QWidget*>(row);
        QVERIFY(target != nullptr);
        // Cards are not push buttons, so they get a real mouse click, while the cancel button is
        // clicked through its own method.
        if (auto* button = qobject_cast<QPushButton*>(target)) {
            button->click();
        } else {
            QTest::mouseClick(target, Qt::LeftButton);
        }
        if (snack.isEmpty()) {
            tarvex::test::spinFor(100);
            QCOMPARE(f.snackText(), QString());
        } else {
            QVERIFY2(f.waitForSnack(snack, 10000), qPrintable(f.snackText()));
        }
        QVERIFY(tarvex::test::waitUntil([&] { return !list->isLoading(); }));
        // The screen and the table are both checked, so a row that is stored but not listed, or
        // listed but not stored, fails the test.
        QCOMPARE(list->competitions().size(), competitions);
        QCOMPARE(f.count(QStringLiteral("competitions")), competitions);
    }
};

// The Q_OBJECT class is defined in a source file and not in a header, so the code moc generates
// for it is included below the class.
TARVEX_TEST_MAIN(tst_CompetitionFileActions)
#include "tst_competition_file_actions.moc"
