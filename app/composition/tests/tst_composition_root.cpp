#include "audio/ui/door_shot_sound.h"
#include "composition/composition_root.h"
#include "shell/service_locator.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <functional>

#include "tests/support/test_runner.h"

using namespace tarvex;
using tarvex::composition::CompositionRoot;

// What one module reads of another's, looked up in the root once its screens are registered.
using RootCheck = std::function<bool(CompositionRoot&)>;
Q_DECLARE_METATYPE(RootCheck)

class tst_CompositionRoot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A register left empty fails quietly (a silent launch, a page saying the part is not there), so
    // each one a higher module fills for a lower one is checked where the root owns it.
    void registeringTheScreensFillsWhatLowerModulesRead_data()
    {
        QTest::addColumn<RootCheck>("filled");
        QTest::newRow("the entry screens' launch shot is the audio module's")
            << RootCheck([](CompositionRoot& root) {
                   const auto& shot = root.shellRoutes().roles.doorShotSound;
                   return shot && dynamic_cast<audio::DoorShotSound*>(shot().get()) != nullptr;
               });
        QTest::newRow("the Velorin Analysis shares the report module's session PDF") << RootCheck(
            [](CompositionRoot& root) { return bool(root.analysisRegisters().velorin.sessionPdf); });
        QTest::newRow("the simulation's live runs have a clock") << RootCheck(
            [](CompositionRoot& root) { return root.modeRegisters().simulationTicks != nullptr; });
    }

    void registeringTheScreensFillsWhatLowerModulesRead()
    {
        QFETCH(RootCheck, filled);
        test::TestHome home;
        shell::ServiceLocator locator;
        CompositionRoot root(locator);
        root.registerScreens();
        QVERIFY(filled(root));
    }
};

TARVEX_TEST_MAIN(tst_CompositionRoot)
#include "tst_composition_root.moc"
