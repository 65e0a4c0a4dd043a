#include "range/dashboard/ui/dashboard_app_bar.h"
#include "shell/ui/button_spinner.h"
#include "shell/ui/menu_placement.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <cstdlib>

#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/popped_menu.h"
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

AppBarView competitionBarView(int liveLanes, int knownLanes, WidthClass width = WidthClass::wide)
{
    AppBarView view;
    view.facts.competition = true;
    view.facts.width = width;
    view.liveLanes = liveLanes;
    view.knownLanes = knownLanes;
    view.connectedTargets = knownLanes;
    return view;
}

// Every frame a control of the bar is drawn in: a text or button drawn narrower than it asks for.
class SqueezedPaints : public QObject
{
public:
    explicit SqueezedPaints(QWidget& bar)
        : m_bar(bar)
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~SqueezedPaints() override { QApplication::instance()->removeEventFilter(this); }

    QStringList found;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget != nullptr && m_bar.isAncestorOf(widget)
            && (qobject_cast<QLabel*>(widget) != nullptr || qobject_cast<QAbstractButton*>(widget) != nullptr)
            && widget->objectName() != QStringLiteral("dashboardTitle")
            && widget->width() < widget->sizeHint().width()) {
            const QString text = qobject_cast<QLabel*>(widget) != nullptr
                ? static_cast<QLabel*>(widget)->text()
                : static_cast<QAbstractButton*>(widget)->text();
            found.append(QStringLiteral("%1 \"%2\" drawn %3 px wide, asks %4")
                             .arg(widget->objectName(), text)
                             .arg(widget->width())
                             .arg(widget->sizeHint().width()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_bar;
};

// The number of pixels of a control, as it is drawn, within a small distance of the colour.
int pixelsNear(QWidget& control, const QColor& colour)
{
    const QImage drawn = control.grab().toImage();
    int count = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < 60) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

class tst_DashboardAppBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Menus get their panel as in the running application.
    void initTestCase() { tarvex::shell::MenuPlacement::install(); }

    // The lane counts land whenever a lane changes, before or after the window's last layout pass:
    // the bar they leave is the same either way.
    // A control shown as a sign alone marks its open panel (or a running stress test) in the sign
    // itself; the worded Players and Scan carry their sign too.
    void eachControlShowsItsStateInItsSign_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("word");
        const int narrow = 850;
        const int full = 1600;
        QTest::newRow("players panel open, narrow") << narrow << int(AppBarControl::players) << "players"
                                                    << "";
        QTest::newRow("players panel open, full width") << full << int(AppBarControl::players) << "players"
                                                        << "PLAYERS";
        QTest::newRow("lane displays panel open") << narrow << int(AppBarControl::laneDisplays) << "displays"
                                                  << "";
        QTest::newRow("TV panel open") << narrow << int(AppBarControl::tvDisplays) << "tv"
                                       << "";
        QTest::newRow("stress test running") << full << int(AppBarControl::stressTest) << "stress"
                                             << "";
        QTest::newRow("scan, full width") << full << int(AppBarControl::scan) << ""
                                          << "SCAN";
    }
    void eachControlShowsItsStateInItsSign()
    {
        QFETCH(int, width);
        QFETCH(int, control);
        QFETCH(QString, state);
        QFETCH(QString, word);
        const QColor orange(0xFF, 0x6B, 0x35);
        const QColor green(0x3F, 0xB9, 0x50);
        const QColor marked = state == QStringLiteral("stress") ? green : orange;
        AppBarWindow w(width);
        AppBarView view;
        view.facts.width = widthClassFor(width);
        view.facts.anyTargetConnected = true;
        w.bar->show(view);
        auto* tool = qobject_cast<QToolButton*>(w.bar->control(AppBarControl(control)));
        QVERIFY(tool != nullptr);
        QVERIFY(waitUntil([&] { return tool->isVisible(); }));
        QVERIFY(!tool->icon().isNull());
        if (!word.isEmpty()) {
            QCOMPARE(tool->text(), word);
            QCOMPARE(tool->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        }
        const int before = pixelsNear(*tool, marked);
        view.playersHighlighted = state == QStringLiteral("players");
        view.laneDisplaysHighlighted = state == QStringLiteral("displays");
        view.tvHighlighted = state == QStringLiteral("tv");
        view.facts.stressTestRunning = state == QStringLiteral("stress");
        w.bar->show(view);
        tool = qobject_cast<QToolButton*>(w.bar->control(AppBarControl(control)));
        QVERIFY(tool != nullptr);
        const int after = pixelsNear(*tool, marked);
        if (state.isEmpty()) {
            QCOMPARE(after, before);
            return;
        }
        QCOMPARE(before, 0);
        QVERIFY2(after >= 10, qPrintable(QString::number(after)));
    }

    // The lane displays and TVs linked stand in a badge at their control's corner, in its own room
    // beside the word or sign, and only while there are some.
    void theDisplayCountsStandInBadges_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("displaysWord");
        QTest::newRow("narrow: signs") << 850 << "";
        QTest::newRow("wide: words") << 1280 << "Displays";
        QTest::newRow("full width: words") << 1600 << "Displays";
    }
    void theDisplayCountsStandInBadges()
    {
        QFETCH(int, width);
        QFETCH(QString, displaysWord);
        AppBarWindow w(width);
        AppBarView view;
        view.facts.width = widthClassFor(width);
        view.facts.anyTargetConnected = true;
        view.facts.laneDisplayCount = 3;
        w.bar->show(view);
        const auto badgeOf = [&](AppBarControl control, const char* name) -> QLabel* {
            auto* tool = qobject_cast<QToolButton*>(w.bar->control(control));
            return tool ? tool->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
        };
        auto* displays = qobject_cast<QToolButton*>(w.bar->control(AppBarControl::laneDisplays));
        QVERIFY(displays != nullptr);
        QVERIFY(waitUntil([&] { return displays->isVisible(); }));
        QLabel* badge = badgeOf(AppBarControl::laneDisplays, "laneDisplaysBadge");
        QVERIFY(badge != nullptr && badge->isVisible());
        QCOMPARE(badge->text(), QStringLiteral("3"));
        if (!displaysWord.isEmpty()) {
            QCOMPARE(displays->text(), displaysWord);
        }
        QVERIFY(displays->rect().contains(badge->geometry()));
        QVERIFY2(tarvex::test::drawnContrast(*badge) >= 4.5,
            qPrintable(QString::number(tarvex::test::drawnContrast(*badge))));
        // The badge lies beside what the control shows, not over it: the control asks for its room.
        QVERIFY(displays->width() >= displays->sizeHint().width());
        QLabel* tvBadge = badgeOf(AppBarControl::tvDisplays, "tvDisplaysBadge");
        QVERIFY(tvBadge == nullptr || !tvBadge->isVisible());

        view.facts.laneDisplayCount = 0;
        view.tvCount = 12;
        w.bar->show(view);
        badge = badgeOf(AppBarControl::laneDisplays, "laneDisplaysBadge");
        QVERIFY(badge == nullptr || !badge->isVisible());
        tvBadge = badgeOf(AppBarControl::tvDisplays, "tvDisplaysBadge");
        QVERIFY(tvBadge != nullptr && tvBadge->isVisible());
        QCOMPARE(tvBadge->text(), QStringLiteral("12"));
    }

    // While the scan runs its control is closed and says "SCANNING..." with a turning ring where its
    // sign stands (or, without a sign, before the word); the scan done, it is SCAN again.
    void scanningTurnsARingInTheScanControl_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide: the word alone") << 1280;
        QTest::newRow("full width: sign and word") << 1600;
    }
    void scanningTurnsARingInTheScanControl()
    {
        QFETCH(int, width);
        AppBarWindow w(width);
        AppBarView view;
        view.facts.width = widthClassFor(width);
        w.bar->show(view);
        auto scanControl = [&] { return qobject_cast<QToolButton*>(w.bar->control(AppBarControl::scan)); };
        QVERIFY(scanControl() != nullptr);
        const Qt::ToolButtonStyle idleStyle = scanControl()->toolButtonStyle();
        const bool signedWord = !scanControl()->icon().isNull();
        view.scanning = true;
        w.bar->show(view);
        QToolButton* scan = scanControl();
        QVERIFY(waitUntil([&] { return scan->isVisible(); }));
        QCOMPARE(scan->text(), QStringLiteral("SCANNING..."));
        QVERIFY(!scan->isEnabled());
        QCOMPARE(scan->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        auto* ring = scan->findChild<tarvex::shell::ButtonSpinner*>();
        QVERIFY(ring != nullptr && ring->isRunning());
        const QImage first = scan->icon().pixmap(18, 18, QIcon::Disabled).toImage();
        QVERIFY(waitUntil([&] { return scan->icon().pixmap(18, 18, QIcon::Disabled).toImage() != first; }));

        view.scanning = false;
        w.bar->show(view);
        scan = scanControl();
        QCOMPARE(scan->text(), QStringLiteral("SCAN"));
        QVERIFY(scan->isEnabled());
        QCOMPARE(scan->toolButtonStyle(), idleStyle);
        QCOMPARE(!scan->icon().isNull(), signedWord);
        ring = scan->findChild<tarvex::shell::ButtonSpinner*>();
        QVERIFY(ring == nullptr || !ring->isRunning());
    }

    // At 1280 pixels the practice bar keeps its whole title: PLAYERS and SCAN are words alone there,
    // their signs' room being the title's.
    void aPracticeBarAt1280KeepsItsWholeTitle()
    {
        AppBarWindow w(1280);
        AppBarView view;
        view.facts.width = widthClassFor(1280);
        view.rangeType = tarvex::shell::RangeType::range25m;
        view.knownLanes = 8;
        w.bar->show(view);
        tarvex::test::layOutPending();
        QCOMPARE(w.shownTitle(), QStringLiteral("25M RANGE DASHBOARD"));
        for (AppBarControl control : { AppBarControl::players, AppBarControl::scan }) {
            auto* tool = qobject_cast<QToolButton*>(w.bar->control(control));
            QVERIFY(tool != nullptr);
            QVERIFY(!tool->text().isEmpty());
            QVERIFY(tool->icon().isNull());
        }
    }

    // Each item of the More menu has its control's sign; a running stress test's is green.
    void theMoreMenuItemsCarryTheirSigns_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("idle") << false;
        QTest::newRow("stress test running") << true;
    }
    void theMoreMenuItemsCarryTheirSigns()
    {
        QFETCH(bool, running);
        AppBarWindow w(1200);
        AppBarView view;
        view.facts.width = widthClassFor(1200);
        view.facts.anyTargetConnected = true;
        view.facts.stressTestRunning = running;
        w.bar->show(view);
        auto* more = qobject_cast<QToolButton*>(w.bar->control(AppBarControl::more));
        QVERIFY(more != nullptr);
        const QList<QAction*> items = more->menu()->actions();
        QCOMPARE(items.size(), 6);
        const int side = 18;
        for (QAction* item : items) {
            QVERIFY2(!item->icon().isNull(), qPrintable(item->objectName()));
            const QImage sign = item->icon().pixmap(side, side).toImage();
            bool green = false;
            for (int y = 0; y < sign.height() && !green; ++y) {
                for (int x = 0; x < sign.width() && !green; ++x) {
                    const QColor c = sign.pixelColor(x, y);
                    green = c.alpha() > 200 && c.green() > 150 && c.red() < 100;
                }
            }
            QCOMPARE(green, running && item->objectName() == QStringLiteral("stress"));
        }
    }

    // While a session runs, Settings and Firmware Update are closed: each shows its reason on a
    // line of its own under its label, and a closed item is drawn in the disabled grey, readable
    // and plainly dimmer than an open one (the theme's light text had made them all alike).
    void aClosedMoreItemShowsItsReasonOnASecondLine()
    {
        AppBarWindow w(1200);
        AppBarView view;
        view.facts.width = widthClassFor(1200);
        view.facts.anyTargetConnected = true;
        view.facts.anySessionActive = true;
        w.bar->show(view);
        auto* more = qobject_cast<QToolButton*>(w.bar->control(AppBarControl::more));
        QVERIFY(more != nullptr);
        QVERIFY(waitUntil([&] { return more->isVisible(); }));
        QMenu* menu = more->menu();
        const auto item = [menu](const char* name) { return menu->findChild<QAction*>(QLatin1String(name)); };
        const tarvex::test::PoppedMenu seen = tarvex::test::popMenu(more);
        QVERIFY(seen.opened);
        QCOMPARE(seen.texts,
            QStringList({ "Squads", "Past Sessions", "Open Ops in browser", "Settings", "Firmware Update",
                "Stress Test" }));
        const QList<std::pair<const char*, QString>> reasons { { "settings", "Stop all sessions to access" },
            { "ota", "Stop sessions to update firmware" } };
        for (const auto& [name, reason] : reasons) {
            auto* closed = qobject_cast<QWidgetAction*>(item(name));
            QVERIFY2(closed != nullptr, name);
            QVERIFY(!closed->isEnabled());
            QWidget* face = closed->defaultWidget();
            QVERIFY(face != nullptr);
            auto* label = face->findChild<QLabel*>(QStringLiteral("moreItemLabel"));
            auto* second = face->findChild<QLabel*>(QStringLiteral("moreItemReason"));
            QVERIFY(label && second);
            QCOMPARE(label->text(), closed->text());
            QCOMPARE(second->text(), reason);
            QVERIFY(second->geometry().top() >= label->geometry().bottom());
        }
        const auto inkOf = [&](const char* name) {
            return tarvex::test::pictureInkWithin(seen.picture, menu->actionGeometry(item(name)));
        };
        const double open = tarvex::test::relativeLuminance(inkOf("squads"));
        for (const char* name : { "settings", "stress" }) {
            QVERIFY2(!item(name)->isEnabled(), name);
            const QRect row = menu->actionGeometry(item(name));
            const double contrast = tarvex::test::pictureContrastWithin(seen.picture, row);
            QVERIFY2(
                contrast >= 4.5, qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(contrast)));
            const double closed = tarvex::test::relativeLuminance(inkOf(name));
            QVERIFY2(closed < open * 0.7,
                qPrintable(QStringLiteral("%1 %2 / %3").arg(QLatin1String(name)).arg(closed).arg(open)));
        }
    }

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

    // Counts that did not change since the last are not applied again; a bar shown anew meanwhile
    // (its chips made again for another width, with the view's counts) takes them all the same.
    void theSameCountsAfterTheBarIsShownAnewStillLand()
    {
        AppBarWindow w(1280);
        w.bar->show(competitionBarView(0, 0));
        w.bar->showCounts(3, 8, 8, 0, 0);
        const auto live = [&] { return w.bar->findChild<QLabel*>(QStringLiteral("liveLanesChip"))->text(); };
        QCOMPARE(live(), QStringLiteral("3 LIVE"));
        w.bar->showCounts(3, 8, 8, 0, 0);
        QCOMPARE(live(), QStringLiteral("3 LIVE"));
        w.bar->show(competitionBarView(0, 0, WidthClass::full));
        QCOMPARE(live(), QStringLiteral("0 LIVE"));
        w.bar->showCounts(3, 8, 8, 0, 0);
        QCOMPARE(live(), QStringLiteral("3 LIVE"));
        w.bar->show(competitionBarView(0, 0, WidthClass::full));
        w.bar->showCounts(3, 8, 8, 0, 0);
        QCOMPARE(live(), QStringLiteral("3 LIVE"));
    }

    // The dashboard builds its bar before it is shown, at a child's first width, and again when
    // it is laid out at the window's: the counts may land before the window shows or after. No
    // frame draws a chip or button narrower than its text.
    void noFrameDrawsAControlBelowItsText_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("countsBeforeShown");
        QTest::addColumn<int>("liveLanes");
        QTest::addColumn<int>("knownLanes");
        QTest::newRow("1280 px, counts before shown, 2 of 2") << 1280 << true << 2 << 2;
        QTest::newRow("1280 px, counts after shown, 2 of 2") << 1280 << false << 2 << 2;
        QTest::newRow("1280 px, counts before shown, 12 of 120") << 1280 << true << 12 << 120;
        QTest::newRow("1280 px, counts after shown, 112 of 120") << 1280 << false << 112 << 120;
        QTest::newRow("1000 px, counts before shown, 2 of 2") << 1000 << true << 2 << 2;
        QTest::newRow("1920 px, counts before shown, 112 of 120") << 1920 << true << 112 << 120;
    }
    void noFrameDrawsAControlBelowItsText()
    {
        QFETCH(int, width);
        QFETCH(bool, countsBeforeShown);
        QFETCH(int, liveLanes);
        QFETCH(int, knownLanes);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* bar = new DashboardAppBar(AppBarActions {}, &window);
        column->addWidget(bar);
        column->addStretch(1);
        SqueezedPaints paints(*bar);
        // First built at the width a new screen has before any layout gives it the window's.
        bar->show(competitionBarView(0, 0, widthClassFor(window.width())));
        window.resize(width, 80);
        const WidthClass shown = widthClassFor(width);
        bar->show(countsBeforeShown ? competitionBarView(liveLanes, knownLanes, shown)
                                    : competitionBarView(0, 0, shown));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (!countsBeforeShown) {
            bar->showCounts(liveLanes, knownLanes, knownLanes, 0, 0);
            // A frame may be drawn before the layout passes the counts asked for are delivered.
            window.repaint();
        }
        tarvex::test::layOutPending();
        window.repaint();
        QCoreApplication::processEvents();

        QVERIFY2(paints.found.isEmpty(), qPrintable(paints.found.join(QStringLiteral("; "))));
        QCOMPARE(window.width(), width);
        auto* live = bar->findChild<QLabel*>(QStringLiteral("liveLanesChip"));
        QVERIFY(live != nullptr);
        QCOMPARE(live->text(), QStringLiteral("%1 LIVE").arg(liveLanes));
        QVERIFY(live->width() >= live->sizeHint().width());
    }
};

TARVEX_TEST_MAIN(tst_DashboardAppBar)
#include "tst_dashboard_app_bar.moc"
