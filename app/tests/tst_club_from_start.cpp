#include "accounts/auth_service.h"
#include "accounts/clubs/ui/account_club_section.h"
#include "accounts/clubs/ui/cloud_club_screen.h"
#include "accounts/clubs/ui/club_admin_panel.h"
#include "accounts/clubs/ui/club_players_screen.h"
#include "accounts/clubs/ui/club_screen_registration.h"
#include "accounts/clubs/ui/club_sharing_list.h"
#include "accounts/clubs/ui/workspace_switcher.h"
#include "accounts/tests/test_browser.h"
#include "accounts/ui/account_chip.h"
#include "accounts/ui/account_screen.h"
#include "accounts/ui/account_screen_registration.h"
#include "accounts/ui/club_screen_slots.h"
#include "accounts/ui/management_hub.h"
#include "accounts/ui/sign_in_screen.h"
#include "analysis/ui/analysis_screen_registration.h"
#include "analysis/ui/player_analysis_screen.h"
#include "app_main.h"
#include "platform/preference_store.h"
#include "platform/secret_store.h"
#include "players/player_repository.h"
#include "players/ui/player_profile_screen.h"
#include "players/ui/player_screen_registration.h"
#include "players/ui/players_hub_screen.h"
#include "shell/app_settings_repository.h"
#include "shell/cloud_backend.h"
#include "shell/process_state.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_card.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/ui/solo_home_screens.h"
#include "storage/database_helper.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_cloud_server.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "training/session.h"
#include "training/session_store.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;

namespace
{

// The running application against the fake cloud, with the club screens put in.
struct ClubApp {
    test::TestHome home;
    test::FakeCloudServer cloud;
    std::shared_ptr<test::MemorySecretStore> secrets = std::make_shared<test::MemorySecretStore>();
    std::shared_ptr<accounts::test::TestBrowser> browser = std::make_shared<accounts::test::TestBrowser>();
    std::unique_ptr<test::AppWindow> app;
    AppRoot* root = nullptr;

    ClubApp()
    {
        cloud.listen();
        const QString path = CloudBackend::optionsFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(cloud.cloudOptions().dump()));
    }

    bool start()
    {
        ServiceLocator::instance().registerInstance<SecretStore>(secrets);
        ServiceLocator::instance().registerInstance<SystemActions>(browser);
        accounts::registerAccountScreens();
        clubs::registerClubScreens();
        players::registerPlayerScreens();
        analysis::registerAnalysisScreens();
        players::registerPlayersHub();
        app = std::make_unique<test::AppWindow>();
        root = QCoro::waitFor(runApplication(app->host));
        return root != nullptr
            && test::waitUntil(
                [&] { return qobject_cast<ModeSelectionScreen*>(nav()->top()) != nullptr; }, 15000);
    }

    Navigator* nav() const { return root->navigator(); }
    QString database() const { return storage::DatabaseHelper::instance().databasePath(); }
    QString sql(const QString& query) const { return test::sqliteRead(database(), query); }
    SnackBarMessenger* messenger() const { return SnackBarMessenger::of(root); }

    accounts::AccountChip* chip() const
    {
        auto* start = qobject_cast<ModeSelectionScreen*>(nav()->top());
        return start ? qobject_cast<accounts::AccountChip*>(start->accountChip()) : nullptr;
    }

    QString addShooter(const QString& name, const std::optional<QString>& email)
    {
        players::Player player;
        player.name = name;
        player.email = email;
        player.pin = QStringLiteral("2468");
        const auto created = QCoro::waitFor(
            ServiceLocator::instance().lookup<players::PlayerRepository>()->createPlayer(player));
        return created ? created->id : QString();
    }

    bool click(const QString& name)
    {
        QAbstractButton* button = nullptr;
        const bool shown = test::waitUntil([&] {
            button = shownChild<QAbstractButton>(name);
            return button && button->isEnabled();
        });
        if (shown) {
            // The button itself, wherever the page's scrolling has put it.
            button->click();
        }
        return shown;
    }

    // A closed dialog lingers until it is deleted: the shown one of that name.
    template <typename Widget> Widget* shownChild(const QString& name) const
    {
        for (Widget* widget : app->window.findChildren<Widget*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    template <typename Widget> Widget* waitShown(const QString& name) const
    {
        Widget* widget = nullptr;
        test::waitUntil([&] { return (widget = shownChild<Widget>(name)) != nullptr; }, 2000);
        return widget;
    }

    template <typename Screen> Screen* waitForTop(int ms = 5000)
    {
        Screen* screen = nullptr;
        test::waitUntil([&] { return (screen = qobject_cast<Screen*>(nav()->top())) != nullptr; }, ms);
        return screen;
    }

    // Signs in from the start screen's chip with the browser's Google account and ties the
    // suggested shooter; true once the chip shows the account.
    bool signInTying(const QString& displayName)
    {
        if (!(click(QStringLiteral("accountChipSignIn")) && waitForTop<accounts::SignInScreen>()
                && click(QStringLiteral("signInGoogle")) && click(QStringLiteral("shooterLinkLink")))) {
            return false;
        }
        return test::waitUntil(
            [&] {
                return waitForTop<ModeSelectionScreen>(100) && chip()->shownText().startsWith(displayName);
            },
            10000);
    }

    accounts::AccountScreen* openAccount()
    {
        QAction* account = chip()->menu()->findChild<QAction*>(QStringLiteral("accountChipMenuAccount"));
        if (account == nullptr) {
            return nullptr;
        }
        account->trigger();
        return waitForTop<accounts::AccountScreen>();
    }

    // Types into the open one-line dialog and presses its action.
    bool answerDialog(const QString& dialog, const QString& text)
    {
        QLineEdit* field = nullptr;
        if (!test::waitUntil(
                [&] { return (field = shownChild<QLineEdit>(dialog + QStringLiteral("Field"))); })) {
            return false;
        }
        field->setText(text);
        return click(dialog + QStringLiteral("Action"));
    }

    // From the start screen (or Management, when it is shown) to the cloud view of the account's club.
    clubs::CloudClubScreen* openCloudClub()
    {
        if (!qobject_cast<accounts::ManagementHub*>(nav()->top())) {
            auto* start = waitForTop<ModeSelectionScreen>();
            if (start == nullptr) {
                return nullptr;
            }
            start->doorChooser()->chooseDoor(1);
            RoleChooserScreen* roles = waitForTop<RoleChooserScreen>();
            if (roles == nullptr) {
                return nullptr;
            }
            QTest::mouseClick(roles->cardViews().at(4), Qt::LeftButton);
        }
        if (!waitForTop<accounts::ManagementHub>() || !click(QStringLiteral("managementCloudClub"))) {
            return nullptr;
        }
        auto* screen = waitForTop<clubs::CloudClubScreen>();
        return screen && test::waitUntil([&] { return !screen->isBusy(); }, 10000) ? screen : nullptr;
    }

    // Back to the Management screen.
    void backToManagement()
    {
        while (nav()->depth() > 1 && !qobject_cast<accounts::ManagementHub*>(nav()->top())) {
            nav()->pop();
        }
    }

    // The text of the shown label of that name, once one is shown.
    QString text(const QString& name) const
    {
        QLabel* label = nullptr;
        test::waitUntil([&] { return (label = shownChild<QLabel>(name)) != nullptr; }, 2000);
        return label ? label->text() : QString();
    }

    bool waitForCloudQuiet()
    {
        int seen = -1;
        return test::waitUntil(
            [&] {
                const int now = cloud.http().requestCount();
                const bool quiet = now == seen;
                seen = now;
                QTest::qWait(300);
                return quiet;
            },
            10000);
    }

    // A snack bar lies over the bottom of the window, as it would under a finger: a click waits
    // until it is gone.
    bool clickPastSnack(const QString& name)
    {
        if (messenger()->isShowing()) {
            messenger()->hideCurrent();
        }
        return test::waitUntil([&] { return !messenger()->isShowing(); }) && click(name);
    }

    bool snackShows(const QString& text)
    {
        return test::waitUntil([&] { return messenger()->currentText() == text; }, 5000);
    }

    clubs::WorkspaceSwitcher* switcher() const { return app->window.findChild<clubs::WorkspaceSwitcher*>(); }
    clubs::ClubAdminPanel* panel() const
    {
        auto* section = app->window.findChild<clubs::AccountClubSection*>();
        return section ? section->adminPanel() : nullptr;
    }
};

training::Session clubSession(const QString& playerId, const QDateTime& start, int firstShot, int shots)
{
    training::Session session;
    session.playerId = playerId;
    session.matchType = training::MatchMode::match60;
    session.targetType = training::TargetType::airRifle;
    session.status = training::kSessionComplete;
    session.startTime = start;
    training::Series series;
    series.sessionId = session.id;
    for (int i = firstShot; i < firstShot + shots; ++i) {
        training::Shot shot;
        shot.score = 10;
        shot.decimalScore = 10.2;
        shot.x = 0.1 * i;
        shot.y = -0.1 * i;
        shot.timestamp = start.addSecs(30 * (i + 1));
        series.shots.append(shot);
    }
    session.series = { series };
    return session;
}

} // namespace

class TstClubFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        soloHomeScreens() = {};
        roleScreens() = {};
        accounts::clubScreenSlots() = {};
        ServiceLocator::instance().reset();
        CloudBackend::resetForTests();
        setAccountSessionPush({});
        setStartupAccountSync({});
        setTiedPlayerRemoval({});
        storage::DatabaseHelper::resetInstance();
        AppSettingsRepository::resetInstance();
    }

    void managementListsThePlayersAndAProfileOpensItsAnalysis()
    {
        ClubApp run;
        QVERIFY(run.start());
        const QString zed = run.addShooter(QStringLiteral("Zed"), std::nullopt);
        const QString ana = run.addShooter(QStringLiteral("ana"), std::nullopt);
        QVERIFY(!zed.isEmpty() && !ana.isEmpty());
        static_cast<ModeSelectionScreen*>(run.nav()->top())->doorChooser()->chooseDoor(1);
        RoleChooserScreen* roles = run.waitForTop<RoleChooserScreen>();
        QVERIFY(roles);
        QTest::mouseClick(roles->cardViews().at(4), Qt::LeftButton);
        QVERIFY(run.waitForTop<accounts::ManagementHub>());
        QVERIFY(run.click(QStringLiteral("managementPlayers")));
        auto* list = run.waitForTop<clubs::ClubPlayersScreen>();
        QVERIFY(list);
        QVERIFY(test::waitUntil([&] { return !list->isLoading(); }));
        // Plain character order: capitals first.
        QVERIFY(list->shownNames().indexOf(QStringLiteral("Zed"))
            < list->shownNames().indexOf(QStringLiteral("ana")));
        list->findChild<QLineEdit*>(QStringLiteral("clubPlayersSearch"))->setText(QStringLiteral("ZE"));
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
        QVERIFY(run.waitForTop<clubs::ClubPlayersScreen>() == list);
        QVERIFY(test::waitUntil([&] { return !list->isLoading(); }));
        QCOMPARE(list->shownNames(), QStringList { QStringLiteral("Zed") });
    }

    void theCloudCopyShowsWhatTheAccountMaySee()
    {
        ClubApp run;
        QVERIFY(run.start());
        run.addShooter(QStringLiteral("Ana"), QStringLiteral("ana.shooter@example.com"));
        QVERIFY(run.signInTying(QStringLiteral("Ana Shooter")));
        const QString uid = run.cloud.accounts().front().uid;
        auto& docs = run.cloud.documents;
        docs["clubs/c1"] = { { "name", "Riverside Air Club" }, { "ownerUid", uid.toStdString() },
            { "createdAt", "2026-03-01T09:00:00.000" } };
        docs["clubs/c1/roster/p1"] = { { "name", "Cara" }, { "athleteProfileId", "p1" } };
        docs["clubs/c1/roster/p2"] = { { "name", "Dov" }, { "athleteProfileId", "p2" } };
        docs["clubs/c1/roster/p3"] = { { "tombstoned", true } };
        docs["clubs/c1/sessions/p1_s1"] = { { "athleteProfileId", "p1" }, { "totalScore", 95 },
            { "startTime", "2026-03-02T09:00:00.000" } };
        docs["clubs/c1/sessions/p2_s2"] = { { "athleteProfileId", "p2" }, { "decimalTotalScore", 101.5 },
            { "startTime", "2026-03-03T09:00:00.000" } };
        docs["clubs/c1/sessionShots/p1_s1"] = { { "athleteProfileId", "p1" },
            { "series",
                { { { "shots",
                    { { { "score", 10 }, { "x", 1.5 }, { "y", -2 } }, { { "decimalScore", 9.4 } } } } } } } };

        // The owner: every athlete but the tombstoned one, every session; the club is found by owner.
        clubs::CloudClubScreen* screen = run.openCloudClub();
        QVERIFY(screen);
        QCOMPARE(run.cloud.queryCount(), 1);
        QCOMPARE(run.text(QStringLiteral("cloudClubHeading")),
            QStringLiteral("Owner view — whole club (read-only)"));
        QCOMPARE(screen->titleText(), QStringLiteral("Riverside Air Club (cloud)"));
        QCOMPARE(screen->view()->athletes.size(), 2);
        QCOMPARE(screen->view()->sessions.size(), 2);
        QVERIFY(run.waitShown<QAbstractButton>(QStringLiteral("cloudClubSession_p2_s2")));
        QVERIFY(run.click(QStringLiteral("cloudClubSession_p1_s1")));
        QVERIFY(test::waitUntil([&] {
            return run.text(QStringLiteral("cloudSessionTitle")) == QStringLiteral("Score: 95  ·  2 shots");
        }));
        QCOMPARE(run.text(QStringLiteral("cloudSessionShots")), QStringLiteral("10  (1.5, -2)\n9.4  (-, -)"));
        QVERIFY(run.clickPastSnack(QStringLiteral("cloudSessionExport")));
        QCOMPARE(run.browser->clipboard,
            QStringLiteral("Session 2026-03-02T09:00:00.000 — 95\n10  (1.5, -2)\n9.4  (-, -)"));
        QVERIFY(run.snackShows(QStringLiteral("Session copied to clipboard")));
        QCOMPARE(PreferenceStore().getString(QStringLiteral("remote_club_id")), QStringLiteral("c1"));
        if (ModalOverlay* sheet = test::openOverlay(run.app->window)) {
            sheet->dismiss();
        }
        run.backToManagement();

        // An assigned coach sees the linked athletes only; the stored club needs no owner search.
        docs["clubs/c1"]["ownerUid"] = "someone-else";
        docs[QStringLiteral("clubs/c1/members/") + uid] = { { "roles", { "coach" } }, { "status", "active" },
            { "coachScope", "assigned" }, { "profileId", "coachP" } };
        docs["clubs/c1/coachLinks/coachP_p2"]
            = { { "coachProfileId", "coachP" }, { "athleteProfileId", "p2" } };
        // A linked athlete whose roster entry never reached the cloud is listed by id alone.
        docs["clubs/c1/coachLinks/coachP_p9"]
            = { { "coachProfileId", "coachP" }, { "athleteProfileId", "p9" } };
        docs["clubs/c1/coachLinks/other_p1"]
            = { { "coachProfileId", "other" }, { "athleteProfileId", "p1" } };
        docs["clubs/c1/sessions/p9_s9"] = { { "athleteProfileId", "p9" }, { "totalScore", 88 } };
        screen = run.openCloudClub();
        QVERIFY(screen);
        QCOMPARE(run.cloud.queryCount(), 1);
        QCOMPARE(run.text(QStringLiteral("cloudClubHeading")),
            QStringLiteral("Coach view — your athletes (read-only)"));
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
        QCOMPARE(PreferenceStore().getString(QStringLiteral("remote_club_id")), QStringLiteral("c1"));
        run.cloud.storeStatus = 0;
        run.backToManagement();
        QVERIFY(run.waitForCloudQuiet());
    }

    void aCoachConnectsWithTheClubsCode()
    {
        ClubApp run;
        QVERIFY(run.start());
        run.addShooter(QStringLiteral("Ana"), QStringLiteral("ana.shooter@example.com"));
        QVERIFY(run.signInTying(QStringLiteral("Ana Shooter")));
        const QString uid = run.cloud.accounts().front().uid;
        auto& docs = run.cloud.documents;
        docs["clubs/c2"] = { { "name", "Hill Club" }, { "ownerUid", "owner-9" } };
        docs["clubs/c2/invites/tok-coach"] = { { "roles", { "coach" } }, { "status", "pending" } };
        docs["clubs/c2/invites/tok-athlete"] = { { "roles", { "athlete" } }, { "status", "pending" } };
        clubs::CloudClubScreen* screen = run.openCloudClub();
        QVERIFY(screen);
        QCOMPARE(run.text(QStringLiteral("cloudClubMessage")),
            QStringLiteral("Enter the coach invite code from your club (txclub:…) to connect this device."));
        const QString member = QStringLiteral("clubs/c2/members/") + uid;
        const auto connectWith = [&](const QString& code) {
            QLineEdit* field = run.shownChild<QLineEdit>(QStringLiteral("cloudClubCode"));
            if (!field) {
                return false;
            }
            field->setText(code);
            return run.click(QStringLiteral("cloudClubConnect"))
                && test::waitUntil([&] { return !screen->isBusy(); }, 10000);
        };
        const int before = run.cloud.storeRequestCount();
        for (const QString& wrong : { QStringLiteral("txclub:c2"), QStringLiteral("TXCLUB:c2:tok-coach") }) {
            QVERIFY(connectWith(wrong));
            QVERIFY(test::waitUntil([&] {
                return run.text(QStringLiteral("cloudClubMessage"))
                    == QStringLiteral("Code looks wrong — expected txclub:…:…");
            }));
        }
        QCOMPARE(run.cloud.storeRequestCount(), before);

        QVERIFY(connectWith(QStringLiteral("txclub:c2:tok-athlete")));
        QVERIFY(test::waitUntil([&] {
            return run.text(QStringLiteral("cloudClubMessage"))
                == QStringLiteral("Invite was not accepted — check the code and try again.");
        }));
        QVERIFY(!docs.contains(member));
        QCOMPARE(PreferenceStore().getString(QStringLiteral("remote_club_id")), QString());

        QVERIFY(connectWith(QStringLiteral("  txclub:c2:tok-coach  ")));
        QVERIFY(test::waitUntil([&] { return screen->view() && !screen->message(); }));
        const test::FakeCloudServer::Json written = docs[member];
        QCOMPARE(written.size(), 5u);
        QCOMPARE(written["roles"].dump(), std::string(R"(["coach"])"));
        QCOMPARE(written["coachScope"].get<std::string>(), std::string("assigned"));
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

    void ownerMakesAClubOpensItsDoorsAndMembersJoinClaimAndLeave()
    {
        ClubApp run;
        QVERIFY(run.start());
        const QString ana = run.addShooter(QStringLiteral("Ana"), QStringLiteral("ana.shooter@example.com"));
        QVERIFY(run.signInTying(QStringLiteral("Ana Shooter")));
        const QString anaUid = run.cloud.accounts().front().uid;

        accounts::AccountScreen* account = run.openAccount();
        QVERIFY(account);
        // The page is drawn anew when its two loads end; the club block is used after that.
        QVERIFY(
            test::waitUntil([&] { return !account->linkLoading() && !account->devicesLoading(); }, 10000));
        QVERIFY(test::waitUntil([&] { return run.switcher() != nullptr; }, 10000));
        QCOMPARE(run.switcher()->entryTexts(), QStringList { QStringLiteral("You (personal)") });
        QVERIFY(!run.panel());

        // A club of the account: current at once, its owner's profile carries its name.
        QVERIFY(run.click(QStringLiteral("workspaceCreateClub")));
        QVERIFY(
            run.answerDialog(QStringLiteral("createClubDialog"), QStringLiteral("  Riverside Air Club ")));
        QVERIFY(run.snackShows(QStringLiteral("Club \"Riverside Air Club\" created")));
        QCOMPARE(run.messenger()->durationMs(), 2000);
        QVERIFY(test::waitUntil(
            [&] { return run.switcher()->currentText() == QStringLiteral("Riverside Air Club · owner"); }));
        const QString clubId = run.sql(QStringLiteral("SELECT id FROM clubs"));
        QCOMPARE(run.sql(QStringLiteral("SELECT name, ownerUid FROM clubs")),
            QStringLiteral("Riverside Air Club|") + anaUid);
        QCOMPARE(run.sql(QStringLiteral("SELECT profileId, roles, status FROM club_memberships")),
            ana + QStringLiteral("|owner|active"));
        QCOMPARE(run.sql(QStringLiteral("SELECT club FROM players WHERE id = '") + ana + QStringLiteral("'")),
            QStringLiteral("Riverside Air Club"));
        QVERIFY(test::waitUntil([&] { return run.panel() && !run.panel()->isLoading(); }));
        QCOMPARE(run.panel()->clubId(), clubId);

        // An invite code, shown and listed.
        QVERIFY(run.clickPastSnack(QStringLiteral("adminCreateInvite")));
        QVERIFY(test::waitUntil([&] { return run.panel()->invites().size() == 1; }));
        const QString token = run.panel()->invites().front().token;
        QVERIFY(run.snackShows(QStringLiteral("Invite code: ") + token));
        QVERIFY(test::waitUntil([&] {
            auto* code = run.panel()->findChild<QLabel*>(QStringLiteral("adminInviteCode"));
            return code && code->toolTip() == QStringLiteral("Code: ") + token;
        }));

        // A managed shooter raises the unclaimed count; its PIN is stored salted.
        QVERIFY(run.clickPastSnack(QStringLiteral("adminAddManaged")));
        QVERIFY(run.answerDialog(QStringLiteral("addManagedDialog"), QStringLiteral(" Anna K ")));
        QVERIFY(test::waitUntil([&] { return run.panel()->unclaimedCount() == 1; }));
        QCOMPARE(run.panel()->findChild<QLabel*>(QStringLiteral("adminManagedCount"))->text(),
            QStringLiteral("Managed shooters (1)"));
        const QString anna = run.sql(QStringLiteral("SELECT id FROM players WHERE name = 'Anna K'"));
        QVERIFY(!anna.isEmpty());
        QVERIFY(!QRegularExpression(QStringLiteral("^\\d{4}$"))
                     .match(run.sql(
                         QStringLiteral("SELECT pin FROM players WHERE id = '") + anna + QStringLiteral("'")))
                     .hasMatch());
        const QString claimToken
            = run.sql(QStringLiteral("SELECT token FROM profile_claims WHERE profileId = '") + anna
                + QStringLiteral("'"));

        // Two sessions of the managed profile, one the same match as one of Ana's.
        auto store = ServiceLocator::instance().lookup<training::SessionStore>();
        const QDateTime shared = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
        const training::Session anasOwn = clubSession(ana, shared, 0, 3);
        QCoro::waitFor(store->saveSessionCritical(anasOwn));
        QCoro::waitFor(store->saveSessionCritical(clubSession(anna, shared, 1, 4)));
        const training::Session whole = clubSession(anna, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), 0, 2);
        QCoro::waitFor(store->saveSessionCritical(whole));

        // Claimed by the owner's own account: folded in, the managed profile gone.
        QVERIFY(run.clickPastSnack(QStringLiteral("workspaceClaim")));
        QVERIFY(run.answerDialog(QStringLiteral("claimProfileDialog"), QStringLiteral("  ") + claimToken));
        QVERIFY(run.snackShows(QStringLiteral("Profile claimed and merged into your account")));
        QCOMPARE(
            run.sql(QStringLiteral("SELECT count(*) FROM players WHERE id = '") + anna + QStringLiteral("'")),
            QStringLiteral("0"));
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM sessions WHERE playerId = '") + ana
                     + QStringLiteral("'")),
            QStringLiteral("2"));
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM sessions WHERE id = '") + whole.id
                     + QStringLiteral("'")),
            QStringLiteral("0"));
        QCOMPARE(run.sql(QStringLiteral(
                             "SELECT count(*) FROM shots WHERE seriesId IN (SELECT id FROM series WHERE "
                             "sessionId = '")
                     + anasOwn.id + QStringLiteral("')")),
            QStringLiteral("5"));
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
        run.cloud.googleSubject = QStringLiteral("google-sub-2");
        run.cloud.googleEmail = QStringLiteral("bo@example.com");
        run.cloud.googleName = QStringLiteral("Bo Archer");
        QVERIFY(test::waitUntil([&] { return run.chip()->shownText() == QStringLiteral("Sign in"); }));
        QVERIFY(run.signInTying(QStringLiteral("Bo Archer")));
        account = run.openAccount();
        QVERIFY(account);
        QVERIFY(
            test::waitUntil([&] { return !account->linkLoading() && !account->devicesLoading(); }, 10000));
        QVERIFY(test::waitUntil([&] { return run.switcher() != nullptr; }, 10000));
        QVERIFY(run.clickPastSnack(QStringLiteral("workspaceJoin")));
        QVERIFY(run.answerDialog(
            QStringLiteral("joinClubDialog"), QStringLiteral("  ") + token + QStringLiteral(" ")));
        QVERIFY(run.snackShows(QStringLiteral("Joined the club")));
        QCOMPARE(run.sql(QStringLiteral("SELECT roles, status FROM club_memberships WHERE profileId = '") + bo
                     + QStringLiteral("'")),
            QStringLiteral("athlete|active"));
        QCOMPARE(run.sql(QStringLiteral(
                             "SELECT granteeType, granteeId FROM share_grants WHERE revokedAt IS NULL AND "
                             "profileId = '")
                     + bo + QStringLiteral("'")),
            QStringLiteral("club|") + clubId);
        QVERIFY(test::waitUntil([&] {
            return run.switcher()->entryTexts()
                == QStringList({ QStringLiteral("You (personal)"), QStringLiteral("Riverside Air Club") });
        }));
        QVERIFY(run.clickPastSnack(QStringLiteral("workspaceJoin")));
        QVERIFY(run.answerDialog(QStringLiteral("joinClubDialog"), token));
        QVERIFY(run.snackShows(QStringLiteral("That invite code is not valid")));

        // Leaving through the sharing list ends the membership and the grant.
        const auto sharingTexts = [&] {
            auto* sharing = run.shownChild<clubs::ClubSharingList>(QStringLiteral("clubSharingList"));
            return sharing && !sharing->isLoading() ? sharing->clubTexts()
                                                    : QStringList { QStringLiteral("-") };
        };
        QVERIFY(test::waitUntil(
            [&] { return sharingTexts() == QStringList { QStringLiteral("Riverside Air Club") }; }));
        QVERIFY(run.clickPastSnack(QStringLiteral("sharingLeave_") + clubId));
        QVERIFY(test::waitUntil([&] { return sharingTexts().isEmpty(); }));
        QCOMPARE(run.sql(QStringLiteral("SELECT status FROM club_memberships WHERE profileId = '") + bo
                     + QStringLiteral("'")),
            QStringLiteral("left"));
        QCOMPARE(run.sql(QStringLiteral(
                             "SELECT count(*) FROM share_grants WHERE revokedAt IS NULL AND profileId = '")
                     + bo + QStringLiteral("'")),
            QStringLiteral("0"));
        QVERIFY(test::waitUntil([&] {
            return run.switcher()->entryTexts() == QStringList { QStringLiteral("You (personal)") };
        }));
        QVERIFY(run.app->window.findChild<QLabel*>(QStringLiteral("sharingNone")));
        // The account's background sync ends before the application goes.
        QVERIFY(run.waitForCloudQuiet());
    }
};

TARVEX_TEST_MAIN(TstClubFromStart)
#include "tst_club_from_start.moc"
