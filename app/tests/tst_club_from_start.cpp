/*
 * Starts the application against a fake cloud store and drives it as a user would, through player
 * lists, the cloud copy of a club, invite codes, profile claims and leaving a club. A ClubApp
 * local to each slot holds the run; the slots click widgets by object name, wait for a state with
 * waitUntil, then compare shown texts with rows read by SQL or with documents in the fake store.
 * Inside a slot the steps build on each other: an id, token or membership made early is used,
 * spent or revoked later, so their order matters. Between slots, cleanup resets the services and
 * the registry they share.
 */
#include "club_from_start_app.h"
#include "app_services_reset.h"
#include "shell/service_locator.h"

#include "accounts/clubs/club_pin_verifier.h"
#include "accounts/clubs/coach_service.h"
#include "accounts/clubs/ui/club_admin_panel.h"
#include "accounts/clubs/ui/club_sharing_list.h"
#include "accounts/clubs/ui/code_label.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTextLayout>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_club_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using namespace tarvex::players;
using namespace tarvex::clubtest;

namespace
{

// The widest line of the label's text as the label wraps it into its room.
double widestWrappedLine(const QLabel* label)
{
    // Lays the text out a second time with the label's own font instead of asking the label, which
    // does not tell how wide its lines came out.
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    // WordWrap breaks only between words, so a word too long for the room stays on one line whose
    // natural width exceeds the line width. That excess is what callers look for: a result above
    // contentsRect().width() means the text is cut at the edge.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    double widest = 0.0;
    layout.beginLayout();
    // Each line needs its width before the next createLine, because the width decides where the
    // next line begins. An invalid line marks the end of the text.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}

} // namespace

// Each test slot starts its own application and works on its own data. A slot whose name ends in
// _data fills the table for the slot of the same name, which then runs once per row with a new
// ClubApp each time.
class TstClubFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, also after a failed check. The
    // slot's ClubApp is a local, so it is already destroyed when the services are reset here.
    void cleanup()
    {
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
        // These two types are taken out of the registry by name, besides the general reset above.
        // The registry is reached through a free function and not through the ClubApp, so its
        // entries are not bound to the life of one run.
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
        tarvex::test::registry().unregister<tarvex::shell::AppSettingsRepository>();
    }

    // Walks from the mode screen to the management hub, the player list, one profile and its
    // analysis, then pops back to see that the list kept its search text.
    void managementListsThePlayersAndAProfileOpensItsAnalysis()
    {
        ClubApp run;
        QVERIFY(run.start());
        // Names are chosen so that character order and alphabetical order differ: "Zed" comes
        // before "ana" only because 'Z' (0x5A) is less than 'a' (0x61). The returned ids are kept
        // because the row widgets are named after them.
        const QString zed = run.addShooter(QStringLiteral("Zed"), std::nullopt);
        const QString ana = run.addShooter(QStringLiteral("ana"), std::nullopt);
        QVERIFY(!zed.isEmpty() && !ana.isEmpty());
        // The cast is unchecked, so this relies on the mode selection screen being on top as soon
        // as start() has succeeded.
        static_cast<ModeSelectionScreen*>(run.nav()->top())->doorChooser()->chooseDoor(1);
        RoleChooserScreen* roles = run.waitForTop<RoleChooserScreen>();
        QVERIFY(roles);
        // The card is picked by position, counted from 0, so this is the fifth card. A card added
        // or moved ahead of it would open another screen, and the wait for the management hub
        // would fail.
        QTest::mouseClick(roles->cardViews().at(4), Qt::LeftButton);
        QVERIFY(run.waitForTop<accounts::ManagementHub>());
        QVERIFY(run.click(QStringLiteral("managementPlayers")));
        auto* list = run.waitForTop<clubs::ClubPlayersScreen>();
        QVERIFY(list);
        // The names are read only after loading has ended; before that the list could be empty,
        // and indexOf would give -1 for both names.
        QVERIFY(test::waitUntil([&] { return !list->isLoading(); }));
        // Plain character order: capitals first.
        QVERIFY(list->shownNames().indexOf(QStringLiteral("Zed"))
            < list->shownNames().indexOf(QStringLiteral("ana")));
        // The search field leads with the painted magnifier and the add button with a painted
        // person-add sign; neither carries an emoji inside its text.
        auto* search = list->findChild<QLineEdit*>(QStringLiteral("clubPlayersSearch"));
        QCOMPARE(search->placeholderText(), QStringLiteral("Search players"));
        QVERIFY(search->findChild<QAction*>(QStringLiteral("searchSign")));
        auto* add = list->findChild<QPushButton*>(QStringLiteral("clubPlayersAdd"));
        QCOMPARE(add->text(), QStringLiteral("ADD PLAYER"));
        // QIcon has no equality operator, so both icons are rendered at 20 px and compared as
        // images. The expected sign is painted in the button's own text colour, which ties the
        // icon to the theme.
        QCOMPARE(add->icon().pixmap(20, 20).toImage(),
            shell::kitIcon(shell::KitIcon::personAdd, add->palette().buttonText().color(), 20)
                .pixmap(20, 20)
                .toImage());
        // "ZE" finds "Zed" and leaves "ana" out, so the search ignores case.
        search->setText(QStringLiteral("ZE"));
        QCOMPARE(list->shownNames(), QStringList { QStringLiteral("Zed") });

        QVERIFY(run.click(QStringLiteral("clubPlayerRow_") + zed));
        auto* profile = run.waitForTop<players::PlayerProfileScreen>();
        QVERIFY(profile);
        QCOMPARE(profile->player().id, zed);
        QVERIFY(run.click(QStringLiteral("profileAnalysis")));
        auto* analysis = run.waitForTop<analysis::PlayerAnalysisScreen>();
        QVERIFY(analysis);
        QCOMPARE(analysis->findChild<QLabel*>(QStringLiteral("playerAnalysisTitle"))->text(),
            QStringLiteral("Zed — Analysis"));

        // Back on the list the search is kept.
        run.nav()->pop();
        QVERIFY(run.waitForTop<players::PlayerProfileScreen>());
        run.nav()->pop();
        // The pointer comparison shows that the same list screen comes back and not a newly built
        // one; that is why its search can still be there. The wait that follows covers a reload on
        // return.
        QVERIFY(run.waitForTop<clubs::ClubPlayersScreen>() == list);
        QVERIFY(test::waitUntil([&] { return !list->isLoading(); }));
        QCOMPARE(list->shownNames(), QStringList { QStringLiteral("Zed") });
    }

    // Opens the cloud club four times with one account: as owner, as assigned coach, as a member
    // who left, and with the store failing. Only the documents or the store status change in
    // between, and the club id remembered by the first opening serves the later ones.
    void theCloudCopyShowsWhatTheAccountMaySee()
    {
        ClubApp run;
        QVERIFY(run.start());
        run.addShooter(QStringLiteral("Ana"), QStringLiteral("ana.shooter@example.com"));
        QVERIFY(run.signInTying(QStringLiteral("Ana Shooter")));
        // The uid exists only once the sign-in has created the account, so it is read here and
        // then written into the club document as its owner.
        const QString uid = run.cloud.accounts().front().uid;
        // This is a reference to the fake store's own documents, so an edit further down is what
        // the next opened screen will read.
        auto& docs = run.cloud.documents;
        docs["clubs/c1"] = { { "name", "Riverside Air Club" }, { "ownerUid", uid.toStdString() },
            { "createdAt", "2026-03-01T09:00:00.000" } };
        docs["clubs/c1/roster/p1"] = { { "name", "Cara" }, { "athleteProfileId", "p1" } };
        docs["clubs/c1/roster/p2"] = { { "name", "Dov" }, { "athleteProfileId", "p2" } };
        // A tombstoned entry still lies in the roster but must not be listed: three entries give
        // two athletes.
        docs["clubs/c1/roster/p3"] = { { "tombstoned", true } };
        // The two sessions carry their score under different keys, a whole number in totalScore
        // and a decimal in decimalTotalScore, so both forms are loaded.
        docs["clubs/c1/sessions/p1_s1"] = { { "athleteProfileId", "p1" }, { "totalScore", 95 },
            { "startTime", "2026-03-02T09:00:00.000" } };
        docs["clubs/c1/sessions/p2_s2"] = { { "athleteProfileId", "p2" }, { "decimalTotalScore", 101.5 },
            { "startTime", "2026-03-03T09:00:00.000" } };
        // Read from the inside out: one series with two shots. The first has a whole score and
        // coordinates, the second only a decimal score, so the shot list must print "10  (1.5,
        // -2)" for one and "9.4  (-, -)" with dashes for the other.
        docs["clubs/c1/sessionShots/p1_s1"] = { { "athleteProfileId", "p1" },
            { "series",
                { { { "shots",
                    { { { "score", 10 }, { "x", 1.5 }, { "y", -2 } }, { { "decimalScore", 9.4 } } } } } } } };

        // The owner: every athlete but the tombstoned one, every session; the club is found by owner.
        clubs::CloudClubScreen* screen = run.openCloudClub();
        QVERIFY(screen);
        // Nothing is stored yet about the club, so finding it by its owner costs one query. The
        // same count is compared again after the coach's opening.
        QCOMPARE(run.cloud.queryCount(), 1);
        QCOMPARE(run.text(QStringLiteral("cloudClubHeading")),
            QStringLiteral("Owner view — whole club (read-only)"));
        QCOMPARE(screen->titleText(), QStringLiteral("Riverside Air Club (cloud)"));
        QCOMPARE(screen->view()->athletes.size(), 2);
        QCOMPARE(screen->view()->sessions.size(), 2);
        QVERIFY(run.waitShown<QAbstractButton>(QStringLiteral("cloudClubSession_p2_s2")));
        QVERIFY(run.click(QStringLiteral("cloudClubSession_p1_s1")));
        // The session's shots lie in a document of their own, so the title is waited for. It joins
        // the session's totalScore, 95, with the number of shots found in the series, 2.
        QVERIFY(test::waitUntil([&] {
            return run.text(QStringLiteral("cloudSessionTitle")) == QStringLiteral("Score: 95  ·  2 shots");
        }));
        QCOMPARE(run.text(QStringLiteral("cloudSessionShots")), QStringLiteral("10  (1.5, -2)\n9.4  (-, -)"));
        auto* exportButton = run.waitShown<QPushButton>(QStringLiteral("cloudSessionExport"));
        QCOMPARE(exportButton->text(), QStringLiteral("Export (copy)"));
        QCOMPARE(exportButton->icon().pixmap(20, 20).toImage(),
            shell::kitIcon(shell::KitIcon::copy, shell::palette::text, 20).pixmap(20, 20).toImage());
        QVERIFY(run.clickPastSnack(QStringLiteral("cloudSessionExport")));
        // The copied text starts with the session's start time and score, followed by the same
        // shot lines as shown on the sheet.
        QCOMPARE(run.browser->clipboard,
            QStringLiteral("Session 2026-03-02T09:00:00.000 — 95\n10  (1.5, -2)\n9.4  (-, -)"));
        QVERIFY(run.snackShows(QStringLiteral("Session copied to clipboard")));
        // Opening the club stored its id. The next openings depend on this value, so this check
        // also guards the precondition of the steps below.
        QCOMPARE(PreferenceStore().getString(QStringLiteral("remote_club_id")), QStringLiteral("c1"));
        // The session's overlay may still be open after the export; it is dismissed before the way
        // back is taken. When none is open, nothing needs doing.
        if (ModalOverlay* sheet = test::openOverlay(run.app->window)) {
            sheet->dismiss();
        }
        run.backToManagement();

        // An assigned coach sees the linked athletes only; the stored club needs no owner search.
        docs["clubs/c1"]["ownerUid"] = "someone-else";
        // The membership lies under the account's uid, while the links below name the coach by
        // profileId. Both must agree on "coachP": the uid finds the member, the profile id finds
        // his athletes. The owner was changed just before, otherwise the account would still get
        // the owner view.
        docs[QStringLiteral("clubs/c1/members/") + uid] = { { "roles", { "coach" } }, { "status", "active" },
            { "coachScope", "assigned" }, { "profileId", "coachP" } };
        docs["clubs/c1/coachLinks/coachP_p2"]
            = { { "coachProfileId", "coachP" }, { "athleteProfileId", "p2" } };
        // A linked athlete whose roster entry never reached the cloud is listed by id alone.
        docs["clubs/c1/coachLinks/coachP_p9"]
            = { { "coachProfileId", "coachP" }, { "athleteProfileId", "p9" } };
        // A link of another coach to p1. It is there to show that links are filtered by the
        // coach's own profile: p1 must stay out although some link names it.
        docs["clubs/c1/coachLinks/other_p1"]
            = { { "coachProfileId", "other" }, { "athleteProfileId", "p1" } };
        // p9 has a session but no roster entry, so the session has to be found through the link
        // and not through the roster.
        docs["clubs/c1/sessions/p9_s9"] = { { "athleteProfileId", "p9" }, { "totalScore", 88 } };
        screen = run.openCloudClub();
        QVERIFY(screen);
        // Still one query in total since the start, so this opening went by the stored club id and
        // did not search by owner.
        QCOMPARE(run.cloud.queryCount(), 1);
        QCOMPARE(run.text(QStringLiteral("cloudClubHeading")),
            QStringLiteral("Coach view — your athletes (read-only)"));
        // The two athletes are p2 and p9, both linked to coachP. The sessions are counted the same
        // way: p2_s2 and p9_s9 are in, p1_s1 is out.
        QCOMPARE(screen->view()->athletes.size(), 2);
        QVERIFY(run.waitShown<QAbstractButton>(QStringLiteral("cloudClubAthlete_p2")));
        QCOMPARE(run.waitShown<QAbstractButton>(QStringLiteral("cloudClubAthlete_p9"))->text(),
            QStringLiteral("p9"));
        QVERIFY(!screen->findChild<QAbstractButton*>(QStringLiteral("cloudClubAthlete_p1")));
        QCOMPARE(screen->view()->sessions.size(), 2);
        QVERIFY(run.waitShown<QAbstractButton>(QStringLiteral("cloudClubSession_p9_s9")));
        QVERIFY(!screen->findChild<QAbstractButton*>(QStringLiteral("cloudClubSession_p1_s1")));
        run.backToManagement();

        // A member who left sees nothing.
        docs[QStringLiteral("clubs/c1/members/") + uid]["status"] = "left";
        // The coach links and the stored club id are left as they were, so the member's status
        // alone closes the view.
        screen = run.openCloudClub();
        QVERIFY(screen);
        QCOMPARE(run.text(QStringLiteral("cloudClubMessage")),
            QStringLiteral("No access to this club with the signed-in account."));
        run.backToManagement();

        // The store down at the start: the failure, not a spinner; the stored club stays.
        run.cloud.storeStatus = 503;
        screen = run.openCloudClub();
        QVERIFY(screen);
        QCOMPARE(run.text(QStringLiteral("cloudClubMessage")),
            QStringLiteral("Could not load the club — check the connection and try again."));
        // A failed load must not be taken for a club that is gone: the stored id has to survive,
        // or the next opening would have to find the club anew.
        QCOMPARE(PreferenceStore().getString(QStringLiteral("remote_club_id")), QStringLiteral("c1"));
        // The failing status is taken off before the final wait, so that requests still under way
        // at the end of the run are not answered with 503.
        run.cloud.storeStatus = 0;
        run.backToManagement();
        QVERIFY(run.waitForCloudQuiet());
    }

    // Starts with no club known to the account, tries malformed codes, then an invite for the
    // wrong role, and at last the right one. Each refused step must leave nothing behind, since
    // the next one starts from the same screen.
    void aCoachConnectsWithTheClubsCode()
    {
        ClubApp run;
        QVERIFY(run.start());
        run.addShooter(QStringLiteral("Ana"), QStringLiteral("ana.shooter@example.com"));
        QVERIFY(run.signInTying(QStringLiteral("Ana Shooter")));
        const QString uid = run.cloud.accounts().front().uid;
        auto& docs = run.cloud.documents;
        // The club belongs to another uid, so the account is not found as an owner and the screen
        // has to ask for a code.
        docs["clubs/c2"] = { { "name", "Hill Club" }, { "ownerUid", "owner-9" } };
        // Both invites are pending and belong to the same club; they differ only in the role. A
        // refusal of tok-athlete can therefore only come from its role.
        docs["clubs/c2/invites/tok-coach"] = { { "roles", { "coach" } }, { "status", "pending" } };
        docs["clubs/c2/invites/tok-athlete"] = { { "roles", { "athlete" } }, { "status", "pending" } };
        clubs::CloudClubScreen* screen = run.openCloudClub();
        QVERIFY(screen);
        QCOMPARE(run.text(QStringLiteral("cloudClubMessage")),
            QStringLiteral("Enter the coach invite code from your club (txclub:…) to connect this device."));
        // The screen's one field is ready to type in.
        QLineEdit* codeField = run.shownChild<QLineEdit>(QStringLiteral("cloudClubCode"));
        QVERIFY(codeField);
        QVERIFY(test::waitUntil([&] { return codeField->hasFocus(); }));
        const QString member = QStringLiteral("clubs/c2/members/") + uid;
        // Looks the field up on every call, as the screen may have built a new one after the last
        // answer. Returns false if no field is shown, the button cannot be clicked or the screen
        // is still busy after 10 seconds, so a caller's QVERIFY stops at the failing attempt.
        const auto connectWith = [&](const QString& code) {
            QLineEdit* field = run.shownChild<QLineEdit>(QStringLiteral("cloudClubCode"));
            if (!field) {
                return false;
            }
            field->setText(code);
            return run.click(QStringLiteral("cloudClubConnect"))
                && test::waitUntil([&] { return !screen->isBusy(); }, 10000);
        };
        // The sign-in's own background sync ends first, so that only the codes could add requests.
        QVERIFY(run.waitForCloudQuiet());
        // Counted after the cloud has gone quiet. The comparison after the loop then shows that a
        // malformed code is refused on the device, without asking the store.
        const int before = run.cloud.storeRequestCount();
        // The first code lacks its third part, the token. The second has all three parts but its
        // prefix in capitals, so the prefix is compared with its case.
        for (const QString& wrong : { QStringLiteral("txclub:c2"), QStringLiteral("TXCLUB:c2:tok-coach") }) {
            QVERIFY(connectWith(wrong));
            QVERIFY(test::waitUntil([&] {
                return run.text(QStringLiteral("cloudClubMessage"))
                    == QStringLiteral("Code looks wrong — expected txclub:…:…");
            }));
        }
        QCOMPARE(run.cloud.storeRequestCount(), before);

        // Well formed and naming a pending invite, but for an athlete, so it gets past the format
        // check and is refused afterwards. Neither a member document nor a stored club id may
        // result.
        QVERIFY(connectWith(QStringLiteral("txclub:c2:tok-athlete")));
        QVERIFY(test::waitUntil([&] {
            return run.text(QStringLiteral("cloudClubMessage"))
                == QStringLiteral("Invite was not accepted — check the code and try again.");
        }));
        QVERIFY(!docs.contains(member));
        QCOMPARE(PreferenceStore().getString(QStringLiteral("remote_club_id")), QString());

        // Blanks around the code are dropped before it is split, as happens with pasted text.
        QVERIFY(connectWith(QStringLiteral("  txclub:c2:tok-coach  ")));
        // Both conditions are needed: a view means that the club was loaded, and no message means
        // that neither the prompt nor an earlier refusal is still shown.
        QVERIFY(test::waitUntil([&] { return screen->view() && !screen->message(); }));
        // A copy of the member document as the device wrote it. Its size is compared first, so an
        // additional field fails the test as surely as a missing one: roles, coachScope,
        // profileId, status and token make 5.
        const test::FakeCloudServer::Json written = docs[member];
        QCOMPARE(written.size(), 5u);
        QCOMPARE(written["roles"].dump(), std::string(R"(["coach"])"));
        QCOMPARE(written["coachScope"].get<std::string>(), std::string("assigned"));
        // The profile id is written empty, although the account is tied to Ana's profile: joining
        // by code does not yet say which coach profile of the club this is.
        QCOMPARE(written["profileId"].get<std::string>(), std::string());
        QCOMPARE(written["status"].get<std::string>(), std::string("active"));
        QCOMPARE(written["token"].get<std::string>(), std::string("tok-coach"));
        QCOMPARE(PreferenceStore().getString(QStringLiteral("remote_club_id")), QStringLiteral("c2"));
        QCOMPARE(run.text(QStringLiteral("cloudClubHeading")),
            QStringLiteral("Coach view — your athletes (read-only)"));
        QCOMPARE(screen->titleText(), QStringLiteral("Hill Club (cloud)"));
        run.backToManagement();
        QVERIFY(run.waitForCloudQuiet());
    }

    // One long story on one database: the owner makes a club, invites, adds a managed shooter and
    // claims it; a second account joins with the invite and leaves again. The ids and tokens
    // gathered on the way are used up to the end, so a step cannot be moved without its source.
    void ownerMakesAClubOpensItsDoorsAndMembersJoinClaimAndLeave()
    {
        ClubApp run;
        QVERIFY(run.start());
        const QString ana = run.addShooter(QStringLiteral("Ana"), QStringLiteral("ana.shooter@example.com"));
        QVERIFY(run.signInTying(QStringLiteral("Ana Shooter")));
        // Taken while there is only one account on the server. Later a second one signs in, and
        // this uid still stands for the club's owner.
        const QString anaUid = run.cloud.accounts().front().uid;

        accounts::AccountScreen* account = run.openAccount();
        QVERIFY(account);
        // The page is drawn anew when its two loads end; the club block is used after that.
        QVERIFY(
            test::waitUntil([&] { return !account->linkLoading() && !account->devicesLoading(); }, 10000));
        QVERIFY(test::waitUntil([&] { return run.switcher() != nullptr; }, 10000));
        // Without a club there is only the personal entry and no management panel; the panel's
        // absence is compared with its appearance after the club is made.
        QCOMPARE(run.switcher()->entryTexts(), QStringList { QStringLiteral("You (personal)") });
        QVERIFY(!run.panel());
        // "Acting as" leads with a painted groups sign, and each door carries its own painted sign
        // beside its text: emoji and glyphs inside the texts kept their own colours.
        QCOMPARE(run.switcher()->findChild<QLabel*>(QStringLiteral("workspaceHeading"))->text(),
            QStringLiteral("Acting as"));
        QCOMPARE(run.switcher()->findChild<QLabel*>(QStringLiteral("workspaceSign"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::groups, QColor(0xE5, 0xE7, 0xEB), 18).pixmap(18, 18).toImage());
        const QList<QPair<QString, QString>> doors { { QStringLiteral("workspaceCreateClub"),
                                                         QStringLiteral("Create a club") },
            { QStringLiteral("workspaceJoin"), QStringLiteral("Join with a code") },
            { QStringLiteral("workspaceClaim"), QStringLiteral("Claim a profile") } };
        // The icon is checked beside the exact text, so a sign moved back into the text would fail
        // here twice: by the text and by the missing icon.
        for (const auto& [name, text] : doors) {
            auto* door = run.switcher()->findChild<QPushButton*>(name);
            QVERIFY(door);
            QCOMPARE(door->text(), text);
            QVERIFY(!door->icon().isNull());
        }

        // A club of the account: current at once, its owner's profile carries its name.
        // The dialog asks for the admin PIN twice and stays open until both agree.
        QVERIFY(run.click(QStringLiteral("workspaceCreateClub")));
        // The PINs differ in their last two digits, 4812 against 4821. The dialog must stay open,
        // because the next answer is given to the same dialog without clicking the door again.
        QVERIFY(run.answerNewClub(QStringLiteral("  Riverside Air Club "), QStringLiteral("4812"), QStringLiteral("4821")));
        QCOMPARE(run.text(QStringLiteral("createClubDialogError")), QStringLiteral("PINs do not match"));
        // Here both entries agree, so only the length rule can refuse them: two digits are not
        // four.
        QVERIFY(run.answerNewClub(QStringLiteral("Riverside Air Club"), QStringLiteral("48"), QStringLiteral("48")));
        QCOMPARE(run.text(QStringLiteral("createClubDialogError")), QStringLiteral("Admin PIN must be exactly 4 digits"));
        // The two refused answers wrote no club. This also makes the later queries on clubs
        // without a WHERE unambiguous, as the accepted answer adds the only row.
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM clubs")), QStringLiteral("0"));
        // The name goes in with blanks on both sides and comes out without them, in the message,
        // in the switcher and in the database.
        QVERIFY(run.answerNewClub(QStringLiteral("  Riverside Air Club "), QStringLiteral("4812"), QStringLiteral("4812")));
        QVERIFY(run.snackShows(QStringLiteral("Club \"Riverside Air Club\" created")));
        QCOMPARE(run.messenger()->durationMs(), 2000);
        QVERIFY(test::waitUntil(
            [&] { return run.switcher()->currentText() == QStringLiteral("Riverside Air Club · owner"); }));
        const QString clubId = run.sql(QStringLiteral("SELECT id FROM clubs"));
        // The helper joins the columns of a row with '|', so one comparison covers the name and
        // the owner's uid together.
        QCOMPARE(run.sql(QStringLiteral("SELECT name, ownerUid FROM clubs")),
            QStringLiteral("Riverside Air Club|") + anaUid);
        // Its admin gate opens with the PIN chosen here, and with no other.
        auto pins = tarvex::test::registry().lookup<clubs::ClubPinVerifier>();
        // waitFor runs the event loop until the coroutine has finished and hands back its result.
        // The second PIN is the mistyped one from the refused dialog, which must not have been
        // stored.
        QCOMPARE(QCoro::waitFor(pins->verifyClubPin(clubId, QStringLiteral("4812"))), clubs::PinVerifyResult::ok);
        QCOMPARE(QCoro::waitFor(pins->verifyClubPin(clubId, QStringLiteral("4821"))), clubs::PinVerifyResult::wrong);
        QCOMPARE(run.sql(QStringLiteral("SELECT length(adminPinSalt) FROM clubs")), QStringLiteral("32"));
        // Making the club also makes its owner a member, with the profile tied to the account and
        // the role "owner".
        QCOMPARE(run.sql(QStringLiteral("SELECT profileId, roles, status FROM club_memberships")),
            ana + QStringLiteral("|owner|active"));
        QCOMPARE(run.sql(QStringLiteral("SELECT club FROM players WHERE id = '") + ana + QStringLiteral("'")),
            QStringLiteral("Riverside Air Club"));
        // The panel is fetched anew through run.panel() on each use and not kept in a variable,
        // because the page may replace it when its state changes.
        QVERIFY(test::waitUntil([&] { return run.panel() && !run.panel()->isLoading(); }));
        QCOMPARE(run.panel()->clubId(), clubId);
        // The panel's heading and its two actions carry painted signs (admin shield, key, person-add)
        // beside texts of their own: emoji inside the texts kept their own colours.
        QCOMPARE(run.panel()->findChild<QLabel*>(QStringLiteral("clubCardHeading"))->text(),
            QStringLiteral("Manage club"));
        QCOMPARE(run.panel()->findChild<QLabel*>(QStringLiteral("clubCardSign"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::shield, QColor(0xE5, 0xE7, 0xEB), 18).pixmap(18, 18).toImage());
        const QList<QPair<QString, QString>> actions { { QStringLiteral("adminCreateInvite"),
                                                           QStringLiteral("Create invite code") },
            { QStringLiteral("adminAddManaged"), QStringLiteral("Add managed shooter") } };
        for (const auto& [name, text] : actions) {
            auto* action = run.panel()->findChild<QPushButton*>(name);
            QVERIFY(action);
            QCOMPARE(action->text(), text);
            QVERIFY(!action->icon().isNull());
        }

        // An invite code, shown and listed.
        QVERIFY(run.clickPastSnack(QStringLiteral("adminCreateInvite")));
        QVERIFY(test::waitUntil([&] { return run.panel()->invites().size() == 1; }));
        // Copied out of the panel's list, since the token is needed long after that list has been
        // loaded again: the second account joins with it further down.
        const QString token = run.panel()->invites().front().token;
        QVERIFY(run.snackShows(QStringLiteral("Invite code: ") + token));
        // The panel shows the whole code, not cut short.
        QString shownCode;
        // The label is looked up on each try, as a reload of the panel can replace it. The tooltip
        // decides when the right label is there; the text is only stored and compared afterwards,
        // so a shortened text fails with both strings shown.
        QVERIFY(test::waitUntil([&] {
            auto* code = run.panel()->findChild<QLabel*>(QStringLiteral("adminInviteCode"));
            shownCode = code != nullptr ? code->text() : QString();
            return code && code->toolTip() == QStringLiteral("Code: ") + token;
        }));
        QCOMPARE(shownCode, QStringLiteral("Code: ") + token);

        // A managed shooter raises the unclaimed count; its PIN is stored salted.
        QVERIFY(run.clickPastSnack(QStringLiteral("adminAddManaged")));
        // The name is asked for with the field ready to type in.
        QLineEdit* managedName = run.shownChild<QLineEdit>(QStringLiteral("addManagedDialogField"));
        QVERIFY(test::waitUntil([&] {
            managedName = run.shownChild<QLineEdit>(QStringLiteral("addManagedDialogField"));
            return managedName != nullptr && managedName->hasFocus();
        }));
        // The name is given with blanks around it; the query for exactly 'Anna K' below finds the
        // row only if they were removed.
        QVERIFY(run.answerDialog(QStringLiteral("addManagedDialog"), QStringLiteral(" Anna K ")));
        QVERIFY(test::waitUntil([&] { return run.panel()->unclaimedCount() == 1; }));
        QCOMPARE(run.panel()->findChild<QLabel*>(QStringLiteral("adminManagedCount"))->text(),
            QStringLiteral("Managed shooters (1)"));
        const QString anna = run.sql(QStringLiteral("SELECT id FROM players WHERE name = 'Anna K'"));
        QVERIFY(!anna.isEmpty());
        // The stored value must not be four bare digits, whatever else it holds. A missing row
        // would pass this check too, which is why the id is verified first.
        QVERIFY(!QRegularExpression(QStringLiteral("^\\d{4}$"))
                     .match(run.sql(
                         QStringLiteral("SELECT pin FROM players WHERE id = '") + anna + QStringLiteral("'")))
                     .hasMatch());
        // Adding the managed shooter also wrote a claim for the profile. Its token is read from
        // the table, ahead of the claim that will delete the profile.
        const QString claimToken
            = run.sql(QStringLiteral("SELECT token FROM profile_claims WHERE profileId = '") + anna
                + QStringLiteral("'"));

        // Two sessions of the managed profile, one the same match as one of Ana's.
        auto store = tarvex::test::registry().lookup<training::SessionStore>();
        const QDateTime shared = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
        // Ana's own session and the next one of Anna's have the same start, which makes them one
        // match to the merge. Their shots overlap only in part, so the merge has to compare shots
        // and not just keep one of the two sessions.
        const training::Session anasOwn = clubSession(ana, shared, 0, 3);
        QCoro::waitFor(store->saveSessionCritical(anasOwn));
        QCoro::waitFor(store->saveSessionCritical(clubSession(anna, shared, 1, 4)));
        // This session has no counterpart among Ana's, so it has to be carried over as a whole
        // instead of being merged into another.
        const training::Session whole = clubSession(anna, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), 0, 2);
        QCoro::waitFor(store->saveSessionCritical(whole));

        // Claimed by the owner's own account: folded in, the managed profile gone.
        QVERIFY(run.clickPastSnack(QStringLiteral("workspaceClaim")));
        QVERIFY(run.answerDialog(QStringLiteral("claimProfileDialog"), QStringLiteral("  ") + claimToken));
        QVERIFY(run.snackShows(QStringLiteral("Profile claimed and merged into your account")));
        QCOMPARE(
            run.sql(QStringLiteral("SELECT count(*) FROM players WHERE id = '") + anna + QStringLiteral("'")),
            QStringLiteral("0"));
        // Two and not three: the shared match was folded into Ana's session, and the other one was
        // added to it.
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM sessions WHERE playerId = '") + ana
                     + QStringLiteral("'")),
            QStringLiteral("2"));
        // The carried-over session is a copy under a new id; the row with the old id goes away
        // with the managed profile.
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM sessions WHERE id = '") + whole.id
                     + QStringLiteral("'")),
            QStringLiteral("0"));
        // Ana's three shots and Anna's four give 5 and not 7: two of them are in both sessions and
        // are kept once. The shots are counted under Ana's old session id, so her row was extended
        // and not replaced.
        QCOMPARE(run.sql(QStringLiteral(
                             "SELECT count(*) FROM shots WHERE seriesId IN (SELECT id FROM series WHERE "
                             "sessionId = '")
                     + anasOwn.id + QStringLiteral("')")),
            QStringLiteral("5"));
        // The claim row outlives the profile and records who took it. That is how the second
        // attempt below can be refused although the token is still in the table.
        QCOMPARE(run.sql(QStringLiteral("SELECT claimedByUid FROM profile_claims WHERE token = '")
                     + claimToken + QStringLiteral("'")),
            anaUid);
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM club_memberships WHERE profileId = '") + anna
                     + QStringLiteral("'")),
            QStringLiteral("0"));
        QVERIFY(run.clickPastSnack(QStringLiteral("workspaceClaim")));
        QVERIFY(run.answerDialog(QStringLiteral("claimProfileDialog"), claimToken));
        QVERIFY(run.snackShows(QStringLiteral("That claim code is not valid")));

        // A second shooter of a second account joins with the code, once.
        QVERIFY(run.clickPastSnack(QStringLiteral("accountSignOut")));
        QVERIFY(run.waitForTop<ModeSelectionScreen>());
        const QString bo = run.addShooter(QStringLiteral("Bo"), QStringLiteral("bo@example.com"));
        // The fake identity has to be changed before the next sign-in, because it decides which
        // account the server answers with. With the old subject, Ana's account would simply come
        // back.
        run.cloud.googleSubject = QStringLiteral("google-sub-2");
        run.cloud.googleEmail = QStringLiteral("bo@example.com");
        run.cloud.googleName = QStringLiteral("Bo Archer");
        // Waits until the chip offers the sign-in again, so the new sign-in does not start while
        // the sign-out is still being shown.
        QVERIFY(test::waitUntil([&] { return run.chip()->shownText() == QStringLiteral("Sign in"); }));
        QVERIFY(run.signInTying(QStringLiteral("Bo Archer")));
        account = run.openAccount();
        QVERIFY(account);
        QVERIFY(
            test::waitUntil([&] { return !account->linkLoading() && !account->devicesLoading(); }, 10000));
        QVERIFY(test::waitUntil([&] { return run.switcher() != nullptr; }, 10000));
        QVERIFY(run.clickPastSnack(QStringLiteral("workspaceJoin")));
        // Typed as read off the screen, in capitals and with a blank between two of its groups.
        QString typed = shownCode.mid(QStringLiteral("Code: ").size()).toUpper();
        typed.insert(19, QStringLiteral(" "));
        QVERIFY(run.answerDialog(QStringLiteral("joinClubDialog"), QStringLiteral("  ") + typed + QStringLiteral(" ")));
        QVERIFY(run.snackShows(QStringLiteral("Joined the club")));
        QCOMPARE(run.sql(QStringLiteral("SELECT roles, status FROM club_memberships WHERE profileId = '") + bo
                     + QStringLiteral("'")),
            QStringLiteral("athlete|active"));
        // Joining shares the member's profile with the club: one open grant, given to the club's
        // id. Leaving has to end exactly this one.
        QCOMPARE(run.sql(QStringLiteral(
                             "SELECT granteeType, granteeId FROM share_grants WHERE revokedAt IS NULL AND "
                             "profileId = '")
                     + bo + QStringLiteral("'")),
            QStringLiteral("club|") + clubId);
        QVERIFY(test::waitUntil([&] {
            return run.switcher()->entryTexts()
                == QStringList({ QStringLiteral("You (personal)"), QStringLiteral("Riverside Air Club") });
        }));
        // The same token once more, now written exactly as stored, so the refusal comes from the
        // invite being spent and not from its form.
        QVERIFY(run.clickPastSnack(QStringLiteral("workspaceJoin")));
        QVERIFY(run.answerDialog(QStringLiteral("joinClubDialog"), token));
        QVERIFY(run.snackShows(QStringLiteral("That invite code is not valid")));

        // A coach of the club works with Bo; leaving the club does not end that coaching.
        auto coaching = tarvex::test::registry().lookup<clubs::CoachService>();
        // The coach is made through the service in the name of the owner's uid, although Bo is the
        // one signed in. The result is verified before it is dereferenced for the link.
        const auto kim = QCoro::waitFor(
            coaching->createCoach(clubId, anaUid, QStringLiteral("Kim"), QStringLiteral("2580"), {}));
        QVERIFY(kim);
        QCoro::waitFor(coaching->createClubCoachLink(clubId, anaUid, kim->profileId, bo));
        const QString bosLinks = QStringLiteral("SELECT count(*) FROM coach_links WHERE revokedAt IS NULL AND "
                                                "athleteProfileId = '")
            + bo + QStringLiteral("'");
        QCOMPARE(run.sql(bosLinks), QStringLiteral("1"));

        // Leaving through the sharing list ends the membership and the grant.
        const auto sharingTexts = [&] {
            auto* sharing = run.shownChild<clubs::ClubSharingList>(QStringLiteral("clubSharingList"));
            return sharing && !sharing->isLoading() ? sharing->clubTexts()
                                                    : QStringList { QStringLiteral("-") };
        };
        QVERIFY(test::waitUntil(
            [&] { return sharingTexts() == QStringList { QStringLiteral("Riverside Air Club") }; }));
        auto* sharingList = run.shownChild<clubs::ClubSharingList>(QStringLiteral("clubSharingList"));
        QCOMPARE(sharingList->findChild<QLabel*>(QStringLiteral("clubCardHeading"))->text(),
            QStringLiteral("Sharing"));
        QCOMPARE(sharingList->findChild<QLabel*>(QStringLiteral("clubCardSign"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::share, QColor(0xE5, 0xE7, 0xEB), 18).pixmap(18, 18).toImage());
        // The list's rows stand on the card's own face, not on a darker band.
        auto* sharingBody = sharingList->findChild<QWidget*>(QStringLiteral("clubCardBody"));
        QWidget* shownWindow = sharingList->window();
        // A point 4 px in from the right edge at half height, clear of the row's text and button,
        // mapped to the window because the pixel is taken from there. The pixel shows what is
        // really painted, which a style sheet or palette value would not.
        const QPoint blank
            = sharingBody->mapTo(shownWindow, QPoint(sharingBody->width() - 4, sharingBody->height() / 2));
        QCOMPARE(shownWindow->grab(QRect(blank, QSize(1, 1))).toImage().pixelColor(0, 0),
            QColor(0x1B, 0x1F, 0x27));
        QVERIFY(run.clickPastSnack(QStringLiteral("sharingLeave_") + clubId));
        QVERIFY(test::waitUntil([&] { return sharingTexts().isEmpty(); }));
        // Leaving keeps the membership row and changes its status, so this query still finds a
        // row.
        QCOMPARE(run.sql(QStringLiteral("SELECT status FROM club_memberships WHERE profileId = '") + bo
                     + QStringLiteral("'")),
            QStringLiteral("left"));
        // The club's grant ends; the coach's stays with his link.
        QCOMPARE(run.sql(QStringLiteral(
                             "SELECT group_concat(granteeType) FROM share_grants WHERE revokedAt IS NULL AND profileId = '")
                     + bo + QStringLiteral("'")),
            QStringLiteral("coach"));
        QVERIFY(test::waitUntil([&] {
            return run.switcher()->entryTexts() == QStringList { QStringLiteral("You (personal)") };
        }));
        // With no club left, the list shows a label of its own in place of rows.
        QVERIFY(run.app->window.findChild<QLabel*>(QStringLiteral("sharingNone")));
        QCOMPARE(run.sql(bosLinks), QStringLiteral("1"));
        // The account's background sync ends before the application goes.
        QVERIFY(run.waitForCloudQuiet());
    }
    // The column names must be the same as the names in QFETCH. Each row names the container to
    // find and the buttons it must hold, so the same checks run for the switcher's doors and the
    // panel's actions.
    void theDoorsAndTheActionsGoOnInAFurtherLineWhenNarrow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("switcher doors")
            << QStringLiteral("workspaceDoors")
            << QStringList { QStringLiteral("workspaceCreateClub"), QStringLiteral("workspaceJoin"),
                   QStringLiteral("workspaceClaim") };
        QTest::newRow("admin actions")
            << QStringLiteral("adminActions")
            << QStringList { QStringLiteral("adminCreateInvite"), QStringLiteral("adminAddManaged") };
    }

    // A phone-narrow window: each button keeps its whole text, stays inside the card, and the row
    // goes on below instead of running past the screen's edge.
    void theDoorsAndTheActionsGoOnInAFurtherLineWhenNarrow()
    {
        // QFETCH declares the local variables row and buttons with the values of the current data
        // row.
        QFETCH(QString, row);
        QFETCH(QStringList, buttons);
        ClubApp run(QSize(360, 800));
        QVERIFY(run.start());
        run.addShooter(QStringLiteral("Ana"), QStringLiteral("ana.shooter@example.com"));
        QVERIFY(run.signInTying(QStringLiteral("Ana Shooter")));
        QVERIFY(run.openAccountWithClubs());
        // The club is needed for the row with the admin actions, as the panel appears only with a
        // club; the switcher's doors are there either way. An empty id means that the club was not
        // made.
        QVERIFY(!run.createClubHere(QStringLiteral("Riverside Air Club")).isEmpty());
        QWidget* line = nullptr;
        // The lambda assigns the widget it finds to line, so line is valid after the wait has
        // succeeded.
        QVERIFY(test::waitUntil([&] { return (line = run.shownChild<QWidget>(row)) != nullptr; }));
        // Waits for a layout pass: before it the width can be 0 or still a default that has
        // nothing to do with the window.
        QVERIFY(test::waitUntil([&] { return line->width() > 0 && line->width() < 360; }));
        QSet<int> lines;
        for (const QString& name : buttons) {
            auto* button = line->findChild<QPushButton*>(name);
            QVERIFY2(button && button->isVisible(), qPrintable(name));
            // A button narrower than its size hint would have to cut its text. Wrapping is the
            // only way to meet this and the next check together when the row is too narrow.
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(name));
            QVERIFY2(line->rect().contains(button->geometry()), qPrintable(name));
            // The last pixel column lies at width() - 1. It is mapped to the window, because a
            // button inside its row could still lie past the screen's edge if the row itself did.
            const QPoint right = button->mapTo(&run.app->window, QPoint(button->width() - 1, 0));
            QVERIFY2(right.x() < run.app->window.width(), qPrintable(name));
            // Buttons on one line share the same y, and the set drops duplicates. Two doors on the
            // first line and the third below leave two values, so a size above 1 proves that the
            // row went on in a further line.
            lines.insert(button->y());
        }
        QVERIFY(lines.size() > 1);
        // The room beside the last line's buttons is the card's own face, not a darker band.
        for (QWidget* up = line->parentWidget(); up != nullptr; up = up->parentWidget()) {
            // The nearest scroll area around the row is scrolled until the row can be seen, since
            // the pixel below is grabbed from the window and would otherwise come from whatever is
            // shown there.
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                scroll->ensureWidgetVisible(line, 0, 0);
                break;
            }
        }
        // Two pixels in from the bottom right corner of the row, beside the last line's buttons.
        // It is mapped after the scrolling, which moves the row within the window.
        const QPoint blank = line->mapTo(&run.app->window, QPoint(line->width() - 2, line->height() - 2));
        QCOMPARE(run.app->window.grab(QRect(blank, QSize(1, 1))).toImage().pixelColor(0, 0),
            QColor(0x1B, 0x1F, 0x27));
        QVERIFY(run.waitForCloudQuiet());
    }
    // Two phone widths; the code may break at different places in each, and the checks name no
    // fixed break position.
    void anInviteCodeStaysWholeOnAPhoneWideAccountPage_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("360") << 360;
        QTest::newRow("320") << 320;
    }

    // The Manage club card lists its invite code whole: on a phone-wide window the code goes on in
    // further lines, inside the window, and neither it nor the card's actions push the page sideways;
    // the message naming the new code keeps all of it as well.
    void anInviteCodeStaysWholeOnAPhoneWideAccountPage()
    {
        // The width is used twice: for the window at the start and as the limit at the end, where
        // it also shows that the content has not stretched the window.
        QFETCH(int, width);
        ClubApp run(QSize(width, 800));
        QVERIFY(run.start());
        run.addShooter(QStringLiteral("Ana"), QStringLiteral("ana.shooter@example.com"));
        QVERIFY(run.signInTying(QStringLiteral("Ana Shooter")));
        accounts::AccountScreen* account = run.openAccountWithClubs();
        QVERIFY(account);
        QVERIFY(!run.createClubHere(QStringLiteral("Riverside Air Club")).isEmpty());
        QVERIFY(run.clickPastSnack(QStringLiteral("adminCreateInvite")));
        QVERIFY(test::waitUntil([&] { return run.panel()->invites().size() == 1; }));
        const QString token = run.panel()->invites().front().token;
        // The message that names the new code breaks inside it too, rather than cut it at its edge.
        QVERIFY(run.snackShows(QStringLiteral("Invite code: ") + token));
        auto* message = run.app->window.findChild<QLabel*>(QStringLiteral("snackBarText"));
        QVERIFY(message);
        // The message is waited for until it is visible and fits, because its label may get its
        // final width only after it has been shown. A code that broke only between words would
        // leave a line wider than the room.
        QVERIFY2(test::waitUntil([&] {
            return message->isVisible() && widestWrappedLine(message) <= message->contentsRect().width();
        }),
            qPrintable(QStringLiteral("a line of %1 px in %2 px")
                           .arg(widestWrappedLine(message))
                           .arg(message->contentsRect().width())));
        const QString shown = QStringLiteral("Code: ") + token;
        // Without a name findChild takes the first scroll area below the account screen, which is
        // the one holding the page.
        auto* page = account->findChild<QScrollArea*>();
        QVERIFY(page);
        // Rewritten on each try with the sizes just measured, so a failure can be told from its
        // numbers and its lines without running the test again.
        QString fault;
        QVERIFY2(test::waitUntil([&] {
            auto* code = run.panel()->findChild<clubs::CodeLabel*>(QStringLiteral("adminInviteCode"));
            if (code == nullptr || !code->isVisible()) {
                fault = QStringLiteral("no code shown");
                return false;
            }
            const QStringList lines = code->shownLines();
            const QPoint right = code->mapTo(&run.app->window, QPoint(code->width() - 1, 0));
            fault = QStringLiteral("%1 px window, %2 px to scroll sideways, code %3 px wide ending at %4: ")
                        .arg(run.app->window.width())
                        .arg(page->horizontalScrollBar()->maximum())
                        .arg(code->width())
                        .arg(right.x())
                + lines.join(QLatin1Char('|'));
            // Each line is measured with the label's own font against its own room; a single line
            // that is too wide is enough to fail.
            bool within = true;
            for (const QString& line : lines) {
                within
                    = within && code->fontMetrics().horizontalAdvance(line) <= code->contentsRect().width();
            }
            // Joining the lines without a separator must give back the whole text, so no character
            // is lost or added at a break. More than one line shows that it did wrap at this
            // width, and the height check that the lower lines are not cut off. A scroll maximum
            // of 0 means that the page cannot be moved sideways.
            return run.app->window.width() == width && page->horizontalScrollBar()->maximum() == 0
                && code->text() == shown && lines.join(QString()) == shown && lines.size() > 1 && within
                && code->height() >= code->heightForWidth(code->width()) && right.x() < width;
        }),
            qPrintable(fault));
        QVERIFY(run.waitForCloudQuiet());
    }

    // Covers the ways that do not run straight: a revoked invite, two requests of one shooter, and
    // a claim interrupted by the database and tried again. A second account then uses the revoked
    // and the kept code.
    void revokedCodesAnsweredRequestsAndAClaimThatStoppedHalfWay()
    {
        ClubApp run;
        QVERIFY(run.start());
        const QString ana = run.addShooter(QStringLiteral("Ana"), QStringLiteral("ana.shooter@example.com"));
        const QString cy = run.addShooter(QStringLiteral("Cy"), std::nullopt);
        QVERIFY(run.signInTying(QStringLiteral("Ana Shooter")));
        QVERIFY(run.openAccountWithClubs());
        const QString clubId = run.createClubHere(QStringLiteral("Riverside Air Club"));
        QVERIFY(!clubId.isEmpty());

        // Two codes; the second is revoked from the panel.
        QVERIFY(run.clickPastSnack(QStringLiteral("adminCreateInvite")));
        QVERIFY(test::waitUntil([&] { return run.panel()->invites().size() == 1; }));
        // A copy of the invite, as the panel's list changes with the next code and again with the
        // revoke.
        const clubs::ClubInvite kept = run.panel()->invites().front();
        QVERIFY(run.clickPastSnack(QStringLiteral("adminCreateInvite")));
        QVERIFY(test::waitUntil([&] { return run.panel()->invites().size() == 2; }));
        // Does not rely on the order in which the panel lists its codes: whichever entry has not
        // the kept id is the new one.
        const clubs::ClubInvite revoked = run.panel()->invites().at(0).id == kept.id
            ? run.panel()->invites().at(1)
            : run.panel()->invites().at(0);

        // Two requests of one shooter, come in meanwhile; the revoke's reload lists them.
        auto invites = tarvex::test::registry().lookup<clubs::ClubInviteService>();
        // Both requests are made for the same profile while the first is still open, and both
        // stay, each with its own id. The approvals below therefore have to cope with the
        // repetition.
        const clubs::JoinRequest first = QCoro::waitFor(invites->createJoinRequest(clubId, cy));
        const clubs::JoinRequest second = QCoro::waitFor(invites->createJoinRequest(clubId, cy));
        QVERIFY(run.clickPastSnack(QStringLiteral("adminRevoke_") + revoked.id));
        QVERIFY(test::waitUntil([&] {
            return run.panel()->invites().size() == 1 && run.panel()->requests().size() == 2;
        }));
        QCOMPARE(run.panel()->invites().front().id, kept.id);
        // Revoking changes the status and leaves the row, so the panel's shorter list comes from
        // filtering and not from deletion.
        QCOMPARE(run.sql(QStringLiteral("SELECT status FROM club_invites WHERE id = '") + revoked.id
                     + QStringLiteral("'")),
            QStringLiteral("revoked"));

        // Approving both requests of the shooter makes one membership and one grant.
        const QString cysMemberships = QStringLiteral(
            "SELECT count(*) FROM club_memberships WHERE status = 'active' AND profileId = '")
            + cy + QStringLiteral("'");
        // Only open grants are counted, as a revoked one keeps its row. Both queries are held as
        // strings because they are run after the first or the second approval, or both.
        const QString cysGrants
            = QStringLiteral("SELECT count(*) FROM share_grants WHERE revokedAt IS NULL AND profileId = '")
            + cy + QStringLiteral("'");
        QVERIFY(run.clickPastSnack(QStringLiteral("adminApprove_") + first.id));
        QVERIFY(test::waitUntil([&] { return run.panel()->requests().size() == 1; }));
        QCOMPARE(run.sql(cysMemberships), QStringLiteral("1"));
        QCOMPARE(run.sql(QStringLiteral("SELECT roles FROM club_memberships WHERE profileId = '") + cy
                     + QStringLiteral("'")),
            QStringLiteral("athlete"));
        // The second approval meets a shooter who is already a member. It must settle the request
        // without adding a second membership or grant, so both counts stay at 1 while both
        // requests read "approved".
        QVERIFY(run.clickPastSnack(QStringLiteral("adminApprove_") + second.id));
        QVERIFY(test::waitUntil([&] { return run.panel()->requests().isEmpty(); }));
        QCOMPARE(run.sql(cysMemberships), QStringLiteral("1"));
        QCOMPARE(run.sql(cysGrants), QStringLiteral("1"));
        QCOMPARE(run.sql(QStringLiteral("SELECT group_concat(status) FROM join_requests WHERE profileId = '")
                     + cy + QStringLiteral("'")),
            QStringLiteral("approved,approved"));
        QCOMPARE(run.sql(QStringLiteral("SELECT club FROM players WHERE id = '") + cy + QStringLiteral("'")),
            QStringLiteral("Riverside Air Club"));

        // A claim whose second session cannot be written keeps the first and stays open.
        QVERIFY(run.clickPastSnack(QStringLiteral("adminAddManaged")));
        QVERIFY(run.answerDialog(QStringLiteral("addManagedDialog"), QStringLiteral("Anna K")));
        QVERIFY(test::waitUntil([&] { return run.panel()->unclaimedCount() == 1; }));
        const QString anna = run.sql(QStringLiteral("SELECT id FROM players WHERE name = 'Anna K'"));
        const QString token = run.sql(
            QStringLiteral("SELECT token FROM profile_claims WHERE profileId = '") + anna + QStringLiteral("'"));
        auto store = tarvex::test::registry().lookup<training::SessionStore>();
        // The two sessions have different starts and 2 and 3 shots, so after a complete claim the
        // sum tells whether both arrived: 5.
        const training::Session early = clubSession(anna, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), 0, 2);
        const training::Session late = clubSession(anna, QDateTime(QDate(2026, 3, 9), QTime(9, 0)), 0, 3);
        QCoro::waitFor(store->saveSessionCritical(early));
        QCoro::waitFor(store->saveSessionCritical(late));
        // The start is read back as the text the store wrote, because the trigger compares it with
        // the column's value letter by letter.
        const QString lateStart = run.sql(
            QStringLiteral("SELECT startTime FROM sessions WHERE id = '") + late.id + QStringLiteral("'"));
        // Refuses one particular insert: a session for Ana with the late start. Anna's rows are
        // already written and the copy of the early session does not match, so the claim gets half
        // way before the database raises its error.
        run.execute(QStringLiteral("CREATE TRIGGER refuse_late_copy BEFORE INSERT ON sessions WHEN NEW.playerId = '")
            + ana + QStringLiteral("' AND NEW.startTime = '") + lateStart
            + QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QString anasSessions
            = QStringLiteral("SELECT count(*) FROM sessions WHERE playerId = '") + ana + QStringLiteral("'");
        QVERIFY(run.clickPastSnack(QStringLiteral("workspaceClaim")));
        QVERIFY(run.answerDialog(QStringLiteral("claimProfileDialog"), token));
        // The interrupted claim is answered with the same words as an unknown code, so only the
        // tables below tell the two apart.
        QVERIFY(run.snackShows(QStringLiteral("That claim code is not valid")));
        QCOMPARE(run.sql(anasSessions), QStringLiteral("1"));
        // The managed profile, its open claim and its membership must all survive the failure.
        // Without any one of them, the claim could not be tried again or the late session would be
        // lost.
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM players WHERE id = '") + anna + QStringLiteral("'")),
            QStringLiteral("1"));
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM profile_claims WHERE claimedByUid IS NULL AND token = '")
                     + token + QStringLiteral("'")),
            QStringLiteral("1"));
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM club_memberships WHERE profileId = '") + anna
                     + QStringLiteral("'")),
            QStringLiteral("1"));

        // Tried again once the row is taken: only the rest is copied.
        run.execute(QStringLiteral("DROP TRIGGER refuse_late_copy"));
        // The same token works again, since claimedByUid was left empty by the failed attempt.
        QVERIFY(run.clickPastSnack(QStringLiteral("workspaceClaim")));
        QVERIFY(run.answerDialog(QStringLiteral("claimProfileDialog"), token));
        QVERIFY(run.snackShows(QStringLiteral("Profile claimed and merged into your account")));
        // Two and not three: the early session copied by the first attempt is recognised and not
        // copied again. Its 2 shots and the late session's 3 make the 5 counted next.
        QCOMPARE(run.sql(anasSessions), QStringLiteral("2"));
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM shots WHERE seriesId IN (SELECT id FROM series WHERE "
                                        "sessionId IN (SELECT id FROM sessions WHERE playerId = '")
                     + ana + QStringLiteral("'))")),
            QStringLiteral("5"));
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM players WHERE id = '") + anna + QStringLiteral("'")),
            QStringLiteral("0"));

        // The revoked code lets nobody in; the kept one does.
        QVERIFY(run.signOutHere());
        // Bo is added before the sign-in with the mail address that the new account will bring, so
        // the sign-in has a shooter to be tied to.
        QVERIFY(!run.addShooter(QStringLiteral("Bo"), QStringLiteral("bo@example.com")).isEmpty());
        QVERIFY(run.signInAnother(
            QStringLiteral("google-sub-2"), QStringLiteral("bo@example.com"), QStringLiteral("Bo Archer")));
        QVERIFY(run.openAccountWithClubs());
        QVERIFY(run.clickPastSnack(QStringLiteral("workspaceJoin")));
        // The revoked code is tried first: had the kept one been used before it, a refusal could
        // also come from Bo already being a member.
        QVERIFY(run.answerDialog(QStringLiteral("joinClubDialog"), revoked.token));
        QVERIFY(run.snackShows(QStringLiteral("That invite code is not valid")));
        QVERIFY(run.clickPastSnack(QStringLiteral("workspaceJoin")));
        // Revoking one code must not touch the others of the club, so this one still lets Bo in.
        QVERIFY(run.answerDialog(QStringLiteral("joinClubDialog"), kept.token));
        QVERIFY(run.snackShows(QStringLiteral("Joined the club")));
        QVERIFY(run.waitForCloudQuiet());
    }
};

// The class is declared with Q_OBJECT in a source file, so the generated moc code has to be
// included here, after the class definition; without it the slots would not link.
TARVEX_TEST_MAIN(TstClubFromStart)
} // namespace tst_club_from_start
#include "tst_club_from_start.moc"
