/*
 * Drives the settings menu against a real AnnouncementService on top of a recording engine, with
 * the test class in the role of the screen. makeMenu builds the chain of engine, service, screen
 * and menu, and its handlers note what the menu reports. The tests then work the pop-up's
 * controls, found by object name, and compare the service, the engine and the noted calls.
 */
#include "audio/announcement_service.h"
#include "audio/ui/announcement_settings_menu.h"
#include "recording_speech_engine.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::audio::AnnouncementService;
using tarvex::audio::test::RecordingSpeechEngine;
using tarvex::audio::ui::AnnouncementSettingsMenu;
using tarvex::shell::VoicePreferences;
using tarvex::test::LogCapture;
using tarvex::test::waitUntil;

class tst_AnnouncementSettingsMenu : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
    // Owned by m_service, as m_menu is by m_screen; both pointers are valid until cleanup or the
    // next makeMenu.
    RecordingSpeechEngine* m_engine = nullptr;
    std::unique_ptr<AnnouncementService> m_service;
    std::unique_ptr<QWidget> m_screen;
    AnnouncementSettingsMenu* m_menu = nullptr;
    QList<bool> m_switches;
    int m_changes = 0;
    QList<VoicePreferences> m_voices;

    // setUp runs before the service receives the engine, so a failure set there already applies
    // while the service starts. A second call within a test replaces the earlier service and
    // screen.
    void makeMenu(bool enabled, std::function<void(RecordingSpeechEngine&)> setUp = {})
    {
        auto engine = std::make_unique<RecordingSpeechEngine>();
        if (setUp) {
            setUp(*engine);
        }
        // Taken before the move, which leaves the local pointer empty.
        m_engine = engine.get();
        m_service = std::make_unique<AnnouncementService>(std::move(engine));
        m_screen = std::make_unique<QWidget>();
        AnnouncementSettingsMenu::Handlers handlers;
        handlers.onSwitch = [this](bool on) {
            m_switches.append(on);
            // Does the screen's part, since the menu itself does not switch the service.
            m_service->setEnabled(on);
        };
        handlers.onChange = [this] { ++m_changes; };
        handlers.onVoice = [this](const VoicePreferences& voice) { m_voices.append(voice); };
        m_menu = new AnnouncementSettingsMenu(*m_service, enabled, handlers, {}, 24, 4, m_screen.get());
        m_screen->show();
    }

    // Gives null without a pop-up. A pointer from here belongs to the current pop-up, so entries
    // must be looked up again after the menu is reopened.
    template <typename T> T* entry(const char* name) const
    {
        return m_menu->popup() ? m_menu->popup()->findChild<T*>(QLatin1String(name)) : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        m_switches.clear();
        m_changes = 0;
        m_voices.clear();
    }

    void cleanup()
    {
        // The screen goes first and takes the menu along, then the service with its engine; the
        // home outlasts them both.
        m_screen.reset();
        m_service.reset();
        m_home.reset();
    }

    void iconFollowsTheAnnouncer()
    {
        makeMenu(true);
        QCOMPARE(m_menu->toolTip(), QStringLiteral("Announcement Settings"));
        QCOMPARE(m_menu->iconState(), AnnouncementSettingsMenu::IconState::speakerGreen);
        m_menu->setAnnouncerEnabled(false);
        QCOMPARE(m_menu->iconState(), AnnouncementSettingsMenu::IconState::mutedGrey);

        // With setLanguage failing the service does not become ready, which gives orange although
        // the menu is enabled.
        makeMenu(true, [](RecordingSpeechEngine& engine) { engine.failing = { "setLanguage" }; });
        QCOMPARE(m_menu->iconState(), AnnouncementSettingsMenu::IconState::mutedOrange);
    }

    void switchedOffMenuOffersOnlyTheSwitch()
    {
        makeMenu(false);
        QTest::mouseClick(m_menu, Qt::LeftButton);
        QVERIFY(m_menu->popup() && m_menu->popup()->isVisible());
        QVERIFY(entry<QCheckBox>("enableAnnouncements")->isEnabled());
        QVERIFY(!entry<QCheckBox>("announceScores")->isEnabled());
        QVERIFY(!entry<QSlider>("volumeSlider")->isEnabled());
        QVERIFY(!entry<QPushButton>("testVoice")->isEnabled());

        entry<QCheckBox>("enableAnnouncements")->setChecked(true);
        QCOMPARE(m_switches, QList<bool> { true });
        QVERIFY(m_menu->menuEnabled());
        // Still disabled, because the rows follow the switch as it was when the pop-up opened.
        QVERIFY(!entry<QCheckBox>("announceScores")->isEnabled());

        // Replaces the open pop-up, and the lookup below finds the new one's check box.
        m_menu->openMenu();
        QVERIFY(entry<QCheckBox>("announceScores")->isEnabled());
    }

    void entriesActOnTheAnnouncer()
    {
        makeMenu(true);
        m_menu->openMenu();
        entry<QCheckBox>("announceScores")->setChecked(false);
        QVERIFY(!m_service->announceScores());
        entry<QCheckBox>("announceStages")->setChecked(false);
        QVERIFY(!m_service->announceStages());
        // One call for each of the two check boxes; the sliders below bring the count to 4.
        QCOMPARE(m_changes, 2);

        auto* volume = entry<QSlider>("volumeSlider");
        QCOMPARE(volume->minimum(), 0);
        QCOMPARE(volume->maximum(), 10);
        volume->setValue(4);
        QCOMPARE(m_service->volume(), 0.4);
        QCOMPARE(entry<QLabel>("volumeSliderLabel")->text(), QStringLiteral("40%"));

        auto* speed = entry<QSlider>("speedSlider");
        QCOMPARE(entry<QLabel>("speedSliderLabel")->text(), QStringLiteral("50%"));
        // The minimum is step 1, which is 0.1 and 10%.
        speed->setValue(speed->minimum());
        QCOMPARE(m_service->rate(), 0.1);
        QCOMPARE(entry<QLabel>("speedSliderLabel")->text(), QStringLiteral("10%"));
        QCOMPARE(m_changes, 4);
        QCOMPARE(m_engine->rate, 0.1);
    }

    void voiceChoicesCallTheVoiceHandler()
    {
        LogCapture log;
        makeMenu(true);
        m_menu->openMenu();
        auto* gender = entry<QComboBox>("voiceGender");
        QCOMPARE(gender->currentData().toString(), QStringLiteral("male"));
        gender->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the user's choice is imitated by emitting it
        // by hand.
        Q_EMIT gender->activated(1);
        auto* accent = entry<QComboBox>("voiceAccent");
        accent->setCurrentIndex(2);
        Q_EMIT accent->activated(2);
        // The second voice still carries female, which shows that the accent is added to the
        // earlier choice.
        QCOMPARE(m_voices,
            QList<VoicePreferences>(
                { VoicePreferences { "female", "indian" }, VoicePreferences { "female", "uk" } }));
        QVERIFY(log.contains("🎙️ UI: Gender changed to: female"));
        QVERIFY(log.contains("✅ UI: Gender change completed"));
        // The handler here just records the voices, so the service keeps its default: the menu
        // does not set the voice itself.
        QCOMPARE(m_service->voicePreferences(), VoicePreferences {});
    }

    void testVoiceSpeaksAndCloses()
    {
        LogCapture log;
        makeMenu(true);
        m_menu->openMenu();
        QTest::mouseClick(entry<QPushButton>("testVoice"), Qt::LeftButton);
        // The announcement reaches the engine through the event loop, so the test waits for it, as
        // it does below for the pop-up's deferred deletion.
        QVERIFY(waitUntil([this] { return !m_engine->spoken.isEmpty(); }));
        QCOMPARE(m_engine->spoken.last(), QStringLiteral("9.8 at 3 o'clock. Excellent shot!"));
        QVERIFY(log.contains("🔊 UI: Current voice preferences: Indian Male"));
        QVERIFY(waitUntil([this] { return !m_menu->popup(); }));
    }

    void showsTheLastError()
    {
        makeMenu(true);
        m_menu->openMenu();
        auto* error = entry<QLabel>("lastError");
        QVERIFY(!error->isVisible());
        // The pop-up is open already, so this checks that the label follows the signal and not
        // just the value read at opening.
        m_engine->failSpeaking(QStringLiteral("engine lost"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Last Error: engine lost"));
    }

    void takesOverNewValuesFromTheScreen()
    {
        makeMenu(true);
        // Differs from the default voice given to makeMenu, so the menu takes it over, and the
        // pop-up built afterwards starts from it.
        m_menu->setVoicePreferences({ "female", "us" });
        QCOMPARE(m_menu->gender(), QStringLiteral("female"));
        QCOMPARE(m_menu->accent(), QStringLiteral("us"));
        m_menu->openMenu();
        QCOMPARE(entry<QComboBox>("voiceAccent")->currentData().toString(), QStringLiteral("us"));
    }
};

TARVEX_TEST_MAIN(tst_AnnouncementSettingsMenu)
#include "tst_announcement_settings_menu.moc"
