#include "range/dashboard/ui/dashboard_app_bar.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

using namespace tarvex::range;

namespace
{

// The bar across the top of a window of the given width, as the dashboard holds it.
struct AppBarWindow {
    explicit AppBarWindow(int width)
    {
        window.resize(width, 80);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        bar = new DashboardAppBar(AppBarActions {}, &window);
        column->addWidget(bar);
        column->addStretch(1);
        window.show();
    }

    QString shownTitle() const { return bar->findChild<QLabel*>(QStringLiteral("dashboardTitle"))->text(); }

    QWidget window;
    DashboardAppBar* bar = nullptr;
};

AppBarView competitionBarView(int liveLanes, int knownLanes)
{
    AppBarView view;
    view.facts.competition = true;
    view.facts.width = WidthClass::wide;
    view.liveLanes = liveLanes;
    view.knownLanes = knownLanes;
    view.connectedTargets = knownLanes;
    return view;
}

} // namespace

class tst_DashboardAppBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lane counts land whenever a lane changes, before or after the window's last layout pass:
    // the bar they leave is the same either way.
    void aCountThatLandsAfterTheLayoutPassFitsTheBarAsOneBefore_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("820 px") << 820;
        QTest::newRow("900 px") << 900;
        QTest::newRow("1280 px, room for the whole title") << 1280;
    }
    void aCountThatLandsAfterTheLayoutPassFitsTheBarAsOneBefore()
    {
        QFETCH(int, width);
        AppBarWindow late(width);
        late.bar->show(competitionBarView(0, 0));
        tarvex::test::layOutPending();
        late.bar->showCounts(112, 120, 120, 0, 0);
        tarvex::test::layOutPending();

        AppBarWindow early(width);
        early.bar->show(competitionBarView(112, 120));
        tarvex::test::layOutPending();

        QCOMPARE(late.shownTitle(), early.shownTitle());
        QCOMPARE(late.bar->grab().toImage(), early.bar->grab().toImage());
    }
};

TARVEX_TEST_MAIN(tst_DashboardAppBar)
#include "tst_dashboard_app_bar.moc"
