/*
 * Drives the merging of one player profile into another through its screen and then checks the
 * screen, the database and the profile it came from. The screen moves through steps in a fixed
 * order: choose a candidate, verify the PIN, preview, done. The tests wait for each step before
 * acting on the next, because screens and data arrive through the event loop. Helpers ahead of the
 * test class store a pair of players, open the screen and read its labels. The final test needs no
 * screen and calls the preview functions directly.
 */
#include "players/ui/merge_profiles_screen.h"
#include "profile_home_fixture.h"
#include "tests/support/layout_check.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"

#include <QLineEdit>
#include <QToolButton>

#include <stdexcept>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::players;
using tarvex::players::test::ProfileHomeFixture;
using training::EventType;
using training::MatchMode;
using training::TargetType;

namespace
{

Player mergeShooter(const QString& name, EventType event, const QString& pin)
{
    return tarvex::players::test::screenShooter(name, event, pin);
}

// Both players as they were when stored. A merge leaves these copies alone, so the tests use their
// ids to look up what became of the rows.
struct MergePair {
    Player kept;
    Player merged;
};

// Kira keeps; Mira, with two sessions, a mobile number and a date of birth, is merged.
MergePair storeMergePair(ProfileHomeFixture& f)
{
    // With the guest gone, Mira is the one other player these tests have to reckon with beside
    // Kira.
    f.db().execute(QStringLiteral("DELETE FROM players WHERE id = 'builtin-guest'"));
    Player kept
        = f.store(mergeShooter(QStringLiteral("Kira"), EventType::airPistol10m, QStringLiteral("1111")));
    Player merged = mergeShooter(QStringLiteral("Mira"), EventType::rifleProne50m, QStringLiteral("5678"));
    merged.mobile = QStringLiteral("+91 90000 12345");
    merged.dob = QDate(2001, 8, 14);
    // The value returned by the store replaces the local one, because the sessions and later
    // queries use its id.
    merged = f.store(merged);
    using F = ProfileHomeFixture;
    // Starts are 60 seconds apart, which gives the three sessions a definite order: Kira's match,
    // Mira's match, then Mira's practice as the latest.
    const QDateTime start = QDateTime::currentDateTime().addDays(-2);
    f.session(kept, MatchMode::match60, TargetType::airPistol, 550, 560.1, start, { F::matchShot(9, 9.4) });
    f.session(merged, MatchMode::match60, TargetType::airRifle, 600, 612.4, start.addSecs(60),
        { F::matchShot(10, 10.4) });
    f.session(merged, MatchMode::practice, TargetType::airPistol, 300, 0, start.addSecs(120),
        { F::matchShot(8, 8.1) });
    // The count is written straight to the row and then repeated on the local copy, so the
    // returned pair agrees with the database. The preview's "2 session(s)" rests on this number.
    f.db().execute(QStringLiteral("UPDATE players SET totalSessions = 2 WHERE id = ?"), { merged.id });
    merged.totalSessions = 2;
    return { kept, merged };
}

// Finds the position of a player in the screen's own candidate list. The same index serves
// choose() and the numbered "mergeCandidate" buttons, so tests need not assume an order. Gives -1
// when the player is not listed.
int candidateIndex(MergeProfilesScreen* screen, const QString& id)
{
    for (int i = 0; i < screen->candidates().size(); ++i) {
        if (screen->candidates()[i].id == id) {
            return i;
        }
    }
    return -1;
}

// "Merge Profiles" of the profile; the merge screen once its candidates are in.
MergeProfilesScreen* openMergeFromProfile(ProfileHomeFixture& f, PlayerStatsScreen* profile)
{
    QTest::mouseClick(
        profile->findChild<QPushButton*>(QStringLiteral("mergeProfilesButton")), Qt::LeftButton);
    MergeProfilesScreen* merge = nullptr;
    // Each poll casts the top screen again: the cast gives null while the profile is still on top,
    // and the merge screen counts only once it has stopped loading.
    tarvex::test::waitUntil([&] {
        merge = qobject_cast<MergeProfilesScreen*>(f.nav->top());
        return merge && !merge->isLoading();
    });
    // The condition is tested again because the wait can also end by running out of time. Callers
    // get null in that case and must verify the pointer before using it.
    return merge && !merge->isLoading() ? merge : nullptr;
}

// The merge screen's texts that a 1280 x 800 window shows cut, as "kind: detail" lines.
QStringList cutTexts(QWidget& window, MergeProfilesScreen* screen)
{
    QStringList cut;
    // The check covers the whole window, so results for widgets outside the merge screen, or
    // without a widget, are dropped.
    for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(window)) {
        if (fault.widget && screen->isAncestorOf(fault.widget)) {
            cut << fault.kind + QStringLiteral(": ") + fault.detail;
        }
    }
    return cut;
}

// Whether the screen's label of that name shows the kit's sign in ink, side pixels square.
bool showsSign(QWidget* screen, const QString& name, shell::KitIcon sign, const QColor& ink, int side)
{
    auto* label = screen->findChild<QLabel*>(name);
    // Empty text rules out a sign drawn as a font character. The image comparison is exact, so
    // another colour, size or sign fails as well, and a missing label counts as not shown.
    return label != nullptr && label->text().isEmpty()
        && label->pixmap().toImage() == shell::kitIcon(sign, ink, side).pixmap(side, side).toImage();
}

QString mergeText(QWidget* screen, const QString& name)
{
    auto* label = screen->findChild<QLabel*>(name);
    // A missing label reads as an empty string, so comparing it with an expected text fails the
    // test and does not crash it.
    return label ? label->text() : QString();
}

} // namespace

class TstMergeProfilesScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutOtherPlayersSaysSo()
    {
        ProfileHomeFixture f;
        // The shooter must be the only player left, since the message under test belongs to an
        // empty candidate list.
        f.db().execute(QStringLiteral("DELETE FROM players WHERE id = 'builtin-guest'"));
        const Player alone
            = f.store(mergeShooter(QStringLiteral("Solo"), EventType::airPistol10m, QStringLiteral("1234")));
        PlayerStatsScreen* profile = f.viewProfile(alone);
        QVERIFY(profile);
        MergeProfilesScreen* merge = openMergeFromProfile(f, profile);
        QVERIFY(merge);
        QCOMPARE(
            mergeText(merge, QStringLiteral("mergeNone")), QStringLiteral("No other players to merge with"));
        QCOMPARE(mergeText(merge, QStringLiteral("screenTitle")), QStringLiteral("Merge Profiles"));
        // The empty list's sign is the kit's painted group, not the fonts' picture character.
        QVERIFY(showsSign(
            merge, QStringLiteral("mergeNoneIcon"), shell::KitIcon::groups, QColor(0x9C, 0xA3, 0xAF), 48));
        QCOMPARE(tarvex::test::shownPictureCharacters(*merge), QStringList());
        // Back without a result leaves the profile as it was.
        merge->findChild<QAbstractButton*>(QStringLiteral("screenBack"))->click();
        // The same profile object must come back on top, not a new screen for the same player.
        QVERIFY(tarvex::test::waitUntil([&] { return f.nav->top() == profile; }));
        QCOMPARE(profile->player().name, QStringLiteral("Solo"));
    }

    void mergesBehindThePinAndReloadsTheProfile()
    {
        ProfileHomeFixture f;
        const MergePair pair = storeMergePair(f);
        PlayerStatsScreen* profile = f.viewProfile(pair.kept);
        QVERIFY(profile);
        MergeProfilesScreen* merge = openMergeFromProfile(f, profile);
        QVERIFY(merge);
        QCOMPARE(mergeText(merge, QStringLiteral("mergeHeading")),
            QStringLiteral("Select a player to merge into Kira"));
        const int index = candidateIndex(merge, pair.merged.id);
        QVERIFY(index >= 0);
        QTest::mouseClick(
            merge->findChild<QPushButton*>(QStringLiteral("mergeCandidate%1").arg(index)), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return merge->step() == MergeStep::verifyPin; }));
        auto* pin = merge->findChild<QLineEdit*>(QStringLiteral("mergePin"));
        QCOMPARE(pin->echoMode(), QLineEdit::Password);
        // The field's lock and its show/hide eye are the kit's painted signs; the eye turns to the
        // struck-out eye while the PIN shows, and back.
        const QColor muted(0x6B, 0x72, 0x80);
        QVERIFY(showsSign(merge, QStringLiteral("mergePinLock"), shell::KitIcon::lock, muted, 22));
        // Each round checks the current state and then clicks the eye. The third round starts
        // hidden and its click shows the PIN, which is why the field is in Normal mode after the
        // loop and needs one more click to hide it.
        for (const auto& [sign, echo] : { std::pair { shell::KitIcon::eye, QLineEdit::Password },
                 std::pair { shell::KitIcon::eyeOff, QLineEdit::Normal },
                 std::pair { shell::KitIcon::eye, QLineEdit::Password } }) {
            auto* eye = merge->findChild<QToolButton*>(QStringLiteral("mergePinEye"));
            QVERIFY(eye);
            QCOMPARE(merge->findChild<QLineEdit*>(QStringLiteral("mergePin"))->echoMode(), echo);
            QVERIFY(eye->text().isEmpty());
            QCOMPARE(eye->icon().pixmap(22, 22).toImage(),
                shell::kitIcon(sign, muted, 22).pixmap(22, 22).toImage());
            QCOMPARE(tarvex::test::shownPictureCharacters(*merge), QStringList());
            eye->click();
        }
        // The field is looked up again after each step that may redraw the screen, so the test
        // does not depend on an earlier pointer still being the field on show.
        pin = merge->findChild<QLineEdit*>(QStringLiteral("mergePin"));
        QCOMPARE(pin->echoMode(), QLineEdit::Normal);
        merge->findChild<QToolButton*>(QStringLiteral("mergePinEye"))->click();
        pin = merge->findChild<QLineEdit*>(QStringLiteral("mergePin"));
        QCOMPARE(pin->echoMode(), QLineEdit::Password);
        // The chosen player's wrapped name and category read whole above the field.
        tarvex::test::spinFor(50);
        // The event loop runs briefly first so that pending layout is done before texts are
        // measured. On failure the message lists the cut texts one per line.
        QVERIFY2(cutTexts(f.window, merge).isEmpty(),
            qPrintable(cutTexts(f.window, merge).join(QLatin1Char('\n'))));

        {
            // The capture lives only in this block, so it sees the attempt with an empty PIN and
            // not the later ones. An empty field must be refused before any PIN verification is
            // logged.
            tarvex::test::LogCapture log;
            QTest::mouseClick(merge->findChild<QPushButton*>(QStringLiteral("mergeVerify")), Qt::LeftButton);
            QVERIFY(tarvex::test::waitUntil([&] { return !merge->pinError().isEmpty(); }));
            QCOMPARE(
                mergeText(merge, QStringLiteral("mergePinError")), QStringLiteral("Please enter the PIN"));
            QCOMPARE(log.count(QStringLiteral("PIN verification")), 0);
        }
        pin = merge->findChild<QLineEdit*>(QStringLiteral("mergePin"));
        pin->setText(QStringLiteral("0000"));
        // Return in the field submits just as the verify button does; "0000" matches neither
        // player's PIN.
        QTest::keyClick(pin, Qt::Key_Return);
        // Waits for the exact text, because the error from the empty attempt may still be set and
        // a check for any error would pass too early.
        QVERIFY(
            tarvex::test::waitUntil([&] { return merge->pinError() == QStringLiteral("Incorrect PIN"); }));
        QCOMPARE(mergeText(merge, QStringLiteral("mergePinError")), QStringLiteral("Incorrect PIN"));
        pin = merge->findChild<QLineEdit*>(QStringLiteral("mergePin"));
        // This is Mira's PIN. Consent comes from the player who is merged away, not from Kira,
        // whose PIN is 1111.
        pin->setText(QStringLiteral("5678"));
        QTest::mouseClick(merge->findChild<QPushButton*>(QStringLiteral("mergeVerify")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return merge->step() == MergeStep::preview; }));
        // The step can change before the chosen player's events are loaded, and the preview lines
        // read below depend on those events.
        QVERIFY(tarvex::test::waitUntil([&] { return !merge->chosen()->events.isEmpty(); }));
        QStringList lines;
        // Impact labels are numbered from 0 without gaps; the first number with no label ends the
        // loop.
        for (int i = 0; auto* line = merge->findChild<QLabel*>(QStringLiteral("mergeImpactLine%1").arg(i));
             ++i) {
            lines << line->text();
        }
        QCOMPARE(lines,
            QStringList({ QStringLiteral("\u2022 2 session(s) will be reassigned to Kira"),
                QStringLiteral("\u2022 1 new event(s) will be added: 50m Rifle Prone"),
                QStringLiteral("\u2022 Mobile number will be adopted: +91 90000 12345"),
                QStringLiteral("\u2022 Date of birth will be adopted"),
                QStringLiteral("\u2022 Mira's profile will be permanently deleted") }));

        QTest::mouseClick(merge->findChild<QPushButton*>(QStringLiteral("mergeConfirm")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return merge->step() == MergeStep::done; }));
        QCOMPARE(mergeText(merge, QStringLiteral("mergeDoneTitle")), QStringLiteral("Merge Complete"));
        QCOMPARE(mergeText(merge, QStringLiteral("mergeDoneText")),
            QStringLiteral("Mira's data has been merged into Kira's profile."));
        QVERIFY(showsSign(
            merge, QStringLiteral("mergeDoneIcon"), shell::KitIcon::check, QColor(0x2E, 0x7D, 0x32), 56));
        QCOMPARE(tarvex::test::shownPictureCharacters(*merge), QStringList());
        tarvex::test::spinFor(50);
        QVERIFY2(cutTexts(f.window, merge).isEmpty(),
            qPrintable(cutTexts(f.window, merge).join(QLatin1Char('\n'))));
        // Kira's one session plus Mira's two, all now under Kira's id.
        QCOMPARE(f.db()
                     .queryValue(
                         QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = ?"), { pair.kept.id })
                     .get<qint64>(),
            3);
        QCOMPARE(
            f.db()
                .queryValue(QStringLiteral("SELECT COUNT(*) FROM players WHERE id = ?"), { pair.merged.id })
                .get<qint64>(),
            0);
        // Read from the database row, so the totals are checked as stored and not as the screen
        // holds them.
        const Json kept = f.row(pair.kept.id);
        QVERIFY(kept["totalSessions"] == Json(3));
        QCOMPARE(kept["bestScore"].get<double>(), 612.4);
        // The mean of the two matches: (550 + 612.4) / 2 = 581.2. The air pistol match enters with
        // its whole score and the air rifle match with its decimal one, while the practice session
        // stays out.
        QCOMPARE(kept["averageScore"].get<double>(), 581.2);
        QVERIFY(kept["mobile"] == Json("+91 90000 12345"));
        QCOMPARE(f.db()
                     .queryValue(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = ? AND "
                                                "eventType = 'rifleProne50m'"),
                         { pair.kept.id })
                     .get<qint64>(),
            1);

        QTest::mouseClick(merge->findChild<QPushButton*>(QStringLiteral("mergeDone")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return f.nav->top() == profile; }));
        // The profile reloads after the merge screen has closed, so being on top is not enough:
        // the new count must be in and loading over.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return profile->player().totalSessions == 3 && !profile->isLoading(); }));
        // Three sessions make two sections, as both matches share one. The history widget is
        // looked up on each poll because the reload may replace it.
        QVERIFY(tarvex::test::waitUntil([&] {
            auto* history = profile->findChild<ProfileSessionHistory*>();
            return history
                && history->sectionTitles()
                == QStringList({ QStringLiteral("PRACTICE"), QStringLiteral("MATCH60") });
        }));
    }

    void failedMergeReturnsToThePreviewAndCanBeRunAgain()
    {
        ProfileHomeFixture f;
        const MergePair pair = storeMergePair(f);
        // The hook throws on its first call, when the count is 1, and passes on the second, when
        // it is 0. Capturing by reference lets copies of the hook share this one count.
        int failures = 1;
        // Starts from the registered services and replaces only the hook, so the merge itself runs
        // as usual up to the commit.
        MergeProfilesScreen::Services services
            = MergeProfilesScreen::registeredServices(tarvex::test::registry());
        services.beforeMergeCommit = [&failures](storage::Database&) {
            if (failures-- > 0) {
                throw std::runtime_error("disk full");
            }
        };
        auto* merge = new MergeProfilesScreen(pair.kept, services);
        // Pushed directly, without a profile beneath it, to get hold of the pending result that
        // the screen delivers when it closes.
        auto result = pushForPlayer(*f.nav, merge);
        QVERIFY(tarvex::test::waitUntil([&] { return !merge->isLoading(); }));
        merge->choose(candidateIndex(merge, pair.merged.id));
        merge->findChild<QLineEdit*>(QStringLiteral("mergePin"))->setText(QStringLiteral("5678"));
        merge->verify();
        QVERIFY(tarvex::test::waitUntil([&] { return merge->step() == MergeStep::preview; }));
        merge->confirm();
        QVERIFY(tarvex::test::waitUntil([&] { return !f.snackText().isEmpty(); }));
        // The text of the exception reaches the user behind the "Merge failed: " prefix.
        QCOMPARE(f.snackText(), QStringLiteral("Merge failed: disk full"));
        QCOMPARE(merge->step(), MergeStep::preview);
        QVERIFY(merge->findChild<QPushButton*>(QStringLiteral("mergeConfirm")));
        // Rolled back: the merged player and its sessions are where they were.
        QCOMPARE(f.db()
                     .queryValue(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = ?"),
                         { pair.merged.id })
                     .get<qint64>(),
            2);
        QVERIFY(!f.row(pair.merged.id).is_null());

        // The second run starts from the preview, without choosing the player or entering the PIN
        // again.
        merge->confirm();
        QVERIFY(tarvex::test::waitUntil([&] { return merge->step() == MergeStep::done; }));
        merge->done();
        // done() has to come first, since it closes the screen with a result and this wait runs
        // the event loop until there is one.
        const std::optional<Player> back = QCoro::waitFor(std::move(result));
        QVERIFY(back);
        QCOMPARE(back->id, pair.kept.id);
        QCOMPARE(back->totalSessions, 3);
    }

    void previewCountsOnlyEventsTheKeptPlayerLacks()
    {
        Player kept = mergeShooter(QStringLiteral("K"), EventType::airPistol10m, QStringLiteral("1111"));
        // An empty mobile on the kept player still counts as set, so "123" is not offered for
        // adoption. Likewise the merged player's empty email is listed, with nothing after the
        // colon.
        kept.mobile = QString();
        Player merged = mergeShooter(QStringLiteral("M"), EventType::airPistol10m, QStringLiteral("2222"));
        merged.mobile = QStringLiteral("123");
        merged.email = QString();
        merged.events = { PlayerEvent { .playerId = merged.id, .eventType = EventType::airPistol10m },
            PlayerEvent { .playerId = merged.id, .eventType = EventType::freePistol50m } };
        // The lines come without the bullets that the screen's labels show. Both players shoot the
        // 10m air pistol, so of the two event rows only the 50m free pistol is new.
        const QStringList lines = mergeImpactLines(kept, merged);
        QCOMPARE(lines,
            QStringList({ QStringLiteral("0 session(s) will be reassigned to K"),
                QStringLiteral("1 new event(s) will be added: 50m Free Pistol"),
                QStringLiteral("Email will be adopted: "),
                QStringLiteral("M's profile will be permanently deleted") }));
        // The merged primary event leads when no row of the merged player carries it.
        merged.events.clear();
        merged.eventType = EventType::rifle3P50m;
        const QList<PlayerEvent> added = mergeNewEvents(kept, merged);
        QCOMPARE(added.size(), 1);
        QCOMPARE(added[0].eventType, EventType::rifle3P50m);
        // An added event already carries the kept player's id, not that of the player it came
        // from.
        QCOMPARE(added[0].playerId, kept.id);
        // With no event rows and the same primary event as the kept player, nothing is left to
        // add.
        merged.eventType = EventType::airPistol10m;
        QVERIFY(mergeNewEvents(kept, merged).isEmpty());
    }
};

TARVEX_TEST_MAIN(TstMergeProfilesScreen)
#include "tst_merge_profiles_screen.moc"
