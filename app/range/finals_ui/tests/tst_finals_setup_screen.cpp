/*
 * Drives the finals setup screen as a user would, over a database: the tests read the proposed
 * finalists, edit lanes, add and move finalists, confirm, and then compare what the screen shows
 * with what the tables hold. Each test builds a SetupRig, stores the rows it needs and then calls
 * open(), because the screen loads its data as it opens. Widgets are looked up by object name, so
 * renaming one in the screen breaks the lookups here. Loading and saving finish later, through the
 * event loop, which is why checks after a click wait for a condition before they compare.
 */
#include "competition/finals/finals_repository.h"
#include "range/finals_ui/finals_setup_screen.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "competition/tests/competition_fixture.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::finals;
using namespace tarvex::range::finals_ui;
using tarvex::competition::test::CompetitionFixture;

namespace
{

// Eight ISSF qualifiers of one air pistol match, best first: "Q1" 590 down to "Q8" 583.
struct SetupRig : CompetitionFixture {
    // Built on the fixture's helper, so that what the screen saves through it can be counted with
    // the fixture's own queries.
    std::shared_ptr<FinalsRepository> finals = std::make_shared<FinalsRepository>(*helper);
    competition::Competition comp = competition();
    // Declared after the repositories, so it is destroyed before them; the navigator is its child
    // and goes with it.
    QWidget window;
    shell::Navigator* nav = new shell::Navigator(&window);
    QList<competition::CompPlayer> qualifiers;

    SetupRig()
    {
        // No layout joins the two, so the navigator is given the window's size by hand.
        window.resize(1280, 800);
        nav->resize(1280, 800);
        // The window has to be shown: sheet() and the "noMatch" check ask isVisible(), which is
        // false for every child of a hidden window.
        window.show();
        // An empty page at the bottom leaves something to return to when the setup screen closes
        // after a save.
        nav->push(new QWidget);
    }

    // Deletes the pages while the competition and finals repositories still exist, since a screen
    // keeps using both for as long as it lives.
    ~SetupRig()
    {
        while (nav->count() > 0) {
            QWidget* w = nav->widget(0);
            // Taken out before it is deleted, so count() falls on each pass and the loop ends.
            nav->removeWidget(w);
            delete w;
        }
        // Lets events that are still queued run now, before the members and the fixture's database
        // go.
        tarvex::test::spinFor(20);
    }

    // Stores one air pistol event with one relay, and in it count players with completed results.
    // With 0 the event and the relay exist but nobody has shot, which is how the "nobody" case
    // gets an empty finalist list. Call it before open(), as the screen reads the results while it
    // loads.
    void addQualifiers(int count)
    {
        const competition::CompEvent e = event(comp.id, training::EventType::airPistol10m);
        const competition::Relay r = relay(group(comp.id, QStringLiteral("airPistol10m")), 1);
        for (int i = 1; i <= count; ++i) {
            // Bibs start at 101, clear of the bibs 7 and 112 that the sheet test gives its own
            // players.
            competition::CompPlayer p = player(comp.id, QStringLiteral("Q%1").arg(i), 100 + i);
            registration(e, p);
            // 591 - i makes the number in the name the rank as well: Q3 has 588 and Q4 has 587, so
            // a score of 588.5 would fall just above Q3.
            assignment(r, p, i, competition::AssignmentStatus::completed, 591 - i, 591 - i);
            qualifiers << p;
        }
    }

    // Opens the screen on the competition held in comp at that moment and waits until it has
    // loaded. Returns null when loading does not end within the wait, so callers check the pointer
    // before they use it. With a stored final passed in, the screen shows that final's finalists
    // in place of a new proposal.
    FinalsSetupScreen* open(std::optional<Final> existing = std::nullopt)
    {
        // The fixture owns the repository. The empty deleter lets the screen hold it as a shared
        // pointer without deleting it a second time.
        auto repository = std::shared_ptr<competition::CompetitionRepository>(repo.get(), [](auto*) {});
        auto* screen = new FinalsSetupScreen(
            repository, finals, comp, training::EventType::airPistol10m, std::move(existing));
        nav->push(screen);
        return tarvex::test::waitUntil([screen] { return !screen->isLoading(); }) ? screen : nullptr;
    }

    // The message on show, or an empty string when there is no messenger or nothing is showing; a
    // test can therefore poll it until the expected text turns up.
    QString snackText()
    {
        auto* messenger = shell::SnackBarMessenger::of(&window);
        return messenger && messenger->isShowing() ? messenger->currentText() : QString();
    }

    // Waits for the add sheet to appear and returns it, or null when none becomes visible in time.
    QWidget* sheet()
    {
        QWidget* found = nullptr;
        tarvex::test::waitUntil([&] {
            // Being a child of the window is not enough: a sheet that has closed may still be
            // among the children until it is deleted, so hidden ones are passed over.
            for (AddNrFinalistSheet* sheet : window.findChildren<AddNrFinalistSheet*>()) {
                if (sheet->isVisible()) {
                    found = sheet;
                }
            }
            return found != nullptr;
        });
        return found;
    }

    // Through the sheet's free-text tab.
    void addFreeText(FinalsSetupScreen* screen, const QString& name, const QString& score)
    {
        // The whole path a user takes is clicked through, so the score is parsed and the place and
        // lane are chosen by the screen's own code.
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("addNrButton")), Qt::LeftButton);
        QWidget* s = sheet();
        QVERIFY(s);
        s->findChild<QTabWidget*>()->setCurrentIndex(1);
        s->findChild<QLineEdit*>(QStringLiteral("nameField"))->setText(name);
        s->findChild<QLineEdit*>(QStringLiteral("freeScore"))->setText(score);
        QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("addFreeText")), Qt::LeftButton);
        // A hidden sheet means the entry was accepted. The short spin after it gives the screen
        // time to rebuild its rows before the caller reads them.
        QVERIFY(tarvex::test::waitUntil([s] { return !s->isVisible(); }));
        tarvex::test::spinFor(20);
    }

    // Each row as "rank name Llane", for example "3 Paper Shot L3", in the order shown. The text
    // comes from the row widgets and not from the model, so a comparison also catches rows that
    // were not redrawn after a change.
    QStringList rows(FinalsSetupScreen* screen)
    {
        QStringList texts;
        auto* list = screen->findChild<QListWidget*>(QStringLiteral("finalistRows"));
        for (int i = 0; i < list->count(); ++i) {
            QWidget* row = list->itemWidget(list->item(i));
            texts << QStringLiteral("%1 %2 L%3")
                         .arg(row->findChild<QLabel*>(QStringLiteral("rankBadge"))->text(),
                             row->findChild<QLabel*>(QStringLiteral("finalistName"))->text(),
                             row->findChild<QLineEdit*>(QStringLiteral("laneField"))->text());
        }
        return texts;
    }

    // The row counts from 0, so row 2 is the third finalist. Fetch the field again after adding or
    // moving a finalist, as the row widgets may have been replaced.
    QLineEdit* laneField(FinalsSetupScreen* screen, int row)
    {
        auto* list = screen->findChild<QListWidget*>(QStringLiteral("finalistRows"));
        return list->itemWidget(list->item(row))->findChild<QLineEdit*>(QStringLiteral("laneField"));
    }
};

} // namespace

// Every test, and every data row of a test, makes a rig of its own, so none depends on the order
// in which they run.
class tst_FinalsSetupScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theTopQualifiersAreProposedOnLanesByRank()
    {
        SetupRig rig;
        rig.addQualifiers(8);
        FinalsSetupScreen* screen = rig.open();
        QVERIFY(screen);
        // The count in the header is the length of the list, and the limit beside it stays 8; the
        // ninth finalist case below reads "9 finalists (max 8)".
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("finalistsHeader"))->text(),
            QStringLiteral("8 finalists (max 8) — drag to reorder, edit lanes"));
        const QStringList rows = rig.rows(screen);
        QCOMPARE(rows.first(), QStringLiteral("1 Q1 L1"));
        QCOMPARE(rows.last(), QStringLiteral("8 Q8 L8"));
        // The qualification score travels with the finalist into the model, where it later decides
        // the place of an added finalist.
        QCOMPARE(screen->model().entries().first().qualScore, 590.0);
    }

    // Each row names one fault and the message it must bring. Every fault is set up alone on an
    // otherwise valid list, so the message can come from no other check.
    void confirmRefusesWithTheFirstFault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("nobody") << "none"
                                << "Add at least one finalist.";
        QTest::newRow("ninth finalist") << "ninth"
                                        << "A final can have at most 8 finalists.";
        QTest::newRow("lane x") << "letters"
                                << "Every finalist needs a numeric lane.";
        // An empty lane field gives the same message as letters do: it is not read as lane 0.
        QTest::newRow("empty lane") << "empty"
                                    << "Every finalist needs a numeric lane.";
        QTest::newRow("two on lane 5") << "shared"
                                       << "Lanes must be distinct.";
    }

    void confirmRefusesWithTheFirstFault()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        SetupRig rig;
        // The empty case stores no players; the other cases start from a full and valid list of
        // eight.
        rig.addQualifiers(fault == QLatin1String("none") ? 0 : 8);
        FinalsSetupScreen* screen = rig.open();
        QVERIFY(screen);
        if (fault == QLatin1String("ninth")) {
            // 570 is below Q8's 583, so the ninth finalist goes last. The screen lets the list
            // grow past eight and refuses it at confirm, which is why the header already shows
            // nine here.
            rig.addFreeText(screen, QStringLiteral("Paper Shot"), QStringLiteral("570"));
            QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("finalistsHeader"))->text(),
                QStringLiteral("9 finalists (max 8) — drag to reorder, edit lanes"));
        } else if (fault == QLatin1String("letters")) {
            rig.laneField(screen, 2)->setText(QStringLiteral("x"));
        } else if (fault == QLatin1String("empty")) {
            rig.laneField(screen, 2)->clear();
        } else if (fault == QLatin1String("shared")) {
            // Q5 holds lane 5 by rank, so Q1 now clashes with it. The spaces check that the text
            // is trimmed before it is read: untrimmed, it could pass as two different lanes or as
            // no number at all.
            rig.laneField(screen, 0)->setText(QStringLiteral(" 5 "));
        }
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        // Waits for the exact text, so a different message that comes first does not end the wait.
        QVERIFY(tarvex::test::waitUntil([&] { return rig.snackText() == message; }));
        // A refusal leaves no trace: nothing is stored, and the screen stays open so the list can
        // be corrected.
        QCOMPARE(rig.count(QStringLiteral("finals")), 0);
        QCOMPARE(rig.nav->top(), screen);
        if (fault == QLatin1String("shared")) {
            // The model holds the number 5, so the typed value was taken in and it was the clash
            // that was refused, not the text.
            QCOMPARE(screen->model().entries().first().lane, 5);
        }
    }

    // The four qualifiers have 590, 589, 588 and 587 on lanes 1 to 4. Moving Q3 to lane 7 frees
    // lane 3. The new score of 588.5 lies between Q2 and Q3, so the finalist becomes third, and
    // lane 3 is the lowest one not in use; Q3 and Q4 move down a rank but keep lanes 7 and 4.
    void anNrFinalistGoesInByScoreOnTheLowestFreeLane()
    {
        SetupRig rig;
        rig.addQualifiers(4);
        FinalsSetupScreen* screen = rig.open();
        QVERIFY(screen);
        rig.laneField(screen, 2)->setText(QStringLiteral("7"));
        rig.addFreeText(screen, QStringLiteral("Paper Shot"), QStringLiteral("588.5"));
        QCOMPARE(rig.rows(screen),
            (QStringList { "1 Q1 L1", "2 Q2 L2", "3 Paper Shot L3", "4 Q3 L7", "5 Q4 L4" }));
    }

    // Rank follows the position in the list, while the lane belongs to the finalist: Q1 ends up
    // third and is still on lane 1.
    void aDroppedRowTakesItsNewPlaceAndKeepsItsLane()
    {
        SetupRig rig;
        rig.addQualifiers(3);
        FinalsSetupScreen* screen = rig.open();
        QVERIFY(screen);
        auto* list = screen->findChild<QListWidget*>(QStringLiteral("finalistRows"));
        // What the list reports for a drag of the first row below the last.
        list->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3);
        // The target row 3 means "before row 3", which in a list of three is the end. The test
        // then waits, since the rows need not be renumbered yet when moveRow returns.
        QVERIFY(
            tarvex::test::waitUntil([&] { return rig.rows(screen).first() == QStringLiteral("1 Q2 L2"); }));
        QCOMPARE(rig.rows(screen), (QStringList { "1 Q2 L2", "2 Q3 L3", "3 Q1 L1" }));
    }

    // The confirm button leads with the kit's painted check in the words' ink on its orange, and
    // has it again once a refused save opens it again; the rows' handles are the kit's three bars,
    // and no row or button shows a picture character.
    void theSetupScreensSignsAreTheKits()
    {
        SetupRig rig;
        rig.addQualifiers(3);
        FinalsSetupScreen* screen = rig.open();
        QVERIFY(screen);
        auto* confirm = screen->findChild<QPushButton*>(QStringLiteral("confirmButton"));
        const QColor ink = shell::readableTextOn(shell::palette::primary);
        // The ink has to be readable on the button's own colour, not merely match the words; 4.5
        // is the lowest contrast accepted here.
        QVERIFY(shell::contrastRatio(ink, shell::palette::primary) >= 4.5);
        // Drawn once from the kit with the same colour and size, then compared pixel by pixel with
        // the button's icon both before and after the failed save.
        const QImage check = shell::kitIcon(shell::KitIcon::check, ink, 18).pixmap(QSize(18, 18)).toImage();
        QCOMPARE(confirm->text(), QStringLiteral("Confirm Top 8"));
        QCOMPARE(confirm->icon().pixmap(QSize(18, 18)).toImage(), check);
        // Each finalist's row is held by the kit's painted three bars.
        const QList<QLabel*> handles = screen->findChildren<QLabel*>(QStringLiteral("dragHandle"));
        QCOMPARE(handles.size(), 3);
        for (QLabel* handle : handles) {
            // The handle must be a picture and nothing else; text here would mean that a character
            // is standing in for the painted bars.
            QVERIFY(handle->text().isEmpty() && !handle->pixmap().isNull());
            QCOMPARE(handle->property("sign").toInt(), int(shell::KitIcon::menu));
        }
        QVERIFY2(tarvex::test::shownPictureCharacters(*screen).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*screen).join(QLatin1Char('|'))));
        // Makes the database itself refuse the insert, so the screen meets a real failed save
        // after its own checks have passed. A TEMP trigger belongs to this connection and
        // disappears with it.
        rig.db->execute(QStringLiteral("CREATE TEMP TRIGGER refuse_final BEFORE INSERT ON finals "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return rig.snackText().startsWith(QStringLiteral("Failed to confirm: ")); }));
        // The button must be usable again after the failure, or the user could not retry without
        // leaving the screen.
        QVERIFY(!screen->isSaving() && confirm->isEnabled());
        QCOMPARE(confirm->icon().pixmap(QSize(18, 18)).toImage(), check);
        QCOMPARE(rig.count(QStringLiteral("finals")), 0);
    }

    // Three qualifiers and one free-text finalist are confirmed. The qualifiers already have
    // player rows and Paper Shot has none, so one player, one final and four entries must be
    // added.
    void confirmWritesPlayersFinalAndEntriesTogether()
    {
        SetupRig rig;
        rig.addQualifiers(3);
        FinalsSetupScreen* screen = rig.open();
        QVERIFY(screen);
        rig.addFreeText(screen, QStringLiteral("Paper Shot"), QStringLiteral("500"));
        const qint64 playersBefore = rig.count(QStringLiteral("comp_players"));
        // The screen may be deleted when it closes. The guarded pointer then turns null, and the
        // last check still holds because the navigator's bottom page is on top.
        QPointer<FinalsSetupScreen> watched(screen);
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        // Waits for the final's row alone and then compares the other tables at once. Entries or
        // players that were written in a later step would show up here as wrong counts.
        QVERIFY(tarvex::test::waitUntil([&] { return rig.count(QStringLiteral("finals")) == 1; }));
        QCOMPARE(rig.count(QStringLiteral("finals_entries")), 4);
        QCOMPARE(rig.count(QStringLiteral("comp_players")), playersBefore + 1);
        // The join succeeds only if the entry's playerId names a stored player, so the new player
        // must have received an id before the entry was written.
        QCOMPARE(
            rig.db
                ->queryValue(QStringLiteral("SELECT COUNT(*) FROM finals_entries fe JOIN comp_players cp ON "
                                            "cp.id = fe.playerId WHERE fe.name = 'Paper Shot'"))
                .get<qint64>(),
            1);
        // Three columns joined into one string, so a single query checks the weapon, the first
        // status and the owning competition.
        QCOMPARE(QString::fromStdString(
                     rig.db
                         ->queryValue(QStringLiteral(
                             "SELECT weapon || ':' || status || ':' || competitionId FROM finals"))
                         .get<std::string>()),
            QStringLiteral("airPistol10m:setup:c1"));
        QVERIFY(tarvex::test::waitUntil([&] { return rig.nav->top() != watched.data(); }));
    }

    // Announcing depends on the competition the final belongs to: a final made under
    // "practice_finals" is saved like any other, but the callback is not called.
    void onlyARealCompetitionsFinalIsAnnounced_data()
    {
        QTest::addColumn<QString>("competitionId");
        QTest::addColumn<QStringList>("announced");
        QTest::newRow("competition") << "c1" << QStringList { "c1 airPistol10m 1" };
        QTest::newRow("practice home") << "practice_finals" << QStringList {};
    }

    void onlyARealCompetitionsFinalIsAnnounced()
    {
        QFETCH(QString, competitionId);
        QFETCH(QStringList, announced);
        SetupRig rig;
        if (competitionId != rig.comp.id) {
            // Replaced before open(), which hands comp to the screen.
            rig.comp = rig.competition(competitionId);
        }
        FinalsSetupScreen* screen = rig.open();
        QVERIFY(screen);
        QStringList calls;
        // Records each call as "competition weapon entries". No qualifiers are stored here, so
        // Paper Shot is the sole finalist and the count is 1.
        screen->setCreatedAnnouncement([&calls](competition::Competition c, Final f, QList<FinalsEntry> e) {
            calls << QStringLiteral("%1 %2 %3").arg(c.id, f.weapon).arg(e.size());
        });
        rig.addFreeText(screen, QStringLiteral("Paper Shot"), QStringLiteral("500"));
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return rig.count(QStringLiteral("finals")) == 1; }));
        // Needed for the practice row above all: comparing as soon as the final is stored could
        // pass before a wrong announcement had time to arrive.
        tarvex::test::spinFor(20);
        QCOMPARE(calls, announced);
    }

    // Eight qualifiers are on hand, yet the one stored finalist is all that may show. Proposing
    // again would overwrite choices that were already made for this final.
    void anExistingFinalReopensWithItsOwnFinalists()
    {
        SetupRig rig;
        rig.addQualifiers(8);
        Final existing = newFinal(rig.comp.id, QStringLiteral("airPistol10m"));
        FinalsEntry only = newFinalsEntry(existing.id, QStringLiteral("Kept"), QualSource::nrPaper);
        // Lane 9 differs from the lane that rank 1 would be given, so the row shows that the
        // stored lane was read and not worked out anew.
        only.lane = 9;
        only.startRank = 1;
        // The final is stored before its entry, which refers to it by id.
        rig.db->insert(QStringLiteral("finals"), finalToMap(existing));
        rig.db->insert(QStringLiteral("finals_entries"), finalsEntryToMap(only));
        FinalsSetupScreen* screen = rig.open(existing);
        QVERIFY(screen);
        QCOMPARE(rig.rows(screen), QStringList { QStringLiteral("1 Kept L9") });
    }

    // The names are in sorted order, where capitals come before small letters; that is why "bib112
    // club" follows "Nikhil".
    void theSheetListsRegisteredShootersNotYetFinalists_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("all but the finalists") << "" << QStringList { "Asha", "Nikhil", "bib112 club" };
        // Nikhil has no 12 in his name and was given no bib, so he can be found through his club
        // alone.
        QTest::newRow("bib digits or club") << "12" << QStringList { "Nikhil", "bib112 club" };
        QTest::newRow("capitals") << "ASHA" << QStringList { "Asha" };
        QTest::newRow("none") << "zz" << QStringList {};
    }

    void theSheetListsRegisteredShootersNotYetFinalists()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, listed);
        SetupRig rig;
        rig.addQualifiers(2);
        rig.player(rig.comp.id, QStringLiteral("Asha"), 7);
        rig.player(rig.comp.id, QStringLiteral("bib112 club"), 112);
        competition::CompPlayer nikhil = rig.player(rig.comp.id, QStringLiteral("Nikhil"));
        nikhil.club = QStringLiteral("Club 12");
        // Written straight to the table before the screen opens, so the sheet meets the club when
        // it loads the players.
        rig.db->execute(QStringLiteral("UPDATE comp_players SET club = 'Club 12' WHERE id = ?"),
            { nikhil.id.toStdString() });
        FinalsSetupScreen* screen = rig.open();
        QVERIFY(screen);
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("addNrButton")), Qt::LeftButton);
        QWidget* sheet = rig.sheet();
        QVERIFY(sheet);
        auto* list = sheet->findChild<QListWidget*>(QStringLiteral("shooterList"));
        // The search field opens once the shooters are loaded. Typing earlier would filter an
        // empty list.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return sheet->findChild<QLineEdit*>(QStringLiteral("searchField"))->isEnabled(); }));
        sheet->findChild<QLineEdit*>(QStringLiteral("searchField"))->setText(search);
        QStringList names;
        for (int i = 0; i < list->count(); ++i) {
            // An item's text has the name on its first line and details below it, so the name is
            // cut off at the line break.
            names << list->item(i)->text().section(QLatin1Char('\n'), 0, 0);
        }
        // Sorted because this test is about who is listed, not in which order.
        names.sort();
        QCOMPARE(names, listed);
        // The "no match" note and the list exclude each other: it shows exactly when the search
        // leaves nobody.
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("noMatch"))->isVisible(), listed.isEmpty());
        // Adding without a pick is refused.
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("addRegistered")), Qt::LeftButton);
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("sheetError"))->text(),
            QStringLiteral("Pick a shooter."));
        // A picked shooter carries the kit's painted check, the others none; no name gains a mark.
        if (!listed.isEmpty()) {
            const QString pickedName = list->item(0)->text().section(QLatin1Char('\n'), 0, 0);
            // Item views receive the mouse on their viewport, and item rectangles are given in its
            // coordinates, so the click has to go there and not to the list itself.
            QTest::mouseClick(
                list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            QStringList ticked;
            QStringList shownNames;
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                shownNames << item->text().section(QLatin1Char('\n'), 0, 0);
                QVERIFY(!tarvex::test::holdsPictureCharacter(item->text()));
                if (!item->icon().isNull()) {
                    QCOMPARE(item->icon().pixmap(QSize(18, 18)).toImage(),
                        shell::kitIcon(shell::KitIcon::check, shell::palette::text, 18)
                            .pixmap(QSize(18, 18))
                            .toImage());
                    ticked << item->text().section(QLatin1Char('\n'), 0, 0);
                }
            }
            // Exactly one tick, on the clicked shooter; a tick left on another item would make
            // this list longer.
            QCOMPARE(ticked, QStringList { pickedName });
            shownNames.sort();
            // The same names as before the click: picking neither filters the list nor alters a
            // name.
            QCOMPARE(shownNames, listed);
        }
    }
};

TARVEX_TEST_MAIN(tst_FinalsSetupScreen)
#include "tst_finals_setup_screen.moc"
