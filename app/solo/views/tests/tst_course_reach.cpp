/*
 * Takes the route of a 25 m shooter from the match card through its dialog to the registered
 * shooting screen, then checks the course bar and what was written to the player's row. The Home
 * fixture supplies the stored player and a direct read of the database; its inherited startMatch
 * does the clicking and returns null when a step does not appear, which is why the tests check the
 * screen first. Each test builds a Home of its own, so no settings carry over between them.
 */
#include "audio/announcement_service.h"
#include "audio/ui/announcement_settings_menu.h"
#include "players/player_repository.h"
#include "recording_speech_engine.h"
#include "shell/player_preference_blobs.h"
#include "shell/service_locator.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/manual_ticker.h"
#include "players/ui/match_mode_card.h"
#include "players/ui/match_mode_card_panel.h"
#include "players/ui/match_selector_screen.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/solo_screen_route.h"
#include "solo/screen/course_25m_flow.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/views/course_bar.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_screen_registration.h"
#include "solo/views/tests/solo_home_fixture.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "training/session_store.h"

#include "tests/support/test_runner.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <stdexcept>

using namespace tarvex;
using training::EventType;
using training::MatchMode;

// From the solo home to the shooting screen of a 25 m shooter, with the registered screen.
class tst_CourseReach : public QObject
{
    Q_OBJECT

    // The registered screen's services, on a fresh home; the player is stored.
    struct Home : solo::testing::SoloHomeFixture {
        explicit Home(EventType event)
            : SoloHomeFixture(QStringLiteral("p-pistol"), QStringLiteral("Mira Stone"), event)
        {
        }

        // Reads the database file itself, not the player object held by the fixture, so a test
        // sees what was really written. The column name goes into the SQL text as it is and must
        // be a plain column of players.
        QString storedColumn(const QString& column) const
        {
            return test::sqliteRead(home.filePath(QStringLiteral("tarvex.db")),
                QStringLiteral("SELECT %1 FROM players WHERE id = '%2';").arg(column, player.id));
        }
    };

private Q_SLOTS:
    void aPistolMatchFromTheHomeOpensTheCourse_data()
    {
        // The shots column holds the real length of the course, not the number in the mode's name:
        // match40 on standard pistol gives 30 shots, hence 30 / 5 = 6 series, while match60 on
        // sport pistol gives 60 / 5 = 12.
        QTest::addColumn<EventType>("event");
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("bar");
        QTest::newRow("sport pistol, 60 shots")
            << EventType::sportsPistol25m << MatchMode::match60 << 60 << 12 << QStringLiteral("S1 • 240s");
        // The half course its card promises: six series of five.
        QTest::newRow("standard pistol, 30 shots")
            << EventType::standardPistol25m << MatchMode::match40 << 30 << 6 << QStringLiteral("S1 • 150s");
    }

    void aPistolMatchFromTheHomeOpensTheCourse()
    {
        QFETCH(EventType, event);
        QFETCH(MatchMode, mode);
        QFETCH(int, shots);
        QFETCH(int, series);
        QFETCH(QString, bar);
        Home h(event);
        solo::HomeScreen* screen = h.startMatch(mode);
        QVERIFY(screen);
        auto* courseBar = screen->findChild<solo::CourseBar*>(QStringLiteral("courseBar"));
        QVERIFY(courseBar);
        // The screen can be on top of the navigator before the bar has been laid out as visible,
        // so this is polled.
        QVERIFY(test::waitUntil([&] { return courseBar->isVisibleTo(&h.window); }));
        QCOMPARE(courseBar->seriesText(), bar);
        QCOMPARE(courseBar->findChild<QPushButton*>(QStringLiteral("courseStartButton"))->text(),
            QStringLiteral("SIGHT"));
        // The clock's stopwatch is the kit's painted sign, no picture character left on the bar.
        auto* clockSign = courseBar->findChild<QLabel*>(QStringLiteral("courseClockSign"));
        QVERIFY(clockSign != nullptr && clockSign->text().isEmpty());
        // Icons cannot be compared directly, so both are rendered at 20 pixels and compared as
        // images; a different colour or size would fail too.
        QCOMPARE(clockSign->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::timer, Qt::white, 20).pixmap(20, 20).toImage());
        QVERIFY2(test::shownPictureCharacters(*courseBar).isEmpty(),
            qPrintable(test::shownPictureCharacters(*courseBar).join(QLatin1Char('|'))));
        // The bar's text above shows the first series only; the length of the whole course is read
        // from the controller and its flow.
        QCOMPARE(screen->controller().state.shotsRemaining, shots);
        QCOMPARE(screen->controller().course25mFlow()->totalSeries(), series);
    }

    // The speaker control's switch, on the screen reached from the home: the player's stored
    // announcement envelope says the announcer is off.
    void theSpeakerSwitchedOffIsStoredForThePlayer()
    {
        Home h(EventType::standardPistol25m);
        solo::HomeScreen* screen = h.startMatch(MatchMode::match60);
        QVERIFY(screen);
        auto* speaker
            = screen->findChild<audio::ui::AnnouncementSettingsMenu*>(QStringLiteral("speakerControl"));
        QVERIFY(speaker);
        speaker->openMenu();
        QVERIFY(speaker->popup());
        auto* enable = speaker->popup()->findChild<QCheckBox*>(QStringLiteral("enableAnnouncements"));
        // The switch has to start out checked, otherwise the click below would turn the announcer
        // on and the test would prove nothing.
        QVERIFY(enable && enable->isChecked());
        enable->click();

        // Empty means that the row has no training entry yet. Comparing the optional with false
        // holds only for a stored false, so neither a missing entry nor a stored true ends the
        // wait.
        std::optional<bool> stored;
        // The click does not wait for the write, so the column is read and decoded again on each
        // poll, for up to five seconds.
        QVERIFY(test::waitUntil(
            [&] {
                const auto envelope = shell::decodePrefBlob(shell::announcementPreferencesBlobCodec(),
                    h.storedColumn(QStringLiteral("announcementPreferences")));
                stored = envelope.training ? std::optional<bool>(envelope.training->isEnabled) : std::nullopt;
                return stored == false;
            },
            5000));
        // The training slot of the other envelope is left as it was.
        const auto training = shell::decodePrefBlob(
            shell::trainingPreferencesBlobCodec(), h.storedColumn(QStringLiteral("trainingPreferences")));
        // The fixture stored the player with the tour dismissed. Finding it still so shows that
        // saving the announcement settings did not reset the neighbouring column.
        QVERIFY(training.training && training.training->academyTour.tourDismissed);
    }
};

TARVEX_TEST_MAIN(tst_CourseReach)
#include "tst_course_reach.moc"
