/*
 * Runs the player profile screen through Qt Test, from opening it for a stored shooter to leaving
 * it by the exit button. Each test method builds its own ProfileHomeFixture, stores a shooter,
 * opens the profile with viewProfile, and then finds widgets by object name and clicks or fills
 * them. Results are read from the widgets, from the overlay and notice texts, and from the
 * database row, so a test can tell what is shown from what is stored. Answers to dialogs arrive
 * through the event loop, so checks that depend on them poll with waitUntil. The application's
 * palette outlives a single test, which is why DarkProgramPalette puts it back.
 */
#include "platform/paths.h"
#include "players/player_pin.h"
#include "players/ui/avatar_chooser_dialog.h"
#include "players/ui/avatar_photo_picker.h"
#include "players/ui/player_avatar.h"
#include "players/ui/player_profile_texts.h"
#include "players/ui/player_screen_bar.h"
#include "players/ui/profile_events_card.h"
#include "players/ui/profile_info_card.h"
#include "players/ui/profile_photo_editor.h"
#include "players/ui/profile_session_history.h"
#include "profile_home_fixture.h"
#include "shell/readable_ink.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/mode_selection_screen.h"
#include "tests/support/clear_text.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::players;
using tarvex::players::test::ProfileHomeFixture;
using training::EventType;
using training::MatchMode;
using training::TargetType;

namespace
{

// The PIN is fixed here at 4321, and the tests that open the PIN dialog type that same number as
// the current PIN. Changing it here breaks those tests, while the others don't look at it.
Player profileShooter(const QString& name, EventType event)
{
    return tarvex::players::test::screenShooter(name, event, QStringLiteral("4321"));
}

// The search goes through the whole tree under the given widget and takes the first label of that
// name. A label that isn't found gives a text such as "<missing screenTitle>", so the comparison
// that follows fails with the name in its message instead of crashing. The widget itself is not
// checked and must not be null.
QString profileLabel(QWidget* screen, const QString& name)
{
    auto* label = screen->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

// The program's dark window colours for as long as it lives; its fonts are left alone, as the other
// tests of this run judge texts with the machine's fonts.
class DarkProgramPalette
{
public:
    // The running palette is copied before anything is changed, and the dark one starts from that
    // copy, so just the Window and WindowText roles differ. The application object must already
    // exist. An instance is declared before the fixture in a test: the widgets are then built
    // under the dark colours, and as locals are destroyed in reverse order, they are gone before
    // the old palette returns.
    DarkProgramPalette()
        : m_program(qApp->palette())
    {
        QPalette dark = m_program;
        dark.setColor(QPalette::Window, shell::palette::background);
        dark.setColor(QPalette::WindowText, shell::palette::text);
        qApp->setPalette(dark);
    }
    // This also runs when a check fails halfway, as a failed QVERIFY or QCOMPARE returns from the
    // test method. A dark palette can therefore not leak into the tests that run later.
    ~DarkProgramPalette() { qApp->setPalette(m_program); }
    // A copy would restore the palette a second time, at the end of its own life, and could undo a
    // change made in between.
    DarkProgramPalette(const DarkProgramPalette&) = delete;
    DarkProgramPalette& operator=(const DarkProgramPalette&) = delete;

private:
    // The palette as it was before the constructor set the dark one, kept unchanged until the
    // destructor hands it back.
    QPalette m_program;
};

} // namespace

// Qt Test calls the private slots in the order of their declaration and runs a method once for
// each row of the slot with the same name plus _data. QVERIFY and QCOMPARE contain a plain return,
// so they work in the test methods themselves but would not stop a test from inside a lambda. That
// is why the lambdas here return a value or a bool which the test method then checks.
class TstPlayerStatsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewProfileShowsSessionsByModeWithOneScoreEach()
    {
        ProfileHomeFixture f;
        const Player player = f.store(profileShooter(QStringLiteral("Kiran"), EventType::airRifle10m));
        // The sessions start 0, 60, 120, 600 and 900 seconds after this moment three days ago, so
        // their order is fixed and they lie in the past whenever the test runs.
        const QDateTime t0 = QDateTime::currentDateTime().addDays(-3);
        using F = ProfileHomeFixture;
        // The shots add up to 19 whole or 20.2 decimal, far from the stored total of 95. The
        // card's expected 95 therefore proves that a stored total wins over a sum of the shots.
        const auto finals = f.session(player, MatchMode::finals, TargetType::airRifle, 95, 0, t0,
            { F::matchShot(10, 10.4), F::matchShot(9, 9.8) });
        const auto match40 = f.session(player, MatchMode::match40, TargetType::airRifle, 391, 404.7,
            t0.addSecs(60), { F::matchShot(10, 10.2) });
        // With no stored totals the score has to come from the shots: 9.5 + 10.1 = 19.6. The whole
        // sum would be 19, so the two ways of counting can't be mixed up in the expected text.
        const auto olderPractice = f.session(player, MatchMode::practice, TargetType::airRifle, 0, 0,
            t0.addSecs(120), { F::matchShot(9, 9.5), F::matchShot(10, 10.1) });
        // The same mode as the session before, but with a pistol target: this one is expected to
        // show the whole score with the decimal one in brackets, 8 (8.5), where the rifle practice
        // shows the decimal total alone.
        const auto practice = f.session(player, MatchMode::practice, TargetType::airPistol, 0, 0,
            t0.addSecs(600), { F::matchShot(8, 8.5) });
        // The list of match shots is empty and the one shot is a sighting shot. Although this is
        // the newest session, it must give neither a card nor a MATCH60 section.
        const auto sightingOnly = f.session(player, MatchMode::match60, TargetType::airRifle, 0, 0,
            t0.addSecs(900), {}, { F::matchShot(10, 10.5, training::ShotType::sighting) });

        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        auto* history = profile->findChild<ProfileSessionHistory*>();
        QVERIFY(history);
        // The two practice sessions share one section although their targets differ. The newest
        // session of each section starts at 600, 60 and 0 seconds, so this order also runs from
        // the newest section to the oldest.
        QCOMPARE(history->sectionTitles(),
            QStringList({ QStringLiteral("PRACTICE"), QStringLiteral("MATCH40"), QStringLiteral("FINALS") }));
        // Finds a card by the session's id, which is part of its object name. A missing card gives
        // an empty string, so the comparison fails with a readable difference instead of following
        // a null pointer.
        const auto cardScore = [&](const training::Session& s) {
            auto* card = history->findChild<QPushButton*>(QStringLiteral("sessionCard_") + s.id);
            return card ? card->findChild<QLabel*>(QStringLiteral("sessionScore"))->text() : QString();
        };
        QCOMPARE(cardScore(match40), QStringLiteral("Score: 391 (404.7)"));
        // Decimal total 0 with a whole total: the whole total.
        QCOMPARE(cardScore(finals), QStringLiteral("Score: 95"));
        // Both totals 0: from the shots, air rifle outside the 40-shot match by the decimal total.
        QCOMPARE(cardScore(olderPractice), QStringLiteral("Score: 19.6"));
        QCOMPARE(cardScore(practice), QStringLiteral("Score: 8 (8.5)"));
        QVERIFY(!history->findChild<QPushButton*>(QStringLiteral("sessionCard_") + sightingOnly.id));
        // Newest first within a section.
        const QList<QPushButton*> cards = history->findChildren<QPushButton*>();
        // findChildren follows the object tree, so the first button is the first card in the
        // list's own order. The practice session at 600 seconds must come before the older one at
        // 120 seconds in the same section.
        QCOMPARE(cards.first()->objectName(), QStringLiteral("sessionCard_") + practice.id);
        QCOMPARE(profileLabel(cards.first(), QStringLiteral("sessionStart")),
            sessionStartText(practice.startTime));

        // A click on a card opens something on top of the profile that says the report is not
        // available. After one pop the very same profile object must be on top again, not a newly
        // built one.
        QTest::mouseClick(
            history->findChild<QPushButton*>(QStringLiteral("sessionCard_") + match40.id), Qt::LeftButton);
        QCOMPARE(f.notAvailableText(), QStringLiteral("Match report is not available yet."));
        f.nav->pop();
        QCOMPARE(f.nav->top(), profile);
    }

    void theLightProfileReadsUnderTheDarkProgram_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    // The profile is a light screen inside the dark program: its bar takes the screen's light colour,
    // so the dark title reads; the bar had taken the program's dark colour behind the dark title.
    void theLightProfileReadsUnderTheDarkProgram()
    {
        QFETCH(QSize, size);
        // Declared before the fixture on purpose: the window and the profile are then created
        // while the dark palette is already set.
        const DarkProgramPalette dark;
        ProfileHomeFixture f;
        f.window.resize(size);
        const Player player = f.store(profileShooter(QStringLiteral("Kiran"), EventType::airRifle10m));
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        tarvex::test::spinFor(100);
        QCOMPARE(profileLabel(profile, QStringLiteral("screenTitle")), QStringLiteral("Player Profile"));
        QStringList faults;
        // The whole window is examined, but just the faults of widgets inside the profile count. A
        // fault that names no widget is passed over, as is one on a widget elsewhere in the
        // window.
        for (const tarvex::test::LayoutFault& fault : tarvex::test::readabilityFaults(f.window)) {
            if (fault.widget && profile->isAncestorOf(fault.widget)) {
                faults << fault.detail;
            }
        }
        // The details are joined one to a line into the failure message, so a single run shows
        // each fault found and not just the first.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void theClassLineAndLabelNameOneEvent_data()
    {
        QTest::addColumn<std::optional<EventType>>("chosen");
        QTest::addColumn<QString>("line");
        // An empty optional stands for a shooter who chose no other event, so the profile has to
        // fall back on the stored air rifle event.
        QTest::newRow("the stored event")
            << std::optional<EventType>() << "Men Senior 10m Air Rifle - AR 10mM";
        QTest::newRow("another event chosen at login")
            << std::optional<EventType>(EventType::airPistol10m) << "Men Senior 10m Air Pistol - AP 10mM";
    }

    // The home and the profile name the shooter's class by one event, the one chosen for the session
    // when there is one: the line named the chosen pistol event and the label the stored rifle one.
    void theClassLineAndLabelNameOneEvent()
    {
        QFETCH(std::optional<EventType>, chosen);
        QFETCH(QString, line);
        ProfileHomeFixture f;
        Player player = f.store(profileShooter(QStringLiteral("Kiran"), EventType::airRifle10m));
        // The choice is set on the copy in memory after the shooter was stored, so the database
        // row still holds the rifle event. In the second row the two sources differ, and a text
        // built from the stored event would read Air Rifle and fail.
        player.selectedEventType = chosen;
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        QCOMPARE(profileLabel(profile, QStringLiteral("profileCategory")), line);
        f.nav->pop();
        // Leaving the profile uncovers the home screen. The cast gives null for a screen of
        // another type, so the wait ends when the match selector is really on top, and the label
        // is read after that.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<players::ui::MatchSelectorScreen*>(f.nav->top()); }));
        // The home separates the class and the label with a bullet where the profile has a hyphen.
        // The replacement works on a copy of the expected line, which turns "Men Senior 10m Air
        // Pistol - AP 10mM" into the same words around a bullet.
        QCOMPARE(profileLabel(f.nav->top(), QStringLiteral("playerCategory")),
            QString(line).replace(QStringLiteral(" - "), QStringLiteral(" \u2022 ")));
    }

    void theHeaderPictureFollowsTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("side");
        // Worked through the rule, 15 % of 1280 is 192 and of 1920 is 288, both cut to 150. 800
        // gives 120, which lies inside the range, and 500 gives 75, which is raised to 80. The
        // rows thus cover the upper limit, the plain share and the lower limit.
        QTest::newRow("1280 x 800") << QSize(1280, 800) << 150;
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 150;
        QTest::newRow("800 x 600") << QSize(800, 600) << 120;
        QTest::newRow("500 x 800") << QSize(500, 800) << 80;
    }

    // The round picture is 15 % of the window's width, from 80 to 150: it was worked out from the
    // screen's own width before the screen was placed in the window, 96 at every window size.
    void theHeaderPictureFollowsTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(int, side);
        ProfileHomeFixture f;
        // Both the window and the navigator get the size before the profile is opened, so the
        // width that the picture must follow is already in place when the screen is put in.
        f.window.resize(size);
        f.nav->resize(size);
        const Player player = f.store(profileShooter(QStringLiteral("Kiran"), EventType::airRifle10m));
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        // The picture is looked up anew in each round, so the check holds even if the widget is
        // replaced while the layout settles. A wrong side shows as a wait that runs out.
        QVERIFY(tarvex::test::waitUntil([&] {
            auto* picture = profile->findChild<QWidget*>(QStringLiteral("profilePicture"));
            return picture && picture->isVisible() && picture->width() == side;
        }));
    }

    void bestScoreShowsWholeOrOneDecimal_data()
    {
        QTest::addColumn<double>("best");
        QTest::addColumn<QString>("shown");
        // The score is rounded to one decimal first and judged as whole after that: 596.96 becomes
        // 597.0 and is shown as 597, while 596.44 becomes 596.4 and keeps its decimal. A score of
        // zero is shown as a bare 0.
        QTest::newRow("596.0") << 596.0 << "596";
        QTest::newRow("596.44") << 596.44 << "596.4";
        QTest::newRow("596.96") << 596.96 << "597";
        QTest::newRow("none") << 0.0 << "0";
    }

    void bestScoreShowsWholeOrOneDecimal()
    {
        QFETCH(double, best);
        QFETCH(QString, shown);
        ProfileHomeFixture f;
        Player player = f.store(profileShooter(QStringLiteral("Lena"), EventType::airPistol10m));
        // The values are written straight into the table. The training time is in minutes: 725 =
        // 12 * 60 + 5, which the profile must show as 12h 5m.
        f.db().execute(
            QStringLiteral("UPDATE players SET bestScore = %1, totalTrainingTime = 725 WHERE id = '%2'")
                .arg(best)
                .arg(player.id));
        // The copy in memory still has the values from before the update, so the player is read
        // again. waitFor runs the event loop until the task is done, and the result is
        // dereferenced without a check, which needs the row to exist.
        player = *QCoro::waitFor(f.players->getPlayerWithEvents(player.id));
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        QCOMPARE(profileLabel(profile, QStringLiteral("stat_Best Score")), shown);
        // The average keeps its decimal at zero, unlike the best score, which is shown as 0 in the
        // row without a score.
        QCOMPARE(profileLabel(profile, QStringLiteral("stat_Average Score")), QStringLiteral("0.0"));
        QCOMPARE(profileLabel(profile, QStringLiteral("stat_Total Training Time")), QStringLiteral("12h 5m"));
        QCOMPARE(profileLabel(profile, QStringLiteral("noSessions")), QStringLiteral("No sessions found"));
        // Without a picked photo nothing is waiting to be saved, so the profile must not offer the
        // save button.
        QVERIFY(!profile->findChild<QPushButton*>(QStringLiteral("saveChangesButton")));
    }

    void clearedMobileIsStoredAsNullAndLocationDropsMissingCountry()
    {
        ProfileHomeFixture f;
        Player player = profileShooter(QStringLiteral("Omar"), EventType::airPistol10m);
        // The state is set and the country is not, so the location must read Kerala alone, with no
        // separator left hanging. The mobile number and the coach are there to be changed later
        // through the dialog.
        player.mobile = QStringLiteral("98765 43210");
        player.state = QStringLiteral("Kerala");
        player.coachName = QStringLiteral("Old Coach");
        player.dob = QDate(1990, 3, 5);
        player = f.store(player);
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        auto* info = profile->findChild<ProfileInfoCard*>();
        // Day and month stand in that order and without leading zeros: 5 March 1990 is 5/3/1990.
        QCOMPARE(info->valueOf(QStringLiteral("Date of Birth")), QStringLiteral("5/3/1990"));
        QCOMPARE(info->valueOf(QStringLiteral("Location")), QStringLiteral("Kerala"));
        QCOMPARE(info->valueOf(QStringLiteral("Mobile")), QStringLiteral("98765 43210"));
        const Json before = f.row(player.id);

        QTest::mouseClick(
            info->findChild<QPushButton*>(QStringLiteral("editProfileInfoButton")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay<QLineEdit>(QStringLiteral("editMobile")) != nullptr; }));
        // An emptied field has to reach the database as null, not as an empty text. The coach's
        // name is typed with blanks at both ends, which the save must cut off, leaving "New
        // Coach".
        f.inOverlay<QLineEdit>(QStringLiteral("editMobile"))->clear();
        f.inOverlay<QLineEdit>(QStringLiteral("editCoach"))->setText(QStringLiteral("  New Coach "));
        QVERIFY(f.clickInOverlay(QStringLiteral("editProfileSave")));
        QVERIFY(tarvex::test::waitUntil([&] { return f.overlay() == nullptr; }));
        const Json after = f.row(player.id);
        QVERIFY(after["mobile"].is_null());
        QVERIFY(after["coachName"] == Json("New Coach"));
        // The date was not touched: date of birth and age stay.
        QVERIFY(after["dob"] == before["dob"]);
        QVERIFY(after["age"] == before["age"]);
        // The info card is searched for again in each round and the earlier pointer is left alone,
        // as the profile may build a new card once it takes over the saved player.
        QVERIFY(tarvex::test::waitUntil([&] {
            auto* card = profile->findChild<ProfileInfoCard*>();
            return card && card->valueOf(QStringLiteral("Mobile")) == QStringLiteral("Not set");
        }));
        // The player held by the screen must carry an absent number too. An optional holding an
        // empty string would not be equal to this one.
        QCOMPARE(profile->player().mobile, std::optional<QString>());
    }

    void theEditFieldsKeepTheirNamesWhenFilled_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        // Each row pairs the object name of an input with the words of its caption. The caption's
        // own object name is the input's name plus Label, such as editMobileLabel, so both must be
        // renamed together.
        QTest::newRow("mobile") << "editMobile"
                                << "Mobile";
        QTest::newRow("email") << "editEmail"
                               << "Email";
        QTest::newRow("club") << "editClub"
                              << "Club";
        QTest::newRow("coach") << "editCoach"
                               << "Coach Name";
        QTest::newRow("state") << "editState"
                               << "State";
        QTest::newRow("country") << "editCountry"
                                 << "Country";
    }

    // Every field of Edit Profile Info shows its name above it while it holds a value: the names were
    // only hints, so a stored mobile number or club opened as an unnamed text.
    void theEditFieldsKeepTheirNamesWhenFilled()
    {
        QFETCH(QString, field);
        QFETCH(QString, name);
        ProfileHomeFixture f;
        Player player = profileShooter(QStringLiteral("Omar"), EventType::airPistol10m);
        // Each of the six fields under test gets a value, since a hint vanishes once a field holds
        // text and the caption has to show just then.
        player.mobile = QStringLiteral("98765 43210");
        player.email = QStringLiteral("omar@example.com");
        player.club = QStringLiteral("Riverside");
        player.coachName = QStringLiteral("Vera");
        player.state = QStringLiteral("Kerala");
        player.country = QStringLiteral("India");
        player = f.store(player);
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        QTest::mouseClick(
            profile->findChild<QPushButton*>(QStringLiteral("editProfileInfoButton")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return f.inOverlay<QLineEdit>(field) != nullptr; }));
        // The dialog needs a moment in the event loop to be laid out. Positions read right after
        // it appears could still be those from before the layout.
        tarvex::test::spinFor(50);
        auto* line = f.inOverlay<QLineEdit>(field);
        QVERIFY(!line->text().isEmpty());
        auto* caption = f.inOverlay<QLabel>(field + QStringLiteral("Label"));
        QVERIFY(caption && caption->isVisible());
        QCOMPARE(caption->text(), name);
        // Both rectangles are brought into the window's coordinates, as the caption and the input
        // may have different parents. QRect::bottom is the last row inside the rectangle, so a
        // difference of 1 means that they touch, and the limit of 8 allows seven free rows between
        // them.
        const QRect above(caption->mapTo(&f.window, QPoint(0, 0)), caption->size());
        const QRect box(line->mapTo(&f.window, QPoint(0, 0)), line->size());
        QVERIFY(above.bottom() < box.top() && box.top() - above.bottom() <= 8);
        QCOMPARE(above.left(), box.left());
    }

    // The chosen part of Edit Profile Info's gender and hand toggles is filled with its words in
    // white, reading there (white on the theme's light blue read at 2.5 : 1); a tap moves the fill.
    void theChosenToggleReadsInWhite()
    {
        ProfileHomeFixture f;
        Player player = profileShooter(QStringLiteral("Omar"), EventType::airPistol10m);
        // One toggle starts on Male and the other on Left, so the hand toggle shows that a false
        // value is filled in as well as a true one.
        player.isMale = true;
        player.isRightHanded = false;
        player = f.store(player);
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        QTest::mouseClick(
            profile->findChild<QPushButton*>(QStringLiteral("editProfileInfoButton")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay<QPushButton>(QStringLiteral("editGender_Male")) != nullptr; }));
        tarvex::test::spinFor(50);
        // Judges a toggle part by its drawn pixels, not by its style sheet. The 4 pixels taken off
        // each side keep the border and the rounded corners out of the measurement. The part must
        // be checked, its ink exactly white, and the contrast at least 4.5 : 1.
        const auto chosenReads = [&](const QString& name) {
            auto* part = f.inOverlay<QPushButton>(name);
            const QImage picture = part->grab().toImage();
            const QRect words = part->rect().adjusted(4, 4, -4, -4);
            return part->isChecked()
                && tarvex::test::pictureInkWithin(picture, words).rgb() == QColor(Qt::white).rgb()
                && tarvex::test::pictureContrastWithin(picture, words) >= 4.5;
        };
        QVERIFY(chosenReads(QStringLiteral("editGender_Male")));
        QVERIFY(chosenReads(QStringLiteral("editHand_Left")));
        QVERIFY(!f.inOverlay<QPushButton>(QStringLiteral("editHand_Right"))->isChecked());
        // One tap has to do both halves of the change: fill Female and clear Male. Checking just
        // the new part would let two filled parts pass.
        QTest::mouseClick(f.inOverlay<QPushButton>(QStringLiteral("editGender_Female")), Qt::LeftButton);
        QVERIFY(chosenReads(QStringLiteral("editGender_Female")));
        QVERIFY(!f.inOverlay<QPushButton>(QStringLiteral("editGender_Male"))->isChecked());
    }

    void addEventListsTheOthersInOrderAndShowsAFreshRow()
    {
        ProfileHomeFixture f;
        Player player = profileShooter(QStringLiteral("Ria"), EventType::airPistol10m);
        // The shooter holds the air pistol as the main event and the 50m prone rifle as an
        // additional one. Of the nine events seven remain, and neither of these two may appear in
        // the list.
        player.additionalEventTypes = { EventType::rifleProne50m };
        player = f.store(player);
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        QTest::mouseClick(profile->findChild<QPushButton*>(QStringLiteral("addEventButton")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay<QComboBox>(QStringLiteral("addEventChoice")) != nullptr; }));
        auto* choice = f.inOverlay<QComboBox>(QStringLiteral("addEventChoice"));
        QStringList names;
        for (int i = 0; i < choice->count(); ++i) {
            names << choice->itemText(i);
        }
        QCOMPARE(names,
            QStringList({ QStringLiteral("10m Air Rifle"), QStringLiteral("25m Sports Pistol"),
                QStringLiteral("25m Standard Pistol"), QStringLiteral("25m Centre Fire Pistol"),
                QStringLiteral("25m Rapid Fire Pistol"), QStringLiteral("50m Rifle 3P"),
                QStringLiteral("50m Free Pistol") }));
        QCOMPARE(choice->currentText(), QStringLiteral("10m Air Rifle"));
        // Counted from 0, entry 5 is 50m Rifle 3P, the event looked for below. A change in the
        // order of the list moves this index as well.
        choice->setCurrentIndex(5);
        QVERIFY(f.clickInOverlay(QStringLiteral("addEventConfirm")));
        QVERIFY(tarvex::test::waitUntil([&] { return f.overlay() == nullptr; }));
        // The dialog may close before the profile has taken over the stored events, so the count
        // is polled: the main event, the additional one and the new one make 3.
        QVERIFY(tarvex::test::waitUntil([&] { return profile->player().events.size() == 3; }));
        auto* card = profile->findChild<ProfileEventsCard*>();
        // The card is fetched anew in each round, as it may be rebuilt with the new event. The row
        // is found by its event name, and the statistics are then read from the same parent, so
        // the figures of another event can't be taken for them. An event without sessions shows
        // hyphens for best and average.
        QVERIFY(tarvex::test::waitUntil([&] {
            card = profile->findChild<ProfileEventsCard*>();
            for (QLabel* name : card->findChildren<QLabel*>(QStringLiteral("eventName"))) {
                if (name->text() == QStringLiteral("50m Rifle 3P")) {
                    return name->parentWidget()->findChild<QLabel*>(QStringLiteral("eventStats"))->text()
                        == QStringLiteral("0 sessions | PB: - | Avg: -");
                }
            }
            return false;
        }));
        // The screen's count is confirmed in the table itself: one record for each of the three
        // events, with no duplicate of those that were there before.
        QCOMPARE(f.db()
                     .queryValue(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = ?"),
                         { player.id })
                     .get<qint64>(),
            3);
    }

    void addEventWithAllNineShowsOnlyTheNotice()
    {
        ProfileHomeFixture f;
        Player player = profileShooter(QStringLiteral("Sam"), EventType::airPistol10m);
        // The list starts with each event there is, and the main one is taken out so that it isn't
        // given twice. Eight additional events and the main one make the nine checked below.
        player.additionalEventTypes = training::allValues<EventType>();
        player.additionalEventTypes.removeAll(EventType::airPistol10m);
        player = f.store(player);
        QCOMPARE(player.events.size(), 9);
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        QTest::mouseClick(profile->findChild<QPushButton*>(QStringLiteral("addEventButton")), Qt::LeftButton);
        // Both checks follow the click with no wait: the notice must come at once, in place of the
        // dialog.
        QCOMPARE(f.snackText(), QStringLiteral("All events already added"));
        QCOMPARE(f.overlay(), nullptr);
    }

    void legacyRowWithoutEventRecords()
    {
        ProfileHomeFixture f;
        Player player = profileShooter(QStringLiteral("Tom"), EventType::rifle3P50m);
        player = f.store(player);
        // The records are removed from the table and the list in memory is emptied, so neither
        // source can supply an event. What remains is the event type kept in the player itself,
        // and the chip's R 50m 3P has to come from there.
        f.db().execute(QStringLiteral("DELETE FROM player_events"));
        player.events.clear();
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        auto* legacy = profile->findChild<QWidget*>(QStringLiteral("eventsCardLegacy"));
        QVERIFY(legacy);
        QCOMPARE(legacy->findChild<QLabel*>(QStringLiteral("eventChip"))->text(), QStringLiteral("R 50m 3P"));
        QCOMPARE(
            profileLabel(legacy, QStringLiteral("eventStats")), QStringLiteral("Current event (legacy)"));
    }

    void theSessionBadgesDrawTheKitsSigns_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("sign");
        // The icon travels through the table as an int, which Qt Test can store in a column
        // directly, and is turned back into a KitIcon where the expected picture is drawn.
        QTest::newRow("complete") << true << int(shell::KitIcon::check);
        QTest::newRow("in progress") << false << int(shell::KitIcon::timer);
    }

    // A session card's status shows the kit's tick or timer, not a picture character, in an ink
    // that reads at 4.5 : 1 on the badge's pale face.
    void theSessionBadgesDrawTheKitsSigns()
    {
        QFETCH(bool, complete);
        QFETCH(int, sign);
        ProfileHomeFixture f;
        const Player player = f.store(profileShooter(QStringLiteral("Lea"), EventType::airRifle10m));
        training::Session session = f.session(player, MatchMode::practice, TargetType::airRifle, 0, 0,
            QDateTime(QDate(2026, 3, 1), QTime(10, 0)), { ProfileHomeFixture::matchShot(9, 9.5) });
        // The session is stored as complete first. For the other row its status is changed and it
        // is saved again, before the profile is opened, so that the history reads the changed
        // status.
        if (!complete) {
            session.status = training::kSessionInProgress;
            f.saveSession(session);
        }
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        auto* history = profile->findChild<ProfileSessionHistory*>();
        QVERIFY(history);
        auto* card = history->findChild<QPushButton*>(QStringLiteral("sessionCard_") + session.id);
        QVERIFY(card);
        auto* badge = card->findChild<QLabel*>(QStringLiteral("sessionBadge"));
        QVERIFY(badge);
        QCOMPARE(badge->property("complete").toBool(), complete);
        QVERIFY(badge->text().isEmpty());
        const QColor ink = badge->property("ink").value<QColor>();
        // The badge's face is not read from the widget but repeated here, one colour for each
        // status. Whoever changes the fill of the badge must change these values too, or the
        // contrast is worked out against a colour that is no longer shown.
        const QColor face = complete ? QColor(0xDC, 0xFC, 0xE7) : QColor(0xFF, 0xED, 0xD5);
        QVERIFY2(shell::contrastRatio(ink, face) >= 4.5, qPrintable(ink.name()));
        const int size = ProfileSessionHistory::kBadgeSignSize;
        // The expected picture is drawn with the badge's own ink and size, and QImage compares the
        // content, so another icon, colour or size makes the two differ.
        QCOMPARE(badge->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon(sign), ink, size).pixmap(size, size).toImage());
        auto* headingSign = history->findChild<QLabel*>(QStringLiteral("recentSessionsSign"));
        QVERIFY(headingSign);
        QVERIFY(!headingSign->pixmap().isNull());
        QCOMPARE(history->findChild<QLabel*>(QStringLiteral("recentSessionsHeading"))->text(),
            QStringLiteral("Recent Sessions"));
        QCOMPARE(tarvex::test::shownPictureCharacters(*history), QStringList());
    }

    void theCardHeadingsDrawTheKitsSigns_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("signName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("sign");
        QTest::newRow("personal info")
            << QStringLiteral("profileInfoCard") << QStringLiteral("personalInfoHeading")
            << QStringLiteral("personalInfoSign") << QStringLiteral("Personal Info")
            << int(shell::KitIcon::person);
        QTest::newRow("events") << QStringLiteral("profileEventsCard") << QStringLiteral("eventsHeading")
                                << QStringLiteral("eventsSign") << QStringLiteral("Events")
                                << int(shell::KitIcon::ball);
        QTest::newRow("player stats")
            << QStringLiteral("profileStats") << QStringLiteral("playerStatsHeading")
            << QStringLiteral("playerStatsSign") << QStringLiteral("Player Stats")
            << int(shell::KitIcon::chart);
        QTest::newRow("recent sessions")
            << QStringLiteral("profileSessionHistory") << QStringLiteral("recentSessionsHeading")
            << QStringLiteral("recentSessionsSign") << QStringLiteral("Recent Sessions")
            << int(shell::KitIcon::history);
    }

    // Each card's heading leads with the kit's painted sign in the light screen's words' colour, also
    // under the dark program, and its title holds no picture character; the info card's edit is the
    // kit's pencil beside its caption.
    void theCardHeadingsDrawTheKitsSigns()
    {
        QFETCH(QString, card);
        QFETCH(QString, heading);
        QFETCH(QString, signName);
        QFETCH(QString, title);
        QFETCH(int, sign);
        const DarkProgramPalette dark;
        ProfileHomeFixture f;
        const Player player = f.store(profileShooter(QStringLiteral("Ines"), EventType::airRifle10m));
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        // The heading and the sign are looked up inside the named card and not in the whole
        // profile, so a heading that ended up in another card is reported as missing.
        auto* shown = profile->findChild<QWidget*>(card);
        QVERIFY(shown);
        QCOMPARE(profileLabel(shown, heading), title);
        auto* headingSign = shown->findChild<QLabel*>(signName);
        QVERIFY(headingSign);
        // isVisibleTo asks whether the sign would be seen if the profile were shown. It doesn't
        // depend on whether the window is on the screen at this moment.
        QVERIFY(headingSign->isVisibleTo(profile));
        const int size = kProfileHeadingSignSize;
        QCOMPARE(headingSign->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon(sign), shell::appLightScheme().onSurface, size)
                .pixmap(size, size)
                .toImage());
        QCOMPARE(tarvex::test::shownPictureCharacters(*shown), QStringList());
        // The edit button belongs to the info card, yet it is looked up from the profile, so this
        // part runs in each row whichever card the row names.
        auto* edit = profile->findChild<QPushButton*>(QStringLiteral("editProfileInfoButton"));
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("Edit Profile Info"));
        QCOMPARE(edit->icon().pixmap(size, size).toImage(),
            shell::kitIcon(shell::KitIcon::pencil, shell::appLightScheme().primary, size)
                .pixmap(size, size)
                .toImage());
    }

    // The picture's camera badge is the kit's camera in white on its dark disc, and no shown text of
    // the profile holds a picture character.
    void theCameraBadgeIsTheKitsCamera()
    {
        ProfileHomeFixture f;
        const Player player = f.store(profileShooter(QStringLiteral("Omar"), EventType::airPistol10m));
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        auto* badge = profile->findChild<QLabel*>(QStringLiteral("profileCameraBadge"));
        QVERIFY(badge && badge->isVisibleTo(profile));
        QVERIFY(badge->text().isEmpty());
        // The badge tells the side of its sign through a property, and the expected picture is
        // drawn at that side. It must be smaller than the badge so that some of the dark disc
        // stays visible around the camera.
        const int side = badge->property("signSide").toInt();
        QVERIFY(side > 0 && side < badge->width());
        QCOMPARE(badge->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::camera, Qt::white, side).pixmap(side, side).toImage());
        QCOMPARE(tarvex::test::shownPictureCharacters(*profile), QStringList());
    }

    void theBarsActionsDrawTheKitsSigns_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("sign");
        QTest::newRow("change PIN") << QStringLiteral("changePinButton") << int(shell::KitIcon::shield);
        QTest::newRow("exit") << QStringLiteral("exitButton") << int(shell::KitIcon::close);
    }

    // The bar's actions show the kit's painted signs in the bar's words' colour, not the fonts'
    // picture characters; the analysis button keeps its word beside a painted chart.
    void theBarsActionsDrawTheKitsSigns()
    {
        QFETCH(QString, button);
        QFETCH(int, sign);
        ProfileHomeFixture f;
        const Player player = f.store(profileShooter(QStringLiteral("Tara"), EventType::airPistol10m));
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        auto* action = profile->findChild<QToolButton*>(button);
        QVERIFY(action);
        // The buttons carry a sign and no text, so a font's picture character set as the text
        // fails here even when the icon is right.
        QVERIFY(action->text().isEmpty());
        const int size = PlayerScreenBar::kSignSize;
        QCOMPARE(action->icon().pixmap(size, size).toImage(),
            shell::kitIcon(shell::KitIcon(sign), shell::appLightScheme().onSurface, size)
                .pixmap(size, size)
                .toImage());
        auto* bar = profile->findChild<QWidget*>(QStringLiteral("playerScreenBar"));
        QVERIFY(bar);
        QCOMPARE(tarvex::test::shownPictureCharacters(*bar), QStringList());
        auto* analysis = profile->findChild<QPushButton*>(QStringLiteral("profileAnalysisButton"));
        QVERIFY(analysis);
        QCOMPARE(analysis->text(), QStringLiteral("ANALYSIS"));
        QVERIFY(!analysis->icon().isNull());
    }

    void pinChangeChecksAndStoresSalted()
    {
        ProfileHomeFixture f;
        const Player player = f.store(profileShooter(QStringLiteral("Uma"), EventType::airPistol10m));
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        auto* pinButton = profile->findChild<QAbstractButton*>(QStringLiteral("changePinButton"));
        QCOMPARE(pinButton->toolTip(), QStringLiteral("Change PIN"));
        // Its shield, a sign, reads at 3 : 1 on the bar it stands on, as the window draws it.
        {
            // The whole window is grabbed and the button's area cut out in window coordinates,
            // because a picture of the button alone might lack the bar behind it.
            const QRect box(pinButton->mapTo(&f.window, QPoint(0, 0)), pinButton->size());
            const double ratio = tarvex::test::pictureContrastWithin(f.window.grab().toImage(), box);
            QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
        }

        // A wrong current PIN: the notice and no second dialog.
        pinButton->click();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay<QLineEdit>(QStringLiteral("currentPin")) != nullptr; }));
        QCOMPARE(f.inOverlay<QLineEdit>(QStringLiteral("currentPin"))->echoMode(), QLineEdit::Password);
        f.inOverlay<QLineEdit>(QStringLiteral("currentPin"))->setText(QStringLiteral("1111"));
        QVERIFY(f.clickInOverlay(QStringLiteral("pinDialogAction")));
        QVERIFY(tarvex::test::waitUntil([&] { return f.snackText() == QStringLiteral("Incorrect PIN"); }));
        // The dialog that was open needs time to go, and a second one that wrongly followed would
        // need time to appear. Checking right after the notice could miss either.
        tarvex::test::spinFor(30);
        QCOMPARE(f.overlay(), nullptr);

        pinButton->click();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay<QLineEdit>(QStringLiteral("currentPin")) != nullptr; }));
        f.inOverlay<QLineEdit>(QStringLiteral("currentPin"))->setText(QStringLiteral("4321"));
        QVERIFY(f.clickInOverlay(QStringLiteral("pinDialogAction")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay<QLineEdit>(QStringLiteral("newPin")) != nullptr; }));
        auto* fresh = f.inOverlay<QLineEdit>(QStringLiteral("newPin"));
        auto* confirm = f.inOverlay<QLineEdit>(QStringLiteral("confirmPin"));
        QVERIFY(fresh->text().isEmpty() && confirm->text().isEmpty());
        // Each entry holds the new PIN, its repetition and the notice expected. " 123" has four
        // characters but three digits, and "12a4" has a letter, so the length alone is not enough.
        // "0123" and "0124" are both well formed and fail just for being different.
        const QList<std::tuple<QString, QString, QString>> refused {
            { QString(), QString(), QStringLiteral("PIN cannot be empty") },
            { QStringLiteral(" 123"), QStringLiteral(" 123"),
                QStringLiteral("PIN must be exactly 4 digits") },
            { QStringLiteral("12a4"), QStringLiteral("12a4"),
                QStringLiteral("PIN must be exactly 4 digits") },
            { QStringLiteral("0123"), QStringLiteral("0124"), QStringLiteral("PINs do not match") },
        };
        for (const auto& [typed, again, notice] : refused) {
            fresh->setText(typed);
            confirm->setText(again);
            QVERIFY(f.clickInOverlay(QStringLiteral("pinDialogAction")));
            QCOMPARE(f.snackText(), notice);
            // A refused entry leaves the dialog open. The loop relies on that, since the two input
            // pointers fetched before it are used again for the next entry and for the accepted
            // PIN below.
            QCOMPARE(f.overlay()->objectName(), QStringLiteral("changePinDialog"));
        }
        // The capture starts just before the accepted PIN is typed, so it covers the check, the
        // storing and the notice that follow.
        tarvex::test::LogCapture log;
        fresh->setText(QStringLiteral("0123"));
        confirm->setText(QStringLiteral("0123"));
        QVERIFY(f.clickInOverlay(QStringLiteral("pinDialogAction")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.snackText() == QStringLiteral("PIN updated successfully"); }));
        QVERIFY(tarvex::test::waitUntil([&] { return f.overlay() == nullptr; }));
        // The column is read as text. The leading zero of 0123 matters here: a PIN handled as a
        // number would become 123 and no longer fit what the player types.
        const QString stored = QString::fromStdString(f.row(player.id)["pin"].get<std::string>());
        QVERIFY(stored != QStringLiteral("0123"));
        QVERIFY(!tarvex::test::showsInClear(stored, QStringLiteral("0123")));
        // Both directions are tested: the new PIN is accepted and the old one refused. Acceptance
        // alone would also hold if the check let any PIN through.
        QVERIFY(QCoro::waitFor(verifyPlayerPin(*f.helper, player.id, QStringLiteral("0123"))));
        QVERIFY(!QCoro::waitFor(verifyPlayerPin(*f.helper, player.id, QStringLiteral("4321"))));
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(QStringLiteral("0123")), qPrintable(line));
        }
        // The player held by the open profile must take over the stored form as well, not the
        // typed digits and not the form from before the change.
        QVERIFY(tarvex::test::waitUntil([&] { return profile->player().pin == stored; }));
    }

    void pickedPhotoWaitsAndSaveChangesOnlyPhotoPath()
    {
        ProfileHomeFixture f;
        Player player = profileShooter(QStringLiteral("Vik"), EventType::airPistol10m);
        player.avatarId = QStringLiteral("av_04");
        player = f.store(player);
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        const QString source = f.home.filePath(QStringLiteral("face.png"));
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(source, "PNG"));
        // The path is queued as the fixture's answer to the next request for an image, so no file
        // dialog of the system is opened during the test.
        f.actions->imageAnswers << source;
        const Json before = f.row(player.id);
        // A few milliseconds pass after the row was read, so that the time written by the save
        // differs from the old one and updatedAt shows up among the changed columns.
        QTest::qWait(5);

        QTest::mouseClick(profile->findChild<QWidget*>(QStringLiteral("profilePicture")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay(QStringLiteral("updatePhotoChange")) != nullptr; }));
        QVERIFY(f.clickInOverlay(QStringLiteral("updatePhotoChange")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay<AvatarPhotoPicker>(QStringLiteral("avatarPhotoPicker")) != nullptr; }));
        auto* picker = f.inOverlay<AvatarPhotoPicker>(QStringLiteral("avatarPhotoPicker"));
        // The picker is clicked by position, halfway across and 40 pixels below its top edge. A
        // change to the picker's layout can move its target away from this point, and then the
        // wait below runs out.
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() / 2, 40));
        QVERIFY(tarvex::test::waitUntil([&] {
            return profile->findChild<QPushButton*>(QStringLiteral("saveChangesButton")) != nullptr;
        }));
        QCOMPARE(f.snackText(), QStringLiteral("Photo updated successfully"));
        QVERIFY(profile->findChild<QPushButton*>(QStringLiteral("cancelChangesButton")));
        const QString pending = *profile->photo().pendingPhotoPath();
        // The waiting photo is a file under the application's documents folder with a
        // player_photo_ name, not the picked source. It is dereferenced without a check, which is
        // sound here because the save button shows that a change is pending.
        QVERIFY(pending.startsWith(Paths::applicationDocuments() + QStringLiteral("/player_photo_")));
        // Until the changes are saved, the pending path lives in the screen alone: the row must be
        // equal in each column to the one read before the pick.
        QVERIFY(f.row(player.id) == before);
        auto* shown = profile->findChild<QWidget*>(QStringLiteral("profilePicture"))
                          ->findChild<players::ui::PlayerAvatar*>();
        QVERIFY(shown && shown->showsPhoto());
        QCOMPARE(shown->sourcePath(), pending);

        QTest::mouseClick(
            profile->findChild<QPushButton*>(QStringLiteral("saveChangesButton")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.snackText() == QStringLiteral("Profile updated successfully"); }));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return !profile->findChild<QPushButton*>(QStringLiteral("saveChangesButton")); }));
        const Json after = f.row(player.id);
        // Comparing the names of the changed columns catches side effects that a look at photoPath
        // alone would miss. The av_04 avatar given above, for one, must survive the saving of a
        // photo.
        QCOMPARE(tarvex::players::test::changedColumns(before, after),
            QStringList({ QStringLiteral("photoPath"), QStringLiteral("updatedAt") }));
        QVERIFY(after["photoPath"] == Json(pending));
        QCOMPARE(profile->player().photoPath, std::optional<QString>(pending));
    }

    void avatarIsStoredAtOnceAndAMissingPhotoShowsTheBuiltInAvatar()
    {
        ProfileHomeFixture f;
        Player player = profileShooter(QStringLiteral("Wen"), EventType::airPistol10m);
        // No file is ever written to this path, so the row names a photo that can't be loaded. The
        // profile must then show a picture from the built-in avatars and not an empty circle.
        player.photoPath = f.home.filePath(QStringLiteral("deleted.jpg"));
        player = f.store(player);
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        auto* shown = profile->findChild<QWidget*>(QStringLiteral("profilePicture"))
                          ->findChild<players::ui::PlayerAvatar*>();
        QVERIFY(shown && !shown->showsPhoto());
        QVERIFY(shown->sourcePath().contains(QStringLiteral("assets/avatars/av_")));
        const Json before = f.row(player.id);
        QTest::qWait(5);

        QTest::mouseClick(profile->findChild<QWidget*>(QStringLiteral("profilePicture")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay(QStringLiteral("updatePhotoAvatar")) != nullptr; }));
        QVERIFY(f.clickInOverlay(QStringLiteral("updatePhotoAvatar")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay<AvatarChooserDialog>(QStringLiteral("avatarChooser")) != nullptr; }));
        QCOMPARE(f.inOverlay<AvatarChooserDialog>(QStringLiteral("avatarChooser"))->columns(), 8);
        QVERIFY(f.clickInOverlay(QStringLiteral("avatarCell_av_21")));
        QVERIFY(
            tarvex::test::waitUntil([&] { return profile->player().avatarId == QStringLiteral("av_21"); }));
        const Json after = f.row(player.id);
        // Choosing an avatar writes avatarId and the time of the change. The photo path stays as
        // it was, even though its file doesn't exist.
        QCOMPARE(tarvex::players::test::changedColumns(before, after),
            QStringList({ QStringLiteral("avatarId"), QStringLiteral("updatedAt") }));
        QVERIFY(tarvex::test::waitUntil([&] {
            auto* avatar = profile->findChild<QWidget*>(QStringLiteral("profilePicture"))
                               ->findChild<players::ui::PlayerAvatar*>();
            return avatar && avatar->sourcePath().endsWith(QStringLiteral("assets/avatars/av_21.png"));
        }));
        // An avatar needs no second step: it is in the database already, so no save button may
        // appear, unlike after picking a photo.
        QVERIFY(!profile->findChild<QPushButton*>(QStringLiteral("saveChangesButton")));
    }

    void resultsForAClosedProfileAreDropped()
    {
        ProfileHomeFixture f;
        const Player player = f.store(profileShooter(QStringLiteral("Yan"), EventType::airPistol10m));
        // A QPointer turns null when its object is destroyed, so the test can prove that the
        // screen is really gone. A plain pointer would keep the old address.
        QPointer<PlayerStatsScreen> profile = f.viewProfile(player);
        QVERIFY(profile);
        // The PIN check answers after the profile was left: no second dialog, no notice.
        profile->findChild<QAbstractButton*>(QStringLiteral("changePinButton"))->click();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay<QLineEdit>(QStringLiteral("currentPin")) != nullptr; }));
        f.inOverlay<QLineEdit>(QStringLiteral("currentPin"))->setText(QStringLiteral("4321"));
        // Popping the screen leaves its deletion to a posted event. Sending the deferred deletions
        // by hand destroys it now, before the dialog is answered. Without that the answer could
        // still meet a living screen and the test would show nothing.
        f.nav->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(profile.isNull());
        // The dialog is still there after its screen was destroyed, as it lives in the window's
        // overlay. The PIN typed is the right one, so with a living profile this click would open
        // the dialog for the new PIN.
        QVERIFY(f.clickInOverlay(QStringLiteral("pinDialogAction")));
        QVERIFY(tarvex::test::waitUntil([&] { return f.overlay() == nullptr; }));
        // A late answer gets 50 ms to do harm before the absence of a dialog and of a notice is
        // checked.
        tarvex::test::spinFor(50);
        QCOMPARE(f.overlay(), nullptr);
        QCOMPARE(f.snackText(), QString());

        // A profile save whose screen is gone still stores and closes its dialog.
        profile = f.viewProfile(player);
        QVERIFY(profile);
        QTest::mouseClick(
            profile->findChild<QPushButton*>(QStringLiteral("editProfileInfoButton")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay<QLineEdit>(QStringLiteral("editClub")) != nullptr; }));
        // The same steps with the opposite outcome: here the user has asked for a change to be
        // stored, so the club must reach the database even though no screen is left to show it.
        f.inOverlay<QLineEdit>(QStringLiteral("editClub"))->setText(QStringLiteral("Late Club"));
        f.nav->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(profile.isNull());
        QVERIFY(f.clickInOverlay(QStringLiteral("editProfileSave")));
        QVERIFY(tarvex::test::waitUntil([&] { return f.overlay() == nullptr; }));
        QVERIFY(f.row(player.id)["club"] == Json("Late Club"));
    }

    void exitLeavesOnlyTheStartScreen()
    {
        ProfileHomeFixture f;
        const Player player = f.store(profileShooter(QStringLiteral("Xia"), EventType::airPistol10m));
        PlayerStatsScreen* profile = f.viewProfile(player);
        QVERIFY(profile);
        QCOMPARE(profileLabel(profile, QStringLiteral("profileCategory")),
            QStringLiteral("Men Senior 10m Air Pistol - AP 10mM"));
        QCOMPARE(profileLabel(profile, QStringLiteral("screenTitle")), QStringLiteral("Player Profile"));
        profile->findChild<QAbstractButton*>(QStringLiteral("exitButton"))->click();
        QVERIFY(
            tarvex::test::waitUntil([&] { return f.inOverlay(QStringLiteral("exitConfirm")) != nullptr; }));
        QVERIFY(f.clickInOverlay(QStringLiteral("exitConfirm")));
        // The exit removes the profile and the home beneath it, where a plain pop would stop at
        // the home. The one screen left has to be the mode selection, as the cast below confirms.
        QVERIFY(tarvex::test::waitUntil([&] { return f.nav->depth() == 1; }));
        QVERIFY(qobject_cast<shell::ModeSelectionScreen*>(f.nav->top()));
    }
};

// The test class with its Q_OBJECT macro is declared in this source and not in a header, so its
// meta-object code has to be included here, after the class is complete. Without it the program
// doesn't link.
TARVEX_TEST_MAIN(TstPlayerStatsScreen)
#include "tst_player_stats_screen.moc"
