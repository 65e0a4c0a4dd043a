/*
 * Checks that registering a composition root's screens fills the player pages of that root and of
 * no other. Each data row carries one predicate over PlayerPages, and the test applies it to a
 * root before and after its registration and to a second root that is left unregistered. Both
 * roots are given the same registry, so a page showing up in the second one would mean the pages
 * had become shared.
 */
#include "composition/composition_root.h"
#include "players/ui/player_pages.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <functional>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using tarvex::players::PlayerPages;

namespace
{

using PagePresent = std::function<bool(const PlayerPages& pages)>;

// A missing key and a key whose entry is an empty function both count as no page. The end check
// comes first because the end iterator must not be dereferenced.
bool hasModePage(const PlayerPages& pages, const char* key)
{
    const auto found = pages.home.academyModePages.constFind(QString::fromLatin1(key));
    return found != pages.home.academyModePages.constEnd() && bool(*found);
}

} // namespace

Q_DECLARE_METATYPE(PagePresent)

class tst_PlayerPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        tarvex::test::registry().reset();
        shell::CloudBackend::resetForTests();
    }

    void theRootsScreensFillItsOwnPlayerPages_data()
    {
        QTest::addColumn<PagePresent>("present");
        // The parameter type turns each lambda into a PagePresent before it is streamed. Qt Test
        // compares the stored type with the column's, and a bare lambda would not match.
        const auto row
            = [](const char* name, PagePresent present) { QTest::newRow(name) << std::move(present); };
        row("analysis dashboard", [](const PlayerPages& p) { return bool(p.home.analysisDashboard); });
        row("player analysis", [](const PlayerPages& p) { return bool(p.home.playerAnalysis); });
        row("player profile", [](const PlayerPages& p) { return bool(p.home.playerProfile); });
        row("saved sessions", [](const PlayerPages& p) { return bool(p.home.sessionBrowser); });
        row("academy hub", [](const PlayerPages& p) { return bool(p.home.academyHub); });
        row("academy tour", [](const PlayerPages& p) { return bool(p.home.academyTour); });
        row("academy count", [](const PlayerPages& p) { return bool(p.home.academyCompetitionCount); });
        row("club card", [](const PlayerPages& p) { return bool(p.clubCard); });
        row("coaches tab", [](const PlayerPages& p) { return bool(p.clubTabs.coaches); });
        row("club tab", [](const PlayerPages& p) { return bool(p.clubTabs.club); });
        for (const char* key : { "challenger", "spread", "catchMe", "rankMe", "championshipSim", "txFinals",
                 "shadowMatch", "shadowFinals" }) {
            // The key is captured as a pointer, which stays valid after the loop because it points
            // at a string literal.
            row(key, [key](const PlayerPages& p) { return hasModePage(p, key); });
        }
    }

    // Each module above the players puts its page into the pages of the root that registers the
    // screens; a second root's pages, never registered, stay empty: nothing is shared by the process.
    void theRootsScreensFillItsOwnPlayerPages()
    {
        QFETCH(PagePresent, present);
        tarvex::test::TestHome home;
        composition::CompositionRoot registered(tarvex::test::registry());
        composition::CompositionRoot other(tarvex::test::registry());
        // Being empty here shows that registerScreens fills the page, not the root's constructor.
        QVERIFY(!present(registered.playerPages()));
        registered.registerScreens();
        QVERIFY(present(registered.playerPages()));
        QVERIFY(!present(other.playerPages()));
    }
};

TARVEX_TEST_MAIN(tst_PlayerPages)
#include "tst_player_pages.moc"
