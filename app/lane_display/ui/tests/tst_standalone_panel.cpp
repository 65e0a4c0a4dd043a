/*
 * Drives a StandalonePanel through its widgets and public calls, then checks what it shows, what
 * it writes to the preferences and what the display service and the session database hold
 * afterwards. Each test builds its own PanelTablet, so preferences, players and sessions do not
 * carry over between tests. Players and stored durations are put in place first, then open()
 * pushes the panel and waits for its loading to end, and only then does a test choose a shooter,
 * event or mode. PIN entry, the profile editor and recording finish later through the event loop,
 * so those tests wait on a condition before they compare.
 */
#include "lane_display/display_state_service.h"
#include "lane_display/tests/display_link_fixture.h"
#include "lane_display/ui/standalone_panel.h"
#include "lane_display/ui/tests/practice_profiles_fixture.h"
#include "platform/preference_store.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/sqlite_tool.h"
#include "training/solo_session_recorder.h"

#include "shell/ui/icon_kit.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tarvex::lane_display;
using tarvex::PreferenceStore;
using tarvex::lane_display::test::ProfilesFixture;
using tarvex::lane_display::test::StandaloneLink;
using tarvex::players::Player;
using tarvex::players::test::screenShooter;
using tarvex::storage::test::start;
using tarvex::target::PracticeFormat;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::MatchMode;

namespace
{

// A stand-alone tablet with its panel on the fixture's window, recording into the fixture's database.
struct PanelTablet {
    // The recorder works on the fixture's sessions and the preferences file lies in the fixture's
    // home folder, so f has to be constructed before both.
    PanelTablet()
        : recorder(*f.sessions)
        , preferences(f.home.filePath(QStringLiteral("prefs.ini")))
    {
        // The service gets a pointer to the recorder before a panel exists, so a session started
        // from the panel already has somewhere to be recorded.
        tablet.link.service->setRecorder(&recorder);
    }

    // The panel, pushed and loaded.
    StandalonePanel* open()
    {
        // The panel gets the service, the preferences and the fixture's sources. Values a test
        // wants it to find must be stored before this point.
        panel = new StandalonePanel(*tablet.link.service, preferences, f.sources());
        f.nav->push(panel);
        waitUntil([this] { return !panel->loading(); });
        return panel;
    }

    // Finds the label named after the row, for example "sighting" gives "sightingValue". A row
    // that is not on the panel yields "<no row>", which tells it apart in a failed comparison from
    // a row with an empty label.
    QString valueOf(const QString& row) const
    {
        auto* label = panel->findChild<QLabel*>(row + QStringLiteral("Value"));
        return label != nullptr ? label->text() : QStringLiteral("<no row>");
    }
    // Returns null when the panel has no button of that name, and callers use the result directly,
    // so the mode that shows the button must be chosen first.
    QPushButton* button(const QString& name) const { return panel->findChild<QPushButton*>(name); }
    // Reads the wording from the label's "plainText" property instead of its text(), so
    // comparisons do not depend on how the label formats the line.
    QString saveLine() const
    {
        return panel->findChild<QLabel*>(QStringLiteral("standaloneSaveLine"))
            ->property("plainText")
            .toString();
    }
    // Chooses an entry as a user would. The return type has to stay void because QVERIFY2 leaves
    // the function with a plain return.
    void pickShooterEntry(const QString& text)
    {
        auto* choice = panel->findChild<QComboBox*>(QStringLiteral("standaloneShooter"));
        const int index = choice->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        choice->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for user choices, so the
        // signal is sent by hand.
        Q_EMIT choice->activated(index);
    }
    // Reads the database file directly, not through the recorder, so a session counts only once
    // its row has been written.
    qint64 count(const QString& sql) const
    {
        return tarvex::test::sqliteRead(f.home.filePath(QStringLiteral("tarvex.db")), sql).toLongLong();
    }

    // Declaration order matters here: members are constructed from top to bottom, and recorder and
    // preferences both take their arguments from f.
    ProfilesFixture f;
    StandaloneLink tablet;
    tarvex::training::SoloSessionRecorder recorder;
    PreferenceStore preferences;
    // Null until open() runs. A test that builds its own panel leaves it null and must not use the
    // helpers that read it.
    StandalonePanel* panel = nullptr;
};

// Builds the preference key of one duration, so "match60" and "sighting" give
// "standalone_format_match60_sighting". The values under these keys are in seconds.
QString durationKey(const char* mode, const char* part)
{
    return QStringLiteral("standalone_format_%1_%2").arg(QLatin1String(mode), QLatin1String(part));
}

} // namespace

class tst_StandalonePanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithTheGuestInPracticeWithoutDurations()
    {
        PanelTablet t;
        QVERIFY(t.tablet.connected);
        t.open();
        // The shooter is optional, so its presence is checked before the variant inside is read.
        QVERIFY(t.panel->shooter() && std::holds_alternative<GuestShooter>(*t.panel->shooter()));
        QCOMPARE(t.panel->chosenEvent(), EventType::airRifle10m);
        QCOMPARE(t.panel->mode(), PracticeFormat::practice);
        QCOMPARE(t.panel->findChild<QLabel*>(QStringLiteral("standaloneHeading"))->text(),
            QStringLiteral("No coach session — start one manually"));
        QCOMPARE(t.saveLine(), QStringLiteral("Guest — nothing is saved, snapshot only"));
        QVERIFY(t.panel->findChild<QWidget*>(QStringLiteral("durationsHeading")) == nullptr);
        QStringList modes;
        auto* modeChoice = t.panel->findChild<QComboBox*>(QStringLiteral("standaloneMode"));
        for (int i = 0; i < modeChoice->count(); ++i) {
            modes << modeChoice->itemText(i);
        }
        // Compares the whole list, so a change in the order of the modes fails as well as a change
        // in their wording.
        QCOMPARE(modes,
            (QStringList { "Practice (no sighting)", "40-Shot Match (sighting + match)",
                "60-Shot Match (sighting + match)", "Finals (24 shots, ISSF windows)", "Unlimited" }));
    }

    void showsTheModesDefaultsOrStoredDurations_data()
    {
        // The stored value travels as text so that an empty cell can mean no key at all, which is
        // a different case from a stored 0. The match duration is never stored here, so its column
        // holds the mode's default in each row.
        QTest::addColumn<PracticeFormat>("mode");
        QTest::addColumn<QString>("storedSighting"); // empty: nothing stored
        QTest::addColumn<QString>("sighting");
        QTest::addColumn<QString>("match");
        QTest::newRow("match60 defaults") << PracticeFormat::match60 << ""
                                          << "15 min"
                                          << "75 min";
        QTest::newRow("match40 defaults") << PracticeFormat::match40 << ""
                                          << "15 min"
                                          << "50 min";
        // 930 / 60 is 15.5, and the row shows whole minutes with the rest dropped.
        QTest::newRow("930 s is 15 min") << PracticeFormat::match60 << "930"
                                         << "15 min"
                                         << "75 min";
        // A negative value counts as not stored, so the 15 minute default appears and not "None".
        QTest::newRow("negative ignored") << PracticeFormat::match60 << "-60"
                                          << "15 min"
                                          << "75 min";
        QTest::newRow("zero is None") << PracticeFormat::match60 << "0"
                                      << "None"
                                      << "75 min";
    }
    void showsTheModesDefaultsOrStoredDurations()
    {
        QFETCH(PracticeFormat, mode);
        QFETCH(QString, storedSighting);
        QFETCH(QString, sighting);
        QFETCH(QString, match);
        PanelTablet t;
        // The data rows use only these two modes, so whatever is not match40 can be taken as
        // match60.
        const char* modeName = mode == PracticeFormat::match40 ? "match40" : "match60";
        if (!storedSighting.isEmpty()) {
            t.preferences.setInt(durationKey(modeName, "sighting"), storedSighting.toInt());
        }
        t.open();
        t.panel->chooseMode(mode);
        QCOMPARE(t.valueOf("sighting"), sighting);
        QCOMPARE(t.valueOf("match"), match);
        // Zero is the lowest sighting time, so the button for less is disabled exactly when the
        // row shows "None".
        QCOMPARE(t.button("sightingLess")->isEnabled(), sighting != QStringLiteral("None"));
    }

    // One press on a single row stores all three durations of the mode. From 930 s, shown as 15
    // min, the press goes to the next whole minute, 16 min or 960 s, and not to 990 s. The
    // untouched match time is stored as its default, 75 * 60 = 4500 s, and prep as 0.
    void moreWritesTheModesThreeKeys()
    {
        PanelTablet t;
        t.preferences.setInt(durationKey("match60", "sighting"), 930);
        t.open();
        t.panel->chooseMode(PracticeFormat::match60);
        QCOMPARE(t.button("sightingMore")->toolTip(), QStringLiteral("More"));
        t.button("sightingMore")->click();
        QCOMPARE(t.valueOf("sighting"), QStringLiteral("16 min"));
        QCOMPARE(t.preferences.getInt(durationKey("match60", "sighting")), 960);
        QCOMPARE(t.preferences.getInt(durationKey("match60", "match")), 4500);
        QCOMPARE(t.preferences.getInt(durationKey("match60", "prep")), 0);
        // Durations are kept per mode, so changing match60 must not create keys for match40.
        QVERIFY(!t.preferences.contains(durationKey("match40", "sighting")));
    }

    void rowsStopAtTheirLimits()
    {
        PanelTablet t;
        // 240 minutes, 14400 s, is the upper limit of the match row.
        t.preferences.setInt(durationKey("match60", "match"), 240 * 60);
        t.open();
        t.panel->chooseMode(PracticeFormat::match60);
        QVERIFY(!t.button("matchMore")->isEnabled());
        // A disabled button ignores click(), so the step is called directly to show that
        // stepDuration() keeps the limit itself.
        t.panel->stepDuration(StandalonePanel::DurationRow::match, +1);
        QCOMPARE(t.preferences.getInt(durationKey("match60", "match")), 240 * 60);
        // Going from 240 to 5 minutes takes 235 minutes off, and 60 steps are enough to get there,
        // so this row moves by more than one minute at a time. Steps left over at the bottom
        // change nothing.
        for (int i = 0; i < 60; ++i) {
            t.panel->stepDuration(StandalonePanel::DurationRow::match, -1);
        }
        QCOMPARE(t.valueOf("match"), QStringLiteral("5 min"));
        QVERIFY(!t.button("matchLess")->isEnabled());
        QVERIFY(t.button("matchMore")->isEnabled());
    }

    // Both modes get stored values that differ from their defaults, so the result shows which keys
    // the reset touched: match40 goes from 20 min back to 15 min, while match60 keeps its 600 s.
    void resetRemovesOnlyThatModesKeys()
    {
        PanelTablet t;
        t.preferences.setInt(durationKey("match60", "sighting"), 600);
        t.preferences.setInt(durationKey("match40", "sighting"), 1200);
        t.preferences.setInt(durationKey("match40", "match"), 2400);
        t.preferences.setInt(durationKey("match40", "prep"), 60);
        t.open();
        t.panel->chooseMode(PracticeFormat::match40);
        QCOMPARE(t.valueOf("sighting"), QStringLiteral("20 min"));
        t.button("durationsReset")->click();
        QCOMPARE(t.valueOf("sighting"), QStringLiteral("15 min"));
        QCOMPARE(t.valueOf("match"), QStringLiteral("50 min"));
        // The keys must be gone, not overwritten with the defaults, so that the mode counts as
        // never changed.
        for (const char* part : { "match", "sighting", "prep" }) {
            QVERIFY(!t.preferences.contains(durationKey("match40", part)));
        }
        QCOMPARE(t.preferences.getInt(durationKey("match60", "sighting")), 600);
    }

    void failedDurationWriteIsShownInRed()
    {
        PanelTablet t;
        // The preferences file would go inside a plain file: nothing can be written.
        QFile blocker(t.f.home.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A directory cannot be created below a plain file, so each write to this store fails.
        PreferenceStore unwritable(t.f.home.filePath(QStringLiteral("blocker/prefs.ini")));
        // Built here because open() would hand the panel the writable store of the tablet.
        auto* panel = new StandalonePanel(*t.tablet.link.service, unwritable, t.f.sources());
        t.f.nav->push(panel);
        QVERIFY(waitUntil([&] { return !panel->loading(); }));
        panel->chooseMode(PracticeFormat::match60);
        panel->stepDuration(StandalonePanel::DurationRow::sighting, +1);
        auto* messenger = tarvex::shell::SnackBarMessenger::of(panel);
        QVERIFY(messenger->isShowing());
        QCOMPARE(messenger->currentText(), QStringLiteral("Could not save the durations"));
        QCOMPARE(messenger->background(), tarvex::shell::palette::error);
        // The first message is taken down so that the next comparison sees the one raised by the
        // reset.
        messenger->hideCurrent();
        panel->resetDurations();
        QCOMPARE(messenger->currentText(), QStringLiteral("Could not reset the durations"));
    }

    void untimedAndFinalsModesShowNoRows()
    {
        PanelTablet t;
        t.open();
        // Starts from a timed mode so that there are rows to remove. Practice is the starting
        // mode, and without this step the rows would be absent anyway.
        t.panel->chooseMode(PracticeFormat::match60);
        QVERIFY(t.panel->findChild<QWidget*>(QStringLiteral("sightingRow")) != nullptr);
        t.panel->chooseMode(PracticeFormat::practice);
        // Widgets released with deleteLater() can still be found as children until the event loop
        // runs, so it gets one turn before the lookup.
        tarvex::test::spinFor(0);
        QVERIFY(t.panel->findChild<QWidget*>(QStringLiteral("sightingRow")) == nullptr);
        QVERIFY(!t.panel->durations());
        t.panel->chooseMode(PracticeFormat::unlimited);
        QVERIFY(t.panel->findChild<QWidget*>(QStringLiteral("durationsHeading")) == nullptr);
        t.panel->chooseMode(PracticeFormat::finals);
        QVERIFY(t.panel->findChild<QLabel*>(QStringLiteral("finalsTimings")) != nullptr);
        QVERIFY(t.panel->findChild<QWidget*>(QStringLiteral("sightingRow")) == nullptr);
    }

    void wrongPinKeepsTheShooterAndTheRightOneSelects()
    {
        PanelTablet t;
        // Stored before the panel opens so that loading finds the player. The pistol event differs
        // from the panel's initial air rifle, which makes the later change of event visible.
        const Player asha = t.f.store(screenShooter(QStringLiteral("Asha"), EventType::airPistol10m, "1357"));
        t.open();
        // Choosing a player with a PIN waits for the entry, so the call is started as a task and
        // the PIN is typed while it is pending.
        auto chose = start(t.panel->chooseShooter(asha));
        QVERIFY(t.f.enterPin(QStringLiteral("9999")));
        // A wrong PIN ends the task too. The guest stays selected and the panel does not ask again
        // by itself.
        QVERIFY(waitUntil([&] { return chose->done; }));
        QVERIFY(std::holds_alternative<GuestShooter>(*t.panel->shooter()));
        QCOMPARE(
            tarvex::shell::SnackBarMessenger::of(t.panel)->currentText(), QStringLiteral("Incorrect PIN"));

        t.pickShooterEntry(QStringLiteral("Asha"));
        QVERIFY(t.f.enterPin(QStringLiteral("1357")));
        // The choice made through the combo box gives the test no task to wait on, so it waits for
        // the shooter to change.
        QVERIFY(waitUntil([&] { return std::holds_alternative<Player>(*t.panel->shooter()); }));
        QCOMPARE(t.panel->chosenEvent(), EventType::airPistol10m);
        QCOMPARE(t.saveLine(), QStringLiteral("Saved to this athlete's history, analysis and coaching"));
    }

    // The save line opens with the kit's sign in its own colour (the target for a snapshot only, a check
    // once it is saved) and the shooter choices carry the kit's lock and star, not picture characters
    // the tablet's fonts drew in colour or as boxes.
    void theSaveLineAndTheShooterChoicesShowTheKitsSigns()
    {
        PanelTablet t;
        const Player asha = t.f.store(screenShooter(QStringLiteral("Asha"), EventType::airPistol10m, "1357"));
        t.open();
        auto* sign = t.panel->findChild<QLabel*>(QStringLiteral("standaloneSaveSign"));
        QVERIFY(sign != nullptr && !sign->pixmap().isNull());
        // The label carries the sign's number in its "sign" property, because a pixmap alone does
        // not tell which icon was drawn.
        QCOMPARE(sign->property("sign").toInt(), static_cast<int>(tarvex::shell::KitIcon::targetCross));
        auto* choice = t.panel->findChild<QComboBox*>(QStringLiteral("standaloneShooter"));
        // The guest and Asha. The exact count also makes sure that the loop below has entries to
        // check.
        QCOMPARE(choice->count(), 2);
        for (int i = 0; i < choice->count(); ++i) {
            QVERIFY2(
                !tarvex::test::holdsPictureCharacter(choice->itemText(i)), qPrintable(choice->itemText(i)));
            QVERIFY(!choice->itemIcon(i).isNull());
        }
        QVERIFY(!tarvex::test::holdsPictureCharacter(
            t.panel->findChild<QLabel*>(QStringLiteral("standaloneSaveLine"))->text()));

        t.pickShooterEntry(QStringLiteral("Asha"));
        QVERIFY(t.f.enterPin(QStringLiteral("1357")));
        QVERIFY(waitUntil([&] { return std::holds_alternative<Player>(*t.panel->shooter()); }));
        // Looked up again so that the check does not depend on the same label surviving the change
        // of shooter.
        sign = t.panel->findChild<QLabel*>(QStringLiteral("standaloneSaveSign"));
        QCOMPARE(sign->property("sign").toInt(), static_cast<int>(tarvex::shell::KitIcon::check));
        QVERIFY(!sign->pixmap().isNull());
        // Sweeps all the text the panel shows once the athlete is selected. On failure the
        // offending texts are printed, joined with "|".
        QVERIFY2(tarvex::test::shownPictureCharacters(*t.panel).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*t.panel).join(QLatin1Char('|'))));
    }

    // The editor opens in an overlay while the task is pending, so the name field has to exist
    // before it is filled in. Saving ends the task and selects the new profile. It is held as a
    // TabletPlayer, not a Player, which is why the save line still says that nothing is saved.
    void addingAProfileSelectsItWithItsEvent()
    {
        PanelTablet t;
        t.open();
        auto adding = start(t.panel->addLocalProfile());
        QVERIFY(waitUntil(
            [&] { return t.f.inOverlay<QLineEdit>(QStringLiteral("profileEditorName")) != nullptr; }));
        t.f.inOverlay<QLineEdit>(QStringLiteral("profileEditorName"))->setText(QStringLiteral("Noor"));
        QVERIFY(t.f.clickInOverlay(QStringLiteral("profileEditorPistol")));
        QVERIFY(t.f.clickInOverlay(QStringLiteral("profileEditorSave")));
        QVERIFY(waitUntil([&] { return adding->done; }));
        QVERIFY(std::holds_alternative<tarvex::players::TabletPlayer>(*t.panel->shooter()));
        QCOMPARE(std::get<tarvex::players::TabletPlayer>(*t.panel->shooter()).name, QStringLiteral("Noor"));
        QCOMPARE(t.panel->chosenEvent(), EventType::airPistol10m);
        QCOMPARE(t.panel->findChild<QComboBox*>(QStringLiteral("standaloneShooter"))->currentText(),
            QStringLiteral("Noor"));
        QCOMPARE(t.saveLine(), QStringLiteral("Local profile — nothing is saved, snapshot only"));
        // Back to the guest: the guest's line again.
        t.pickShooterEntry(QStringLiteral("Guest"));
        // The guest has no PIN, so the change needs no further input.
        QVERIFY(waitUntil([&] { return std::holds_alternative<GuestShooter>(*t.panel->shooter()); }));
        QCOMPARE(t.saveLine(), QStringLiteral("Guest — nothing is saved, snapshot only"));
    }

    void guestPracticeRecordsNothing()
    {
        PanelTablet t;
        QVERIFY(t.tablet.connected);
        t.open();
        // Attached before the click, because the signal is emitted while click() runs and the
        // count is compared straight after it.
        QSignalSpy started(t.panel, &StandalonePanel::sessionStarted);
        t.button("standaloneStart")->click();
        QCOMPARE(started.count(), 1);
        QVERIFY(t.tablet.link.service->localPracticeRunning());
        QCOMPARE(t.tablet.link.state().session->type, QStringLiteral("match60"));
        // There is no condition to wait for when nothing should happen, so a late write gets 200
        // ms to show up before the count.
        tarvex::test::spinFor(200);
        QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM sessions;")), 0);
    }

    void athletePracticeIsRecordedOnTheChosenEvent()
    {
        PanelTablet t;
        QVERIFY(t.tablet.connected);
        const Player mira = t.f.store(screenShooter(QStringLiteral("Mira"), EventType::airRifle10m, "2222"));
        t.open();
        auto chose = start(t.panel->chooseShooter(mira));
        QVERIFY(t.f.enterPin(QStringLiteral("2222")));
        QVERIFY(waitUntil([&] { return chose->done; }));
        // Mira's own event is air rifle, so finding the pistol in the state proves that the event
        // chosen on the panel wins over the player's.
        t.panel->chooseEvent(EventType::airPistol10m);
        t.button("standaloneStart")->click();
        QCOMPARE(t.tablet.link.state().session->type, QStringLiteral("practice"));
        QCOMPARE(t.tablet.link.state().event->type, QStringLiteral("airPistol10m"));
        // The session is written after the click has returned, so the count is polled. Filtering
        // by the player's id also proves that the row belongs to Mira.
        QVERIFY(waitUntil([&] {
            return t.count(
                       QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = '%1';").arg(mira.id))
                == 1;
        }));
    }

    void timedModeStartsWithTheShownDurations()
    {
        PanelTablet t;
        QVERIFY(t.tablet.connected);
        // Both values differ from the match40 defaults of 15 and 50 minutes, so a start that used
        // the defaults would be noticed.
        t.preferences.setInt(durationKey("match40", "sighting"), 600);
        t.preferences.setInt(durationKey("match40", "match"), 1800);
        t.open();
        t.panel->chooseMode(PracticeFormat::match40);
        t.button("standaloneStart")->click();
        const DisplayState& state = t.tablet.link.state();
        QCOMPARE(state.session->type, QStringLiteral("match40"));
        // The first phase is sighting. Preferences hold seconds and the state holds milliseconds,
        // so 600 becomes 600000.
        QCOMPARE(state.phaseDuration, qint64(600) * 1000);
        // A timed mode runs as a session with phases and does not count as local practice.
        QVERIFY(!t.tablet.link.service->localPracticeRunning());
    }
};

// The test class uses Q_OBJECT inside a .cpp, so its moc output has to be included here, after the
// class is complete.
TARVEX_TEST_MAIN(tst_StandalonePanel)
#include "tst_standalone_panel.moc"
