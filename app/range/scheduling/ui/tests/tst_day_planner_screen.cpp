/*
 * Works the day planner as a user would, through its named buttons, fields and menu entries, and
 * checks the labels, painted signs and messages that follow, with database reads where a write
 * matters. Each window test builds a SchedulingFixture first and a PlannerWindow over it second,
 * since the window borrows the fixture's repository and competition. Players, groups and relays
 * that the planner should load are seeded between the two. The window's lookups poll or run the
 * event loop, because the board replaces its rows after a change.
 */
#include "range/competition_ui/competition_screens.h"
#include "range/scheduling/ui/day_planner_screen.h"
#include "scheduling_window.h"
#include "shell/service_locator.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/color_scheme.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;
using tarvex::test::waitUntil;

namespace
{

// Opens the planner and returns once its first load is over, so a test can read the board straight
// away.
struct PlannerWindow : SchedulingWindow {
    explicit PlannerWindow(SchedulingFixture& f)
        : SchedulingWindow(f, &buildDayPlannerScreen)
        , planner(qobject_cast<DayPlannerScreen*>(screen))
    {
        // If another page was built the cast gives null and this wait cannot succeed; tests that
        // check planner first then stop with a clear failure.
        waitUntil([this] { return planner && !planner->planner().isLoading(); });
    }

    // Hides the base method so that a missing button fails under its own name. The failed check
    // leaves this method only: the test is marked as failed but its next lines still run.
    void click(const QString& name) { QVERIFY2(SchedulingWindow::click(name), qPrintable(name)); }

    // Gives the combo boxes visible now, so a caller should ask again after each change and not
    // keep the list.
    QList<QComboBox*> groupChoices() { return shown<QComboBox>(QStringLiteral("slotGroup")); }

    DayPlannerScreen* planner = nullptr;
};

// Whether the coverage card's header leads with the kit's sign in the header's colour.
bool coverageSignIs(PlannerWindow& w, shell::KitIcon sign, const QColor& ink)
{
    // Demands exactly one visible sign, so a leftover from the header before would fail too. The
    // pixels are compared as well as the property, since the property says nothing about the
    // colour.
    const QList<QLabel*> signs = w.shown<QLabel>(QStringLiteral("coverageHeaderSign"));
    return signs.size() == 1 && signs.first()->property("sign").toInt() == int(sign)
        && argb(signs.first()->pixmap()) == kitImage(sign, ink, 16);
}

} // namespace

class tst_DayPlannerScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // No window is built here, so no repository is registered and the builder has to return its
    // fallback page. That page has no parent, hence the delete by hand.
    void withoutTheRepositoryTheSlotFallsBack()
    {
        CompetitionScreens screens;
        range::CompetitionDashboardPages pages;
        registerSchedulingScreens(tarvex::test::registry(), screens, pages);
        QWidget* page = buildDayPlannerScreen(&screens, Competition {});
        QCOMPARE(page->objectName(), QStringLiteral("notAvailablePage"));
        delete page;
    }

    // Every action of the bar, and a day's add-slots, shows the kit's sign for it in an ink that
    // reads on the dark theme: the stock drawings made Settings a file list, the release a network
    // drive and adding slots a new folder.
    void theBarActionsShowTheirKitSigns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sign");
        QTest::newRow("quick schedule") << "quickScheduleAction" << int(shell::KitIcon::lightning);
        QTest::newRow("settings") << "settingsAction" << int(shell::KitIcon::tools);
        QTest::newRow("save") << "saveScheduleAction" << int(shell::KitIcon::save);
        QTest::newRow("auto-fill") << "autoFillAction" << int(shell::KitIcon::checklist);
        QTest::newRow("shuffle all") << "shuffleAllAction" << int(shell::KitIcon::compareArrows);
        QTest::newRow("release") << "releaseScheduleAction" << int(shell::KitIcon::cloud);
        QTest::newRow("export") << "exportPdfAction" << int(shell::KitIcon::page);
        // This button exists once for each day, so the test takes the first one it finds.
        QTest::newRow("add slots") << "addMultipleSlots" << int(shell::KitIcon::addCircle);
    }
    void theBarActionsShowTheirKitSigns()
    {
        QFETCH(QString, name);
        QFETCH(int, sign);
        SchedulingFixture f;
        // The style sheet belongs to the whole application, so it is set before the window is
        // built and taken back by the guard even when a check returns early. The guard is declared
        // ahead of the window and so runs after the window is gone.
        qApp->setStyleSheet(shell::darkStyleSheet());
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        PlannerWindow w(f);
        QVERIFY(w.planner);
        const QList<QToolButton*> shown = w.shown<QToolButton>(name);
        QVERIFY(!shown.isEmpty());
        QToolButton* action = shown.first();
        QVERIFY(!action->toolTip().isEmpty());
        const QImage expected
            = shell::kitIcon(shell::KitIcon(sign), shell::palette::text, 20).pixmap(20, 20).toImage();
        QVERIFY(action->icon().pixmap(20, 20).toImage() == expected);
        // Grabbed from the window and not from the icon, so the picture includes the background
        // the sign is really seen against. The right drawing in an ink too close to that
        // background would still fail.
        const QImage drawn
            = w.window.grab(QRect(action->mapTo(&w.window, QPoint(0, 0)), action->size())).toImage();
        const double contrast = tarvex::test::pictureContrastWithin(drawn, drawn.rect());
        QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));
    }

    // The competition has three days and no relays yet. The first is Friday 7 March, so the added
    // fourth one falls on Monday the 10th.
    void opensOnTheCompetitionDays()
    {
        SchedulingFixture f;
        PlannerWindow w(f);
        QVERIFY(w.planner);
        QCOMPARE(w.texts("dayHeading").size(), 3);
        QCOMPARE(w.texts("noRelays").size(), 3);
        QCOMPARE(
            w.texts("settingsSummary"), QStringList { "20 lanes · Start 08:30 · 15min gap · Continuous" });
        w.click("addDayButton");
        // The added day appears when the board is rebuilt, so the count is waited for before the
        // last heading is read.
        QVERIFY(waitUntil([&] { return w.texts("dayHeading").size() == 4; }));
        QVERIFY(w.texts("dayHeading").last().contains(QStringLiteral("Day 4  10 Mar, Mon")));
        // Each day's heading leads with the kit's calendar, and no picture character is left on the board.
        QVERIFY(waitUntil([&] { return w.shown<QLabel>(QStringLiteral("dayHeadingSign")).size() == 4; }));
        for (QLabel* sign : w.shown<QLabel>(QStringLiteral("dayHeadingSign"))) {
            QCOMPARE(sign->property("sign").toInt(), int(shell::KitIcon::calendar));
            QCOMPARE(argb(sign->pixmap()), kitImage(shell::KitIcon::calendar, shell::palette::text, 16));
        }
        QCOMPARE(w.texts("dayHeading").first(), QStringLiteral("Day 1  7 Mar, Fri  0 relays"));
        // The text is passed as the failure message, so a failing run prints the characters it
        // found.
        QVERIFY2(tarvex::test::shownPictureCharacters(*w.planner).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*w.planner).join(QLatin1Char('|'))));
    }

    // Releasing or hiding the schedule starts the write and says what the public webapp now shows.
    void releaseChoiceSaysWhatThePublicSees_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("released");
        QTest::addColumn<QString>("snack");
        QTest::newRow("release") << "releaseButton" << true << "Schedule released to public webapp";
        QTest::newRow("hide") << "hideButton" << false << "Schedule hidden from public";
    }

    void releaseChoiceSaysWhatThePublicSees()
    {
        QFETCH(QString, button);
        QFETCH(bool, released);
        QFETCH(QString, snack);
        SchedulingFixture f;
        // The publisher is registered ahead of the window, so it is there by the time the screen
        // is built and used.
        tarvex::test::registry().registerInstance<FirebaseCompetitionSyncService>(
            f.publisher);
        PlannerWindow w(f);
        w.click("releaseScheduleAction");
        w.click(button);
        QCOMPARE(w.snack(), snack);
        // Comparing the whole list also proves that one press makes a single write.
        QCOMPARE(f.publisher->releases, QList<bool> { released });
    }

    void quickScheduleWithoutGroupsOnlySaysSo()
    {
        SchedulingFixture f;
        PlannerWindow w(f);
        w.click("quickScheduleAction");
        QCOMPARE(w.snack(), QStringLiteral("Create relay groups first (Relay Setup screen)"));
        // findChild sees hidden widgets as well, so this shows that the dialog was not even
        // created.
        QVERIFY(!w.window.findChild<QWidget*>(QStringLiteral("quickScheduleDialog")));
    }

    // One pending relay with one shooter is seeded, so generating has something to replace and has
    // to ask. The 45 players against 20 lanes give the numbers checked below.
    void generatingAsksBeforeReplacingPendingShooters()
    {
        SchedulingFixture f;
        const QList<CompPlayer> rifle = f.shooters(45);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        f.assignment(f.relay(g, 1), rifle[0], 1, AssignmentStatus::assigned);
        PlannerWindow w(f);
        w.click("quickScheduleAction");
        QCOMPARE(w.find<QLabel>("quickScheduleSummary")->text(),
            QStringLiteral("1 days, 1 event groups, 45 players"));
        QVERIFY(!w.find<QPushButton>("generateButton")->isEnabled());
        // The title's lightning, PREVIEW's eye on the gold face and GENERATE's lightning, grey while
        // it is closed, are the kit's painted signs.
        {
            QWidget* dialog = w.find<QWidget>("quickScheduleDialog");
            QVERIFY(dialog != nullptr);
            QCOMPARE(w.find<QLabel>("dialogTitle")->text(), QStringLiteral("Quick Schedule"));
            QCOMPARE(argb(w.find<QLabel>("dialogTitleSign")->pixmap()),
                kitImage(shell::KitIcon::lightning, shell::appDialogColours::primary, 22));
            const shell::ColorScheme scheme = shell::appDialogScheme();
            auto* preview = w.find<QPushButton>("previewButton");
            QCOMPARE(preview->text(), QStringLiteral("PREVIEW"));
            QCOMPARE(preview->property("sign").toInt(), int(shell::KitIcon::eye));
            // The ink is worked out from the button's face in the same way as the screen should do
            // it, and the next check holds that ink to a contrast of 4.5 by itself.
            QCOMPARE(argb(preview->icon().pixmap(QSize(18, 18))),
                kitImage(shell::KitIcon::eye, shell::readableInkOn(scheme.onPrimary, scheme.primary), 18));
            QVERIFY(
                shell::contrastRatio(shell::readableInkOn(scheme.onPrimary, scheme.primary), scheme.primary)
                >= 4.5);
            auto* generate = w.find<QPushButton>("generateButton");
            QCOMPARE(generate->text(), QStringLiteral("GENERATE"));
            QCOMPARE(generate->property("sign").toInt(), int(shell::KitIcon::lightning));
            // The disabled picture is asked for by mode, so the grey and the normal sign can both
            // be checked while the button is still closed.
            QCOMPARE(argb(generate->icon().pixmap(QSize(18, 18), QIcon::Disabled)),
                kitImage(shell::KitIcon::lightning, shell::appDialogColours::onSurfaceVariant, 18));
            QCOMPARE(argb(generate->icon().pixmap(QSize(18, 18))),
                kitImage(shell::KitIcon::lightning, shell::appDialogColours::textButton, 18));
            QVERIFY2(tarvex::test::shownPictureCharacters(*dialog).isEmpty(),
                qPrintable(tarvex::test::shownPictureCharacters(*dialog).join(QLatin1Char('|'))));
        }
        // Two relays of 20 lanes seat 40 of the 45 players, so 5 need more slots. The second relay
        // starts at 10:15, 1 hour 45 after the first, and the same span again gives the end at
        // 12:00.
        w.find<QLineEdit>("relaysPerDayField")->setText(QStringLiteral("2"));
        w.click("previewButton");
        const QString preview = w.find<QLabel>("previewBox")->text();
        QVERIFY2(preview.contains("2 relays across 1 days"), qPrintable(preview));
        QVERIFY2(preview.contains("5 players need more slots"), qPrintable(preview));
        QVERIFY2(preview.contains("Day 1: 2 relays, last ends ~12:00"), qPrintable(preview));
        // A disabled button ignores click(), so reaching the question also shows that GENERATE has
        // opened by now.
        w.click("generateButton");
        // The counts are those of the seeded relay and its single shooter.
        QCOMPARE(w.find<QLabel>("dialogText")->text(),
            QStringLiteral(
                "This deletes 1 pending relays and their 1 lane assignments. Active, completed and locked "
                "relays are kept."));
        w.click("confirmYes");
        QCOMPARE(w.snack(), QStringLiteral("Generated 2 relays across 1 days"));
        // Columns are joined by bars and rows by line breaks. Relay numbers 1 and 2 show that the
        // seeded relay was replaced and not added to.
        QCOMPARE(f.read("SELECT relayNumber, scheduledDay, scheduledTime, targetCount FROM relays ORDER BY "
                        "relayNumber"),
            QStringLiteral("1|1|08:30|20\n2|1|10:15|20"));
        // Generating makes empty relays: the seeded assignment is gone and no player has been
        // placed yet.
        QCOMPARE(f.read("SELECT COUNT(*) FROM player_assignments"), QStringLiteral("0"));
        QCOMPARE(w.texts("slotTime"), (QStringList { "08:30", "10:15" }));
    }

    void slotsNumberTimeAndCoverThePlayers()
    {
        SchedulingFixture f;
        f.shooters(45);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        PlannerWindow w(f);
        for (int i = 0; i < 3; ++i) {
            w.click("addRelaySlot");
        }
        QVERIFY(waitUntil([&] { return w.groupChoices().size() == 3; }));
        // setCurrentIndex does not emit activated, which stands for a choice by the user, so it is
        // emitted by hand. The boxes are looked up on each call because a choice can rebuild the
        // rows.
        const auto choose = [&](int slot, int entry) {
            QComboBox* box = w.groupChoices()[slot];
            box->setCurrentIndex(entry);
            Q_EMIT box->activated(entry);
        };
        // Slots 0 and 2 get the group and the middle one stays without. It does not advance the
        // group's count, so the last slot is R2 and not R3, and only the two slots with a group
        // carry a badge. Their 40 places leave 5 of the 45 players without a slot.
        choose(0, 1);
        choose(2, 1);
        QCOMPARE(w.texts("slotNumber"), (QStringList { "R1", "R1", "R2" }));
        QCOMPARE(w.texts("slotBadge"), (QStringList { "0/20", "0/20" }));
        QCOMPARE(w.texts("coverageHeader"), QStringList { "Unscheduled Players" });
        QVERIFY(coverageSignIs(w, shell::KitIcon::warning, QColor(0xF0, 0x88, 0x3E)));
        QVERIFY(w.texts("coverageRow").first().contains("5 need slots"));
        // Each slot's remove is the kit's muted cross.
        for (QToolButton* remove : w.shown<QToolButton>(QStringLiteral("removeSlot"))) {
            QVERIFY(remove->text().isEmpty());
            QCOMPARE(remove->property("sign").toInt(), int(shell::KitIcon::close));
            QCOMPARE(argb(remove->icon().pixmap(16, 16)),
                kitImage(shell::KitIcon::close, shell::palette::textMuted, 16));
        }
        // Checked after the loop, which would pass without testing anything if no button were
        // shown.
        QCOMPARE(w.shown<QToolButton>(QStringLiteral("removeSlot")).size(), 3);
        // The third slot brings the places to 60, enough for 45 players, and the card turns from
        // warning to success.
        choose(1, 1);
        QCOMPARE(w.texts("coverageHeader"), QStringList { "All Players Covered" });
        QVERIFY(coverageSignIs(w, shell::KitIcon::check, shell::palette::success));
        QVERIFY2(tarvex::test::shownPictureCharacters(*w.planner).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*w.planner).join(QLatin1Char('|'))));
        w.click("autoFillAction");
        QCOMPARE(w.snack(), QStringLiteral("Assigned 45 players to 3 relays"));
        // The relays are filled in order: 20 and 20, then the 5 who are left.
        QCOMPARE(w.texts("slotBadge"), (QStringList { "20/20", "20/20", "5/20" }));
        // Filled relays now ask before auto-fill replaces them; Cancel changes nothing.
        w.click("autoFillAction");
        QCOMPARE(w.find<QLabel>("dialogText")->text().section('\n', 0, 0),
            QStringLiteral(
                "This will delete all pending relays and reassign players. Existing assignments in pending "
                "relays will be replaced."));
        w.click("confirmNo");
        // A cancelled question changes nothing that could be waited for, so the event loop runs
        // for a moment to give an unwanted write time to show up.
        tarvex::test::spinFor(50);
        QCOMPARE(f.read("SELECT COUNT(*) FROM player_assignments"), QStringLiteral("45"));
    }

    void addRelaySlotsTakesOnlyACountAboveZero()
    {
        SchedulingFixture f;
        PlannerWindow w(f);
        // The first of these buttons belongs to the first day, which is why days()[0] is read at
        // the end.
        w.planner->findChildren<QToolButton*>("addMultipleSlots").first()->click();
        QLineEdit* count = w.find<QLineEdit>("slotCountField");
        QCOMPARE(count->text(), QStringLiteral("8"));
        // Zero, a negative number and text that is no number are each refused, and the dialog
        // stays open for another try.
        for (const char* refused : { "0", "-2", "ab" }) {
            count->setText(QString::fromLatin1(refused));
            w.click("addButton");
            QVERIFY(w.window.findChild<QWidget*>("addRelaySlotsDialog"));
        }
        // Spaces around the number are accepted, so this reads as 3 and the first day gets three
        // slots.
        count->setText(QStringLiteral(" 3 "));
        w.click("addButton");
        QVERIFY(waitUntil([&] { return w.planner->planner().days()[0].slotList.size() == 3; }));
    }

    void teamScheduleExportChoosesATeamThenSaysThePdfsWait()
    {
        SchedulingFixture f;
        f.shooters(3); // districts D0, D1, D2
        PlannerWindow w(f);
        // The menu entry is triggered directly, so the menu does not have to be opened.
        QAction* team = w.planner->findChild<QAction*>(QStringLiteral("team_schedule"));
        QVERIFY(team);
        team->trigger();
        QCOMPARE(w.find<QRadioButton>("allTeams")->text(), QStringLiteral("All teams (3 districts)"));
        QCOMPARE(w.shown<QRadioButton>("team").size(), 3);
        // Choosing one team has to clear "All teams", which was the choice on opening.
        w.shown<QRadioButton>("team")[1]->click();
        QVERIFY(!w.find<QRadioButton>("allTeams")->isChecked());
        // Switching to clubs goes back to "All teams", as the district picked before is no longer
        // among the choices.
        w.click("clubChip");
        QVERIFY(w.find<QRadioButton>("allTeams")->isChecked());
        w.click("exportButton");
        QCOMPARE(w.snack(), QStringLiteral("PDF documents are not available yet."));
    }

    // "many" falls back to 20 lanes and "x" to a gap of 15 minutes, the values the board opens
    // with. The start time only loses its spaces: 7:05 is kept as typed and not padded to 07:05.
    void settingsFallBackForUnreadableNumbers()
    {
        SchedulingFixture f;
        PlannerWindow w(f);
        w.click("settingsAction");
        w.find<QLineEdit>("lanesField")->setText(QStringLiteral("many"));
        w.find<QLineEdit>("firstRelayTimeField")->setText(QStringLiteral(" 7:05 "));
        w.find<QLineEdit>("changeoverField")->setText(QStringLiteral("x"));
        // The switch is on at first, so one click turns the numbering to per-day, which both the
        // hint and the summary then show.
        w.click("continuousSwitch");
        QCOMPARE(w.find<QLabel>("continuousHint")->text(), QStringLiteral("Restart R1 each day"));
        w.click("applyButton");
        QVERIFY(waitUntil([&] {
            return w.texts("settingsSummary")
                == QStringList { "20 lanes · Start 7:05 · 15min gap · Per-day" };
        }));
    }
};

TARVEX_TEST_MAIN(tst_DayPlannerScreen)
#include "tst_day_planner_screen.moc"
