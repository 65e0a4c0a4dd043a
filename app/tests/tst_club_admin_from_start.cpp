/*
 * Runs the club, coach and athlete screens of a whole app the way a user does, from the start
 * screen down to the rows they leave in the database. Each test builds its own ClubApp, finds
 * widgets by object name, clicks and types, then compares the shown text with what SQL reads back.
 * The helpers at the top return nullptr, false or an empty list when a step does not come about,
 * so the calling QVERIFY stops the test there. Screens reload asynchronously, so tests take
 * loadsDone() before an action and wait for it to grow before reading the result. The attempt
 * guard and the service registry outlive a single test, so init() and cleanup() put them back
 * around it.
 */
#include "app_services_reset.h"
#include "club_from_start_app.h"
#include "report_pages.h"
#include "shell/service_locator.h"

#include "accounts/clubs/club_invite_code.h"
#include "accounts/clubs/club_pin_verifier.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_roster_service.h"
#include "accounts/clubs/club_service.h"
#include "accounts/clubs/coach_service.h"
#include "accounts/clubs/managed_profile_service.h"
#include "accounts/clubs/sync_consent_service.h"
#include "accounts/clubs/ui/athlete_club_card.h"
#include "accounts/clubs/ui/choice_option.h"
#include "accounts/clubs/ui/club_admin_screen.h"
#include "accounts/clubs/ui/coach_athlete_sessions_screen.h"
#include "accounts/clubs/ui/coach_workspace_screen.h"
#include "accounts/clubs/ui/code_label.h"
#include "accounts/clubs/ui/code_panel.h"
#include "accounts/clubs/ui/create_club_form.h"
#include "accounts/clubs/ui/pin_pad_dialog.h"
#include "players/player_pin.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/match_selector_screen.h"
#include "players/ui/player_stats_screen.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/attempt_guard.h"
#include "shell/controller_pin.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/training_door.h"
#include "storage/storage_settings.h"
#include "tests/support/clear_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPasswordDigestor>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include "tests/support/popped_menu.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_club_admin_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using namespace tarvex::clubtest;

namespace
{

// The attempt guard's clock, moved by the test instead of waiting.
qint64 g_guardNow = 0;

// Whether the button of that name, once shown, draws the kit's sign in that ink at the rows' size
// and holds no text.
bool drawsRowSign(ClubApp& run, const QString& name, shell::KitIcon sign, const QColor& ink)
{
    // The widget's icon and the expected one are both rendered at this size, because the images
    // are compared pixel for pixel: the same sign drawn at another size or in another ink counts
    // as different.
    constexpr int size = 18;
    QAbstractButton* button = nullptr;
    // The result of the wait is not needed: the lambda leaves what it found in button, which is
    // still nullptr after a timeout, and the return below tests that before it reads anything from
    // it.
    test::waitUntil([&] { return (button = run.shownChild<QAbstractButton>(name)) != nullptr; }, 10000);
    return button != nullptr && button->text().isEmpty()
        && button->icon().pixmap(size, size).toImage()
        == shell::kitIcon(sign, ink, size).pixmap(size, size).toImage();
}

// The club admin screen of the players hub's "Club" tab, from the start screen.
clubs::ClubAdminScreen* openClubTab(ClubApp& run)
{
    auto* start = run.waitForTop<ModeSelectionScreen>();
    if (start == nullptr) {
        return nullptr;
    }
    // Door 0 leads to the players hub. The hub may be the top page itself or sit inside another
    // one, so the wait below tries the cast first and then searches the top page's children. The
    // top can be null for a moment, hence its check before the search.
    start->doorChooser()->chooseDoor(0);
    players::PlayersHubScreen* hub = nullptr;
    if (!test::waitUntil(
            [&] {
                QWidget* top = run.nav()->top();
                hub = qobject_cast<players::PlayersHubScreen*>(top);
                if (hub == nullptr && top != nullptr) {
                    hub = top->findChild<players::PlayersHubScreen*>();
                }
                return hub != nullptr;
            },
            10000)) {
        return nullptr;
    }
    // The tab is switched before its page is read. The screen is handed out only once isLoading()
    // is false, so callers can read club() straight away; a page of another type or a load longer
    // than 10 s gives nullptr instead.
    hub->tabBar()->setCurrentIndex(players::PlayersHubScreen::clubTab);
    auto* screen = qobject_cast<clubs::ClubAdminScreen*>(hub->page(players::PlayersHubScreen::clubTab));
    return screen && test::waitUntil([&] { return !screen->isLoading(); }, 10000) ? screen : nullptr;
}

// Looks once, without waiting, so the hub has to be in front already, as it is after
// openClubTab(). With nothing on the navigation stack, or no hub within the top page, the result
// is nullptr.
players::PlayersHubScreen* shownHub(ClubApp& run)
{
    QWidget* top = run.nav()->top();
    auto* hub = qobject_cast<players::PlayersHubScreen*>(top);
    return hub != nullptr || top == nullptr ? hub : top->findChild<players::PlayersHubScreen*>();
}

// The hub's "Coaches" tab beside the shown club tab, once its coaches are read.
clubs::CoachWorkspaceScreen* openCoachesTab(ClubApp& run)
{
    // Switches tabs inside the hub that is already shown and does no navigation of its own, so a
    // test calls openClubTab() first. The club screen from that call stays usable, as both are
    // pages of the same hub.
    players::PlayersHubScreen* hub = shownHub(run);
    if (hub == nullptr) {
        return nullptr;
    }
    hub->tabBar()->setCurrentIndex(players::PlayersHubScreen::coachesTab);
    auto* screen
        = qobject_cast<clubs::CoachWorkspaceScreen*>(hub->page(players::PlayersHubScreen::coachesTab));
    return screen && test::waitUntil([&] { return !screen->isLoading(); }, 10000) ? screen : nullptr;
}

// The creation form filled in and sent; true once the screen shows the club.
bool createClubInForm(ClubApp& run, clubs::ClubAdminScreen* screen, const QString& name, const QString& pin);

// setText() replaces the whole content, so a field left filled by a refused attempt needs no
// clearing. It also skips any input validator, which lets a test put in "12a4", but it does cut
// the text to the field's maximum length.
bool typeInto(ClubApp& run, const QString& name, const QString& text)
{
    QLineEdit* field = run.waitShown<QLineEdit>(name);
    if (field == nullptr) {
        return false;
    }
    field->setText(text);
    return true;
}

// Types the digits on the open PIN pad and waits for its check to end.
bool typePin(ClubApp& run, const QString& pin)
{
    // There is no confirm key to press: the pad starts its check by itself after the last digit.
    // True means only that the digits were pressed and the check ended, so it is returned for a
    // wrong or locked PIN too. Callers tell the outcome from padMessage() or from what opens or
    // changes next.
    auto* pad = run.waitShown<clubs::PinPadDialog>(QStringLiteral("pinPad"));
    if (pad == nullptr) {
        return false;
    }
    for (const QChar digit : pin) {
        if (!run.click(QStringLiteral("pinPadKey") + digit)) {
            return false;
        }
    }
    return test::waitUntil([&] { return !pad->isBusy(); });
}

// After a failed check this is the line the user reads, such as "Wrong PIN (2 of 3)" or "Locked —
// try again in 20 s", so tests can follow the attempt guard's count and remaining time through it.
QString padMessage(ClubApp& run)
{
    return run.text(QStringLiteral("pinPadMessage"));
}

// Chooses an entry of a roster row's menu.
bool chooseRosterAction(clubs::ClubAdminScreen* screen, const QString& profileId, const QString& action)
{
    QToolButton* menu = nullptr;
    // Waits for the row's button and for the menu hung on it, since the entries are read from that
    // menu next. The id in the object name selects the row, so two athletes of the same name could
    // not be mixed up.
    if (!test::waitUntil([&] {
            menu = screen->findChild<QToolButton*>(QStringLiteral("rosterMenu_") + profileId);
            return menu != nullptr && menu->menu() != nullptr;
        })) {
        return false;
    }
    for (QAction* entry : menu->menu()->actions()) {
        // Entries are matched by object name ("remove", "assign", "export"), not by their wording.
        // trigger() runs the action without opening the menu, so no popup is left in front of the
        // dialog that follows.
        if (entry->objectName() == action) {
            entry->trigger();
            return true;
        }
    }
    return false;
}

bool createClubInForm(ClubApp& run, clubs::ClubAdminScreen* screen, const QString& name, const QString& pin)
{
    // The chain stops at the first step that fails. It needs the creation form on show, so the
    // club must not exist yet, and it types the same PIN twice so that the form's comparison
    // passes. club() turning non-empty is what marks the stored club as loaded.
    return typeInto(run, QStringLiteral("createClubName"), name)
        && typeInto(run, QStringLiteral("createClubPin"), pin)
        && typeInto(run, QStringLiteral("createClubRepeat"), pin)
        && run.click(QStringLiteral("createClubSubmit"))
        && test::waitUntil([&] { return screen->club().has_value(); }, 10000);
}

// The share of the widget's drawn pixels in the theme's button orange.
double orangeShare(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    // A widget that drew nothing counts as wholly orange. The caller asks for a small share, so an
    // empty picture fails the check instead of passing it unnoticed.
    if (image.isNull() || image.width() == 0 || image.height() == 0) {
        return 1.0;
    }
    qsizetype orange = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may differ by up to 19, which takes in smoothed edges. A pixel of (240,
            // 100, 60) is 15, 7 and 7 away and counts; the near-white (240, 246, 252) is 139 off
            // in green and does not.
            if (std::abs(c.red() - 0xFF) < 20 && std::abs(c.green() - 0x6B) < 20
                && std::abs(c.blue() - 0x35) < 20) {
                ++orange;
            }
        }
    }
    return static_cast<double>(orange) / (static_cast<double>(image.width()) * image.height());
}

// Presses the option of that text in the open choice dialog.
bool chooseOption(ClubApp& run, const QString& dialog, const QString& text)
{
    QWidget* shown = run.waitShown<QWidget>(dialog);
    if (shown == nullptr) {
        return false;
    }
    for (QAbstractButton* option : shown->findChildren<QAbstractButton*>()) {
        // The name prefix, for instance "pickCoachDialogOption", keeps the dialog's other buttons
        // out, and the text has to match exactly. With two options of the same text the first one
        // found is pressed.
        if (option->objectName().startsWith(dialog + QStringLiteral("Option")) && option->text() == text) {
            option->click();
            return true;
        }
    }
    return false;
}

// The texts of the shown dialog's labels, its title first.
QStringList dialogTexts(ClubApp& run, const QString& dialog)
{
    QStringList texts;
    // A dialog that never appears gives an empty list, so a contains() check on the result fails
    // by itself and callers need no separate test that the dialog opened.
    if (QWidget* shown = run.waitShown<QWidget>(dialog)) {
        for (const QLabel* label : shown->findChildren<QLabel*>()) {
            texts << label->text();
        }
    }
    return texts;
}

// The club admin PIN's stored hash: PBKDF2-HMAC-SHA256 of the PIN with the salt text.
QString slowDigest(const QString& salt, const QString& pin)
{
    // Builds the whole stored form, "pbkdf2-sha256$<iterations>$<hex>", with Qt's own key
    // derivation, so the app's hashing is checked by a second calculation. The salt goes in as the
    // characters of its text and is not decoded from hex first. The 32 derived bytes become 64 hex
    // digits. The iteration count is the app's constant, so a change there is followed here.
    return QStringLiteral("pbkdf2-sha256$%1$").arg(shell::kPinIterations)
        + QString::fromLatin1(QPasswordDigestor::deriveKeyPbkdf2(
            QCryptographicHash::Sha256, pin.toUtf8(), salt.toLatin1(), shell::kPinIterations, 32)
                                  .toHex());
}

// Why the shown code is not whole and readable in the window, or nothing when it is: every
// character drawn, in order, on lines no wider than the label, the label inside the window.
QString codeNotWhole(clubs::CodeLabel* label, const QString& code, QWidget* window)
{
    const QStringList lines = label->shownLines();
    // Joining the lines without a separator must give back the code itself, so a dropped
    // character, a swapped line or a hyphen added at a break is caught. The failure text sets the
    // lines apart with "|" to show where they were broken.
    if (lines.join(QString()) != code) {
        return QStringLiteral("shown: ") + lines.join(QLatin1Char('|'));
    }
    for (const QString& line : lines) {
        if (label->fontMetrics().horizontalAdvance(line) > label->contentsRect().width()) {
            return QStringLiteral("a line wider than its %1 px: ").arg(label->contentsRect().width()) + line;
        }
    }
    // The text can fit in width and still be cut at the bottom. heightForWidth() is the height the
    // wrapped lines need at the label's present width, so a label lower than that hides part of
    // the code.
    if (label->height() < label->heightForWidth(label->width())) {
        return QStringLiteral("%1 px high for %2 lines").arg(label->height()).arg(lines.size());
    }
    // Both rectangles must share one coordinate system: the label's corner is mapped into the
    // window, whose own rect() starts at 0,0. An empty result means no fault, which lets callers
    // poll this function until the layout has settled.
    const QRect shown(label->mapTo(window, QPoint(0, 0)), label->size());
    if (!window->rect().contains(shown)) {
        return QStringLiteral("the code at %1,%2 %3 x %4 beyond the window")
            .arg(shown.x())
            .arg(shown.y())
            .arg(shown.width())
            .arg(shown.height());
    }
    return {};
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each of them. A
// slot ending in "_data" is no test: it supplies the rows for the test of the same name, which
// then runs once per row.
class TstClubAdminFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        g_guardNow = 0;
        // The guard is replaced as a whole, so wrong attempts counted in an earlier test cannot
        // lock this one. Its clock reads the global, set to 0 just before, and a test passes a
        // lock's time by adding milliseconds to it.
        attemptGuard() = AttemptGuard([] { return g_guardNow; });
    }

    void cleanup()
    {
        // By now the test's ClubApp is gone, as it is a local of the test function; that also
        // holds when a failed QVERIFY returned early. Only then are the guard on its usual clock
        // put back, the services and cloud backend reset, and the database helper and settings
        // repository taken out of the registry, so the next app registers its own.
        attemptGuard() = AttemptGuard();
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
        tarvex::test::registry().unregister<tarvex::shell::AppSettingsRepository>();
    }

    // Tries the form's refusals first, then creates the club, checks the stored PIN by recomputing
    // its hash, and reaches the same club again by Management's two buttons. The screens found
    // there load on their own, so they show what was stored and not what the first screen still
    // held.
    void theClubTabCreatesTheClubWithItsAdminPin()
    {
        ClubApp run;
        QVERIFY(run.start());
        clubs::ClubAdminScreen* screen = openClubTab(run);
        QVERIFY(screen);
        QVERIFY(!screen->club());
        auto* form = run.waitShown<clubs::CreateClubForm>(QStringLiteral("createClubForm"));
        QVERIFY(form);

        // The form's title stands over its field labels.
        int formTitle = 0;
        int fieldLabel = 0;
        for (const QLabel* label : form->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Create club")) {
                formTitle = QFontInfo(label->font()).pixelSize();
            } else if (label->text() == QStringLiteral("Club name")) {
                fieldLabel = QFontInfo(label->font()).pixelSize();
            }
        }
        // Both sizes start at 0 and are set only when a label with the expected text is found, so
        // a missing field label fails here as well. QFontInfo gives the size of the font really
        // used, which can differ from the one asked for.
        QVERIFY2(fieldLabel > 0 && formTitle > fieldLabel,
            qPrintable(QStringLiteral("%1 px over %2 px").arg(formTitle).arg(fieldLabel)));

        // The form opens ready to type the club's name.
        QLineEdit* clubName = run.waitShown<QLineEdit>(QStringLiteral("createClubName"));
        QVERIFY(clubName && test::waitUntil([&] { return clubName->hasFocus(); }));

        // Each refusal in the form's order; nothing is written meanwhile.
        const struct {
            QString name, pin, repeat, message;
        } refusals[] = {
            { QStringLiteral("   "), QStringLiteral("4812"), QStringLiteral("4812"),
                QStringLiteral("Club name is required") },
            { QStringLiteral("Riverside Air Club"), QStringLiteral("12a4"), QStringLiteral("12a4"),
                QStringLiteral("Admin PIN must be exactly 4 digits") },
            { QStringLiteral("Riverside Air Club"), QStringLiteral("4812"), QStringLiteral("4821"),
                QStringLiteral("PINs do not match") },
        };
        // Each case has a single fault, so the message can have one cause: the blank name comes
        // with good PINs, "12a4" is repeated exactly and so cannot fail as a mismatch, and 4812
        // and 4821 are both four digits. The form stays open after a refusal, which is why the
        // next case can overwrite its fields.
        for (const auto& refusal : refusals) {
            QVERIFY(typeInto(run, QStringLiteral("createClubName"), refusal.name));
            QVERIFY(typeInto(run, QStringLiteral("createClubPin"), refusal.pin));
            QVERIFY(typeInto(run, QStringLiteral("createClubRepeat"), refusal.repeat));
            QVERIFY(run.click(QStringLiteral("createClubSubmit")));
            QCOMPARE(form->error(), refusal.message);
        }
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM clubs")), QStringLiteral("0"));

        // The blanks round the name must be gone by the time it is stored and shown; the title and
        // the clubs row are compared with the trimmed name below.
        QVERIFY(typeInto(run, QStringLiteral("createClubName"), QStringLiteral(" Riverside Air Club ")));
        QVERIFY(typeInto(run, QStringLiteral("createClubPin"), QStringLiteral("4812")));
        QVERIFY(typeInto(run, QStringLiteral("createClubRepeat"), QStringLiteral("4812")));
        QVERIFY(run.click(QStringLiteral("createClubSubmit")));
        // Waiting for the club alone is not enough: the lines below go through tabBar() at once,
        // so the wait covers both.
        QVERIFY(test::waitUntil([&] { return screen->club().has_value() && screen->tabBar(); }, 10000));
        QStringList tabs;
        for (int i = 0; i < screen->tabBar()->count(); ++i) {
            tabs << screen->tabBar()->tabText(i);
        }
        QCOMPARE(tabs,
            QStringList({ QStringLiteral("ROSTER"), QStringLiteral("COACHES"), QStringLiteral("PENDING"),
                QStringLiteral("RECYCLE BIN"), QStringLiteral("AUDIT") }));
        QCOMPARE(run.text(QStringLiteral("clubAdminTitle")), QStringLiteral("Riverside Air Club"));
        // sql() gives the columns of a row joined by "|", the form the expectations in these tests
        // are written in. Nobody signs in during this test, and the owner is then recorded as
        // "local-owner".
        QCOMPARE(run.sql(QStringLiteral("SELECT name, ownerUid FROM clubs")),
            QStringLiteral("Riverside Air Club|local-owner"));
        const QString salt = run.sql(QStringLiteral("SELECT adminPinSalt FROM clubs"));
        const QString hash = run.sql(QStringLiteral("SELECT adminPinHash FROM clubs"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(salt).hasMatch());
        QCOMPARE(hash, slowDigest(salt, QStringLiteral("4812")));

        // The same PIN on a second club is stored under another salt and hash.
        auto clubs = tarvex::test::registry().lookup<clubs::ClubService>();
        // The second club goes straight through the service, as only its stored PIN matters here.
        // QCoro::waitFor() blocks until the coroutine is done, so the row exists before the PIN is
        // set on it and the queries read it.
        const clubs::Club other
            = QCoro::waitFor(clubs->createClub(QStringLiteral("Hill Club"), {}, QStringLiteral("x")));
        QCoro::waitFor(tarvex::test::registry().lookup<clubs::ClubPinVerifier>()->setAdminPin(
            other.id, QStringLiteral("4812")));
        const QString otherHash = run.sql(
            QStringLiteral("SELECT adminPinHash FROM clubs WHERE id = '") + other.id + QStringLiteral("'"));
        const QString otherSalt = run.sql(
            QStringLiteral("SELECT adminPinSalt FROM clubs WHERE id = '") + other.id + QStringLiteral("'"));
        QCOMPARE(otherHash, slowDigest(otherSalt, QStringLiteral("4812")));
        // The PIN and the iteration count are the same for both clubs and the derivation is
        // deterministic, so different hashes can only come from different salts.
        QVERIFY(otherHash != hash);

        // Management's "Club" opens the same screen, on the older of the two clubs.
        while (run.nav()->depth() > 1) {
            run.nav()->pop();
        }
        // The start screen takes a door once the pop's transition has ended.
        RoleChooserScreen* roles = nullptr;
        QVERIFY(test::waitUntil(
            [&] {
                // The door is chosen again on each pass, because a choice made during the
                // transition is lost. Once the role chooser is on top the cast gives nullptr and
                // nothing more is chosen. The inner wait is kept to 200 ms so that a lost choice
                // is soon repeated.
                if (auto* start = qobject_cast<ModeSelectionScreen*>(run.nav()->top())) {
                    start->doorChooser()->chooseDoor(1);
                }
                return (roles = run.waitForTop<RoleChooserScreen>(200)) != nullptr;
            },
            10000));
        QTest::mouseClick(roles->cardViews().at(4), Qt::LeftButton);
        QVERIFY(run.waitForTop<accounts::ManagementHub>());
        QVERIFY(run.click(QStringLiteral("managementClub")));
        auto* fromManagement = run.waitForTop<clubs::ClubAdminScreen>();
        QVERIFY(fromManagement);
        QVERIFY(test::waitUntil([&] { return !fromManagement->isLoading(); }, 10000));
        QCOMPARE(fromManagement->club()->name, QStringLiteral("Riverside Air Club"));
        // And "Coaches" the coach workspace of the same club.
        run.nav()->pop();
        QVERIFY(run.waitForTop<accounts::ManagementHub>());
        QVERIFY(run.click(QStringLiteral("managementCoaches")));
        auto* coaches = run.waitForTop<clubs::CoachWorkspaceScreen>();
        QVERIFY(coaches);
        QVERIFY(test::waitUntil([&] { return !coaches->isLoading(); }, 10000));
        QCOMPARE(coaches->club()->name, QStringLiteral("Riverside Air Club"));
        QCOMPARE(
            run.text(QStringLiteral("coachListHeading")), QStringLiteral("No coaches in this club yet."));
    }

    // Follows one club through its life as the admin sees it: members, consents, a deletion with
    // its undo, a claim code and a rename. The steps build on each other, so the order matters:
    // Anna's profile must be back from the bin before her claim code is opened, and the audit is
    // read after all of it.
    void theRosterIsRunBehindTheAdminPin()
    {
        // Declared before the app, so it captures the messages from the app's start on and is
        // destroyed after the app. The captured lines are searched for the claim code and the PIN
        // at the end.
        test::LogCapture log;
        ClubApp run;
        QVERIFY(run.start());
        const QString ana = run.addShooter(QStringLiteral("Ana"), std::nullopt);
        const QString bo = run.addShooter(QStringLiteral("Bo"), std::nullopt);
        clubs::ClubAdminScreen* screen = openClubTab(run);
        QVERIFY(screen);
        QVERIFY(typeInto(run, QStringLiteral("createClubName"), QStringLiteral("Riverside Air Club")));
        QVERIFY(typeInto(run, QStringLiteral("createClubPin"), QStringLiteral("4812")));
        QVERIFY(typeInto(run, QStringLiteral("createClubRepeat"), QStringLiteral("4812")));
        QVERIFY(run.click(QStringLiteral("createClubSubmit")));
        QVERIFY(test::waitUntil([&] { return screen->club().has_value(); }, 10000));
        const QString clubId = screen->club()->id;
        QCOMPARE(run.text(QStringLiteral("rosterEmpty")),
            QStringLiteral("No athletes in the club yet — tap \"Add players\"."));

        // A managed profile made meanwhile, then both device players added.
        const auto managed = QCoro::waitFor(
            tarvex::test::registry().lookup<clubs::ManagedProfileService>()->createManagedProfile(
                clubId, QStringLiteral("Anna K")));
        // The rest of managed is needed later too: claim.id names the button in the PENDING tab
        // and claim.token is the code its dialog has to show.
        const QString anna = managed.profileId;
        // Bo, a device player, becomes a coach; the reload brings the managed profile too.
        screen->showTab(clubs::ClubAdminScreen::coachesTab);
        // The count is taken before the click because the reload may be over by the time the test
        // looks again. Read afterwards, it would already include that reload, and the wait for a
        // larger number would run into its timeout.
        int before = screen->loadsDone();
        QVERIFY(run.click(QStringLiteral("coachesAdd")));
        // The sheet's options are addressed by position: 0 makes a device player a coach, 1
        // creates a coach who is no player, and 2 makes an invite code. The other tests use the
        // same numbers.
        QVERIFY(run.click(QStringLiteral("addCoachSheetOption0")));
        QVERIFY(chooseOption(run, QStringLiteral("pickCoachDialog"), QStringLiteral("Bo")));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
        QCOMPARE(screen->coachNames(), QStringList { QStringLiteral("Bo") });
        screen->showTab(clubs::ClubAdminScreen::rosterTab);
        QVERIFY(run.click(QStringLiteral("rosterAddPlayers")));
        QVERIFY(run.waitShown<QWidget>(QStringLiteral("addPlayersDialog")));
        QVERIFY(!run.shownChild<QAbstractButton>(QStringLiteral("addPlayersAdd"))->isEnabled());
        // Anna is a member already, so the dialog must not offer her. Bo is offered although he is
        // a coach by now, as the pick below shows: being a coach does not keep a player off the
        // roster.
        QVERIFY(!run.shownChild<QAbstractButton>(QStringLiteral("addPlayersPick_") + anna));
        QVERIFY(run.click(QStringLiteral("addPlayersPick_") + ana));
        QVERIFY(run.click(QStringLiteral("addPlayersPick_") + bo));
        QCOMPARE(run.text(QStringLiteral("addPlayersTitle")),
            QStringLiteral("Add players to the club (2 selected)"));
        // Index 1 is the club's only coach, Bo. He is also one of the two players being added, so
        // this one choice checks both that Ana is linked to him and that no link from Bo to
        // himself is made.
        run.waitShown<QComboBox>(QStringLiteral("addPlayersCoach"))->setCurrentIndex(1);
        const int loads = screen->loadsDone();
        QVERIFY(run.click(QStringLiteral("addPlayersAdd")));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > loads; }, 10000));
        QCOMPARE(screen->athleteNames(),
            QStringList({ QStringLiteral("Ana"), QStringLiteral("Anna K"), QStringLiteral("Bo") }));
        const QString both
            = QStringLiteral(" IN ('") + ana + QStringLiteral("','") + bo + QStringLiteral("')");
        const QString inClub = QStringLiteral(" AND profileId") + both;
        // roles is compared as a whole string. Bo, made a coach a moment ago, therefore counts
        // only through a row that says exactly "athlete", and the expected 2 shows that his coach
        // role did not stand in for it.
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM club_memberships WHERE roles = 'athlete' AND "
                                        "status = 'active'")
                     + inClub),
            QStringLiteral("2"));
        QCOMPARE(
            run.sql(QStringLiteral(
                        "SELECT count(*) FROM share_grants WHERE granteeType = 'club' AND revokedAt IS NULL")
                + inClub),
            QStringLiteral("2"));
        QCOMPARE(
            run.sql(QStringLiteral(
                        "SELECT count(*) FROM club_audit_log WHERE action = 'addPlayer' AND targetProfileId")
                + both),
            QStringLiteral("2"));
        QCOMPARE(run.sql(QStringLiteral("SELECT club FROM players WHERE id = '") + bo + QStringLiteral("'")),
            QStringLiteral("Riverside Air Club"));
        // The coach is linked to the other player only, as the club assigned him.
        QCOMPARE(run.sql(QStringLiteral(
                     "SELECT coachProfileId, athleteProfileId, assignedByClub FROM coach_links")),
            bo + QStringLiteral("|") + ana + QStringLiteral("|1"));

        // A row's menu stands on a panel of its own and shows its ampersand as written.
        const test::PoppedMenu rowMenu
            = test::popMenu(screen->findChild<QToolButton*>(QStringLiteral("rosterMenu_") + ana));
        QVERIFY(rowMenu.opened);
        QCOMPARE(rowMenu.opaqueShare(), 1.0);
        QVERIFY(!rowMenu.texts.isEmpty());
        // Qt reads a single "&" in an action's text as the mark of a shortcut letter and draws
        // "&&" as one ampersand. The text as stored must therefore hold two for the user to see
        // one.
        QCOMPARE(rowMenu.texts.first(), QStringLiteral("View profile && sessions"));

        // Consents recorded from the roster: a guardian's for Ana, and Bo's own once the database takes it.
        // The amber line is a plain line of text, not drawn on the theme's orange button.
        auto* consentLine = run.waitShown<QPushButton>(QStringLiteral("rosterConsent_") + ana);
        QVERIFY(consentLine);
        // The limit is a small share and not zero, since the line's own amber letters may have
        // some pixels within the colour tolerance. A filled orange button would be far above it.
        QVERIFY(orangeShare(consentLine) < 0.05);
        // Each athlete's card leads with a painted person sign, not an emoji inside the name.
        auto* anaCard = run.waitShown<QWidget>(QStringLiteral("rosterAthlete_") + ana);
        QVERIFY(anaCard);
        QCOMPARE(anaCard->findChild<QLabel*>(QStringLiteral("rosterSign"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::person, QColor(0xF0, 0xF6, 0xFC), 18).pixmap(18, 18).toImage());
        // 0xD83D is the first UTF-16 half of many emoji; U+1F464, for example, is stored as D83D
        // DC64. Looking at the first QChar is thus enough to notice a name that starts with such a
        // sign.
        QVERIFY(!anaCard->findChild<QLabel*>(QStringLiteral("rosterName"))->text().startsWith(QChar(0xD83D)));
        QVERIFY(run.click(QStringLiteral("rosterConsent_") + ana));
        QVERIFY(run.click(QStringLiteral("consentChooserOption1")));
        QCOMPARE(run.text(QStringLiteral("consentTitle")), QStringLiteral("Guardian consent"));
        QVERIFY(run.click(QStringLiteral("consentCheck")));
        QVERIFY(typeInto(run, QStringLiteral("consentGuardianName"), QStringLiteral("  Mum ")));
        // Ticked and named, the guardian's consent still lacks the relation, so it cannot be
        // confirmed yet. Filling in that last field enables the button. Both texts are typed with
        // blanks round them and must be stored without.
        QVERIFY(!run.shownChild<QAbstractButton>(QStringLiteral("consentConfirm"))->isEnabled());
        QVERIFY(typeInto(run, QStringLiteral("consentGuardianRelation"), QStringLiteral(" mother ")));
        before = screen->loadsDone();
        QVERIFY(run.click(QStringLiteral("consentConfirm")));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
        QVERIFY(!run.shownChild<QAbstractButton>(QStringLiteral("rosterConsent_") + ana));
        QCOMPARE(run.sql(QStringLiteral(
                     "SELECT guardianName, guardianRelation, revokedAt IS NULL FROM sync_consents")),
            QStringLiteral("Mum|mother|1"));
        // The trigger makes SQLite abort the insert, so the failure comes from the real database
        // and passes through the app's usual error path. It has to be dropped again before the
        // retry.
        run.execute(
            QStringLiteral("CREATE TRIGGER refuse_consent BEFORE INSERT ON sync_consents BEGIN SELECT "
                           "RAISE(ABORT, 'disk full'); END"));
        QVERIFY(run.click(QStringLiteral("rosterConsent_") + bo));
        QVERIFY(run.click(QStringLiteral("consentChooserOption0")));
        QVERIFY(run.click(QStringLiteral("consentCheck")));
        QVERIFY(run.click(QStringLiteral("consentConfirm")));
        QCOMPARE(run.text(QStringLiteral("consentFailure")),
            QStringLiteral("Could not save the consent. Try again."));
        // After the failure the dialog stays open and can still be left. The retry presses confirm
        // in that same dialog without ticking the box again, so the earlier entry has to survive
        // the failed save.
        QVERIFY(run.shownChild<QAbstractButton>(QStringLiteral("consentNotNow"))->isEnabled());
        run.execute(QStringLiteral("DROP TRIGGER refuse_consent"));
        before = screen->loadsDone();
        QVERIFY(run.click(QStringLiteral("consentConfirm")));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
        QVERIFY(!run.shownChild<QAbstractButton>(QStringLiteral("rosterConsent_") + bo));
        // A consent without a guardian's name is the athlete's own. Exactly one row shows that the
        // aborted attempt left nothing behind and that the retry wrote once.
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM sync_consents WHERE guardianName IS NULL")),
            QStringLiteral("1"));

        // Deleting the managed profile: three wrong PINs lock, the right one is refused meanwhile.
        QVERIFY(chooseRosterAction(screen, anna, QStringLiteral("remove")));
        QVERIFY(run.click(QStringLiteral("removeOrDeleteDialogOption1")));
        QCOMPARE(run.text(QStringLiteral("adminGateTitle")), QStringLiteral("Confirm: Delete Anna K"));
        // Nobody is signed in here, so the gate offers the PIN as its only way. The cloud test
        // below signs in and uses the other one.
        QVERIFY(!run.shownChild<QAbstractButton>(QStringLiteral("adminGateReauth")));
        QVERIFY(run.click(QStringLiteral("adminGatePin")));
        // The pad stays open between the attempts. The third wrong PIN still shows as a count,
        // "Wrong PIN (3 of 3)"; the lock becomes visible with the attempt after it.
        for (int wrong = 1; wrong <= 3; ++wrong) {
            QVERIFY(typePin(run, QStringLiteral("1111")));
            QCOMPARE(padMessage(run), QStringLiteral("Wrong PIN (%1 of 3)").arg(wrong));
        }
        // The guard's clock goes from 0 to 10 000 ms. Of the 30 s lock 20 s remain, which is the
        // number the pad must name, and even the right PIN is refused until they are over.
        g_guardNow += 10'000;
        QVERIFY(typePin(run, QStringLiteral("4812")));
        QCOMPARE(padMessage(run), QStringLiteral("Locked — try again in 20 s"));
        QVERIFY(run.click(QStringLiteral("pinPadCancel")));
        // That nothing happens cannot be waited for by a condition, so the test gives a deletion
        // wrongly started some real time to reach the database before it counts.
        QTest::qWait(200);
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM club_profile_deletions")), QStringLiteral("0"));

        // After the wait the right PIN moves the profile to the recycle bin; UNDO brings it back.
        g_guardNow += 21'000;
        QVERIFY(chooseRosterAction(screen, anna, QStringLiteral("remove")));
        QVERIFY(run.click(QStringLiteral("removeOrDeleteDialogOption1")));
        QVERIFY(run.click(QStringLiteral("adminGatePin")));
        // Taken here, after the pad has opened, because typing the right PIN is what starts the
        // deletion and the reload that follows it.
        before = screen->loadsDone();
        QVERIFY(typePin(run, QStringLiteral("4812")));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
        QCOMPARE(screen->athleteNames(), QStringList({ QStringLiteral("Ana"), QStringLiteral("Bo") }));
        // The date is read from the stored row, the first ten characters of its ISO time being the
        // day. The expected text then holds on whatever day the test runs and does not depend on
        // how long the bin keeps a profile.
        const QString purgeDate
            = run.sql(QStringLiteral("SELECT substr(purgeAfter, 1, 10) FROM club_profile_deletions"));
        QCOMPARE(screen->recycleBinTexts(),
            QStringList { QStringLiteral("Anna K · Deletes permanently after ") + purgeDate });
        screen->showTab(clubs::ClubAdminScreen::recycleBinTab);
        before = screen->loadsDone();
        // Undo asks for no PIN: the reload comes right after the click. Only the deletion itself
        // went through the gate.
        QVERIFY(run.click(QStringLiteral("recycleBinUndo_") + anna));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
        QVERIFY(screen->recycleBinTexts().isEmpty());
        QVERIFY(screen->athleteNames().contains(QStringLiteral("Anna K")));

        // The claim code opens only after the gate.
        screen->showTab(clubs::ClubAdminScreen::pendingTab);
        const QString qr = QStringLiteral("pendingClaimQr_") + managed.claim.id;
        QVERIFY(run.click(qr));
        QVERIFY(run.waitShown<QWidget>(QStringLiteral("adminGate")));
        // Dismissing the gate must count as a refusal. After the wait neither the code nor a PIN
        // pad may be on show; the same button then opens the code once the PIN has been given.
        test::openOverlay(run.app->window)->dismiss();
        QTest::qWait(300);
        QVERIFY(!run.shownChild<QWidget>(QStringLiteral("codeDialog")));
        QVERIFY(!run.shownChild<QWidget>(QStringLiteral("pinPad")));
        QVERIFY(run.click(qr));
        QVERIFY(run.click(QStringLiteral("adminGatePin")));
        QVERIFY(typePin(run, QStringLiteral("4812")));
        auto* code = run.waitShown<clubs::CodePanel>(QStringLiteral("codePanel"));
        QVERIFY(code);
        QCOMPARE(code->code(), managed.claim.token);
        QCOMPARE(run.text(QStringLiteral("codePanelText")), managed.claim.token);
        QCOMPARE(run.text(QStringLiteral("codeDialogTitle")), QStringLiteral("Claim code — Anna K"));
        {
            const QLabel* title = run.shownChild<QLabel>(QStringLiteral("codeDialogTitle"));
            QVERIFY2(title->x() >= 20 && title->y() >= 16,
                qPrintable(QStringLiteral("title at %1,%2").arg(title->x()).arg(title->y())));
        }
        QVERIFY(run.click(QStringLiteral("codeDialogDone")));

        // Renamed behind the gate; the re-stamp counts the members that lost the name. The rename
        // is the kit's painted pencil.
        QVERIFY(drawsRowSign(
            run, QStringLiteral("clubAdminRename"), shell::KitIcon::pencil, QColor(0xF0, 0xF6, 0xFC)));
        QVERIFY(run.click(QStringLiteral("clubAdminRename")));
        QVERIFY(run.click(QStringLiteral("adminGatePin")));
        QVERIFY(typePin(run, QStringLiteral("4812")));
        QVERIFY(run.answerDialog(QStringLiteral("renameClubDialog"), QStringLiteral("Hill Air Club")));
        QVERIFY(run.snackShows(
            QStringLiteral("Renamed to Hill Air Club — club name stamped on all active members")));
        QVERIFY(test::waitUntil(
            [&] { return run.text(QStringLiteral("clubAdminTitle")) == QStringLiteral("Hill Air Club"); }));
        QCOMPARE(
            run.sql(QStringLiteral("SELECT name FROM clubs WHERE id = '") + clubId + QStringLiteral("'")),
            QStringLiteral("Hill Air Club"));
        // One member's stamp is spoiled directly in the database while the others keep the name
        // from the rename. The message must say 1, so re-stamping has to count the rows it changed
        // and not the members it looked at.
        run.execute(
            QStringLiteral("UPDATE players SET club = 'Old' WHERE id = '") + ana + QStringLiteral("'"));
        screen->showTab(clubs::ClubAdminScreen::rosterTab);
        QVERIFY(run.clickPastSnack(QStringLiteral("rosterRestamp")));
        QVERIFY(run.snackShows(QStringLiteral("Stamped \"Hill Air Club\" on 1 member(s)")));

        // The audit lists the actions, newest first; no code or PIN was printed anywhere.
        const QStringList audit = screen->auditTexts();
        QVERIFY(audit.contains(QStringLiteral("addPlayer — Ana")));
        QVERIFY(audit.contains(QStringLiteral("deleteManaged — Anna K")));
        // The part after the dash is the target's name. A rename concerns the club and no profile,
        // so its line ends after the dash and the blank.
        QCOMPARE(audit.front(), QStringLiteral("rename_club — "));
        const QString details
            = run.sql(QStringLiteral("SELECT group_concat(coalesce(detail, ''), ' ') FROM club_audit_log"));
        const QString printed = log.lines().join(QLatin1Char('\n'));
        // Both secrets are looked for in both places: the captured log lines and the details of
        // the audit rows joined into one text. The failure message names the secret that turned
        // up.
        for (const QString& secret : { managed.claim.token, QStringLiteral("4812") }) {
            QVERIFY2(!test::showsInClear(printed, secret), qPrintable(secret));
            QVERIFY2(!test::showsInClear(details, secret), qPrintable(secret));
        }
    }
    void aRosterRowsMenuStandsOnItsOwnPanel_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    // A roster row's menu hides the rows behind it, opens inside the window and shows its
    // ampersand as written, at both desktop sizes.
    void aRosterRowsMenuStandsOnItsOwnPanel()
    {
        QFETCH(QSize, size);
        ClubApp run(size);
        QVERIFY(run.start());
        // A window manager or a layout may not grant the requested size. Without this check the
        // test could pass at another size than the one its row names.
        QCOMPARE(run.app->window.size(), size);
        const QString ana = run.addShooter(QStringLiteral("Ana"), std::nullopt);
        clubs::ClubAdminScreen* screen = openClubTab(run);
        QVERIFY(screen);
        QVERIFY(createClubInForm(run, screen, QStringLiteral("Riverside Air Club"), QStringLiteral("4812")));
        QVERIFY(run.click(QStringLiteral("rosterAddPlayers")));
        QVERIFY(run.waitShown<QWidget>(QStringLiteral("addPlayersDialog")));
        QVERIFY(run.click(QStringLiteral("addPlayersPick_") + ana));
        const int loads = screen->loadsDone();
        QVERIFY(run.click(QStringLiteral("addPlayersAdd")));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > loads; }, 10000));
        QToolButton* opener = nullptr;
        QVERIFY(test::waitUntil([&] {
            opener = screen->findChild<QToolButton*>(QStringLiteral("rosterMenu_") + ana);
            return opener != nullptr && opener->isVisible();
        }));
        const test::PoppedMenu menu = test::popMenu(opener);
        QVERIFY(menu.opened);
        QCOMPARE(menu.opaqueShare(), 1.0);
        QVERIFY(!menu.texts.isEmpty());
        QCOMPARE(menu.texts.first(), QStringLiteral("View profile && sessions"));
        // A popup menu is a window of its own and its geometry is in screen coordinates, so the
        // app window's rectangle is mapped to the screen as well before the two are compared.
        const QRect window(run.app->window.mapToGlobal(QPoint(0, 0)), run.app->window.size());
        QVERIFY2(window.contains(menu.geometry),
            qPrintable(QStringLiteral("menu at %1,%2 beside a window at %3,%4 of %5 x %6")
                           .arg(menu.geometry.x())
                           .arg(menu.geometry.y())
                           .arg(window.x())
                           .arg(window.y())
                           .arg(window.width())
                           .arg(window.height())));
    }

    void aCoachInviteCodeStaysWholeInANarrowWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("820 x 700") << QSize(820, 700);
        QTest::newRow("640 x 700") << QSize(640, 700);
    }

    // The coach invite's code is wider than a dialog: it held its dialog to the code's width, which
    // a window narrower than about 820 px cut. In the dialog and in the PENDING list it breaks onto
    // further lines instead, every character kept, the copy button clear beside it.
    void aCoachInviteCodeStaysWholeInANarrowWindow()
    {
        QFETCH(QSize, size);
        ClubApp run(size);
        QVERIFY(run.start());
        QCOMPARE(run.app->window.size(), size);
        clubs::ClubAdminScreen* screen = openClubTab(run);
        QVERIFY(screen);
        QVERIFY(createClubInForm(run, screen, QStringLiteral("Riverside Air Club"), QStringLiteral("4812")));
        // A layout whose contents need more room can push its window wider. The size is checked
        // again now that the club's pages are shown, as a widened window would make the narrow
        // rows of this test prove nothing.
        QCOMPARE(run.app->window.size(), size);
        screen->showTab(clubs::ClubAdminScreen::coachesTab);
        int before = screen->loadsDone();
        QVERIFY(run.click(QStringLiteral("coachesAdd")));
        QVERIFY(run.click(QStringLiteral("addCoachSheetOption2")));
        auto* panel = run.waitShown<clubs::CodePanel>(QStringLiteral("codePanel"));
        QVERIFY(panel);
        const QString code = panel->code();
        QVERIFY(clubs::ClubInviteCode::parse(code).has_value());
        auto* text = panel->findChild<clubs::CodeLabel*>(QStringLiteral("codePanelText"));
        auto* copy = panel->findChild<QPushButton*>(QStringLiteral("codePanelCopy"));
        QVERIFY(text && copy);
        QWidget* window = &run.app->window;
        QString fault;
        // The label gets its final width over several passes of the event loop, so the check is
        // repeated until it finds no fault. The last reason stays in fault and becomes the failure
        // message.
        QVERIFY2(test::waitUntil([&] {
            fault = codeNotWhole(text, code, window);
            return fault.isEmpty();
        }),
            qPrintable(fault));
        // text() must still be the plain code although the label shows it on several lines: the
        // breaks belong to the drawing and never enter the value.
        QCOMPARE(text->text(), code);
        // Wider than a dialog is, the code takes more than one line at every size.
        QVERIFY(text->shownLines().size() > 1);
        const QRect copyRect(copy->mapTo(window, QPoint(0, 0)), copy->size());
        QVERIFY(window->rect().contains(copyRect));
        // Both rectangles are in window coordinates, so the test sees a real overlap. An
        // intersection would mean that the wrapped code runs under the button.
        QVERIFY(!copyRect.intersects(QRect(text->mapTo(window, QPoint(0, 0)), text->size())));
        // The copy button still hands over the whole code.
        copy->click();
        // The fixture's browser object records what was put on the clipboard. Equality with the
        // code also shows that no line break from the display went along.
        QCOMPARE(run.browser->clipboard, code);
        QVERIFY(run.click(QStringLiteral("codeDialogDone")));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));

        // Listed under PENDING, the same code keeps to the window as well.
        screen->showTab(clubs::ClubAdminScreen::pendingTab);
        clubs::CodeLabel* listed = nullptr;
        QVERIFY2(test::waitUntil([&] {
            // The label is looked up anew on each pass, since reloading the list may put another
            // label in the place of the one found before.
            listed = run.waitShown<clubs::CodeLabel>(QStringLiteral("pendingInviteCode"));
            fault = listed ? codeNotWhole(listed, code, window) : QStringLiteral("not listed");
            return fault.isEmpty();
        }),
            qPrintable(fault));
    }

    // Follows a coach from creation to daily work: the sheet and its checks, the head-coach switch
    // behind the admin PIN, then the "Coaches" tab, where Kim enters with his own PIN, links Ana
    // with hers, writes session notes and creates an athlete. Later parts use rows made earlier,
    // such as Kim's id and the link to Ana.
    void coachesAreMadeAndPickThemselvesWithTheirOwnPin()
    {
        ClubApp run;
        QVERIFY(run.start());
        const QString ana = run.addShooter(QStringLiteral("Ana"), std::nullopt);
        clubs::ClubAdminScreen* screen = openClubTab(run);
        QVERIFY(screen);
        QVERIFY(createClubInForm(run, screen, QStringLiteral("Riverside Air Club"), QStringLiteral("4812")));
        const QString clubId = screen->club()->id;
        screen->showTab(clubs::ClubAdminScreen::coachesTab);

        // "New coach" refuses a PIN that is not four digits and takes no fifth digit.
        const auto newCoach = [&](const QString& name, const QString& pin) {
            // True says that the dialog was filled in and sent, not that a coach was made. The
            // refused PINs below return true as well and are told apart by the snack bar's message
            // and the count of coach rows.
            return run.click(QStringLiteral("coachesAdd"))
                && run.click(QStringLiteral("addCoachSheetOption1"))
                && typeInto(run, QStringLiteral("newCoachDialogName"), name)
                && typeInto(run, QStringLiteral("newCoachDialogPin"), pin)
                && run.click(QStringLiteral("newCoachDialogCreate"));
        };
        // The "Create new coach" option's subtitle wraps within the sheet and is drawn whole.
        QVERIFY(run.click(QStringLiteral("coachesAdd")));
        auto* option = run.waitShown<QPushButton>(QStringLiteral("addCoachSheetOption1"));
        QVERIFY(option);
        auto* subtitle = option->findChild<QLabel*>(QStringLiteral("choiceOptionSubtitle"));
        QVERIFY(subtitle);
        QCOMPARE(subtitle->text(),
            QStringLiteral("A coach who is not a player — coach role only, never appears in rosters"));
        // Before the first layout the label has no width and heightForWidth() would say nothing
        // useful. Once it has one, the label must be at least as high as its wrapped text needs.
        QVERIFY(test::waitUntil([&] { return subtitle->width() > 0; }));
        QVERIFY(subtitle->height() >= subtitle->heightForWidth(subtitle->width()));
        QVERIFY(subtitle->geometry().right() < option->width());
        QVERIFY(option->mapTo(option->window(), QPoint(option->width(), 0)).x() <= option->window()->width());
        // The sheet keeps room round its title and ways, clear of the card's edge.
        {
            QWidget* sheet = run.waitShown<QWidget>(QStringLiteral("addCoachSheet"));
            QVERIFY(sheet);
            // findChildren() lists the labels in the order they were added, which puts the title
            // first. value(0) gives nullptr for an empty list, where at(0) would assert, and the
            // next line tests for it.
            const QLabel* title = sheet->findChildren<QLabel*>().value(0);
            QVERIFY(title && title->text() == QStringLiteral("Add coach"));
            QVERIFY2(title->x() >= 20 && title->y() >= 16,
                qPrintable(QStringLiteral("title at %1,%2").arg(title->x()).arg(title->y())));
        }
        // Each way leads with its sign: a person, a person to add, a code to scan.
        QVERIFY(static_cast<clubs::ChoiceOption*>(option)->hasSign());
        // Option 1 is missing from this list because it is the two-line ChoiceOption, checked
        // through hasSign() just above. The other two carry an ordinary button icon that can be
        // compared as a picture.
        const QList<std::pair<int, shell::KitIcon>> oneLineWays { { 0, shell::KitIcon::person },
            { 2, shell::KitIcon::qrCode } };
        for (const auto& [index, sign] : oneLineWays) {
            auto* way
                = run.waitShown<QPushButton>(QStringLiteral("addCoachSheetOption") + QString::number(index));
            QVERIFY(way);
            QCOMPARE(way->icon().pixmap(way->iconSize()).toImage(),
                shell::kitIcon(sign, shell::appDialogColours::onSurface).pixmap(way->iconSize()).toImage());
            // The one-line ways start at the left, as the two-line one does: the first ink of the
            // row lies within its first 48 px.
            const QImage row = way->grab().toImage();
            // The colour near the left edge at half height stands for the button's face. Ink is
            // the first column holding a pixel whose lightness differs from it by more than 60, so
            // faint shading does not count. firstInk starts at the row's width, and a wide row on
            // which nothing was drawn therefore fails the limit too.
            const QColor face = row.pixelColor(2, row.height() / 2);
            int firstInk = row.width();
            for (int x = 0; x < row.width() && firstInk == row.width(); ++x) {
                for (int y = 0; y < row.height(); ++y) {
                    const QColor c = row.pixelColor(x, y);
                    if (std::abs(c.lightness() - face.lightness()) > 60) {
                        firstInk = x;
                        break;
                    }
                }
            }
            QVERIFY2(firstInk < 48,
                qPrintable(QStringLiteral("first ink at %1 of %2").arg(firstInk).arg(row.width())));
        }
        test::openOverlay(run.app->window)->dismiss();
        QVERIFY(test::waitUntil(
            [&] { return run.shownChild<QWidget>(QStringLiteral("addCoachSheet")) == nullptr; }));
        for (const QString& pin : { QStringLiteral("123"), QStringLiteral("12a4") }) {
            QVERIFY(newCoach(QStringLiteral("Kim"), pin));
            QVERIFY(run.snackShows(QStringLiteral("Coach needs a name and a 4-digit PIN")));
            // Both refusals show the same sentence. Without hiding the first, the second check
            // could be met by the message still on show from the first.
            run.messenger()->hideCurrent();
        }
        QVERIFY(run.click(QStringLiteral("coachesAdd")) && run.click(QStringLiteral("addCoachSheetOption1")));
        // setText() keeps to a field's maximum length, so the fifth digit is dropped on entry and
        // "1234" is left. The dialog is then cancelled, and the count below confirms that none of
        // these attempts made a coach.
        QVERIFY(typeInto(run, QStringLiteral("newCoachDialogPin"), QStringLiteral("12345")));
        QCOMPARE(
            run.shownChild<QLineEdit>(QStringLiteral("newCoachDialogPin"))->text(), QStringLiteral("1234"));
        QVERIFY(run.click(QStringLiteral("newCoachDialogCancel")));
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM club_memberships WHERE roles = 'coach'")),
            QStringLiteral("0"));

        int before = screen->loadsDone();
        QVERIFY(newCoach(QStringLiteral(" Kim "), QStringLiteral("2580")));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
        QCOMPARE(screen->coachNames(), QStringList { QStringLiteral("Kim") });
        const QString kim = run.sql(QStringLiteral("SELECT id FROM players WHERE name = 'Kim'"));
        const QString kimsPin
            = run.sql(QStringLiteral("SELECT pin FROM players WHERE id = '") + kim + QStringLiteral("'"));
        // The PIN must not be stored as typed. Since the stored form is not the digits themselves,
        // the app's own comparison is used to show that 2580 still opens it.
        QVERIFY(kimsPin != QStringLiteral("2580"));
        QVERIFY(players::playerPinMatches(kimsPin, QStringLiteral("2580")));
        QCOMPARE(run.sql(QStringLiteral("SELECT coachScope FROM club_memberships WHERE profileId = '") + kim
                     + QStringLiteral("'")),
            QStringLiteral("assigned"));

        // The head-coach switch refused by the gate stays off.
        before = screen->loadsDone();
        QVERIFY(run.click(QStringLiteral("coachHead_") + kim));
        QCOMPARE(run.text(QStringLiteral("adminGateTitle")), QStringLiteral("Confirm: Make Kim head coach"));
        // The click has already flipped the check box on the screen. Dismissing the gate must
        // therefore bring a reload that rebuilds the row from the database, and the test waits for
        // it before it looks at the box again.
        test::openOverlay(run.app->window)->dismiss();
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
        QVERIFY(!run.waitShown<QCheckBox>(QStringLiteral("coachHead_") + kim)->isChecked());
        QCOMPARE(run.sql(QStringLiteral("SELECT coachScope FROM club_memberships WHERE profileId = '") + kim
                     + QStringLiteral("'")),
            QStringLiteral("assigned"));

        // Passed, the switch makes him head coach and back.
        const QString kimsScope
            = QStringLiteral("SELECT coachScope FROM club_memberships WHERE profileId = '") + kim
            + QStringLiteral("'");
        // Taking the role away needs the admin PIN as much as giving it, and the gate's title
        // names the direction. The box is looked up again after each change, because the reload
        // may have replaced the row.
        for (const bool on : { true, false }) {
            before = screen->loadsDone();
            QVERIFY(run.click(QStringLiteral("coachHead_") + kim));
            QCOMPARE(run.text(QStringLiteral("adminGateTitle")),
                on ? QStringLiteral("Confirm: Make Kim head coach")
                   : QStringLiteral("Confirm: Remove head coach from Kim"));
            QVERIFY(run.click(QStringLiteral("adminGatePin")));
            QVERIFY(typePin(run, QStringLiteral("4812")));
            QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
            QCOMPARE(run.waitShown<QCheckBox>(QStringLiteral("coachHead_") + kim)->isChecked(), on);
            QCOMPARE(run.sql(kimsScope), on ? QStringLiteral("allClub") : QStringLiteral("assigned"));
        }
        // The inner query sorts by time first, as group_concat() promises no order of its own. Two
        // entries are expected in all, so the switch refused at the gate earlier must not have
        // been logged.
        QCOMPARE(
            run.sql(QStringLiteral("SELECT group_concat(detail, ' ') FROM (SELECT detail FROM club_audit_log "
                                   "WHERE action = 'head_coach_change' ORDER BY createdAt)")),
            QStringLiteral(R"({"headCoach":true} {"headCoach":false})"));

        // The hub's "Coaches" tab: Kim picks himself with his PIN.
        clubs::CoachWorkspaceScreen* coachDoor = openCoachesTab(run);
        QVERIFY(coachDoor);
        QCOMPARE(coachDoor->coachNames(), QStringList { QStringLiteral("Kim") });
        QVERIFY(run.click(QStringLiteral("coachPick_") + kim));
        QCOMPARE(run.text(QStringLiteral("pinPadTitle")), QStringLiteral("Coach PIN — Kim"));
        // The pad's title stands over its message line.
        const int padTitleSize
            = QFontInfo(run.waitShown<QLabel>(QStringLiteral("pinPadTitle"))->font()).pixelSize();
        const int padMessageSize
            = QFontInfo(run.waitShown<QLabel>(QStringLiteral("pinPadMessage"))->font()).pixelSize();
        QVERIFY2(padTitleSize > padMessageSize,
            qPrintable(QStringLiteral("%1 px over %2 px").arg(padTitleSize).arg(padMessageSize)));
        QVERIFY(typePin(run, QStringLiteral("2580")));
        QVERIFY(test::waitUntil([&] { return coachDoor->chosenCoach().has_value(); }));
        QCOMPARE(coachDoor->titleText(), QStringLiteral("Coach — Kim"));
        QCOMPARE(run.text(QStringLiteral("coachNoAthletes")),
            QStringLiteral("No athletes yet — tap \"Add athlete\"."));

        // The sheet says what each way asks of whom; the list it opens asks for the player.
        QVERIFY(run.click(QStringLiteral("coachAddAthlete")));
        // The position in this list is the option's number on the sheet, so the order of the
        // entries matters.
        const QList<std::pair<QString, QString>> ways {
            { QStringLiteral("Link existing player"), QStringLiteral("The player confirms with THEIR pin") },
            { QStringLiteral("Create new athlete"),
                QStringLiteral("Managed profile \u2014 claimable later via code") },
        };
        for (qsizetype i = 0; i < ways.size(); ++i) {
            auto* way = run.waitShown<clubs::ChoiceOption>(
                QStringLiteral("addAthleteSheetOption") + QString::number(i));
            QVERIFY(way);
            QCOMPARE(way->accessibleName(), ways.at(i).first);
            QCOMPARE(way->subtitle(), ways.at(i).second);
            QVERIFY(way->hasSign());
        }
        // Its title stands over the ways' lines.
        QWidget* sheet = run.waitShown<QWidget>(QStringLiteral("addAthleteSheet"));
        QVERIFY(sheet);
        const QLabel* sheetTitle = sheet->findChildren<QLabel*>().value(0);
        QVERIFY(sheetTitle && sheetTitle->text() == QStringLiteral("Add athlete"));
        const int titleSize = QFontInfo(sheetTitle->font()).pixelSize();
        const int lineSize
            = QFontInfo(sheet->findChild<QLabel*>(QStringLiteral("choiceOptionSubtitle"))->font())
                  .pixelSize();
        QVERIFY2(titleSize > lineSize,
            qPrintable(QStringLiteral("%1 px over %2 px").arg(titleSize).arg(lineSize)));
        QVERIFY(run.click(QStringLiteral("addAthleteSheetOption0")));
        QVERIFY(run.waitShown<QWidget>(QStringLiteral("linkPlayerDialog")));
        QVERIFY(
            dialogTexts(run, QStringLiteral("linkPlayerDialog")).contains(QStringLiteral("Pick the player")));
        test::openOverlay(run.app->window)->dismiss();
        QVERIFY(
            test::waitUntil([&] { return !run.shownChild<QWidget>(QStringLiteral("linkPlayerDialog")); }));

        // Ana confirms the link with her own PIN; closing the pad keeps the count.
        const auto openAnasPad = [&] {
            // The pad's title is part of the condition: the lambda is true only if the pad
            // addresses Ana, whose PIN is asked for, and not the coach who holds the tablet.
            return run.click(QStringLiteral("coachAddAthlete"))
                && run.click(QStringLiteral("addAthleteSheetOption0"))
                && chooseOption(run, QStringLiteral("linkPlayerDialog"), QStringLiteral("Ana"))
                && run.text(QStringLiteral("pinPadTitle"))
                == QStringLiteral("Hand the tablet to Ana\nConfirm with YOUR pin");
        };
        QVERIFY(openAnasPad());
        // Two wrong PINs, then the pad is closed and opened anew. The count is kept outside the
        // pad, so the next wrong one is the third and locks for 30 s. A count starting afresh with
        // the pad would show "Wrong PIN (1 of 3)" there and allow endless tries.
        QVERIFY(typePin(run, QStringLiteral("1111")));
        QVERIFY(typePin(run, QStringLiteral("1112")));
        QCOMPARE(padMessage(run), QStringLiteral("Wrong PIN (2 of 3)"));
        QVERIFY(run.click(QStringLiteral("pinPadCancel")));
        QVERIFY(openAnasPad());
        QVERIFY(typePin(run, QStringLiteral("1113")));
        QCOMPARE(padMessage(run), QStringLiteral("Locked — try again in 30 s"));
        QVERIFY(run.click(QStringLiteral("pinPadCancel")));
        QVERIFY(openAnasPad());
        // 2468 is Ana's right PIN. It must be refused while the lock lasts, otherwise the lock
        // would only hold up wrong guesses and tell a guesser when the digits are right.
        QVERIFY(typePin(run, QStringLiteral("2468")));
        QVERIFY(padMessage(run).startsWith(QStringLiteral("Locked")));
        QVERIFY(run.click(QStringLiteral("pinPadCancel")));
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM coach_links")), QStringLiteral("0"));
        // The clock stood at 0 when the lock began, so 31 000 ms is just past its 30 s and the
        // same PIN is accepted now.
        g_guardNow += 31'000;
        before = coachDoor->loadsDone();
        QVERIFY(openAnasPad());
        QVERIFY(typePin(run, QStringLiteral("2468")));
        QVERIFY(test::waitUntil([&] { return coachDoor->loadsDone() > before; }, 10000));
        QCOMPARE(coachDoor->athleteNames(), QStringList { QStringLiteral("Ana") });
        // The last column is 0 because coach and athlete made this link themselves. A link set by
        // the admin from the roster has 1 there, as the roster test expects.
        QCOMPARE(run.sql(QStringLiteral(
                     "SELECT coachProfileId, athleteProfileId, clubId, assignedByClub FROM coach_links")),
            kim + QStringLiteral("|") + ana + QStringLiteral("|") + clubId + QStringLiteral("|0"));
        QCOMPARE(run.sql(QStringLiteral("SELECT granteeType, granteeId FROM share_grants WHERE profileId = '")
                     + ana + QStringLiteral("'")),
            QStringLiteral("coach|") + kim);

        // One of Ana's sessions from "my athletes": its notes, a new one, and the full report.
        tarvex::test::registerReportPages(tarvex::test::registry());
        training::Session session = clubSession(ana, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), 0, 3);
        // 97.26 tells rounding from cutting: the row must show 97.3, where cutting after one
        // decimal would give 97.2.
        session.totalScore = 97.26;
        QCoro::waitFor(
            tarvex::test::registry().lookup<training::SessionStore>()->saveSessionCritical(session));
        // Linking Ana rebuilt the list, whose new rows are shown on a later pass of the event loop.
        QAbstractButton* openAna = run.waitShown<QAbstractButton>(QStringLiteral("coachOpenAthlete_") + ana);
        QVERIFY(openAna);
        QVERIFY(!openAna->icon().isNull());
        QVERIFY(openAna->text().endsWith(QStringLiteral("  ›")));
        QVERIFY(run.click(QStringLiteral("coachOpenAthlete_") + ana));
        auto* sessions = run.waitForTop<clubs::CoachAthleteSessionsScreen>();
        QVERIFY(sessions);
        QVERIFY(run.waitShown<QAbstractButton>(QStringLiteral("coachSession_") + session.id)
                    ->text()
                    .startsWith(QStringLiteral("60 Shot Match — 97.3\n2026-03-02 09:00:00")));
        // The row ends in a chevron, clear of its two lines of text.
        {
            auto* row = run.waitShown<QAbstractButton>(QStringLiteral("coachSession_") + session.id);
            auto* chevron = row->findChild<QLabel*>(QStringLiteral("coachSessionChevron"));
            QVERIFY(chevron && !chevron->pixmap().isNull());
            QVERIFY(test::waitUntil([&] { return chevron->isVisible() && chevron->width() > 0; }));
            QVERIFY(chevron->geometry().right() < row->width());
            // The sign must begin in the last quarter of the row. On a row 800 px wide that is
            // beyond 600 px.
            QVERIFY(chevron->geometry().left() > row->width() * 3 / 4);
        }
        for (const QString& note :
            { QStringLiteral("   "), QStringLiteral(" Steady hold "), QStringLiteral("Follow through") }) {
            QVERIFY(run.click(QStringLiteral("coachSession_") + session.id));
            // The sheet's one field is ready to type the note in.
            QLineEdit* noteField = run.waitShown<QLineEdit>(QStringLiteral("coachNoteField"));
            QVERIFY(noteField && test::waitUntil([&] { return noteField->hasFocus(); }));
            QVERIFY(typeInto(run, QStringLiteral("coachNoteField"), note));
            QVERIFY(run.click(QStringLiteral("coachNoteSave")));
            // A note of blanks is refused by leaving the sheet open, so the test has to close it
            // itself before the next note. After a real note the sheet closes on its own, and the
            // wait below covers both cases.
            if (note.trimmed().isEmpty()) {
                // Nothing to save: the sheet stays.
                QTest::qWait(200);
                QVERIFY(run.shownChild<QWidget>(QStringLiteral("coachNoteSheet")));
                test::openOverlay(run.app->window)->dismiss();
            }
            QVERIFY(
                test::waitUntil([&] { return !run.shownChild<QWidget>(QStringLiteral("coachNoteSheet")); }));
        }
        // Closing the sheet does not say that the note is in the database yet, so the count is
        // polled. Two rows for three attempts show that the blank note was not stored.
        QVERIFY(test::waitUntil([&] {
            return run.sql(QStringLiteral("SELECT count(*) FROM coach_session_notes")) == QStringLiteral("2");
        }));
        QCOMPARE(run.sql(QStringLiteral(
                     "SELECT coachProfileId, athleteProfileId, sessionId FROM coach_session_notes "
                     "WHERE note = 'Steady hold'")),
            kim + QStringLiteral("|") + ana + QStringLiteral("|") + session.id);
        QVERIFY(run.click(QStringLiteral("coachSession_") + session.id));
        QCOMPARE(
            run.text(QStringLiteral("coachNoteLines")), QStringLiteral("• Steady hold\n• Follow through"));
        QVERIFY(run.click(QStringLiteral("coachNoteReview")));
        auto* report = run.waitForTop<match_report::MatchReportScreen>(10000);
        QVERIFY(report);
        run.nav()->pop();
        QVERIFY(run.waitForTop<clubs::CoachAthleteSessionsScreen>());
        run.nav()->pop();

        // The name is asked for with the field ready to type in; a name of spaces makes no one.
        const QString players = QStringLiteral("SELECT count(*) FROM players");
        // Compared as a whole count, so a profile created under any name would be noticed,
        // including one with an empty name.
        const QString playersBefore = run.sql(players);
        QVERIFY(run.click(QStringLiteral("coachAddAthlete"))
            && run.click(QStringLiteral("addAthleteSheetOption1")));
        auto* nameField = run.waitShown<QLineEdit>(QStringLiteral("newAthleteDialogField"));
        QVERIFY(nameField);
        QVERIFY(dialogTexts(run, QStringLiteral("newAthleteDialog"))
                    .contains(QStringLiteral("New athlete name")));
        QVERIFY(test::waitUntil([&] { return nameField->hasFocus(); }));
        auto* create = run.waitShown<QPushButton>(QStringLiteral("newAthleteDialogAction"));
        QCOMPARE(create->text(), QStringLiteral("CREATE"));
        QVERIFY(!create->isFlat());
        // Unlike the note sheet, this dialog closes on a blank answer, without creating anyone.
        // The short real-time wait afterwards gives a profile or a code dialog wrongly started the
        // chance to show up.
        QVERIFY(run.answerDialog(QStringLiteral("newAthleteDialog"), QStringLiteral("   ")));
        QVERIFY(
            test::waitUntil([&] { return !run.shownChild<QWidget>(QStringLiteral("newAthleteDialog")); }));
        QTest::qWait(200);
        QCOMPARE(run.sql(players), playersBefore);
        QVERIFY(!run.shownChild<QWidget>(QStringLiteral("codePanel")));

        // A new athlete's claim code is shown at once.
        QVERIFY(run.click(QStringLiteral("coachAddAthlete"))
            && run.click(QStringLiteral("addAthleteSheetOption1")));
        QVERIFY(run.answerDialog(QStringLiteral("newAthleteDialog"), QStringLiteral("Cy")));
        auto* code = run.waitShown<clubs::CodePanel>(QStringLiteral("codePanel"));
        QVERIFY(code);
        QCOMPARE(run.text(QStringLiteral("codeDialogTitle")), QStringLiteral("Claim code for Cy"));
        const QString cy = run.sql(QStringLiteral("SELECT id FROM players WHERE name = 'Cy'"));
        // Expected is the token stored for Cy's own claim, looked up by his profile id, so a panel
        // showing another profile's code would fail.
        QCOMPARE(code->code(),
            run.sql(QStringLiteral("SELECT token FROM profile_claims WHERE profileId = '") + cy
                + QStringLiteral("'")));
        QVERIFY(run.click(QStringLiteral("codeDialogDone")));
        QCOMPARE(coachDoor->athleteNames(), QStringList({ QStringLiteral("Ana"), QStringLiteral("Cy") }));
    }
    // Looks at the club from the athlete's side: joining, choosing a coach and leaving from the
    // card on the profile page. Club, coach and players are made through the services, since the
    // forms for them are covered by the other tests.
    void aPlayersCardJoinsTheClubWithConsentAndLeavesAfterTheOwnPin()
    {
        ClubApp run;
        QVERIFY(run.start());
        auto& locator = tarvex::test::registry();
        const clubs::Club club = QCoro::waitFor(locator.lookup<clubs::ClubService>()->createClub(
            QStringLiteral("Riverside Air Club"), {}, clubs::Club::localOwner));
        const auto kim = QCoro::waitFor(locator.lookup<clubs::CoachService>()->createCoach(
            club.id, club.ownerUid, QStringLiteral("Kim"), QStringLiteral("2580"), {}));
        QVERIFY(kim);
        players::Player young;
        young.name = QStringLiteral("Mia");
        young.pin = QStringLiteral("2468");
        // Counted back from today, so the player is twelve on whatever day the test runs and her
        // consent always has to come from a guardian.
        young.dob = QDate::currentDate().addYears(-12);
        const QString mia
            = QCoro::waitFor(locator.lookup<players::PlayerRepository>()->createPlayer(young))->id;
        // Noa gets a placeholder in place of a chosen PIN. The end of this test relies on the app
        // telling the two apart and asking her for none.
        const QString noa = QCoro::waitFor(
            locator.lookup<players::PlayerRepository>()->createPlayer(
                players::Player { .name = QStringLiteral("Noa"), .pin = players::newPlaceholderPin() }))
                                ->id;

        // From Management's players list to a profile and its card.
        const auto openCard = [&](const QString& id) -> clubs::AthleteClubCard* {
            // Goes back only as far as the players list, if it is on the stack, and otherwise to
            // the start screen, from where it takes the way through Management. The lambda can so
            // be called from a profile, from the list or right after the start. A step that fails
            // gives nullptr.
            while (run.nav()->depth() > 1 && !qobject_cast<clubs::ClubPlayersScreen*>(run.nav()->top())) {
                run.nav()->pop();
            }
            if (!qobject_cast<clubs::ClubPlayersScreen*>(run.nav()->top())) {
                RoleChooserScreen* roles = nullptr;
                if (!test::waitUntil(
                        [&] {
                            if (auto* start = qobject_cast<ModeSelectionScreen*>(run.nav()->top())) {
                                start->doorChooser()->chooseDoor(1);
                            }
                            return (roles = run.waitForTop<RoleChooserScreen>(200)) != nullptr;
                        },
                        10000)) {
                    return nullptr;
                }
                QTest::mouseClick(roles->cardViews().at(4), Qt::LeftButton);
                if (!run.waitForTop<accounts::ManagementHub>()
                    || !run.click(QStringLiteral("managementPlayers"))) {
                    return nullptr;
                }
            }
            if (!run.click(QStringLiteral("clubPlayerRow_") + id)
                || !run.waitForTop<players::PlayerProfileScreen>()) {
                return nullptr;
            }
            clubs::AthleteClubCard* card = nullptr;
            test::waitUntil(
                [&] {
                    card = run.shownChild<clubs::AthleteClubCard>(QStringLiteral("athleteClubCard"));
                    return card && !card->isLoading();
                },
                10000);
            return card;
        };

        // A minor joins through the guardian's consent.
        clubs::AthleteClubCard* card = openCard(mia);
        QVERIFY(card);
        // The list's add-player form offers the device's club.
        run.nav()->pop();
        QVERIFY(run.waitForTop<clubs::ClubPlayersScreen>());
        QVERIFY(run.click(QStringLiteral("clubPlayersAdd")));
        auto* offer = run.waitShown<QCheckBox>(QStringLiteral("addPlayerAddToClub"));
        QVERIFY(offer);
        QCOMPARE(offer->text(), QStringLiteral("Add to Riverside Air Club"));
        run.nav()->pop();
        // Going back has left the profile page and the card that belonged to it, so the card is
        // fetched again before it is used.
        card = openCard(mia);
        QVERIFY(card);
        QCOMPARE(run.text(QStringLiteral("athleteCardClub")), QStringLiteral("Riverside Air Club"));
        // The club's group sign, painted; the name carries no emoji.
        QCOMPARE(run.shownChild<QLabel>(QStringLiteral("athleteCardClubSign"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::groups, QColor(0xF0, 0xF6, 0xFC), 18).pixmap(18, 18).toImage());
        // Her date of birth is known, so the guardian's form comes at once. The guest in the
        // statistics test may be asked for his age first.
        QVERIFY(run.click(QStringLiteral("athleteCardJoin")));
        QCOMPARE(run.text(QStringLiteral("consentTitle")), QStringLiteral("Guardian consent"));
        QVERIFY(run.click(QStringLiteral("consentCheck")));
        QVERIFY(typeInto(run, QStringLiteral("consentGuardianName"), QStringLiteral("Eva")));
        QVERIFY(!run.shownChild<QAbstractButton>(QStringLiteral("consentConfirm"))->isEnabled());
        QVERIFY(typeInto(run, QStringLiteral("consentGuardianRelation"), QStringLiteral("mother")));
        int before = card->loadsDone();
        QVERIFY(run.click(QStringLiteral("consentConfirm")));
        QVERIFY(test::waitUntil([&] { return card->loadsDone() > before; }, 10000));
        QVERIFY(card->isMember());
        const QString mias = QStringLiteral(" WHERE profileId = '") + mia + QStringLiteral("'");
        // One confirmation has to write four things: the active membership, the club's share
        // grant, the guardian's consent and the club's name on the player's record. The queries
        // below check them one by one.
        QCOMPARE(run.sql(QStringLiteral("SELECT roles, status FROM club_memberships") + mias),
            QStringLiteral("athlete|active"));
        QCOMPARE(run.sql(QStringLiteral("SELECT granteeType, granteeId, revokedAt IS NULL FROM share_grants")
                     + mias),
            QStringLiteral("club|") + club.id + QStringLiteral("|1"));
        QCOMPARE(run.sql(QStringLiteral("SELECT guardianName, guardianRelation FROM sync_consents") + mias),
            QStringLiteral("Eva|mother"));
        QCOMPARE(run.sql(QStringLiteral("SELECT club FROM players WHERE id = '") + mia + QStringLiteral("'")),
            QStringLiteral("Riverside Air Club"));

        // Kim chosen as her coach after her PIN; leaving after her PIN ends membership, grant and link.
        before = card->loadsDone();
        QVERIFY(run.click(QStringLiteral("athleteCardMyCoach_") + kim->profileId));
        QCOMPARE(run.text(QStringLiteral("pinPadTitle")), QStringLiteral("Confirm with YOUR pin"));
        QVERIFY(typePin(run, QStringLiteral("2468")));
        QVERIFY(test::waitUntil([&] { return card->loadsDone() > before; }, 10000));
        QCOMPARE(card->links().size(), 1);
        before = card->loadsDone();
        QVERIFY(run.click(QStringLiteral("athleteCardLeave")));
        QVERIFY(typePin(run, QStringLiteral("2468")));
        QVERIFY(test::waitUntil([&] { return card->loadsDone() > before; }, 10000));
        QVERIFY(!card->isMember());
        // Leaving deletes nothing: the membership row stays with the status "left", while grants
        // and links get a revocation time. The counts below therefore look for rows whose
        // revokedAt is still null.
        QCOMPARE(
            run.sql(QStringLiteral("SELECT status FROM club_memberships") + mias), QStringLiteral("left"));
        QCOMPARE(run.sql(QStringLiteral(
                             "SELECT count(*) FROM share_grants WHERE revokedAt IS NULL AND profileId = '")
                     + mia + QStringLiteral("'")),
            QStringLiteral("0"));
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM coach_links WHERE revokedAt IS NULL")),
            QStringLiteral("0"));

        // A player without a PIN takes the coach role at once.
        card = openCard(noa);
        QVERIFY(card);
        before = card->loadsDone();
        QVERIFY(run.click(QStringLiteral("athleteCardCoachRole")));
        QVERIFY(test::waitUntil([&] { return card->loadsDone() > before; }, 10000));
        // Checked after the reload, when the role is already stored, so the absence of the pad
        // means that none was needed and not that it had yet to open.
        QVERIFY(!run.shownChild<QWidget>(QStringLiteral("pinPad")));
        QVERIFY(card->isCoach());
        QCOMPARE(run.sql(QStringLiteral("SELECT roles, coachScope FROM club_memberships WHERE profileId = '")
                     + noa + QStringLiteral("'")),
            QStringLiteral("coach|assigned"));
    }
    // Covers what the roster test leaves out: the purge of the bin, assigning and dropping
    // coaches, the export, join requests, invites, and removing a coach and a member. Everything
    // is prepared through the services and in the database before the screen is first opened,
    // because the purge runs on its first load.
    void theAdminScreensRunTheirRemainingDoors()
    {
        test::LogCapture log;
        ClubApp run;
        QVERIFY(run.start());
        auto& locator = tarvex::test::registry();
        const QString ana = run.addShooter(QStringLiteral("Ana"), std::nullopt);
        const QString bo = run.addShooter(QStringLiteral("Bo"), std::nullopt);
        const QString cy = run.addShooter(QStringLiteral("Cy"), std::nullopt);
        const QString dee = run.addShooter(QStringLiteral("Dee"), std::nullopt);
        const clubs::Club club = QCoro::waitFor(locator.lookup<clubs::ClubService>()->createClub(
            QStringLiteral("Riverside Air Club"), {}, clubs::Club::localOwner));
        QCoro::waitFor(
            locator.lookup<clubs::ClubPinVerifier>()->setAdminPin(club.id, QStringLiteral("4812")));
        auto roster = locator.lookup<clubs::ClubRosterService>();
        auto invites = locator.lookup<clubs::ClubInviteService>();
        for (const QString& id : { ana, bo }) {
            QCoro::waitFor(roster->addAthleteMembership(club.id, id));
            QCoro::waitFor(invites->ensureClubShareGrant(id, club.id));
        }
        const auto kim = QCoro::waitFor(locator.lookup<clubs::CoachService>()->createCoach(
            club.id, club.ownerUid, QStringLiteral("Kim"), QStringLiteral("2580"), {}));
        QVERIFY(kim);

        // Two club-made profiles in the bin: one past its date with a session, one not yet due.
        auto managedProfiles = locator.lookup<clubs::ManagedProfileService>();
        const QString old
            = QCoro::waitFor(managedProfiles->createManagedProfile(club.id, QStringLiteral("Old"))).profileId;
        const QString fresh
            = QCoro::waitFor(managedProfiles->createManagedProfile(club.id, QStringLiteral("Fresh")))
                  .profileId;
        // The session is there to show that purging a profile takes its sessions along, which is
        // counted separately below.
        QCoro::waitFor(locator.lookup<training::SessionStore>()->saveSessionCritical(
            clubSession(old, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), 0, 2)));
        for (const QString& id : { old, fresh }) {
            QCoro::waitFor(roster->deleteManagedProfile(club.ownerUid, club.id, id));
        }
        // The text ends inside an open quote. Whoever uses it adds the profile id and the closing
        // quote, so it serves for both profiles, each moved past its date at a different moment.
        const QString pastDue = QStringLiteral(
            "UPDATE club_profile_deletions SET purgeAfter = '2000-01-01T00:00:00.000' WHERE profileId = '");
        run.execute(pastDue + old + QStringLiteral("'"));
        const QString approved = QCoro::waitFor(invites->createJoinRequest(club.id, cy)).id;
        const QString declined = QCoro::waitFor(invites->createJoinRequest(club.id, dee)).id;

        // The first load purges what is due, and only that.
        clubs::ClubAdminScreen* screen = openClubTab(run);
        QVERIFY(screen);
        QCOMPARE(screen->club()->id, club.id);
        const auto playerCount = [&](const QString& id) {
            return run.sql(
                QStringLiteral("SELECT count(*) FROM players WHERE id = '") + id + QStringLiteral("'"));
        };
        QCOMPARE(playerCount(old), QStringLiteral("0"));
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM sessions WHERE playerId = '") + old
                     + QStringLiteral("'")),
            QStringLiteral("0"));
        QCOMPARE(
            run.sql(QStringLiteral(
                        "SELECT count(*) FROM club_audit_log WHERE action = 'purge' AND targetProfileId = '")
                + old + QStringLiteral("'")),
            QStringLiteral("1"));
        // The query has no condition, so its result equals the one id only if Fresh is the single
        // profile left in the bin.
        QCOMPARE(run.sql(QStringLiteral("SELECT profileId FROM club_profile_deletions")), fresh);
        QCOMPARE(screen->recycleBinTexts().size(), 1);
        // Due now, but later loads leave the bin alone.
        run.execute(pastDue + fresh + QStringLiteral("'"));

        // "Assign coach" links Kim once; choosing him again writes nothing.
        const QString anasLinks
            = QStringLiteral("SELECT count(*) FROM coach_links WHERE revokedAt IS NULL AND "
                             "assignedByClub = 1 AND coachProfileId = '")
            + kim->profileId + QStringLiteral("' AND athleteProfileId = '");
        for (const QString& option : { QStringLiteral("Kim"), QStringLiteral("Kim  (already assigned)") }) {
            const int before = screen->loadsDone();
            QVERIFY(chooseRosterAction(screen, ana, QStringLiteral("assign")));
            QVERIFY(chooseOption(run, QStringLiteral("assignCoachDialog"), option));
            // The second choice, now marked as assigned, writes nothing and brings no reload to
            // wait for, so a fixed time has to do. The count must be 1 after both rounds.
            if (option == QStringLiteral("Kim")) {
                QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
            } else {
                QTest::qWait(300);
            }
            QCOMPARE(run.sql(anasLinks + ana + QStringLiteral("'")), QStringLiteral("1"));
        }
        int before = screen->loadsDone();
        QVERIFY(chooseRosterAction(screen, bo, QStringLiteral("assign")));
        QVERIFY(chooseOption(run, QStringLiteral("assignCoachDialog"), QStringLiteral("Kim")));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
        // Despite its name the query is open at the end and takes any athlete's id, so it counts
        // Bo's link to Kim as well.
        QCOMPARE(run.sql(anasLinks + bo + QStringLiteral("'")), QStringLiteral("1"));
        const QString coachGrants
            = QStringLiteral("SELECT group_concat(profileId) FROM (SELECT profileId FROM share_grants "
                             "WHERE revokedAt IS NULL AND granteeType = 'coach' AND granteeId = '")
            + kim->profileId + QStringLiteral("' ORDER BY profileId)");
        // The ids are not known beforehand and the query returns them sorted, so the expected pair
        // is sorted too before it is joined.
        QStringList granted { ana, bo };
        granted.sort();
        QCOMPARE(run.sql(coachGrants), granted.join(QLatin1Char(',')));
        // The start of a JSON object, left unclosed on purpose. The entry for a new link goes on
        // with assignedByClub, the one for a dropped link closes right after the coach, and both
        // are compared as exact text.
        const QString linkDetail
            = QStringLiteral("{\"coachProfileId\":\"") + kim->profileId + QStringLiteral("\"");
        // One entry for Ana and one for Bo. A third would mean that choosing the coach already
        // assigned had been logged as a new link.
        QCOMPARE(run.sql(QStringLiteral(
                             "SELECT count(*) FROM club_audit_log WHERE action = 'coachLink' AND detail = '")
                     + linkDetail + QStringLiteral(",\"assignedByClub\":true}'")),
            QStringLiteral("2"));
        // Fresh has been past its date since before these reloads and is still there, so the purge
        // belongs to the screen's first load and is not repeated by later ones.
        QCOMPARE(playerCount(fresh), QStringLiteral("1"));
        QCOMPARE(screen->recycleBinTexts().size(), 1);

        // "Export .txplayer" writes the player's file and names it.
        QVERIFY(chooseRosterAction(screen, ana, QStringLiteral("export")));
        QVERIFY(test::waitUntil(
            [&] { return run.messenger()->currentText().startsWith(QStringLiteral("Exported ")); }));
        // What follows "Exported " in the message is the file's path, so the test opens the very
        // file the user is told about. It must hold the player's name but not the digits of the
        // PIN.
        const QString exported = run.messenger()->currentText().mid(QStringLiteral("Exported ").size());
        QVERIFY2(QFileInfo(exported).isFile(), qPrintable(exported));
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString exportedText = QString::fromUtf8(file.readAll());
        QVERIFY(exportedText.contains(QStringLiteral("Ana")));
        QVERIFY(!test::showsInClear(exportedText, QStringLiteral("2468")));
        run.messenger()->hideCurrent();

        // The PENDING tab answers the requests, with the kit's green tick and red cross.
        screen->showTab(clubs::ClubAdminScreen::pendingTab);
        QVERIFY(drawsRowSign(run, QStringLiteral("pendingApprove_") + approved, shell::KitIcon::check,
            QColor(0x43, 0xA0, 0x47)));
        QVERIFY(drawsRowSign(run, QStringLiteral("pendingDecline_") + approved, shell::KitIcon::close,
            QColor(0xE5, 0x39, 0x35)));
        QCOMPARE(test::shownPictureCharacters(*screen), QStringList());
        const struct {
            QString button, request, status, profile, membership;
        } answers[] = {
            { QStringLiteral("pendingApprove_"), approved, QStringLiteral("approved"), cy,
                QStringLiteral("athlete|active") },
            { QStringLiteral("pendingDecline_"), declined, QStringLiteral("declined"), dee, QString() },
        };
        // Approving makes the player an active athlete; declining leaves no membership, for which
        // the query returns an empty string. The request itself stays in both cases and only its
        // status changes.
        for (const auto& answer : answers) {
            before = screen->loadsDone();
            QVERIFY(run.click(answer.button + answer.request));
            QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
            QCOMPARE(run.sql(QStringLiteral("SELECT status FROM join_requests WHERE id = '") + answer.request
                         + QStringLiteral("'")),
                answer.status);
            QCOMPARE(run.sql(QStringLiteral(
                                 "SELECT roles || '|' || status FROM club_memberships WHERE profileId = '")
                         + answer.profile + QStringLiteral("'")),
                answer.membership);
        }
        QVERIFY(!run.shownChild<QAbstractButton>(QStringLiteral("pendingApprove_") + declined));

        // A coach invite's code is shown once to the admin; revoked from PENDING it is gone.
        screen->showTab(clubs::ClubAdminScreen::coachesTab);
        before = screen->loadsDone();
        QVERIFY(run.click(QStringLiteral("coachesAdd")));
        QVERIFY(run.click(QStringLiteral("addCoachSheetOption2")));
        auto* code = run.waitShown<clubs::CodePanel>(QStringLiteral("codePanel"));
        QVERIFY(code);
        const QString token = run.sql(QStringLiteral("SELECT token FROM club_invites"));
        // The code is made of a fixed prefix, the club's id and the invite's token, joined by
        // colons. The token is read without a condition, which works because this is the only
        // invite in the database.
        QCOMPARE(code->code(), QStringLiteral("txclub:") + club.id + QStringLiteral(":") + token);
        QCOMPARE(run.text(QStringLiteral("codePanelText")), code->code());
        // Copied out now, because the panel goes away with its dialog and the code is needed again
        // for the PENDING tab.
        const QString coachCode = code->code();
        QVERIFY(run.click(QStringLiteral("codeDialogDone")));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
        const QString inviteId = run.sql(QStringLiteral("SELECT id FROM club_invites"));
        screen->showTab(clubs::ClubAdminScreen::pendingTab);
        // The listed code is the whole coach code, the one the coach's MY CLUB entry accepts as shown.
        QVERIFY(clubs::ClubInviteCode::parse(coachCode).has_value());
        QVERIFY(test::waitUntil([&] { return run.text(QStringLiteral("pendingInviteCode")) == coachCode; }));
        // Its QR button shows the same code at once, with no admin PIN asked.
        QVERIFY(run.click(QStringLiteral("pendingInviteQr_") + inviteId));
        auto* shown = run.waitShown<clubs::CodePanel>(QStringLiteral("codePanel"));
        QVERIFY(shown);
        QCOMPARE(shown->code(), coachCode);
        QVERIFY(run.click(QStringLiteral("codeDialogDone")));
        before = screen->loadsDone();
        QAbstractButton* revoke = run.waitShown<QAbstractButton>(QStringLiteral("pendingRevoke_") + inviteId);
        QVERIFY(revoke);
        QVERIFY(revoke->text().isEmpty());
        QVERIFY(!revoke->icon().isNull());
        QVERIFY(run.click(QStringLiteral("pendingRevoke_") + inviteId));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
        QCOMPARE(run.sql(QStringLiteral("SELECT roles, status FROM club_invites")),
            QStringLiteral("coach|revoked"));
        QVERIFY(!run.shownChild<QAbstractButton>(QStringLiteral("pendingRevoke_") + inviteId));

        // The coach workspace: Kim drops Ana; she stays in the club with her data.
        clubs::CoachWorkspaceScreen* coachDoor = openCoachesTab(run);
        QVERIFY(coachDoor);
        QVERIFY(run.click(QStringLiteral("coachPick_") + kim->profileId));
        QVERIFY(typePin(run, QStringLiteral("2580")));
        QVERIFY(test::waitUntil([&] { return coachDoor->chosenCoach().has_value(); }));
        QCOMPARE(coachDoor->athleteNames(), QStringList({ QStringLiteral("Ana"), QStringLiteral("Bo") }));
        // "Cancel" keeps the link. The drop is the kit's painted cross.
        QVERIFY(drawsRowSign(
            run, QStringLiteral("coachDrop_") + ana, shell::KitIcon::close, QColor(0xF0, 0xF6, 0xFC)));
        QCOMPARE(test::shownPictureCharacters(*coachDoor), QStringList());
        QVERIFY(run.click(QStringLiteral("coachDrop_") + ana));
        QVERIFY(run.click(QStringLiteral("dropAthleteDialogOption0")));
        QTest::qWait(300);
        QCOMPARE(run.sql(anasLinks + ana + QStringLiteral("'")), QStringLiteral("1"));
        before = coachDoor->loadsDone();
        QVERIFY(run.click(QStringLiteral("coachDrop_") + ana));
        QVERIFY(run.click(QStringLiteral("dropAthleteDialogOption1")));
        QVERIFY(test::waitUntil([&] { return coachDoor->loadsDone() > before; }, 10000));
        QCOMPARE(coachDoor->athleteNames(), QStringList { QStringLiteral("Bo") });
        QCOMPARE(run.sql(anasLinks + ana + QStringLiteral("'")), QStringLiteral("0"));
        // Dropping Ana ends the grant that let Kim see her data, so only Bo is left in the list.
        // Her grant to the club is a row of its own and has to stay, as the count further down
        // checks.
        QCOMPARE(run.sql(coachGrants), bo);
        // The query would return more than one row if cancelling had been logged too; the single
        // entry belongs to the confirmed drop.
        QCOMPARE(run.sql(QStringLiteral(
                     "SELECT targetProfileId, detail FROM club_audit_log WHERE action = 'coachUnlink'")),
            ana + QStringLiteral("|") + linkDetail + QStringLiteral("}"));
        QCOMPARE(run.sql(QStringLiteral("SELECT status FROM club_memberships WHERE profileId = '") + ana
                     + QStringLiteral("'")),
            QStringLiteral("active"));
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM share_grants WHERE revokedAt IS NULL AND "
                                        "granteeType = 'club' AND profileId = '")
                     + ana + QStringLiteral("'")),
            QStringLiteral("1"));

        // Removing Kim behind the gate ends his role and his remaining link.
        shownHub(run)->tabBar()->setCurrentIndex(players::PlayersHubScreen::clubTab);
        // The club screen kept its place in the hub while the "Coaches" tab was in front, so the
        // pointer from the start of the test is used again once its tab is back.
        screen->showTab(clubs::ClubAdminScreen::coachesTab);
        before = screen->loadsDone();
        QVERIFY(drawsRowSign(run, QStringLiteral("coachRemove_") + kim->profileId, shell::KitIcon::close,
            QColor(0xF0, 0xF6, 0xFC)));
        QVERIFY(run.click(QStringLiteral("coachRemove_") + kim->profileId));
        QCOMPARE(run.text(QStringLiteral("adminGateTitle")), QStringLiteral("Confirm: Remove coach Kim"));
        QVERIFY(run.click(QStringLiteral("adminGatePin")));
        QVERIFY(typePin(run, QStringLiteral("4812")));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
        QVERIFY(screen->coachNames().isEmpty());
        QCOMPARE(run.sql(QStringLiteral("SELECT status FROM club_memberships WHERE profileId = '")
                     + kim->profileId + QStringLiteral("'")),
            QStringLiteral("left"));
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM coach_links WHERE revokedAt IS NULL")),
            QStringLiteral("0"));
        QCOMPARE(run.sql(QStringLiteral(
                     "SELECT targetProfileId FROM club_audit_log WHERE action = 'removeCoach'")),
            kim->profileId);
        // His grants stay; only the links end.
        QCOMPARE(run.sql(coachGrants), bo);
        // Every later load left the due profile in the bin.
        QCOMPARE(playerCount(fresh), QStringLiteral("1"));
        QCOMPARE(screen->recycleBinTexts().size(), 1);

        // A player who registered himself is only removed from the club: his profile stays.
        screen->showTab(clubs::ClubAdminScreen::rosterTab);
        QVERIFY(chooseRosterAction(screen, cy, QStringLiteral("remove")));
        QVERIFY(run.click(QStringLiteral("removeOrDeleteDialogOption1")));
        // The menu entry and the option pressed are the same as for Anna in the roster test, but
        // the title says "Remove" here and "Delete" there: the kind of profile decides what the
        // action does, and the title lets the admin see which it will be.
        QCOMPARE(run.text(QStringLiteral("adminGateTitle")), QStringLiteral("Confirm: Remove Cy"));
        QVERIFY(run.click(QStringLiteral("adminGatePin")));
        before = screen->loadsDone();
        QVERIFY(typePin(run, QStringLiteral("4812")));
        QVERIFY(test::waitUntil([&] { return screen->loadsDone() > before; }, 10000));
        QVERIFY(!screen->athleteNames().contains(QStringLiteral("Cy")));
        QCOMPARE(run.sql(QStringLiteral("SELECT status FROM club_memberships WHERE profileId = '") + cy
                     + QStringLiteral("'")),
            QStringLiteral("left"));
        QCOMPARE(run.sql(QStringLiteral(
                             "SELECT count(*) FROM share_grants WHERE revokedAt IS NULL AND profileId = '")
                     + cy + QStringLiteral("'")),
            QStringLiteral("0"));
        // The player's row is still there and no entry for him is in the bin, so nothing will
        // purge him later; only the membership and his grants have ended.
        QCOMPARE(playerCount(cy), QStringLiteral("1"));
        QCOMPARE(run.sql(QStringLiteral("SELECT count(*) FROM club_profile_deletions WHERE profileId = '")
                     + cy + QStringLiteral("'")),
            QStringLiteral("0"));
        QCOMPARE(run.sql(QStringLiteral(
                     "SELECT targetProfileId FROM club_audit_log WHERE action = 'removeFromClub'")),
            cy);

        // No invite token or code reached a log line or an audit detail.
        const QString details
            = run.sql(QStringLiteral("SELECT group_concat(coalesce(detail, ''), ' ') FROM club_audit_log"));
        const QString printed = log.lines().join(QLatin1Char('\n'));
        QVERIFY(!printed.contains(token));
        QVERIFY(!details.contains(token));
    }
    // Reaches the club card by the way of a player training alone, with the built-in guest, and
    // joins there. It shows that the card writes the same rows from the statistics screen as it
    // does from a profile opened in Management.
    void theStatisticsScreenCarriesTheClubCard()
    {
        ClubApp run;
        QVERIFY(run.start());
        const clubs::Club club
            = QCoro::waitFor(tarvex::test::registry().lookup<clubs::ClubService>()->createClub(
                QStringLiteral("Riverside Air Club"), {}, clubs::Club::localOwner));
        const QString guest = QStringLiteral("builtin-guest");

        // The solo trainer's home of the guest, its player menu, its statistics.
        run.waitForTop<ModeSelectionScreen>()->doorChooser()->chooseDoor(0);
        QVERIFY(run.waitForTop<TrainingDoor>(10000));
        QWidget* guestCard = nullptr;
        QVERIFY(test::waitUntil([&] {
            guestCard = run.nav()->top()->findChild<QWidget*>(QStringLiteral("playerCard_") + guest);
            return guestCard && guestCard->isVisible();
        }));
        QTest::mouseClick(guestCard, Qt::LeftButton, {}, QPoint(8, guestCard->height() / 2));
        // The guest's PIN is taken from the app's own setting, so the test does not break when the
        // default changes.
        QVERIFY(typeInto(run, QStringLiteral("pinPromptField"), storage::defaultGuestPin()));
        QVERIFY(run.click(QStringLiteral("pinPromptVerify")));
        MatchSelectorScreen* home = nullptr;
        // Both pages are optional on the way to the match selector. Each round waits until either
        // its button is shown or the selector is already on top; in the second case button stays
        // nullptr and the step is skipped.
        for (const QString& step : { QStringLiteral("completeProfileLater"), QStringLiteral("eventRow0") }) {
            QAbstractButton* button = nullptr;
            test::waitUntil([&] {
                button = run.shownChild<QAbstractButton>(step);
                return button || qobject_cast<MatchSelectorScreen*>(run.nav()->top()) != nullptr;
            });
            if (button) {
                button->click();
            }
        }
        QVERIFY(test::waitUntil(
            [&] { return (home = qobject_cast<MatchSelectorScreen*>(run.nav()->top())) != nullptr; }, 10000));
        QVERIFY(test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        QTest::mouseClick(home->playerButton(), Qt::LeftButton);
        QVERIFY(run.click(QStringLiteral("playerOptionsProfile")));
        auto* stats = run.waitForTop<players::PlayerStatsScreen>(10000);
        QVERIFY(stats);
        clubs::AthleteClubCard* card = nullptr;
        QVERIFY(test::waitUntil(
            [&] {
                card = stats->findChild<clubs::AthleteClubCard*>(QStringLiteral("athleteClubCard"));
                return card && !card->isLoading();
            },
            10000));
        QCOMPARE(run.text(QStringLiteral("athleteCardClub")), QStringLiteral("Riverside Air Club"));

        // JOIN there writes the membership, the grant and the consent.
        QVERIFY(run.click(QStringLiteral("athleteCardJoin")));
        // The age question comes only if the app has no age for the guest. Option 0 leads to the
        // athlete's own consent, as the title below shows, and not to the guardian's form.
        if (run.waitShown<QWidget>(QStringLiteral("ageQuestion")) != nullptr) {
            QVERIFY(run.click(QStringLiteral("ageQuestionOption0")));
        }
        QCOMPARE(run.text(QStringLiteral("consentTitle")), QStringLiteral("Data sharing consent"));
        QVERIFY(run.click(QStringLiteral("consentCheck")));
        const int before = card->loadsDone();
        QVERIFY(run.click(QStringLiteral("consentConfirm")));
        QVERIFY(test::waitUntil([&] { return card->loadsDone() > before; }, 10000));
        QVERIFY(card->isMember());
        const QString guests = QStringLiteral(" WHERE profileId = '") + guest + QStringLiteral("'");
        QCOMPARE(run.sql(QStringLiteral("SELECT clubId, roles, status FROM club_memberships") + guests),
            club.id + QStringLiteral("|athlete|active"));
        QCOMPARE(run.sql(QStringLiteral("SELECT granteeType, granteeId, revokedAt IS NULL FROM share_grants")
                     + guests),
            QStringLiteral("club|") + club.id + QStringLiteral("|1"));
        QCOMPARE(run.sql(QStringLiteral("SELECT guardianName IS NULL, revokedAt IS NULL FROM sync_consents")
                     + guests),
            QStringLiteral("1|1"));
    }
    // Sends a club to the fixture's in-memory cloud and checks what may leave the device. The
    // three athletes differ only in consent: Bo has given it, Cy has revoked it and Ana never gave
    // it. Later parts confirm a rename by signing in again and read the copy as another account.
    void theClubIsPushedToTheCloudByConsent()
    {
        ClubApp run;
        QVERIFY(run.start());
        const QString ana = run.addShooter(QStringLiteral("Ana"), QStringLiteral("ana.shooter@example.com"));
        const QString bo = run.addShooter(QStringLiteral("Bo"), std::nullopt);
        const QString cy = run.addShooter(QStringLiteral("Cy"), std::nullopt);
        QVERIFY(run.signInTying(QStringLiteral("Ana Shooter")));
        const QString uid = run.cloud.accounts().front().uid;
        auto& locator = tarvex::test::registry();
        const clubs::Club club = QCoro::waitFor(
            locator.lookup<clubs::ClubService>()->createClub(QStringLiteral("Riverside Air Club"), ana, uid));
        QCoro::waitFor(
            locator.lookup<clubs::ClubPinVerifier>()->setAdminPin(club.id, QStringLiteral("4812")));
        auto roster = locator.lookup<clubs::ClubRosterService>();
        auto invites = locator.lookup<clubs::ClubInviteService>();
        // All three get the membership and the club's grant, so neither can be the reason for a
        // difference in what is pushed later. Only the consents recorded after this set them
        // apart.
        for (const QString& id : { ana, bo, cy }) {
            QCoro::waitFor(roster->addAthleteMembership(club.id, id));
            QCoro::waitFor(invites->ensureClubShareGrant(id, club.id));
        }
        auto consents = locator.lookup<clubs::SyncConsentService>();
        QCoro::waitFor(consents->recordSelfConsent(bo));
        QCoro::waitFor(consents->recordSelfConsent(cy));
        run.execute(QStringLiteral(
                        "UPDATE sync_consents SET revokedAt = '2026-01-01T00:00:00.000' WHERE profileId = '")
            + cy + QStringLiteral("'"));
        const clubs::ClubInvite invite = QCoro::waitFor(invites->createClubInvite(club.id));
        auto coaching = locator.lookup<clubs::CoachService>();
        const auto kim = QCoro::waitFor(
            coaching->createCoach(club.id, uid, QStringLiteral("Kim"), QStringLiteral("2580"), {}));
        QCoro::waitFor(coaching->createClubCoachLink(club.id, uid, kim->profileId, bo));
        auto store = locator.lookup<training::SessionStore>();
        // Two sessions a week apart give the push a known order: the newer goes first, on which
        // the refused write below depends.
        const training::Session early = clubSession(bo, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), 0, 2);
        const training::Session late = clubSession(bo, QDateTime(QDate(2026, 3, 9), QTime(9, 0)), 0, 3);
        QCoro::waitFor(store->saveSessionCritical(early));
        QCoro::waitFor(store->saveSessionCritical(late));
        // What an earlier push left of the athlete who has since revoked.
        const QString copy = QStringLiteral("clubs/") + club.id;
        auto& docs = run.cloud.documents;
        // These stand for what an earlier sync wrote while Cy still consented. The next sync has
        // to remove his sessions and shots and leave a bare marker in place of his roster entry.
        docs[copy + QStringLiteral("/roster/") + cy]
            = { { "name", "Cy" }, { "athleteProfileId", cy.toStdString() } };
        docs[copy + QStringLiteral("/sessions/") + cy + QStringLiteral("_old")]
            = { { "athleteProfileId", cy.toStdString() } };
        docs[copy + QStringLiteral("/sessionShots/") + cy + QStringLiteral("_old")]
            = { { "athleteProfileId", cy.toStdString() } };

        // A long audit log: the AUDIT tab shows the newest 200.
        auto repository = locator.lookup<clubs::ClubRepository>();
        for (int i = 0; i < 250; ++i) {
            clubs::ClubAuditEntry entry;
            entry.id = QStringLiteral("audit-%1").arg(i);
            entry.clubId = club.id;
            entry.actorUid = uid;
            entry.action = QStringLiteral("seed%1").arg(i);
            // Dated from tomorrow on, one second apart, so these entries are newer than those the
            // setup above wrote and have a definite order. Of the 250 numbered 0 to 249 the newest
            // 200 run from 249 down to 50, the first and last lines expected below.
            entry.createdAt = QDateTime::currentDateTime().addDays(1).addSecs(i);
            QCoro::waitFor(repository->insertClubAudit(entry));
        }

        clubs::ClubAdminScreen* screen = openClubTab(run);
        QVERIFY(screen);
        QVERIFY(screen->club());
        QCOMPARE(screen->auditTexts().size(), 200);
        QCOMPARE(screen->auditTexts().front(), QStringLiteral("seed249 — "));
        QCOMPARE(screen->auditTexts().back(), QStringLiteral("seed50 — "));

        // The store refuses the second session: the first stays written, no result is shown.
        const QString firstSession = bo + QStringLiteral("_") + late.id;
        const QString secondSession = bo + QStringLiteral("_") + early.id;
        // Only this one write fails. The newer session goes before it and must stay in the cloud,
        // the older one must be missing, and no success message may appear for a sync that was cut
        // short.
        run.cloud.refusedDocument = copy + QStringLiteral("/sessions/") + secondSession;
        QVERIFY(drawsRowSign(
            run, QStringLiteral("clubAdminSync"), shell::KitIcon::cloud, QColor(0xF0, 0xF6, 0xFC)));
        QCOMPARE(test::shownPictureCharacters(*screen), QStringList());
        QVERIFY(run.click(QStringLiteral("clubAdminSync")));
        QVERIFY(run.waitForCloudQuiet());
        QVERIFY(docs.contains(copy + QStringLiteral("/sessions/") + firstSession));
        QVERIFY(docs.contains(copy + QStringLiteral("/sessionShots/") + firstSession));
        QVERIFY(!docs.contains(copy + QStringLiteral("/sessions/") + secondSession));
        QVERIFY(!run.messenger()->currentText().startsWith(QStringLiteral("Club sync")));

        // The same button serves as the retry. The result speaks of 2 sessions, so the one already
        // written by the failed run is pushed and counted again.
        run.cloud.refusedDocument.clear();
        QVERIFY(run.click(QStringLiteral("clubAdminSync")));
        QVERIFY(run.snackShows(QStringLiteral(
            "Club sync: pushed 1 profiles (2 sessions), skipped 1 without consent, tombstoned 1")));
        QCOMPARE(QString::fromStdString(docs[copy]["name"].get<std::string>()),
            QStringLiteral("Riverside Air Club"));
        QCOMPARE(QString::fromStdString(docs[copy]["ownerUid"].get<std::string>()), uid);
        // The token is the document's name, and the body holds nothing but the roles and the
        // status. The text is compared whole, so any further field in it would fail.
        QCOMPARE(docs[copy + QStringLiteral("/invites/") + invite.token].dump(),
            std::string(R"({"roles":["athlete"],"status":"pending"})"));
        QVERIFY(
            docs.contains(copy + QStringLiteral("/coachLinks/") + kim->profileId + QStringLiteral("_") + bo));
        const auto bosRoster = docs[copy + QStringLiteral("/roster/") + bo];
        QCOMPARE(QString::fromStdString(bosRoster["name"].get<std::string>()), QStringLiteral("Bo"));
        QVERIFY(!bosRoster.contains("pin"));
        // Ana owns the club and is signed in, yet she gave no consent and is the one skipped.
        // Owning the club does not stand in for consent.
        QVERIFY(!docs.contains(copy + QStringLiteral("/roster/") + ana));
        for (const QString& collection : { QStringLiteral("/sessions/"), QStringLiteral("/sessionShots/") }) {
            // The paths are looked up by the athlete's id at the start of the document name. Bo
            // has both sessions in both collections, and Cy's old ones are gone.
            QCOMPARE(run.cloud.documentPaths(copy + collection + bo).size(), 2);
            QVERIFY(run.cloud.documentPaths(copy + collection + cy).isEmpty());
        }
        // A session is split over two documents: the summary goes without its series, which are
        // found in the shots document of the same name.
        QVERIFY(!docs[copy + QStringLiteral("/sessions/") + firstSession].contains("series"));
        QVERIFY(docs[copy + QStringLiteral("/sessionShots/") + firstSession].contains("series"));
        QCOMPARE(docs[copy + QStringLiteral("/roster/") + cy].dump(), std::string(R"({"tombstoned":true})"));
        // Nothing of the PIN or the invite token travelled as text where it should not.
        QVERIFY(!test::showsInClear(QString::fromStdString(bosRoster.dump()), QStringLiteral("2468")));

        // The gate's other way: the signed-in account, signed in once more, confirms the rename.
        QVERIFY(run.clickPastSnack(QStringLiteral("clubAdminRename")));
        QVERIFY(run.click(QStringLiteral("adminGateReauth")));
        QVERIFY(run.answerDialog(QStringLiteral("renameClubDialog"), QStringLiteral("Hill Air Club")));
        QVERIFY(run.snackShows(
            QStringLiteral("Renamed to Hill Air Club — club name stamped on all active members")));
        // Another account does not confirm; it stays signed in.
        run.cloud.googleSubject = QStringLiteral("google-sub-kim");
        run.cloud.googleEmail = QStringLiteral("kim@example.com");
        run.cloud.googleName = QStringLiteral("Kim Coach");
        auto auth = locator.lookup<accounts::AuthService>();
        QVERIFY(run.clickPastSnack(QStringLiteral("clubAdminRename")));
        QVERIFY(run.click(QStringLiteral("adminGateReauth")));
        // Signing in as another account does succeed, so the test waits for the new user first.
        // Only then does it make sense to check that the rename dialog stays away and the name is
        // unchanged.
        QVERIFY(test::waitUntil(
            [&] {
                return auth->state().user
                    && auth->state().user->email == std::optional<QString>(QStringLiteral("kim@example.com"));
            },
            10000));
        QTest::qWait(300);
        QVERIFY(!run.shownChild<QWidget>(QStringLiteral("renameClubDialog")));
        QCOMPARE(run.sql(QStringLiteral("SELECT name FROM clubs")), QStringLiteral("Hill Air Club"));

        // Kim's account, on this machine as on any other, reads the copy: the consenting athlete only.
        const QString kimsUid = auth->state().user->uid;
        while (run.nav()->depth() > 1) {
            run.nav()->pop();
        }
        // Puts Kim's membership into the cloud by hand, under his account's id, so that his
        // account counts as a coach of this club. The preference set next tells the app which
        // club's copy to open.
        docs[copy + QStringLiteral("/members/") + kimsUid]
            = { { "roles", { "coach" } }, { "coachScope", "assigned" },
                  { "profileId", kim->profileId.toStdString() }, { "status", "active" } };
        PreferenceStore().setString(QStringLiteral("remote_club_id"), club.id);
        clubs::CloudClubScreen* cloudView = run.openCloudClub();
        QVERIFY(cloudView);
        QVERIFY(cloudView->view());
        // Of the three athletes only Bo is shown: Ana was never pushed, and Cy's roster entry is
        // just the marker of a removed athlete, which must not appear as a person.
        QCOMPARE(cloudView->view()->athletes.size(), 1);
        QVERIFY(run.waitShown<QAbstractButton>(QStringLiteral("cloudClubAthlete_") + bo));
        QCOMPARE(cloudView->view()->sessions.size(), 2);
        run.backToManagement();
        // Cloud work still under way would outlive the app and the documents it uses, so the test
        // lets it finish before run is destroyed.
        QVERIFY(run.waitForCloudQuiet());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the code moc
// generates for it has to be included at the end, after the class is complete.
TARVEX_TEST_MAIN(TstClubAdminFromStart)
} // namespace tst_club_admin_from_start
#include "tst_club_admin_from_start.moc"
