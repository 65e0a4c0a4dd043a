/*
 * Drives the competition detail screen in a shown window and checks what it displays, what it
 * stores and what it publishes. A test first writes its rows straight into the fixture's database,
 * then opens the screen, which loads them, and then clicks buttons and answers dialogs by object
 * name. Results that arrive later are waited for with a condition. The stored competition has the
 * id c1 throughout, which the player rows and the expected publisher calls rely on.
 */
#include "competition/competition_labels.h"
#include "competition_ui_fixture.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/competition_list_screen.h"
#include "range/competition_ui/competition_players_screen.h"
#include "range/competition_ui/event_dialogs.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;

namespace
{

// The fixed id lets a test write out names such as competitionCard_c1 and calls such as
// "pushCompetitionStatus:c1:active". The row goes into the database directly, so it leaves no
// publisher call behind.
Competition storedCompetition(CompetitionUiFixture& f, CompetitionStatus status)
{
    Competition c = newCompetition(QStringLiteral("Spring Open"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    c.id = QStringLiteral("c1");
    c.status = status;
    f.db->insert(QStringLiteral("competitions"), competitionToMap(c));
    return c;
}

// Rows the test needs must be stored before this call, because the screen is returned once its
// loading has ended. The navigator holds the screen, and the fixture's destructor deletes it.
CompetitionDetailScreen* openDetail(CompetitionUiFixture& f, const Competition& c)
{
    // The list underneath, as the user comes.
    f.nav->push(new QWidget);
    auto* screen = new CompetitionDetailScreen(f.services(), c);
    f.nav->push(screen);
    tarvex::test::waitUntil([&] { return !screen->isLoading(); });
    return screen;
}

// An active competition with one event and one relay, its reprint sheet open.
void openReprintOfOneMatch(CompetitionUiFixture& f)
{
    // One event and one relay give the sheet exactly the rows that the tests look up as matchRow_0
    // and relayRow_0.
    const Competition c = storedCompetition(f, CompetitionStatus::active);
    f.event(c.id, training::EventType::airRifle10m);
    f.relay(f.group(c.id), 1);
    CompetitionDetailScreen* screen = openDetail(f, c);
    click(screen->titleBar()->findChild<QToolButton*>(QStringLiteral("reprint")));
}

QString labelIn(QWidget* root, const QString& container, const QString& label)
{
    QWidget* holder = root->findChild<QWidget*>(container);
    QLabel* found = holder ? holder->findChild<QLabel*>(label) : nullptr;
    return found ? found->text() : QStringLiteral("<none>");
}

// Null when the screen has no such button, which tests also use to prove that an action is not
// offered.
QPushButton* button(QWidget* root, const QString& name)
{
    return root->findChild<QPushButton*>(name);
}

// Adds the player to c1, so storedCompetition() comes first. The birth date is 1 January of the
// given year.
CompPlayer player(CompetitionUiFixture& f, const QString& name, int bib, int birthYear, bool male = true)
{
    CompPlayer p = newCompPlayer(QStringLiteral("c1"), name);
    p.bibNumber = bib;
    p.dob = QDateTime(QDate(birthYear, 1, 1), QTime(0, 0));
    p.isMale = male;
    f.db->insert(QStringLiteral("comp_players"), compPlayerToMap(p));
    return p;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot named without that ending.
class tst_CompetitionDetailScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The webapp menu's entries carry their line below: what a sync pushes, where a delete removes.
    void webappMenuSaysWhatEachEntryDoes()
    {
        CompetitionUiFixture f;
        CompetitionDetailScreen* screen = openDetail(f, storedCompetition(f, CompetitionStatus::created));
        auto* web = screen->findChild<QToolButton*>(QStringLiteral("webapp"));
        QVERIFY(web && web->menu());
        QStringList lines;
        // Text and tooltip are joined into one string per entry, so a single comparison covers the
        // wording, the order and the number of entries. The host in the second entry comes from
        // the recording publisher.
        for (QAction* action : web->menu()->actions()) {
            lines << action->text() + QStringLiteral(" / ") + action->toolTip();
        }
        QCOMPARE(lines,
            (QStringList { "Sync everything to web / Push name, logo, players, relays",
                "Delete from Firebase / Removes from results.example.test" }));
        // QMenu shows no action tooltips unless this is switched on, so without it the second
        // lines would be set but never seen.
        QVERIFY(web->menu()->toolTipsVisible());
    }

    // Without relays the card shows the bare count "0" over "relays"; with relays it shows done
    // out of all, so 1 of 4 reads "1/4" over "done". The button stays open without relays and
    // closes only in the row where all four are done.
    void relayFiguresAndTheStartButton_data()
    {
        QTest::addColumn<int>("relays");
        QTest::addColumn<int>("completed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("startEnabled");
        QTest::newRow("no relays") << 0 << 0 << "0"
                                   << "relays"
                                   << "START SHOOTING" << true;
        QTest::newRow("one of four") << 4 << 1 << "1/4"
                                     << "done"
                                     << "START — Relay 2" << true;
        QTest::newRow("four of four") << 4 << 4 << "4/4"
                                      << "done"
                                      << "ALL RELAYS COMPLETED" << false;
    }

    void relayFiguresAndTheStartButton()
    {
        QFETCH(int, relays);
        QFETCH(int, completed);
        QFETCH(QString, value);
        QFETCH(QString, caption);
        QFETCH(QString, start);
        QFETCH(bool, startEnabled);
        CompetitionUiFixture f;
        const Competition c = storedCompetition(f, CompetitionStatus::active);
        const RelayGroup g = f.group(c.id);
        // The first relays are the completed ones. With 4 relays and 1 completed, relay 1 is done
        // and relays 2 to 4 are pending, so the button has to name relay 2. With 0 relays the loop
        // does nothing, but the group is still there.
        for (int n = 1; n <= relays; ++n) {
            f.relay(g, n, n <= completed ? RelayStatus::completed : RelayStatus::pending);
        }
        CompetitionDetailScreen* screen = openDetail(f, c);
        QCOMPARE(labelIn(screen, QStringLiteral("statCard_relays"), QStringLiteral("statValue")), value);
        QCOMPARE(labelIn(screen, QStringLiteral("statCard_relays"), QStringLiteral("statCaption")), caption);
        QCOMPARE(button(screen, QStringLiteral("startButton"))->text(), start);
        QCOMPARE(button(screen, QStringLiteral("startButton"))->isEnabled(), startEnabled);
        // Once every relay is done, the closed button leads with the kit's painted check, in the
        // words' ink on the closed face rather than the toolkit's faded copy of it.
        const QIcon sign = button(screen, QStringLiteral("startButton"))->icon();
        // The sign is present exactly when the button is closed, so a null icon has to go with an
        // enabled button.
        QCOMPARE(sign.isNull(), startEnabled);
        if (!startEnabled) {
            // Asks for the Disabled picture because that is the one a disabled button draws.
            QCOMPARE(sign.pixmap(QSize(18, 18), QIcon::Disabled).toImage(),
                shell::kitIcon(shell::KitIcon::check, shell::disabledTextOn(shell::palette::border), 18)
                    .pixmap(QSize(18, 18))
                    .toImage());
        }
        // The results card counts completed relays, not all of them: 0, 1 and 4 in the three rows.
        QCOMPARE(labelIn(screen, QStringLiteral("statCard_results"), QStringLiteral("statValue")),
            QString::number(completed));
    }

    void startButtonOpensTheRelayRunPage()
    {
        CompetitionUiFixture f;
        CompetitionDetailScreen* screen
            = openDetail(f, storedCompetition(f, CompetitionStatus::registration));
        click(button(screen, QStringLiteral("startButton")));
        // The top page is read straight after the click with no wait, so the page has to be pushed
        // within the click itself.
        QCOMPARE(f.nav->top()->findChild<QLabel*>(QStringLiteral("notAvailableText"))->text(),
            QStringLiteral("Competition run is not available yet."));
    }

    // Five players are assigned and two are then deleted, so a plain subtraction would give 3 - 5
    // = -2. The screen has to show 0, and no badge.
    void unassignedNeverGoesBelowZero()
    {
        CompetitionUiFixture f;
        const Competition c = storedCompetition(f, CompetitionStatus::active);
        QList<CompPlayer> players;
        for (int i = 1; i <= 5; ++i) {
            players << player(f, QStringLiteral("P%1").arg(i), i, 1990);
        }
        const Relay r = f.relay(f.group(c.id), 1);
        for (int i = 0; i < 5; ++i) {
            f.assignment(r, players[i], i + 1);
        }
        // Two players leave after their assignment.
        f.db->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        f.db->execute(QStringLiteral("DELETE FROM comp_players WHERE name IN ('P4', 'P5')"));
        f.db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        CompetitionDetailScreen* screen = openDetail(f, c);
        QCOMPARE(screen->unassigned(), 0);
        QCOMPARE(labelIn(screen, QStringLiteral("statCard_players"), QStringLiteral("statValue")),
            QStringLiteral("3"));
        // Zero unassigned means that the badge label does not exist at all, not that it reads "0
        // unassigned".
        QCOMPARE(labelIn(screen, QStringLiteral("statCard_relays"), QStringLiteral("statBadge")),
            QStringLiteral("<none>"));
        QCOMPARE(labelIn(screen, QStringLiteral("summary_unassigned"), QStringLiteral("summaryValue")),
            QStringLiteral("0"));
    }

    // Two players and no relay leave both unassigned. The badge says so, while the summary figure
    // stays plain white and does not raise the same alarm twice.
    void unassignedPlayersWithoutRelaysShowTheBadgeOnly()
    {
        CompetitionUiFixture f;
        const Competition c = storedCompetition(f, CompetitionStatus::active);
        player(f, QStringLiteral("A"), 1, 1990);
        player(f, QStringLiteral("B"), 2, 1990);
        CompetitionDetailScreen* screen = openDetail(f, c);
        QCOMPARE(labelIn(screen, QStringLiteral("statCard_relays"), QStringLiteral("statBadge")),
            QStringLiteral("2 unassigned"));
        // Looks at the style sheet's text, so the colour has to be written there as lower-case hex
        // to be found.
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("summary_unassigned"))
                    ->findChild<QLabel*>(QStringLiteral("summaryValue"))
                    ->styleSheet()
                    .contains(QStringLiteral("#ffffff")));
    }

    // The header uses the singular for one event, while the line for the created status reads "1
    // events configured". Both wordings are pinned, so a change to either shows up here.
    void oneEventReadsOneEvent()
    {
        CompetitionUiFixture f;
        const Competition c = storedCompetition(f, CompetitionStatus::created);
        f.event(c.id, training::EventType::airRifle10m);
        CompetitionDetailScreen* screen = openDetail(f, c);
        QCOMPARE(labelIn(screen, QStringLiteral("headerCard"), QStringLiteral("headerEvents")),
            QStringLiteral("1 event"));
        // Polled, so the test does not depend on this line being filled by the time loading ends.
        QVERIFY(tarvex::test::waitUntil([&] {
            return labelIn(screen, QStringLiteral("createdLine"), QStringLiteral("eventsConfigured"))
                == QStringLiteral("1 events configured");
        }));
        // A painted sign has no text to compare, so the label's "sign" property tells which kit
        // icon it carries.
        QCOMPARE(screen->findChild<QWidget*>(QStringLiteral("createdLine"))
                     ->findChild<QLabel*>(QStringLiteral("eventsConfiguredSign"))
                     ->property("sign")
                     .toInt(),
            int(shell::KitIcon::calendar));
        QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("registrationLink"))->text(),
            QStringLiteral("0 players registered"));
    }

    // The header's venue, date and notes lead with the kit's painted pin, calendar and page; the
    // empty events card shows its painted ball and Close Registration its painted lock in the words'
    // ink on its green. No label or button of the screen shows a picture character.
    void theHubsLinesAndActionsDrawTheKitsSigns()
    {
        CompetitionUiFixture f;
        // Built by hand because storedCompetition() sets neither venue nor notes, and this test
        // needs both lines in the header.
        Competition c
            = newCompetition(QStringLiteral("Spring Open"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        c.id = QStringLiteral("c1");
        c.status = CompetitionStatus::registration;
        c.venue = QStringLiteral("Range Hall");
        c.notes = QStringLiteral("Bring ear defenders");
        f.db->insert(QStringLiteral("competitions"), competitionToMap(c));
        CompetitionDetailScreen* screen = openDetail(f, c);
        QWidget* header = screen->findChild<QWidget*>(QStringLiteral("headerCard"));
        QVERIFY(header != nullptr);
        // Each entry holds the label's name, its words and its sign. The sign sits in a label of
        // its own, named after the first with "Sign" added, as in headerVenueSign. The date is
        // written day first: 1 March 2026 reads 1/3/2026.
        const QList<std::tuple<QString, QString, shell::KitIcon>> lines {
            { QStringLiteral("headerVenue"), QStringLiteral("Range Hall"), shell::KitIcon::pin },
            { QStringLiteral("headerDate"), QStringLiteral("1/3/2026"), shell::KitIcon::calendar },
            { QStringLiteral("headerNotes"), QStringLiteral("Bring ear defenders"), shell::KitIcon::page },
        };
        for (const auto& [name, words, sign] : lines) {
            QCOMPARE(labelIn(screen, QStringLiteral("headerCard"), name), words);
            auto* painted = header->findChild<QLabel*>(name + QStringLiteral("Sign"));
            // The sign label must have a picture and no text, which rules out a character standing
            // in for the painted icon. The name is the failure message, as one check serves all
            // three lines.
            QVERIFY2(painted != nullptr && painted->text().isEmpty() && !painted->pixmap().isNull(),
                qPrintable(name));
            QCOMPARE(painted->property("sign").toInt(), int(sign));
        }
        auto* empty = screen->findChild<QLabel*>(QStringLiteral("noEventsIcon"));
        QVERIFY(empty != nullptr && empty->text().isEmpty() && !empty->pixmap().isNull());
        QCOMPARE(empty->property("sign").toInt(), int(shell::KitIcon::ball));
        QPushButton* close = button(screen, QStringLiteral("closeRegistration"));
        QVERIFY(close != nullptr);
        // In a button's text a single ampersand marks a shortcut key, so the doubled one is what
        // displays as "&"; text() returns it still doubled.
        QCOMPARE(close->text(), QStringLiteral("Close Registration && Set Up Relays"));
        // The expected ink is derived from the same green as the button's face, and its contrast
        // is checked before the drawn lock is compared with it.
        const QColor ink = shell::readableTextOn(QColor(0x4C, 0xAF, 0x50));
        QVERIFY(shell::contrastRatio(ink, QColor(0x4C, 0xAF, 0x50)) >= 4.5);
        QCOMPARE(close->icon().pixmap(QSize(18, 18)).toImage(),
            shell::kitIcon(shell::KitIcon::lock, ink, 18).pixmap(QSize(18, 18)).toImage());
        // On failure the message lists the characters found, separated by bars.
        QVERIFY2(tarvex::test::shownPictureCharacters(*screen).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*screen).join(QLatin1Char('|'))));
    }

    // The status numbers are cast to CompetitionStatus, so the rows depend on the order of that
    // enum. Steps before the current one are "done" and those after it "later": status 2 gives
    // done, done, current, later. The last step stays "current" with its trophy even when the
    // competition is completed, so four checks are never expected.
    void statusStepsFollowTheStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<bool>("startButton");
        // The steps' circles: the kit's painted check once done, else the step's own sign.
        QTest::addColumn<QList<int>>("signs");
        const int check = int(shell::KitIcon::check);
        const int trophy = int(shell::KitIcon::trophy);
        QTest::newRow("created") << 0 << QStringList { "current", "later", "later", "later" } << false
                                 << QList<int> { int(shell::KitIcon::gear), int(shell::KitIcon::person),
                                        int(shell::KitIcon::table), trophy };
        QTest::newRow("registration")
            << 1 << QStringList { "done", "current", "later", "later" } << true
            << QList<int> { check, int(shell::KitIcon::person), int(shell::KitIcon::table), trophy };
        QTest::newRow("active") << 2 << QStringList { "done", "done", "current", "later" } << true
                                << QList<int> { check, check, int(shell::KitIcon::table), trophy };
        QTest::newRow("completed") << 3 << QStringList { "done", "done", "done", "current" } << false
                                   << QList<int> { check, check, check, trophy };
    }

    void statusStepsFollowTheStatus()
    {
        QFETCH(int, status);
        QFETCH(QStringList, states);
        QFETCH(bool, startButton);
        QFETCH(QList<int>, signs);
        CompetitionUiFixture f;
        const Competition c = storedCompetition(f, static_cast<CompetitionStatus>(status));
        // The event is needed for the edit and add buttons checked at the end; without one the
        // screen shows its empty card instead.
        f.event(c.id, training::EventType::airRifle10m);
        CompetitionDetailScreen* screen = openDetail(f, c);
        QStringList shown;
        for (const char* name : { "step_created", "step_registration", "step_active", "step_completed" }) {
            shown << screen->findChild<QWidget*>(QString::fromLatin1(name))->property("stepState").toString();
        }
        QCOMPARE(shown, states);
        QList<int> drawn;
        // findChildren() returns the labels in child order, so this comparison also holds the
        // steps to being built from first to last.
        for (QLabel* icon : screen->findChild<QWidget*>(QStringLiteral("statusSteps"))
                                ->findChildren<QLabel*>(QStringLiteral("stepIcon"))) {
            QVERIFY(icon->text().isEmpty() && !icon->pixmap().isNull());
            drawn << icon->property("sign").toInt();
        }
        QCOMPARE(drawn, signs);
        QVERIFY2(tarvex::test::shownPictureCharacters(*screen).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*screen).join(QLatin1Char('|'))));
        // The start button exists for registration and active only, so its absence is checked here
        // rather than a disabled state.
        QCOMPARE(button(screen, QStringLiteral("startButton")) != nullptr, startButton);
        // Events can be edited and added while the status is created or registration, numbers 0
        // and 1; from active on both buttons are gone.
        const bool editable = status <= 1;
        QCOMPARE(button(screen, QStringLiteral("editEvent")) != nullptr, editable);
        QCOMPARE(button(screen, QStringLiteral("addEventsButton")) != nullptr, editable);
    }

    // Tapping the results card with no events must explain itself and stay on the screen, even
    // though the competition is completed.
    void resultsWithoutEventsOnlySaysSo()
    {
        CompetitionUiFixture f;
        CompetitionDetailScreen* screen = openDetail(f, storedCompetition(f, CompetitionStatus::completed));
        screen->tapStatCard(QStringLiteral("RESULTS"));
        QVERIFY(f.waitForSnack(QStringLiteral("Add events first to see results")));
        QCOMPARE(f.nav->top(), screen);
        // The empty-events card still offers to add one.
        QVERIFY(button(screen, QStringLiteral("addEventButton")) != nullptr);
    }

    // Both answers run through the same dialog, so the rows differ only in which button is clicked
    // and what must follow.
    void closeRegistrationAsksBeforeRegistering_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancel") << false;
        QTest::newRow("confirm") << true;
    }

    void closeRegistrationAsksBeforeRegistering()
    {
        QFETCH(bool, confirm);
        CompetitionUiFixture f;
        const Competition c = storedCompetition(f, CompetitionStatus::registration);
        // Arun can enter the two men's events and Bina the women's one, since an event is for men
        // unless told otherwise. That makes 2 + 1 = 3 entries, the number the dialog has to name.
        f.event(c.id, training::EventType::airRifle10m);
        f.event(c.id, training::EventType::airPistol10m);
        f.event(
            c.id, training::EventType::airRifle10m, RuleSet::issf, ParticipantCategory::open, Gender::women);
        player(f, QStringLiteral("Arun"), 1, 1990);
        player(f, QStringLiteral("Bina"), 2, 1990, false);
        CompetitionDetailScreen* screen = openDetail(f, c);
        click(button(screen, QStringLiteral("closeRegistration")));
        QAbstractButton* answer
            = f.dialogButton(confirm ? QStringLiteral("confirmYes") : QStringLiteral("confirmNo"));
        QVERIFY(answer != nullptr);
        QVERIFY(f.dialogText().startsWith(QStringLiteral("Auto-registered 3 entries.\n\n")));
        // The dialog already names 3 entries, yet none may be stored until it is answered.
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_registrations")), QStringLiteral("0"));
        click(answer);
        if (confirm) {
            QVERIFY(tarvex::test::waitUntil(
                [&] { return screen->competition().status == CompetitionStatus::active; }));
            // Joins the two tables without a condition, which works because there is one
            // competition: 3 registrations times 1 row give the count 3, and the status is
            // appended to make "3active".
            QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) || status FROM comp_registrations, competitions")),
                QStringLiteral("3active"));
            QCOMPARE(f.publisher->calls, QStringList({ QStringLiteral("pushCompetitionStatus:c1:active") }));
        } else {
            // After a cancel there is no change to wait for, so the event loop runs for a moment
            // to give an unwanted write the time to happen before the checks.
            tarvex::test::spinFor(50);
            QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_registrations")), QStringLiteral("0"));
            QCOMPARE(
                f.sql(QStringLiteral("SELECT status FROM competitions")), QStringLiteral("registration"));
            QVERIFY(f.publisher->calls.isEmpty());
        }
    }

    // Makes the write fail first and succeed second, to show that the publisher is called only
    // after the database has taken the new status.
    void statusChangePublishesOnlyWhatWasStored()
    {
        CompetitionUiFixture f;
        const Competition c = storedCompetition(f, CompetitionStatus::created);
        CompetitionDetailScreen* screen = openDetail(f, c);
        // With query_only on, SQLite refuses writes on this connection but still answers reads, so
        // the screen keeps working while the status update fails.
        f.db->execute(QStringLiteral("PRAGMA query_only = ON"));
        click(button(screen, QStringLiteral("openRegistration")));
        QVERIFY(f.waitForSnack(QStringLiteral("Could not change the status")));
        QVERIFY(f.publisher->calls.isEmpty());
        f.db->execute(QStringLiteral("PRAGMA query_only = OFF"));
        // The button is looked up afresh after the failure, not kept from before, as the screen
        // may have rebuilt its widgets meanwhile.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return button(screen, QStringLiteral("openRegistration")) != nullptr; }));
        click(button(screen, QStringLiteral("openRegistration")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return screen->competition().status == CompetitionStatus::registration; }));
        // The whole list is compared, so the one entry also shows that the failed attempt
        // published nothing.
        QCOMPARE(
            f.publisher->calls, QStringList({ QStringLiteral("pushCompetitionStatus:c1:registration") }));
    }

    // The event dialogs scroll only up and down: their chip rows wrap inside the dialog, so that
    // "NR", "60 Shot Match", "Women" and the later categories are never cut off at its right edge.
    void theEventDialogsWrapTheirChipsInsideTheDialog_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("add events") << false;
        QTest::newRow("edit an event") << true;
    }

    void theEventDialogsWrapTheirChipsInsideTheDialog()
    {
        QFETCH(bool, editing);
        CompetitionUiFixture f;
        const Competition c = storedCompetition(f, CompetitionStatus::created);
        // Editing needs an event to open. The other row needs none, because it enters through the
        // button on the empty-events card.
        if (editing) {
            f.event(c.id, training::EventType::airRifle10m);
        }
        CompetitionDetailScreen* screen = openDetail(f, c);
        QWidget* dialog = nullptr;
        if (editing) {
            click(button(screen, QStringLiteral("editEvent")));
            dialog = f.dialogContent<EditEventDialog>();
        } else {
            click(button(screen, QStringLiteral("addEventButton")));
            dialog = f.dialogContent<AddEventsDialog>();
        }
        QVERIFY(dialog != nullptr);
        // Delivers the pending layout requests now, so that the chips have their final places
        // before they are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* scroll = dialog->findChild<QScrollArea*>();
        QVERIFY(scroll != nullptr);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        // The viewport and each chip are mapped to window coordinates, since rectangles from
        // different parents cannot be compared directly.
        const QRect room(scroll->viewport()->mapTo(&f.window, QPoint(0, 0)), scroll->viewport()->size());
        int chips = 0;
        for (QPushButton* chip : scroll->widget()->findChildren<QPushButton*>()) {
            // Only checkable buttons are chips here; other buttons in the scrolled area are not
            // measured.
            if (!chip->isCheckable()) {
                continue;
            }
            ++chips;
            const QRect at(chip->mapTo(&f.window, QPoint(0, 0)), chip->size());
            QVERIFY2(at.left() >= room.left() && at.right() <= room.right(),
                qPrintable(QStringLiteral("%1 at %2..%3, room %4..%5")
                               .arg(chip->text())
                               .arg(at.left())
                               .arg(at.right())
                               .arg(room.left())
                               .arg(room.right())));
            // Staying inside the edge is not enough: a chip squeezed narrower than its words would
            // pass the check above and still cut its text off.
            QVERIFY2(chip->width() >= chip->fontMetrics().horizontalAdvance(chip->text()),
                qPrintable(chip->text()));
        }
        // Keeps the loop from passing with nothing measured, for instance after the chips stop
        // being checkable.
        QVERIFY(chips >= 10);
    }

    void addingThreeEventsInOneGoNumbersTheirIds()
    {
        CompetitionUiFixture f;
        CompetitionDetailScreen* screen = openDetail(f, storedCompetition(f, CompetitionStatus::created));
        click(button(screen, QStringLiteral("addEventButton")));
        auto* dialog = f.dialogContent<AddEventsDialog>();
        QVERIFY(dialog != nullptr);
        // The dialog opens with Men and Senior chosen. Women makes two genders; adding junior,
        // dropping open and adding youth leaves two categories, so 2 x 2 = 4 events. Dropping men
        // gives 1 x 2 = 2, and masters then makes 1 x 3 = 3.
        dialog->toggleGender(Gender::women);
        dialog->toggleCategory(ParticipantCategory::junior);
        // Open is already chosen, so this toggle removes it. It comes after junior because the
        // last category left cannot be switched off.
        dialog->toggleCategory(ParticipantCategory::open);
        dialog->toggleCategory(ParticipantCategory::youth);
        QCOMPARE(dialog->addButton()->text(), QStringLiteral("Add 4"));
        dialog->toggleGender(Gender::men);
        QCOMPARE(dialog->addButton()->text(), QStringLiteral("Add 2"));
        dialog->toggleCategory(ParticipantCategory::masters);
        QCOMPARE(dialog->previewTitle()->text(), QStringLiteral("Will create 3 events:"));
        QCOMPARE(dialog->previewLines().first(), QStringLiteral("  Women AR 10m 60 Junior (ISSF)"));
        click(dialog->addButton());
        QVERIFY(tarvex::test::waitUntil([&] { return screen->events().size() == 3; }));
        QStringList ends;
        for (const CompEvent& e : screen->events()) {
            // Takes the part of the id after its last underscore, which has to differ between
            // events created in one go: 0, 1 and 2.
            ends << e.id.section(QLatin1Char('_'), -1);
        }
        // Sorted because the screen's order of events need not be the order in which they were
        // created.
        ends.sort();
        QCOMPARE(ends, QStringList({ "0", "1", "2" }));
        // One publisher call for each stored event, not one for the whole batch.
        QCOMPARE(f.publisher->calls.size(), 3);
    }

    // Genders and categories are ticked, more than one at a time: a chosen chip carries the kit's
    // painted check (shown here as "[check]"), and the last one chosen keeps it when tapped.
    void theAddDialogTicksChosenGendersAndCategories_data()
    {
        QTest::addColumn<QString>("tap");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("as opened") << QString()
                                   << QStringList { "[check] Men", "Women", "[check] Senior", "Junior" };
        QTest::newRow("women added") << "gender_women"
                                     << QStringList { "[check] Men", "[check] Women", "[check] Senior",
                                            "Junior" };
        QTest::newRow("the only gender kept")
            << "gender_men" << QStringList { "[check] Men", "Women", "[check] Senior", "Junior" };
        QTest::newRow("junior added")
            << "category_junior"
            << QStringList { "[check] Men", "Women", "[check] Senior", "[check] Junior" };
    }

    void theAddDialogTicksChosenGendersAndCategories()
    {
        QFETCH(QString, tap);
        QFETCH(QStringList, shown);
        CompetitionUiFixture f;
        CompetitionDetailScreen* screen = openDetail(f, storedCompetition(f, CompetitionStatus::created));
        click(button(screen, QStringLiteral("addEventButton")));
        auto* dialog = f.dialogContent<AddEventsDialog>();
        QVERIFY(dialog != nullptr);
        // An empty name stands for the dialog as it opens, with nothing tapped.
        if (!tap.isEmpty()) {
            click(dialog->findChild<QPushButton*>(tap));
        }
        // The check is painted in the words' ink on the chosen chip's orange, where it reads at 4.5 : 1.
        const QColor ink = shell::readableTextOn(shell::palette::primary);
        QVERIFY(shell::contrastRatio(ink, shell::palette::primary) >= 4.5);
        // The expected check is painted with the same icon, ink and size, so it can be compared
        // pixel by pixel with each chip's icon.
        const QImage check = shell::kitIcon(shell::KitIcon::check, ink, 16).pixmap(QSize(16, 16)).toImage();
        QStringList texts;
        for (const char* name : { "gender_men", "gender_women", "category_open", "category_junior" }) {
            auto* chip = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
            // The icon decides whether a chip counts as ticked, and a ticked chip must be checked
            // as well, so the picture and the state cannot drift apart. The marker put before the
            // text makes a failed comparison readable.
            const bool ticked = !chip->icon().isNull();
            if (ticked) {
                QCOMPARE(chip->icon().pixmap(QSize(16, 16)).toImage(), check);
                QVERIFY(chip->isChecked());
            }
            texts << (ticked ? QStringLiteral("[check] ") : QString()) + chip->text();
        }
        QCOMPARE(texts, shown);
        QVERIFY2(tarvex::test::shownPictureCharacters(*dialog).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*dialog).join(QLatin1Char('|'))));
    }

    void addDialogLeavesOutExistingCombinationsAndLocksSixtyUnderNr()
    {
        CompetitionUiFixture f;
        const Competition c = storedCompetition(f, CompetitionStatus::created);
        const CompEvent existing = f.event(c.id, training::EventType::airRifle10m);
        // Built directly, without an overlay, because only its state is under test. The existing
        // event has the same combination that the dialog starts with, so nothing is left to
        // create, and the button reads a bare "Add" and is disabled.
        AddEventsDialog dialog({ existing }, false, nullptr);
        QCOMPARE(dialog.matchType(), training::MatchMode::match60);
        QCOMPARE(dialog.addButton()->text(), QStringLiteral("Add"));
        QVERIFY(!dialog.addButton()->isEnabled());
        // NR moves the match from 60 to 40 shots. That combination does not exist yet, which is
        // why the button offers "Add 1" further down.
        dialog.selectRuleSet(RuleSet::nr);
        QCOMPARE(dialog.matchType(), training::MatchMode::match40);
        // A direct request for 60 under NR is ignored as well, so the rule does not rest on the
        // disabled chip alone.
        dialog.selectMatchType(training::MatchMode::match60);
        QCOMPARE(dialog.matchType(), training::MatchMode::match40);
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("match_match60"))->isEnabled());
        QCOMPARE(dialog.addButton()->text(), QStringLiteral("Add 1"));
        // Going back to ISSF brings 60 shots back without another choice.
        dialog.selectRuleSet(RuleSet::issf);
        QCOMPARE(dialog.matchType(), training::MatchMode::match60);
    }

    // Only the change of gender on an active event brings up the question; clearing the match
    // number is saved without one.
    void editingAnActiveEventsGenderAsksFirst_data()
    {
        QTest::addColumn<bool>("changeGender");
        QTest::addColumn<bool>("asks");
        QTest::newRow("gender") << true << true;
        QTest::newRow("match number only") << false << false;
    }

    void editingAnActiveEventsGenderAsksFirst()
    {
        QFETCH(bool, changeGender);
        QFETCH(bool, asks);
        CompetitionUiFixture f;
        const Competition c = storedCompetition(f, CompetitionStatus::registration);
        CompEvent e = f.event(c.id, training::EventType::airRifle10m);
        // The row is stored first and then updated, so the event is active and has match number
        // 101 before the screen loads it.
        e.status = CompEventStatus::active;
        e.matchNumber = QStringLiteral("101");
        f.db->update(QStringLiteral("comp_events"), compEventToMap(e), QStringLiteral("id = ?"), { e.id });
        CompetitionDetailScreen* screen = openDetail(f, c);
        click(button(screen, QStringLiteral("editEvent")));
        auto* dialog = f.dialogContent<EditEventDialog>();
        QVERIFY(dialog != nullptr);
        // Three blanks, not an empty text, so the test also covers the trimming that must happen
        // before the number is stored as none.
        dialog->matchNumberField()->setText(QStringLiteral("   "));
        if (changeGender) {
            dialog->selectGender(Gender::women);
        }
        click(f.dialogButton(QStringLiteral("saveButton")));
        if (asks) {
            QAbstractButton* anyway = f.dialogButton(QStringLiteral("confirmYes"));
            QVERIFY(anyway != nullptr);
            QCOMPARE(anyway->text(), QStringLiteral("Change Anyway"));
            click(anyway);
        }
        // For the row that must not ask, this wait is the proof: an unexpected question would hold
        // the save back, and no publisher call would arrive.
        QVERIFY(tarvex::test::waitUntil([&] { return !f.publisher->calls.isEmpty(); }));
        // The emptied match number is stored as none.
        QCOMPARE(f.sql(QStringLiteral("SELECT (matchNumber IS NULL) || gender FROM comp_events")),
            changeGender ? QStringLiteral("1women") : QStringLiteral("1men"));
    }

    void deletingAnEventWithALockedRelayKeepsEverything()
    {
        CompetitionUiFixture f;
        const Competition c = storedCompetition(f, CompetitionStatus::registration);
        const CompEvent e = f.event(c.id, training::EventType::airRifle10m);
        const CompPlayer p = player(f, QStringLiteral("Arun"), 1, 1990);
        f.registration(e, p);
        // The group's event type, gender and rule set are those of the event, which is how its
        // relay counts as belonging to that event. With other filters the locked relay would not
        // stand in the way of the delete.
        RelayGroup g = newRelayGroup(c.id, QStringLiteral("airRifle10m"));
        g.filterGender = QStringLiteral("men");
        g.filterRuleSet = QStringLiteral("issf");
        f.db->insert(QStringLiteral("relay_groups"), relayGroupToMap(g));
        // Relay number 3 is pending and locked; the refusal has to name this number.
        f.relay(g, 3, RelayStatus::pending, true);
        CompetitionDetailScreen* screen = openDetail(f, c);
        click(button(screen, QStringLiteral("deleteEvent")));
        QAbstractButton* yes = f.dialogButton(QStringLiteral("confirmYes"));
        QVERIFY(yes != nullptr);
        QCOMPARE(f.dialogText(),
            QStringLiteral("Delete \"%1\"?\n\nThis will also remove 1 registrations and all relay data.")
                .arg(compEventTitle(e)));
        click(yes);
        // The refusal comes after the confirmation, so the question alone does not show that the
        // delete will go through.
        QVERIFY(f.waitForSnack(
            QStringLiteral("Relay 3 is locked. Unlock it before deleting. Unlock the relays first.")));
        // Three counts are written side by side: one event, one registration and one relay give
        // "111". Any row lost in a half-done delete would change a digit.
        QCOMPARE(f.sql(QStringLiteral("SELECT (SELECT COUNT(*) FROM comp_events) || (SELECT COUNT(*) FROM "
                                      "comp_registrations) || (SELECT COUNT(*) FROM relays)")),
            QStringLiteral("111"));
        QVERIFY(f.publisher->calls.isEmpty());
    }

    void deletingTheCompetitionClosesTheScreenAndTheListReloads()
    {
        CompetitionUiFixture f;
        storedCompetition(f, CompetitionStatus::created);
        // Pushes a real list screen instead of using openDetail(), because the test ends by
        // looking at the list under the closed detail screen.
        auto* list = new CompetitionListScreen(f.services());
        f.nav->push(list);
        QVERIFY(tarvex::test::waitUntil([&] { return list->competitions().size() == 1; }));
        // The card is clicked with the mouse since it is looked up as a plain widget and not as a
        // button.
        QTest::mouseClick(list->findChild<QWidget*>(QStringLiteral("competitionCard_c1")), Qt::LeftButton);
        auto* screen = f.topAs<CompetitionDetailScreen>();
        QVERIFY(screen != nullptr);
        click(screen->titleBar()->findChild<QToolButton*>(QStringLiteral("deleteCompetition")));
        QAbstractButton* yes = f.dialogButton(QStringLiteral("confirmYes"));
        QVERIFY(yes != nullptr);
        QCOMPARE(f.dialogText(),
            QStringLiteral("Delete \"Spring Open\"? This removes all events, registrations, and results."));
        click(yes);
        // All three conditions are needed: the list can be on top again before its reload has
        // begun or ended. The detail screen's pointer is not used after this, as that page has
        // been closed.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.nav->top() == list && list->competitions().isEmpty() && !list->isLoading(); }));
        QVERIFY(list->emptyState()->isVisible());
        // Deleting the whole competition publishes one call and no separate call for each event or
        // player.
        QCOMPARE(f.publisher->calls, QStringList({ QStringLiteral("deleteCompetitionFromWeb:c1") }));
    }

    // The two ways on to the range stand out from the bar's signs: worded, with their sign, on a green
    // and an amber face, and their words read there.
    void theWaysOnToTheRangeAreFilledButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QColor>("face");
        QTest::newRow("go live") << "goLive"
                                 << "GO LIVE" << QColor(0x4C, 0xAF, 0x50);
        QTest::newRow("finals") << "finals"
                                << "FINALS" << QColor(0xFF, 0xC1, 0x07);
    }

    void theWaysOnToTheRangeAreFilledButtons()
    {
        QFETCH(QString, name);
        QFETCH(QString, words);
        QFETCH(QColor, face);
        CompetitionUiFixture f;
        CompetitionDetailScreen* screen = openDetail(f, storedCompetition(f, CompetitionStatus::active));
        auto* action = screen->titleBar()->findChild<QToolButton*>(name);
        // Visibility is checked before the grab, so a button that exists but is hidden for an
        // active competition fails here.
        QVERIFY(action != nullptr && action->isVisible());
        QCOMPARE(action->text(), words);
        QVERIFY(!action->icon().isNull());
        QCOMPARE(action->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        // Works on the picture the button really draws, so the face colour and the contrast hold
        // for what is on screen and not just for what a style sheet asks for.
        const QImage drawn = action->grab().toImage();
        QCOMPARE(
            tarvex::test::faceOf(tarvex::test::pictureColoursWithin(drawn, drawn.rect())).rgb(), face.rgb());
        QVERIFY2(tarvex::test::pictureContrastWithin(drawn, drawn.rect()) >= 4.5, qPrintable(name));
    }

    // Checks that the reason for a failed reprint reaches the user in the snack bar, and that no
    // document is passed on for sharing when there is none.
    void reprintOfAMatchShowsWhyItFailed()
    {
        CompetitionUiFixture f;
        openReprintOfOneMatch(f);
        QAbstractButton* match = f.dialogButton(QStringLiteral("matchRow_0"));
        QVERIFY(match != nullptr);
        QVERIFY(f.dialogButton(QStringLiteral("summaryButton")) != nullptr);
        click(match);
        QVERIFY(f.waitForSnack(QStringLiteral("Reprint failed: PDF documents are not available yet.")));
        QVERIFY(f.actions->shared.isEmpty());
    }

    // The sheet's rows draw their signs (a group on a relay row, a printer at a match row's end), in an
    // ink that reads on the sheet, and a match row's title gives way to the sign, never pushing it out.
    void theReprintRowsKeepTheirSignsInTheSheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1280") << 1280;
        QTest::newRow("1920") << 1920;
    }

    void theReprintRowsKeepTheirSignsInTheSheet()
    {
        QFETCH(int, width);
        CompetitionUiFixture f;
        // Keeps the window at 16:10, so 1280 gives a height of 800 and 1920 gives 1200. It is
        // resized before the sheet opens, so the sheet is laid out at the final size.
        f.window.resize(width, width * 10 / 16);
        openReprintOfOneMatch(f);
        QAbstractButton* match = f.dialogButton(QStringLiteral("matchRow_0"));
        QVERIFY(match != nullptr);
        // The row can be found before it has been laid out, and the geometry checks below mean
        // nothing until it has a width.
        QVERIFY(tarvex::test::waitUntil([&] { return match->isVisible() && match->width() > 0; }));
        // The row's button has no text of its own; its words are in labels inside it, which is
        // what lets the title shrink on its own.
        QVERIFY(match->text().isEmpty());
        auto* sign = match->findChild<QLabel*>(QStringLiteral("printSign"));
        QVERIFY(sign != nullptr && sign->isVisible() && !sign->pixmap().isNull());
        // The sign's rectangle is mapped into the row's coordinates first. If a long title pushed
        // the sign out, the row would no longer contain it.
        QVERIFY(match->rect().contains(QRect(sign->mapTo(match, QPoint(0, 0)), sign->size())));
        // Drawn to read on the sheet's light face, which the sheet opens at 70 % of the window.
        const QImage signDrawn
            = f.window.grab(QRect(sign->mapTo(&f.window, QPoint(0, 0)), sign->size())).toImage();
        // A sign is held to a contrast of 3, the usual minimum for graphics, while words elsewhere
        // in these tests are held to 4.5.
        QVERIFY2(tarvex::test::pictureContrastWithin(signDrawn, signDrawn.rect()) >= 3.0,
            qPrintable(QString::number(tarvex::test::pictureContrastWithin(signDrawn, signDrawn.rect()))));
        auto* sheet = f.window.findChild<shell::ModalOverlay*>();
        QVERIFY(sheet != nullptr && sheet->sheetHeightShare().has_value());
        QCOMPARE(*sheet->sheetHeightShare(), 0.7);
        // The title either fits whole, ending in "Results PDF", or is shortened and ends in an
        // ellipsis. In both cases it has to stop to the left of the sign.
        auto* title = match->findChild<QLabel*>(QStringLiteral("matchTitle"));
        QVERIFY(title->text().endsWith(QStringLiteral(" · Results PDF"))
            || title->text().endsWith(QChar(0x2026)));
        QVERIFY(title->geometry().right() < sign->geometry().left());
        QCOMPARE(match->findChild<QLabel*>(QStringLiteral("matchNumber"))->text().isEmpty(), false);
        // The search starts from the window because the relay row is not a child of the match row.
        QWidget* relayRow = match->window()->findChild<QWidget*>(QStringLiteral("relayRow_0"));
        QVERIFY(relayRow != nullptr);
        QCOMPARE(
            relayRow->findChild<QLabel*>(QStringLiteral("relayName"))->text(), QStringLiteral("Relay 1"));
        QVERIFY(!relayRow->findChild<QLabel*>(QStringLiteral("relaySign"))->pixmap().isNull());
    }

    void playersCardOpensTheEntryList()
    {
        CompetitionUiFixture f;
        CompetitionDetailScreen* screen = openDetail(f, storedCompetition(f, CompetitionStatus::created));
        // The card is named by its caption in capitals, the same way as "RESULTS" in the test of
        // the empty results.
        screen->tapStatCard(QStringLiteral("PLAYERS"));
        auto* players = f.topAs<CompetitionPlayersScreen>();
        QVERIFY(players != nullptr);
        QCOMPARE(players->titleBar()->title(), QStringLiteral("Players - Spring Open"));
    }
};

// The Q_OBJECT class is defined in a .cpp, so the generated .moc has to be included after it;
// without that its meta-object code would be missing at link time.
TARVEX_TEST_MAIN(tst_CompetitionDetailScreen)
#include "tst_competition_detail_screen.moc"
