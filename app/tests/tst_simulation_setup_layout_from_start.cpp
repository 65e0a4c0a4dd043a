#include "range_simulation_app.h"

#include "tests/support/test_runner.h"

namespace tst_simulation_setup_layout_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace
{

// The two choice cards of the setup step shown: side by side (same top, equal widths, the first
// left of the second) or one above the other (same left, the first above).
bool sideBySide(QWidget* setup, const QString& first, const QString& second)
{
    auto* a = setup->findChild<QPushButton*>(QStringLiteral("simChoice_") + first);
    auto* b = setup->findChild<QPushButton*>(QStringLiteral("simChoice_") + second);
    return a != nullptr && b != nullptr && a->isVisible() && b->isVisible() && a->y() == b->y()
        && a->width() == b->width() && a->x() + a->width() < b->x();
}

bool stacked(QWidget* setup, const QString& first, const QString& second)
{
    auto* a = setup->findChild<QPushButton*>(QStringLiteral("simChoice_") + first);
    auto* b = setup->findChild<QPushButton*>(QStringLiteral("simChoice_") + second);
    return a != nullptr && b != nullptr && a->isVisible() && b->isVisible() && a->x() == b->x()
        && a->y() + a->height() < b->y();
}

} // namespace

class TstSimulationSetupLayoutFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    // The championship setup's choice cards stand side by side on a desktop window from the first
    // step on, one above the other on a window narrower than 720, and side by side again when it
    // widens.
    void theChoiceCardsStandSideBySideFrom720Wide()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        app.window.resize(1280, 800);
        QVERIFY(openSimulationChooser(app, nav));
        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simCardChampionship")));
        QWidget* setup = nav->top();
        QVERIFY(waitUntil([&] { return sideBySide(setup, QStringLiteral("Men"), QStringLiteral("Women")); }));

        app.window.resize(700, 800);
        QVERIFY(waitUntil([&] { return stacked(setup, QStringLiteral("Men"), QStringLiteral("Women")); }));
        app.window.resize(1280, 800);
        QVERIFY(waitUntil([&] { return sideBySide(setup, QStringLiteral("Men"), QStringLiteral("Women")); }));

        QVERIFY(clickWhenShown(setup, QStringLiteral("simChoice_Women")));
        QVERIFY(waitUntil([&] { return sideBySide(setup, QStringLiteral("Pistol"), QStringLiteral("Rifle")); }));
    }
};

TARVEX_TEST_MAIN(TstSimulationSetupLayoutFromStart)
} // namespace tst_simulation_setup_layout_from_start
#include "tst_simulation_setup_layout_from_start.moc"
