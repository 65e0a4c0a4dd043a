/*
 * Checks a registry that finds services by type, whether they come from lazy singletons, factories
 * or ready instances. The tests all work on tarvex::test::registry(), which is reset around each
 * of them, so no registration carries over. Counters captured by the builders show when and how
 * often a builder runs.
 */
#include "shell/service_locator.h"

#include <QTest>
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using tarvex::shell::ServiceLocator;
using tarvex::shell::ServiceNotRegistered;

namespace
{

struct Clock {
    int id;
};
struct Repository {
    std::shared_ptr<Clock> clock;
};
struct Analysis {
    int serial;
};

} // namespace

class tst_ServiceLocator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { tarvex::test::registry().reset(); }
    // Several builders capture locals of their test by reference, so they must not stay registered
    // once that test has returned.
    void cleanup() { tarvex::test::registry().reset(); }

    void lazySingletonIsBuiltOnceOnFirstLookup()
    {
        auto& locator = tarvex::test::registry();
        int builds = 0;
        locator.registerLazySingleton<Clock>([&] {
            ++builds;
            return std::make_shared<Clock>(Clock { 7 });
        });
        QVERIFY(locator.isRegistered<Clock>());
        // Registering must not run the builder; the first lookup does.
        QCOMPARE(builds, 0);
        auto first = locator.lookup<Clock>();
        auto second = locator.lookup<Clock>();
        QCOMPARE(builds, 1);
        QCOMPARE(first.get(), second.get());
        QCOMPARE(first->id, 7);
    }

    void factoryBuildsANewInstanceEachLookup()
    {
        auto& locator = tarvex::test::registry();
        int serial = 0;
        locator.registerFactory<Analysis>([&] { return std::make_shared<Analysis>(Analysis { ++serial }); });
        auto a = locator.lookup<Analysis>();
        auto b = locator.lookup<Analysis>();
        // Both pointers are still held, so the second object cannot have reused the address of the
        // first.
        QVERIFY(a.get() != b.get());
        QCOMPARE(a->serial, 1);
        QCOMPARE(b->serial, 2);
    }

    void buildersLookUpTheirCollaborators()
    {
        auto& locator = tarvex::test::registry();
        locator.registerLazySingleton<Clock>([] { return std::make_shared<Clock>(Clock { 1 }); });
        locator.registerLazySingleton<Repository>(
            [&locator] { return std::make_shared<Repository>(Repository { locator.lookup<Clock>() }); });
        // The Repository builder looks up Clock while its own lookup is still running, so the
        // locator has to allow nested lookups.
        auto repo = locator.lookup<Repository>();
        QCOMPARE(repo->clock.get(), locator.lookup<Clock>().get());
    }

    void unregisteredLookupIsAnError()
    {
        auto& locator = tarvex::test::registry();
        QVERIFY(!locator.isRegistered<Clock>());
        QVERIFY_THROWS_EXCEPTION(ServiceNotRegistered, locator.lookup<Clock>());
    }

    void resetLazySingletonBuildsAFreshOne()
    {
        auto& locator = tarvex::test::registry();
        int builds = 0;
        locator.registerLazySingleton<Clock>([&] { return std::make_shared<Clock>(Clock { ++builds }); });
        auto first = locator.lookup<Clock>();
        // Resetting drops the built object but keeps its builder, so the next lookup raises builds
        // from 1 to 2. The old Clock lives on through first, which is why its id can still be
        // read.
        locator.resetLazySingleton<Clock>();
        auto second = locator.lookup<Clock>();
        QCOMPARE(first->id, 1);
        QCOMPARE(second->id, 2);
        QVERIFY(locator.isRegistered<Clock>());
        // Unlike a reset, this removes the registration itself.
        locator.unregister<Clock>();
        QVERIFY(!locator.isRegistered<Clock>());
    }

    void registeredInstanceIsReturnedAsIs()
    {
        auto& locator = tarvex::test::registry();
        auto existing = std::make_shared<Clock>(Clock { 42 });
        locator.registerInstance<Clock>(existing);
        // Comparing addresses shows that the locator hands out the given object and not a copy.
        QCOMPARE(locator.lookup<Clock>().get(), existing.get());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ServiceLocator)
#include "tst_service_locator.moc"
