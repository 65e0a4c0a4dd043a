/*
 * Opens the solo shooting screen through openSoloScreen() and checks what the navigator then
 * shows. init() gives each test a stack holding one start page, and the tests set the builder in
 * m_routes after the navigator was made, so they pass only if the navigator sees the table as it
 * stands at opening. A built widget replaces the start page, a missing one puts a NotAvailablePage
 * above it, and a throwing builder leaves the stack alone.
 */
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/solo_screen_route.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <stdexcept>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;

class tst_SoloScreenRoute : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;
    // Declared before m_nav so that it outlives the navigator built on it.
    ShellRoutes m_routes;
    std::unique_ptr<Navigator> m_nav;
    // Compared by address only; after a replacement it is not dereferenced.
    QWidget* m_start = nullptr;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        // One test object runs every slot, so a builder set by the previous test is cleared here.
        m_routes = {};
        m_nav = std::make_unique<Navigator>(m_routes);
        m_start = new QWidget;
        m_nav->push(m_start);
    }

    void cleanup()
    {
        m_nav.reset();
        m_home.reset();
    }

    void registeredScreenReplacesTheTopWithWhatItWasGiven()
    {
        std::optional<training::SessionTimingPreset> given;
        std::optional<QString> resumed;
        // The lambda refers to locals of this test and stays in m_routes until the next init();
        // nothing calls it in between.
        m_routes.soloScreen
            = [&](const training::SessionTimingPreset& preset, const std::optional<training::Session>& resume) {
                  given = preset;
                  resumed = resume ? std::optional(resume->id) : std::nullopt;
                  return new QWidget;
              };
        QVERIFY(m_routes.soloScreen);
        training::SessionTimingPreset preset
            = training::timingPresetFor(training::MatchMode::match60, std::nullopt);
        training::Session session;
        session.id = QStringLiteral("s-1");
        QVERIFY(openSoloScreen(*m_nav, preset, session));
        QCOMPARE(given->mode, training::MatchMode::match60);
        QCOMPARE(resumed, std::optional(QStringLiteral("s-1")));
        // A push would have given 2.
        QCOMPARE(m_nav->depth(), 1);
        QVERIFY(m_nav->top() != m_start);
    }

    void withoutAScreenAPageSaysSoOnTop_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("nothing registered") << false;
        QTest::newRow("builder gives nothing") << true;
    }

    void withoutAScreenAPageSaysSoOnTop()
    {
        QFETCH(bool, registered);
        if (registered) {
            m_routes.soloScreen = [](const auto&, const auto&) -> QWidget* { return nullptr; };
        }
        // Showing the page counts as success, so the result is true although no screen was built.
        QVERIFY(openSoloScreen(*m_nav, training::SessionTimingPreset {}));
        QCOMPARE(m_nav->depth(), 2);
        QVERIFY(qobject_cast<NotAvailablePage*>(m_nav->top()) != nullptr);
        QVERIFY(m_nav->pop());
        QCOMPARE(m_nav->top(), m_start);
    }

    void failingBuilderChangesNothing()
    {
        // Must exist before the call whose message it is to catch.
        tarvex::test::LogCapture log;
        m_routes.soloScreen = [](const auto&, const auto&) -> QWidget* { throw std::runtime_error("no target"); };
        QVERIFY(!openSoloScreen(*m_nav, training::SessionTimingPreset {}));
        QCOMPARE(m_nav->depth(), 1);
        QCOMPARE(m_nav->top(), m_start);
        QVERIFY(
            log.contains(QStringLiteral("[SoloScreenRoute] Could not open the shooting screen: no target")));
    }

    void eachNavigatorOpensWhatItsOwnRoutesBuild()
    {
        m_routes.soloScreen = [](const auto&, const auto&) -> QWidget* { return new QWidget; };
        // Its own routes, all empty: the builder above is not its to use.
        Navigator other;
        other.push(new QWidget);
        QVERIFY(openSoloScreen(other, training::SessionTimingPreset {}));
        QVERIFY(qobject_cast<NotAvailablePage*>(other.top()) != nullptr);
        QVERIFY(openSoloScreen(*m_nav, training::SessionTimingPreset {}));
        QVERIFY(qobject_cast<NotAvailablePage*>(m_nav->top()) == nullptr);
        QVERIFY(m_nav->top() != m_start);
    }
};

TARVEX_TEST_MAIN(tst_SoloScreenRoute)
#include "tst_solo_screen_route.moc"
