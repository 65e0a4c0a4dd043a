/*
 * Runs the offline practice picker as a shooter would use it and checks what it lists, how it asks
 * for an athlete's PIN, how local profiles are added and removed, and what the picker page hands
 * back. Most slots build a ProfilesFixture, store players or local profiles in it, create a picker
 * from its sources, wait for loading to end, then press tiles and answer the sheets through the
 * fixture's overlay helpers. The callback given to the picker fills a local std::optional, so a
 * slot can tell a pick from no pick. Tiles are looked up only after loading has ended, because the
 * lookup gives null for a tile that is not there. No fixture is shared between slots.
 */
#include "lane_display/practice_profiles.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "lane_display/ui/profile_sheets.h"
#include "lane_display/ui/tests/practice_profiles_fixture.h"
#include "players/built_in_players.h"
#include "players/tablet_player_store.h"
#include "players/ui/tests/player_screen_fixture.h"
#include "shell/attempt_guard.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/log_capture.h"

#include "shell/ui/icon_kit.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tarvex::lane_display;
using tarvex::lane_display::test::ProfilesFixture;
using tarvex::players::Player;
using tarvex::players::TabletPlayer;
using tarvex::players::TabletPlayerStore;
using tarvex::players::test::screenShooter;
using tarvex::shell::AttemptGuard;
using tarvex::storage::test::start;
using tarvex::test::waitUntil;
using tarvex::training::EventType;

namespace
{

// Names come in the order findChildren walks the object tree, not by position on screen. Slots
// that compare whole lists therefore rely on the tiles being added to their parent in the order
// they are shown.
QStringList tileNames(QWidget* root)
{
    QStringList names;
    for (const ProfileListTile* tile : root->findChildren<ProfileListTile*>()) {
        names << tile->name();
    }
    return names;
}

// Picks labels by object name, so a renamed title label would drop out of the result and fail the
// list comparisons rather than the lookup.
QStringList headings(QWidget* root)
{
    QStringList titles;
    for (const QLabel* label : root->findChildren<QLabel*>(QStringLiteral("profileSectionTitle"))) {
        titles << label->text();
    }
    return titles;
}

// Gives the first tile whose name matches exactly, blanks and case included, or null. Null is also
// used as an answer: the removal slot waits for it to learn that a tile is gone.
ProfileListTile* tileNamed(QWidget* root, const QString& name)
{
    for (ProfileListTile* tile : root->findChildren<ProfileListTile*>()) {
        if (tile->name() == name) {
            return tile;
        }
    }
    return nullptr;
}

// The hold time is passed as the delay of the release. QTest runs the event loop during that
// delay, so a long-press timer in the tile can fire before the button comes up. Callers use 10 for
// a tap and 800 for a long press. The tile must not be null and must cover the point (20, 20).
void pressTile(ProfileListTile* tile, int heldMs)
{
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(20, 20), heldMs);
}

// Returns an empty string when nothing is on show, so the text of a message that has already gone
// is not taken for a current one.
QString snackText(QWidget* widget)
{
    auto* messenger = tarvex::shell::SnackBarMessenger::of(widget);
    return messenger->isShowing() ? messenger->currentText() : QString();
}

} // namespace

// Qt Test runs each private slot as a case of its own. A slot whose name ends in _data fills the
// table for the slot with the same name, which then runs once for each row.
class tst_PracticeProfiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Crosses four window sizes with three sheets, giving twelve rows with names such as "profile
    // editor 600x960".
    void theSheetsReadWholeAtEachSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("sheet");
        const QList<QSize> sizes { { 460, 900 }, { 600, 960 }, { 800, 1280 }, { 1280, 800 } };
        for (const QSize size : sizes) {
            // These texts also choose the branch in the test below, where the last one is reached
            // through the plain else. A fourth sheet needs a branch of its own or it would be
            // tested as the removal question.
            for (const char* sheet : { "athlete PIN", "profile editor", "remove profile" }) {
                const QString row = QStringLiteral("%1 %2x%3")
                                        .arg(QLatin1String(sheet))
                                        .arg(size.width())
                                        .arg(size.height());
                QTest::newRow(qPrintable(row)) << size << QString::fromLatin1(sheet);
            }
        }
    }

    // The PIN prompt of an athlete with a long name, the profile editor and the question before a
    // long-named local profile is removed, opened from the picker as the shooter does, each read
    // whole at every tablet size.
    void theSheetsReadWholeAtEachSize()
    {
        QFETCH(QSize, size);
        QFETCH(QString, sheet);
        ProfilesFixture f;
        // Window and navigator are both given the size before the picker is pushed, so the picker
        // and its sheet are laid out at the size under test from the start.
        f.window.resize(size);
        f.nav->resize(size);
        const Player athlete = f.store(screenShooter(
            QStringLiteral("Asha Ramanathan-Whitfield"), EventType::airRifle10m, "pin-4321-asha"));
        QCoro::waitFor(f.profiles->createTabletPlayer(
            QStringLiteral("Mira Konstantinopoulou"), false, EventType::airPistol10m));
        auto* picker = new OfflinePracticePicker(f.sources(), [](PracticeShooter) {});
        f.nav->push(picker);
        QVERIFY(waitUntil([&] { return !picker->loading(); }));
        if (sheet == QLatin1String("athlete PIN")) {
            pressTile(tileNamed(picker, athlete.name), 10);
            QVERIFY(waitUntil(
                [&] { return f.inOverlay<QLineEdit>(QStringLiteral("athletePinField")) != nullptr; }));
        } else if (sheet == QLatin1String("profile editor")) {
            pressTile(tileNamed(picker, "Add a local profile"), 10);
            QVERIFY(waitUntil(
                [&] { return f.inOverlay<QLineEdit>(QStringLiteral("profileEditorName")) != nullptr; }));
        } else {
            // The hold has to be long here: a tap on a local profile picks it at once and no
            // question would appear.
            pressTile(tileNamed(picker, "Mira Konstantinopoulou"), 800);
            QVERIFY(waitUntil(
                [&] { return f.inOverlay<QLabel>(QStringLiteral("removeProfileDialogTitle")) != nullptr; }));
        }
        // Gives the event loop 50 ms to finish pending layout and painting before anything is
        // measured.
        tarvex::test::spinFor(50);
        QWidget* open = f.overlay();
        QVERIFY(open != nullptr);
        QStringList faults;
        // The checkers look at the whole window, picker included. Only faults that name a widget
        // inside the open sheet are kept, so a flaw in the page behind does not fail a row about
        // the sheet.
        const auto collect = [&](const QList<tarvex::test::LayoutFault>& found) {
            for (const tarvex::test::LayoutFault& fault : found) {
                if (fault.widget && open->isAncestorOf(fault.widget)) {
                    faults << fault.kind + QStringLiteral(": ") + fault.detail;
                }
            }
        };
        collect(tarvex::test::layoutFaults(f.window));
        collect(tarvex::test::readabilityFaults(f.window));
        // Both checkers run before the verdict, and the faults are joined one to a line, so a
        // single failing run shows them all.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        if (sheet == QLatin1String("athlete PIN")) {
            QCOMPARE(f.inOverlay<QLabel>(QStringLiteral("athletePinTitle"))->text(),
                QStringLiteral("PIN for Asha Ramanathan-Whitfield"));
            QVERIFY(f.clickInOverlay(QStringLiteral("athletePinCancel")));
        }
    }

    void emptyTabletOffersTheGuestAndAddingAProfile()
    {
        ProfilesFixture f;
        // Has to exist before the picker does, or a message logged while the picker starts loading
        // would be missed.
        tarvex::test::LogCapture log;
        // Slots that store no athletes take sources(false), and those that store some take
        // sources() with no argument.
        OfflinePracticePicker picker(f.sources(false), [](PracticeShooter) {});
        QVERIFY(waitUntil([&] { return !picker.loading(); }));
        QCOMPARE(headings(&picker), (QStringList { "No coach session yet" }));
        QCOMPARE(tileNames(&picker), (QStringList { "Guest", "Add a local profile" }));
        QCOMPARE(tileNamed(&picker, "Guest")->subtitle(), QStringLiteral("M · AR 10m"));
        QCOMPARE(picker.findChildren<QWidget*>(QStringLiteral("profileDivider")).size(), 1);
        QVERIFY(!log.contains(QStringLiteral("could not load")));
    }

    void athletesLeaveOutBuiltInsAndSortIgnoringCase()
    {
        ProfilesFixture f;
        // The athletes go in as zoe, Bina, Arjun and are expected back as Arjun, Bina, zoe, so the
        // loader cannot simply pass on the order of storing.
        f.store(screenShooter(QStringLiteral("zoe"), EventType::airPistol10m));
        Player bina = screenShooter(QStringLiteral("Bina"), EventType::airRifle10m);
        bina.isMale = false;
        f.store(bina);
        f.store(screenShooter(QStringLiteral("Arjun"), EventType::airRifle10m));
        const QList<Player> athletes = QCoro::waitFor(loadRegisteredAthletes(f.players.get()));
        QStringList names;
        for (const Player& p : athletes) {
            QVERIFY(!tarvex::players::isBuiltInPlayerId(p.id));
            names << p.name;
        }
        QCOMPARE(names, (QStringList { "Arjun", "Bina", "zoe" }));

        // The loader was called directly above. Here the same order has to reach the tiles, with
        // the athletes first, then the guest, then the tile that adds a profile.
        OfflinePracticePicker picker(f.sources(), [](PracticeShooter) {});
        QVERIFY(waitUntil([&] { return !picker.loading(); }));
        QCOMPARE(headings(&picker),
            (QStringList { "No coach session yet", "Registered athletes", "Guest profiles" }));
        QCOMPARE(
            tileNames(&picker), (QStringList { "Arjun", "Bina", "zoe", "Guest", "Add a local profile" }));
        // The subtitle joins a letter for the sex with the short event name. Bina has isMale set
        // to false and shoots air rifle, which gives "F · AR 10m"; zoe keeps the value set by
        // screenShooter and shoots air pistol, which gives "M · AP 10m".
        QCOMPARE(tileNamed(&picker, "Bina")->subtitle(), QStringLiteral("F · AR 10m"));
        QCOMPARE(tileNamed(&picker, "zoe")->subtitle(), QStringLiteral("M · AP 10m"));
    }

    // Each row opens with the kit's painted sign in white, reading on the sheet: a lock for an
    // athlete behind a PIN, a star for the guest, a person for a local profile and a plus to add one.
    void theRowsOpenWithTheKitsSigns()
    {
        ProfilesFixture f;
        f.store(screenShooter(QStringLiteral("Arjun"), EventType::airRifle10m));
        QCoro::waitFor(
            f.profiles->createTabletPlayer(QStringLiteral("Noor"), false, EventType::airPistol10m));
        OfflinePracticePicker picker(f.sources(), [](PracticeShooter) {});
        // The picker needs a size and must be shown, because the marks are later located and
        // grabbed by their place in it.
        picker.resize(600, 800);
        picker.show();
        QVERIFY(waitUntil([&] { return !picker.loading(); }));
        using tarvex::shell::KitIcon;
        const QList<std::pair<QString, KitIcon>> rows { { QStringLiteral("Arjun"), KitIcon::lock },
            { QStringLiteral("Guest"), KitIcon::star }, { QStringLiteral("Noor"), KitIcon::person },
            { QStringLiteral("Add a local profile"), KitIcon::plus } };
        for (const auto& [name, sign] : rows) {
            ProfileListTile* tile = tileNamed(&picker, name);
            QVERIFY2(tile != nullptr, qPrintable(name));
            auto* mark = tile->findChild<QLabel*>(QStringLiteral("profileTileMark"));
            // An empty text together with a pixmap proves that the sign is a painted picture and
            // not a character left to the tablet's fonts.
            QVERIFY(mark->text().isEmpty());
            QVERIFY(!mark->pixmap().isNull());
            // The label carries the number of its sign in a dynamic property, so the right sign
            // can be checked without comparing pixels.
            QCOMPARE(mark->property("sign").toInt(), static_cast<int>(sign));
            // The mark's rectangle is mapped into the picker and the picker is grabbed, not the
            // label, so that the image holds the sheet's own background behind the sign. The
            // contrast is measured against that background.
            const QRect area(mark->mapTo(&picker, QPoint(0, 0)), mark->size());
            const double ratio = tarvex::test::pictureContrastWithin(
                picker.grab(area).toImage(), QRect(QPoint(0, 0), area.size()));
            QVERIFY2(ratio >= 4.5, qPrintable(name + QLatin1Char(' ') + QString::number(ratio)));
        }
        QVERIFY2(tarvex::test::shownPictureCharacters(picker).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(picker).join(QLatin1Char('|'))));
    }

    void localProfilesShowNewestFirst()
    {
        ProfilesFixture f;
        QCoro::waitFor(
            f.profiles->createTabletPlayer(QStringLiteral("First"), false, EventType::airPistol10m));
        // Keeps the two creation times apart. With equal times "newest first" would not settle
        // which of the two profiles leads.
        QTest::qWait(2);
        QCoro::waitFor(
            f.profiles->createTabletPlayer(QStringLiteral("Second"), true, EventType::airRifle10m));
        OfflinePracticePicker picker(f.sources(false), [](PracticeShooter) {});
        QVERIFY(waitUntil([&] { return !picker.loading(); }));
        // Only the local profiles are ordered by age: Second was created after First and comes
        // before it, while the guest stays at the top and the adding tile at the bottom.
        QCOMPARE(tileNames(&picker), (QStringList { "Guest", "Second", "First", "Add a local profile" }));
        QCOMPARE(tileNamed(&picker, "First")->subtitle(), QStringLiteral("F · AP 10m"));
    }

    // Five wrong entries are each answered with "Incorrect PIN", the sixth try is turned away
    // whatever is typed, and once the wait has passed the right PIN picks the athlete. The
    // fixture's clock stands still through the first six tries, so the whole wait is still left at
    // the sixth.
    void wrongPinPicksNothingAndTheSixthIsRefused()
    {
        ProfilesFixture f;
        const Player asha = f.store(screenShooter(QStringLiteral("Asha"), EventType::airRifle10m, "pin-4321-asha"));
        std::optional<PracticeShooter> picked;
        auto* picker = new OfflinePracticePicker(f.sources(), [&](PracticeShooter s) { picked = s; });
        f.nav->push(picker);
        QVERIFY(waitUntil([&] { return !picker->loading(); }));
        // Started after loading, so it holds what is logged from the first PIN prompt onwards.
        tarvex::test::LogCapture log;

        for (int attempt = 1; attempt <= 5; ++attempt) {
            // Calls pickAthlete directly instead of pressing the tile, so the slot can hold the
            // running task and wait for its end. The title is read on the next line with no wait,
            // so the prompt has to be open by the time start returns.
            auto asked = start(picker->pickAthlete(asha));
            QCOMPARE(f.inOverlay<QLabel>(QStringLiteral("athletePinTitle"))->text(),
                QStringLiteral("PIN for Asha"));
            QCOMPARE(
                f.inOverlay<QLineEdit>(QStringLiteral("athletePinField"))->echoMode(), QLineEdit::Password);
            QVERIFY(f.enterPin(QStringLiteral("pin-0000-wrong")));
            // The message and the empty pick may be checked only when the task has ended, and the
            // next round must not open a second prompt over this one.
            QVERIFY(waitUntil([&] { return asked->done; }));
            QCOMPARE(snackText(picker), QStringLiteral("Incorrect PIN"));
            QVERIFY(!picked);
        }
        // The sixth is not checked at all, even when right.
        auto sixth = start(picker->pickAthlete(asha));
        QVERIFY(f.enterPin(QStringLiteral("pin-4321-asha")));
        QVERIFY(waitUntil([&] { return sixth->done; }));
        QCOMPARE(snackText(picker), QStringLiteral("Too many attempts — try again in 30 s"));
        QVERIFY(!picked);

        // After the wait the right PIN picks the athlete.
        f.nowMs += AttemptGuard::kFirstWaitMs;
        auto right = start(picker->pickAthlete(asha));
        QVERIFY(f.enterPin(QStringLiteral("pin-4321-asha")));
        QVERIFY(waitUntil([&] { return right->done; }));
        // The optional is tested before it is opened. The variant has to hold a Player, the type
        // of a registered athlete, and not a TabletPlayer.
        QVERIFY(picked && std::holds_alternative<Player>(*picked));
        QCOMPARE(std::get<Player>(*picked).id, asha.id);
        // Texts no log line would hold unless a typed or stored PIN were printed.
        QVERIFY(!log.contains(QStringLiteral("pin-4321-asha")));
        QVERIFY(!log.contains(QStringLiteral("pin-0000-wrong")));
    }

    // Each row gives the PIN held for the athlete, the text typed and whether the two are accepted
    // as equal.
    void pinIsComparedExactly_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << "1234"
                               << "1234" << true;
        // Nothing is stripped before comparing: " 1234" has five characters, "1234" has four, and
        // the entry is refused.
        QTest::newRow("blank around is not trimmed") << "1234"
                                                     << " 1234" << false;
        QTest::newRow("empty entry for a PIN") << "1234"
                                               << "" << false;
        QTest::newRow("empty stored, empty entry") << ""
                                                   << "" << true;
        QTest::newRow("empty stored, typed entry") << ""
                                                   << "1234" << false;
        // Equal texts are not enough in this case. A stored placeholder is turned down even when
        // exactly the same text is typed.
        QTest::newRow("placeholder confirms nothing") << "temp_pin_17"
                                                      << "temp_pin_17" << false;
        QTest::newRow("placeholder, empty entry") << "temp_pin_17"
                                                  << "" << false;
    }
    void pinIsComparedExactly()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // Every row gets a new guard with its clock fixed at zero, so refusals in earlier rows
        // cannot add up to a wait that changes a later answer.
        AttemptGuard guard([] { return qint64(0); });
        Player athlete = screenShooter(QStringLiteral("A"), EventType::airRifle10m, stored);
        // With nullptr in place of the players, the answer has to come from the athlete object
        // alone. The slot that follows covers the check made through the players.
        const AthletePinAnswer answer = QCoro::waitFor(checkAthletePin(nullptr, athlete, typed, guard));
        QCOMPARE(answer.accepted, accepted);
        // An accepted entry carries no message, so a caller can show any text it receives as a
        // refusal.
        QCOMPARE(answer.message, accepted ? QString() : QStringLiteral("Incorrect PIN"));
    }

    void saltedStoredPinIsCheckedThroughThePlayers()
    {
        ProfilesFixture f;
        const Player asha = f.store(screenShooter(QStringLiteral("Asha"), EventType::airRifle10m, "2468"));
        // Reads the stored row itself to show that the PIN is not kept as the digits that were
        // typed. Without this line the two checks below would also pass for a PIN stored as plain
        // text.
        QVERIFY(f.row(asha.id)["pin"].get<std::string>() != "2468");
        QVERIFY(
            QCoro::waitFor(checkAthletePin(f.helper.get(), asha, QStringLiteral("2468"), f.guard)).accepted);
        // Differs from the right PIN only in its last digit, which shows that the stored form
        // still tells close entries apart.
        QVERIFY(
            !QCoro::waitFor(checkAthletePin(f.helper.get(), asha, QStringLiteral("2469"), f.guard)).accepted);
    }

    // Cancelling must stay apart from a wrong entry: the task ends, but there is no "Incorrect
    // PIN" message and no pick.
    void cancelledPinShowsNothing()
    {
        ProfilesFixture f;
        const Player asha = f.store(screenShooter(QStringLiteral("Asha"), EventType::airRifle10m));
        std::optional<PracticeShooter> picked;
        auto* picker = new OfflinePracticePicker(f.sources(), [&](PracticeShooter s) { picked = s; });
        f.nav->push(picker);
        QVERIFY(waitUntil([&] { return !picker->loading(); }));
        auto asked = start(picker->pickAthlete(asha));
        QVERIFY(f.clickInOverlay(QStringLiteral("athletePinCancel")));
        QVERIFY(waitUntil([&] { return asked->done; }));
        QVERIFY(snackText(picker).isEmpty());
        QVERIFY(!picked);
        // The key is made without naming an athlete, so a wait applies to the PIN prompt as a
        // whole and not to one person.
        QCOMPARE(f.guard.remainingWaitMs(athletePinAttemptKey()), 0);
    }

    void guestAndLocalProfilesArePickedAtOnce()
    {
        ProfilesFixture f;
        QCoro::waitFor(f.profiles->createTabletPlayer(QStringLiteral("Kid"), false, EventType::airPistol10m));
        std::optional<PracticeShooter> picked;
        OfflinePracticePicker picker(f.sources(false), [&](PracticeShooter s) { picked = s; });
        QVERIFY(waitUntil([&] { return !picker.loading(); }));
        // The pick is checked right after the press with no wait, so the callback has to run while
        // the release is being handled. Local profiles and the guest have no prompt in between.
        pressTile(tileNamed(&picker, "Kid"), 10);
        QVERIFY(picked && std::holds_alternative<TabletPlayer>(*picked));
        QCOMPARE(std::get<TabletPlayer>(*picked).name, QStringLiteral("Kid"));
        // Cleared so that the checks on the guest cannot be met by the earlier pick of Kid.
        picked.reset();
        // The guest has no long-press action: a long press does nothing.
        pressTile(tileNamed(&picker, "Guest"), 800);
        QVERIFY(!picked);
        pressTile(tileNamed(&picker, "Guest"), 10);
        QVERIFY(picked && std::holds_alternative<GuestShooter>(*picked));
    }

    // Asks twice: the first question is cancelled and the profile must survive, the second is
    // confirmed and it must go from both the store and the list.
    void longPressRemovesALocalProfileAfterConfirming()
    {
        ProfilesFixture f;
        QCoro::waitFor(f.profiles->createTabletPlayer(QStringLiteral("Kid"), false, EventType::airPistol10m));
        std::optional<PracticeShooter> picked;
        auto* picker = new OfflinePracticePicker(f.sources(false), [&](PracticeShooter s) { picked = s; });
        f.nav->push(picker);
        QVERIFY(waitUntil([&] { return !picker->loading(); }));

        pressTile(tileNamed(picker, "Kid"), 800);
        QVERIFY(waitUntil([&] { return f.overlay() != nullptr; }));
        QCOMPARE(f.inOverlay<QLabel>(QStringLiteral("removeProfileDialogTitle"))->text(),
            QStringLiteral("Remove \"Kid\"?"));
        QVERIFY(f.clickInOverlay(QStringLiteral("removeProfileDialogCancel")));
        // Leaves time for a removal started by mistake to reach the store before the profiles are
        // counted.
        tarvex::test::spinFor(50);
        QCOMPARE(QCoro::waitFor(f.profiles->listTabletPlayers()).size(), 1);

        pressTile(tileNamed(picker, "Kid"), 800);
        QVERIFY(f.clickInOverlay(QStringLiteral("removeProfileDialogConfirm")));
        // Looks the tile up afresh on each turn instead of keeping a pointer, since the old tile
        // may be destroyed when the list is rebuilt.
        QVERIFY(waitUntil([&] { return tileNamed(picker, "Kid") == nullptr; }));
        QVERIFY(QCoro::waitFor(f.profiles->listTabletPlayers()).isEmpty());
        // Covers both long presses: letting go of the button after a hold must not count as a tap
        // and pick the profile.
        QVERIFY(!picked);
    }

    void editorRefusesABlankNameAndAddsATrimmedOne()
    {
        ProfilesFixture f;
        std::optional<PracticeShooter> picked;
        auto* picker = new OfflinePracticePicker(f.sources(false), [&](PracticeShooter s) { picked = s; });
        f.nav->push(picker);
        QVERIFY(waitUntil([&] { return !picker->loading(); }));
        pressTile(tileNamed(picker, "Add a local profile"), 10);
        QVERIFY(waitUntil(
            [&] { return f.inOverlay<QLineEdit>(QStringLiteral("profileEditorName")) != nullptr; }));
        auto* name = f.inOverlay<QLineEdit>(QStringLiteral("profileEditorName"));
        auto* save = f.inOverlay<QPushButton>(QStringLiteral("profileEditorSave"));
        // Save follows the name after blanks are stripped: it is off for an empty field, stays off
        // after three typed spaces, and turns on once a letter is there.
        QVERIFY(!save->isEnabled());
        QTest::keyClicks(name, QStringLiteral("   "));
        QVERIFY(!save->isEnabled());
        name->setText(QStringLiteral("  Mira K "));
        QVERIFY(save->isEnabled());
        QVERIFY(f.clickInOverlay(QStringLiteral("profileEditorFemale")));
        QVERIFY(f.clickInOverlay(QStringLiteral("profileEditorPistol")));
        save->click();
        // The name was entered as "  Mira K " and is looked up as "Mira K". Because the lookup is
        // exact, a tile that kept the outer blanks would never match and the wait would run out.
        QVERIFY(waitUntil([&] { return tileNamed(picker, "Mira K") != nullptr; }));
        QCOMPARE(tileNamed(picker, "Mira K")->subtitle(), QStringLiteral("F · AP 10m"));
        QVERIFY(f.overlay() == nullptr);
        // Adding does not pick.
        QVERIFY(!picked);
    }

    void failedInsertLeavesTheEditorUsable()
    {
        ProfilesFixture f;
        // A folder where the file should be: the store cannot open it.
        QDir(f.home.path()).mkpath(QStringLiteral("blocked.db"));
        TabletPlayerStore blocked(f.home.filePath(QStringLiteral("blocked.db")));
        // Opens the editor directly on the blocked store, without a picker, so that the failure
        // comes from this store and the fixture's own profiles play no part.
        auto shown = start(showProfileEditor(&f.window, blocked));
        auto* name = f.inOverlay<QLineEdit>(QStringLiteral("profileEditorName"));
        QVERIFY(name != nullptr);
        name->setText(QStringLiteral("Ravi"));
        f.inOverlay<QPushButton>(QStringLiteral("profileEditorSave"))->click();
        // The error label is already in the sheet before anything fails, so the slot waits for it
        // to become visible and not for it to appear in the tree.
        auto* error = f.inOverlay<QLabel>(QStringLiteral("profileEditorError"));
        QVERIFY(waitUntil([&] { return error->isVisible(); }));
        // Only the opening words are fixed; what follows them describes the failure and may differ
        // between systems.
        QVERIFY(error->text().startsWith(QStringLiteral("Could not save profile: ")));
        // Both buttons have to work after the failure, or the shooter could neither try again nor
        // leave the sheet.
        QVERIFY(f.inOverlay<QPushButton>(QStringLiteral("profileEditorSave"))->isEnabled());
        QVERIFY(f.inOverlay<QPushButton>(QStringLiteral("profileEditorCancel"))->isEnabled());
        QVERIFY(f.clickInOverlay(QStringLiteral("profileEditorCancel")));
        QVERIFY(waitUntil([&] { return shown->done; }));
        // The outer value says that the task delivered a result, and the inner one says whether a
        // profile was added. After a failed save and a cancel, the first is set and the second is
        // not.
        QVERIFY(shown->value && !*shown->value);
    }

    // Goes through the page twice on one navigator: once a tile is pressed and the task yields
    // that pick, once Back is pressed and it yields an empty one.
    void pickerPageYieldsThePickOrNothing()
    {
        ProfilesFixture f;
        auto picking = start(pickPracticeProfile(*f.nav, f.sources(false)));
        // The page is read from the navigator straight after the start, so pickPracticeProfile has
        // to push it before it first waits.
        auto* page = qobject_cast<ProfilePickerScreen*>(f.nav->top());
        QVERIFY(page != nullptr);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("profilePickerTitle"))->text(),
            QStringLiteral("Pick a profile"));
        QVERIFY(waitUntil([&] { return !page->picker()->loading(); }));
        pressTile(tileNamed(page, "Guest"), 10);
        QVERIFY(waitUntil([&] { return picking->done; }));
        // Two layers are opened here: the result of the finished task, then the optional pick
        // inside it. The next line looks at the kind of shooter in that pick.
        QVERIFY(picking->value && *picking->value);
        QVERIFY(std::holds_alternative<GuestShooter>(**picking->value));
        // The page has to leave the navigator by itself once something is picked; the caller does
        // not pop it.
        QVERIFY(qobject_cast<ProfilePickerScreen*>(f.nav->top()) == nullptr);

        auto leaving = start(pickPracticeProfile(*f.nav, f.sources(false)));
        f.nav->top()->findChild<QPushButton*>(QStringLiteral("profilePickerBack"))->click();
        QVERIFY(waitUntil([&] { return leaving->done; }));
        QVERIFY(leaving->value && !*leaving->value);
    }
};

// Q_OBJECT is used in a class defined in a .cpp file, so the generated .moc file has to be
// included after the class or its meta-object code would be missing at link time.
TARVEX_TEST_MAIN(tst_PracticeProfiles)
#include "tst_practice_profiles.moc"
