/*
 * Drives the controller settings presenter against a real settings database, with fakes for live
 * publishing and the practice cache. A presenter starts in the loading state, so the tests call
 * load() before they change anything. Live publishing is read from and written to the service
 * object, while the range type and the practice fields go through the repository to the database.
 * Saved values are checked with storedSettings(), which reads them back through a separate
 * repository.
 */
#include "shell/app_settings_repository.h"
#include "shell/controller_settings_presenter.h"
#include "shell/tests/fake_live_publishing.h"
#include "shell/tests/optional_string_metatype.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;
using tarvex::shell::test::FakeLivePublishing;
using tarvex::shell::test::FakePracticeCache;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using tarvex::storage::test::run;

class tst_ControllerSettingsPresenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void freshMachineShowsTheDefaults();
    void loadTakesTheStoredAndTheServiceValues();
    void unreachableDatabaseKeepsLoading();
    void chosenRangeTypeIsShownAndSaved();
    void turningLivePublishingOn_data();
    void turningLivePublishingOn();
    void practiceFieldsAreSavedTrimmedOrNone_data();
    void practiceFieldsAreSavedTrimmedOrNone();
    void eventsFollowTheRangeType_data();
    void eventsFollowTheRangeType();

private:
    std::unique_ptr<ControllerSettingsPresenter> makePresenter();
    AppSettings storedSettings();

    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<DatabaseHelper> m_helper;
    std::shared_ptr<AppSettingsRepository> m_repository;
    // Shared with the presenter, so a test can set the service's values before load() and read
    // what the presenter did to them afterwards.
    std::shared_ptr<FakeLivePublishing> m_push;
    std::shared_ptr<FakePracticeCache> m_practice;
};

void tst_ControllerSettingsPresenter::init()
{
    m_home = std::make_unique<tarvex::test::TestHome>();
    m_helper
        = std::make_unique<DatabaseHelper>(StorageSettings { m_home->filePath(QStringLiteral("tarvex.db")) });
    m_repository = std::make_shared<AppSettingsRepository>(*m_helper);
    m_push = std::make_shared<FakeLivePublishing>();
    m_practice = std::make_shared<FakePracticeCache>();
}

void tst_ControllerSettingsPresenter::cleanup()
{
    // The repository was built on the helper and goes before it, and the home with the database
    // file goes last. The two fakes hold no file and are simply replaced in the next init().
    m_repository.reset();
    m_helper.reset();
    m_home.reset();
}

// The presenter is returned unloaded, so a test can first look at its loading state or set values
// on the fakes.
std::unique_ptr<ControllerSettingsPresenter> tst_ControllerSettingsPresenter::makePresenter()
{
    return std::make_unique<ControllerSettingsPresenter>(m_repository, m_push, m_practice);
}

AppSettings tst_ControllerSettingsPresenter::storedSettings()
{
    // A fresh repository reads the row, not the cache of the one under test.
    AppSettingsRepository reader(*m_helper);
    return run(reader.loadAppSettings())->value.value_or(AppSettings {});
}

void tst_ControllerSettingsPresenter::freshMachineShowsTheDefaults()
{
    auto presenter = makePresenter();
    QVERIFY(presenter->state().loading);
    QVERIFY(run(presenter->load())->done);
    // The whole state is compared, so a field added later is covered too: what load() gives on an
    // empty database must equal the member defaults.
    ControllerSettingsState expected;
    expected.loading = false;
    QCOMPARE(presenter->state(), expected);
}

// Fills both sources with different values to show which field comes from where: databaseUrl and
// authToken from the service, practiceUrl and livePin from the stored settings.
void tst_ControllerSettingsPresenter::loadTakesTheStoredAndTheServiceValues()
{
    AppSettings saved;
    saved.rangeType = RangeType::range50m;
    saved.practiceFirebaseEnabled = false;
    saved.practiceFirebaseUrl = QStringLiteral("https://practice.example.test");
    saved.practiceDefaultLivePin = QStringLiteral("123456");
    QCOMPARE(run(m_repository->saveAppSettings(saved))->value, std::optional<bool>(true));
    m_push->enabled = true;
    m_push->url = QStringLiteral("https://live.example.test");
    m_push->token = QStringLiteral("secret");

    auto presenter = makePresenter();
    run(presenter->load());
    const ControllerSettingsState& state = presenter->state();
    QVERIFY(!state.loading);
    QCOMPARE(state.rangeType, RangeType::range50m);
    QVERIFY(state.livePublishing);
    QCOMPARE(state.databaseUrl, QStringLiteral("https://live.example.test"));
    QCOMPARE(state.authToken, QStringLiteral("secret"));
    QVERIFY(!state.practicePublishing);
    QCOMPARE(state.practiceUrl, QStringLiteral("https://practice.example.test"));
    QCOMPARE(state.livePin, QStringLiteral("123456"));
}

void tst_ControllerSettingsPresenter::unreachableDatabaseKeepsLoading()
{
    // /dev/null is a device and not a folder, so no database can be created below it.
    DatabaseHelper broken(StorageSettings { QStringLiteral("/dev/null/tarvex.db") });
    auto repository = std::make_shared<AppSettingsRepository>(broken);
    ControllerSettingsPresenter presenter(repository, m_push, m_practice);
    auto loaded = run(presenter.load());
    QVERIFY(loaded->done);
    // load() must end without an error and yet stay in the loading state, so that defaults are not
    // shown as if they had been stored.
    QVERIFY(!loaded->error);
    QVERIFY(presenter.state().loading);
}

void tst_ControllerSettingsPresenter::chosenRangeTypeIsShownAndSaved()
{
    auto presenter = makePresenter();
    run(presenter->load());
    // Started and not awaited, because the next line checks that the choice shows at once, before
    // the save has been waited for.
    auto chosen = tarvex::storage::test::start(presenter->chooseRangeType(RangeType::range25m));
    QCOMPARE(presenter->state().rangeType, RangeType::range25m);
    QVERIFY(tarvex::test::waitUntil([&] { return chosen->done; }));
    QCOMPARE(chosen->value, std::optional<bool>(true));
    QCOMPARE(storedSettings().rangeType, RangeType::range25m);
}

void tst_ControllerSettingsPresenter::turningLivePublishingOn_data()
{
    QTest::addColumn<QString>("typedUrl");
    QTest::addColumn<QString>("typedToken");
    QTest::addColumn<std::optional<QString>>("urlBefore");
    QTest::addColumn<std::optional<QString>>("urlAfter");
    QTest::addColumn<std::optional<QString>>("tokenAfter");
    QTest::addColumn<bool>("publishing");

    QTest::newRow("url and token are trimmed")
        << " https://live.example.test "
        << " tok " << std::optional<QString>()
        << std::optional<QString>(QStringLiteral("https://live.example.test"))
        << std::optional<QString>(QStringLiteral("tok")) << true;
    // Two spaces trim to nothing, so the service is not configured at all: even the typed token is
    // dropped. It ends up enabled but not publishing, for want of a URL.
    QTest::newRow("empty url leaves the service's url")
        << "  "
        << "tok" << std::optional<QString>() << std::optional<QString>() << std::optional<QString>() << false;
    // The service keeps the URL it had, which is enough for publishing to be on without a token.
    QTest::newRow("empty url keeps an earlier url")
        << ""
        << "" << std::optional<QString>(QStringLiteral("https://old.example.test"))
        << std::optional<QString>(QStringLiteral("https://old.example.test")) << std::optional<QString>()
        << true;
}

void tst_ControllerSettingsPresenter::turningLivePublishingOn()
{
    QFETCH(QString, typedUrl);
    QFETCH(QString, typedToken);
    QFETCH(std::optional<QString>, urlBefore);
    QFETCH(std::optional<QString>, urlAfter);
    QFETCH(std::optional<QString>, tokenAfter);
    QFETCH(bool, publishing);

    m_push->url = urlBefore;
    auto presenter = makePresenter();
    run(presenter->load());
    presenter->setLivePublishing(true, typedUrl, typedToken);
    // The state follows the switch and not the service: in the row with the empty URL this is true
    // while isLivePublishingEnabled() is false.
    QVERIFY(presenter->state().livePublishing);
    QVERIFY(m_push->enabled);
    QCOMPARE(m_push->url, urlAfter);
    QCOMPARE(m_push->token, tokenAfter);
    QCOMPARE(m_push->isLivePublishingEnabled(), publishing);

    presenter->setLivePublishing(false, typedUrl, typedToken);
    QVERIFY(!m_push->enabled);
    QVERIFY(!presenter->state().livePublishing);
    // Counted over both calls. Turning publishing off must not configure the service, although it
    // is given the same URL, so a filled URL gives 1 and not 2.
    QCOMPARE(m_push->configureCalls, typedUrl.trimmed().isEmpty() ? 0 : 1);
}

void tst_ControllerSettingsPresenter::practiceFieldsAreSavedTrimmedOrNone_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<std::optional<QString>>("storedUrl");
    QTest::addColumn<std::optional<QString>>("storedPin");

    QTest::newRow("values trimmed") << true << "  https://p.example.test  "
                                    << " 1234 "
                                    << std::optional<QString>(QStringLiteral("https://p.example.test"))
                                    << std::optional<QString>(QStringLiteral("1234"));
    // Blank fields are stored as no value, which is not the same as an empty string.
    QTest::newRow("cleared url is none") << false << "   "
                                         << "" << std::optional<QString>() << std::optional<QString>();
}

void tst_ControllerSettingsPresenter::practiceFieldsAreSavedTrimmedOrNone()
{
    QFETCH(bool, enabled);
    QFETCH(QString, url);
    QFETCH(QString, pin);
    QFETCH(std::optional<QString>, storedUrl);
    QFETCH(std::optional<QString>, storedPin);

    // Starts from filled fields, so that "none" in a row proves that an old value was cleared.
    // controllerName is not part of this form and must survive the save.
    AppSettings earlier;
    earlier.practiceFirebaseUrl = QStringLiteral("https://earlier.example.test");
    earlier.practiceDefaultLivePin = QStringLiteral("999999");
    earlier.controllerName = QStringLiteral("Range A");
    run(m_repository->saveAppSettings(earlier));

    auto presenter = makePresenter();
    run(presenter->load());
    QCOMPARE(run(presenter->savePracticePublishing(enabled, url, pin))->value, std::optional<bool>(true));
    const AppSettings stored = storedSettings();
    QCOMPARE(stored.practiceFirebaseEnabled, enabled);
    QCOMPARE(stored.practiceFirebaseUrl, storedUrl);
    QCOMPARE(stored.practiceDefaultLivePin, storedPin);
    QCOMPARE(stored.controllerName, std::optional<QString>(QStringLiteral("Range A")));
    // Exactly one for the one save; load() must not add another.
    QCOMPARE(m_practice->invalidations, 1);
}

void tst_ControllerSettingsPresenter::eventsFollowTheRangeType_data()
{
    QTest::addColumn<RangeType>("type");
    QTest::addColumn<QString>("events");
    QTest::newRow("10m") << RangeType::range10m << "Air Pistol & Air Rifle events";
    QTest::newRow("25m") << RangeType::range25m << "Sports Pistol, Standard Pistol, Centre Fire, Rapid Fire";
    QTest::newRow("50m") << RangeType::range50m << "Free Pistol, Rifle Prone, Rifle 3P";
}

void tst_ControllerSettingsPresenter::eventsFollowTheRangeType()
{
    QFETCH(RangeType, type);
    QFETCH(QString, events);
    // Both texts come from static functions, so neither a presenter nor a loaded database is
    // needed.
    QCOMPARE(ControllerSettingsPresenter::eventsText(type), events);
    QCOMPARE(ControllerSettingsPresenter::practiceLine(false),
        QStringLiteral("Off — no data is sent for practice sessions"));
}

TARVEX_TEST_GUILESS_MAIN(tst_ControllerSettingsPresenter)
#include "tst_controller_settings_presenter.moc"
