#include "lane_display/ui/display_main.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "modes/field_hosts/field_hosts_registration.h"
#include "modes/mode_registration.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "shell/app_settings_repository.h"
#include "shell/service_locator.h"
#include "standalone_lane_app.h"
#include "tests/support/window_contrast.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_lane_academy_layout_from_start
{

using namespace tarvex;

namespace
{

// The widget wholly inside the window, where the user sees it without scrolling.
bool insideWindow(QWidget& window, QWidget& widget)
{
    const QRect shown(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    return window.rect().contains(shown);
}

// A lane run that leaves no application settings behind for the next case's start screen.
struct LayoutLane : tarvex::test::StandaloneLaneRun {
    using StandaloneLaneRun::StandaloneLaneRun;
    ~LayoutLane()
    {
        QCoro::waitFor(
            shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings());
    }
};

// The chooser the lane shows once it has loaded and can start, or null.
template <typename Navigator> historical::LaneChooserFrame* readyChooser(Navigator* nav)
{
    historical::LaneChooserFrame* chooser = nullptr;
    const bool ready = tarvex::test::waitUntil(
        [&] {
            chooser = qobject_cast<historical::LaneChooserFrame*>(nav->top());
            return chooser != nullptr && !chooser->isLoading() && chooser->startButton()->isEnabled();
        },
        10000);
    return ready ? chooser : nullptr;
}

} // namespace

class TstLaneAcademyLayoutFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        tarvex::test::resetStandaloneLane();
    }

    void theLaneAcademyScreensFitTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }

    // Lane display → Direct Mode at the two desktop sizes: TX ACADEMY in view, then the hub and the
    // Championship Sim and Zive Da choosers of a saved shooter, each looked at by the layout watch
    // as it settles; every chooser row is drawn whole.
    void theLaneAcademyScreensFitTheWindow()
    {
        QFETCH(QSize, size);
        LayoutLane lane(size);
        QVERIFY(lane.openLane([&lane] { field::installFieldModeHosts(tarvex::test::registry(), lane.views, lane.engines, lane.fieldPresenter, lane.laneStarts, lane.history); }));
        auto* open = tarvex::test::shownWindowChild<QPushButton>(
            lane.app.window, QStringLiteral("standalone_open_academy"));
        QVERIFY(open);
        QVERIFY(tarvex::test::waitUntil([&] { return insideWindow(lane.app.window, *open); }));
        lane.shooter = tarvex::test::saveLaneShooter(tarvex::test::laneShooterRecord(
            QStringLiteral("Ravi Menon"), true, training::EventType::airPistol10m));
        QVERIFY(lane.shooter);
        academy::SoloAcademyScreen* hub = tarvex::test::openLaneAcademy(
            lane.app, *lane.nav, lane_display::PracticeShooter(*lane.shooter));
        QVERIFY(hub);
        tarvex::test::spinFor(400);
        for (const QString& key : { QStringLiteral("championshipSim"), QStringLiteral("rankMe") }) {
            QVERIFY(tarvex::test::tapAcademyCard(*hub, key));
            historical::LaneChooserFrame* chooser = readyChooser(lane.nav);
            QVERIFY(chooser != nullptr);
            tarvex::test::spinFor(400);
            QVERIFY(insideWindow(lane.app.window, *chooser->startButton()));
            // Each row of the list keeps the height its text needs.
            for (QPushButton* row : chooser->findChildren<QPushButton*>()) {
                if (row->isVisible() && row != chooser->startButton()
                    && !row->text().contains(QLatin1Char('\n')) && row->layout() != nullptr) {
                    QVERIFY2(row->height() >= row->minimumSizeHint().height(),
                        qPrintable(QStringLiteral("%1: %2 < %3")
                                       .arg(row->objectName())
                                       .arg(row->height())
                                       .arg(row->minimumSizeHint().height())));
                }
            }
            if (key == QStringLiteral("rankMe")) {
                break;
            }
            lane.nav->pop();
            QVERIFY(tarvex::test::waitUntil([&] { return lane.nav->top() == hub; }));
        }
        // The run's shooting screen: no text of it drawn over the lane badge of its header.
        historical::LaneChooserFrame* chooser = qobject_cast<historical::LaneChooserFrame*>(lane.nav->top());
        QVERIFY(chooser);
        chooser->startButton()->click();
        QLabel* badge = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            badge = tarvex::test::shownWindowChild<QLabel>(lane.app.window, QStringLiteral("headerLane"));
            return badge != nullptr;
        }, 10000));
        tarvex::test::spinFor(500);
        const QRect badgeRect(badge->mapTo(&lane.app.window, QPoint(0, 0)), badge->size());
        for (QLabel* label : lane.app.window.findChildren<QLabel*>()) {
            if (label == badge || !label->isVisible() || label->text().isEmpty() || label->isAncestorOf(badge)
                || label->window() != &lane.app.window) {
                continue;
            }
            const QRect rect(label->mapTo(&lane.app.window, QPoint(0, 0)), label->size());
            QVERIFY2(!rect.intersects(badgeRect),
                qPrintable(QStringLiteral("%1 \"%2\" over the lane badge").arg(label->objectName(), label->text())));
        }
    }

    // The TX Finals chooser on the lane, the new player's tour skipped first: every final's row on
    // its dark card, the chosen one framed, whatever its city (New Delhi, Rio de Janeiro) is called.
    void theTxFinalsChooserDrawsEveryRowOnItsCard()
    {
        LayoutLane lane(QSize(1280, 800));
        QVERIFY(lane.openLane([&lane] {
            field::installFieldModeHosts(tarvex::test::registry(), lane.views, lane.engines,
                lane.fieldPresenter, lane.laneStarts, lane.history);
        }));
        lane.shooter = tarvex::test::saveLaneShooter(tarvex::test::laneShooterRecord(
            QStringLiteral("Ravi Menon"), true, training::EventType::airPistol10m));
        QVERIFY(lane.shooter);
        academy::SoloAcademyScreen* hub = tarvex::test::openLaneAcademy(
            lane.app, *lane.nav, lane_display::PracticeShooter(*lane.shooter));
        QVERIFY(hub);
        QPushButton* skip = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (skip = tarvex::test::shownWindowChild<QPushButton>(
                        lane.app.window, QStringLiteral("academyTourSkipTour")))
                != nullptr;
        }));
        QTest::mouseClick(skip, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] {
            return tarvex::test::shownWindowChild<QWidget>(
                       lane.app.window, QStringLiteral("academyTourOverlay"))
                == nullptr;
        }));
        QVERIFY(tarvex::test::tapAcademyCard(*hub, QStringLiteral("txFinals")));
        historical::LaneChooserFrame* chooser = readyChooser(lane.nav);
        QVERIFY(chooser != nullptr);
        tarvex::test::spinFor(400);
        int spaced = 0;
        for (QPushButton* row : chooser->findChildren<QPushButton*>()) {
            spaced += row->isVisible() && row->objectName().startsWith(QStringLiteral("solo_tx_finals_comp_"))
                && row->objectName().contains(QLatin1Char(' '));
        }
        QVERIFY(spaced > 0);
        const QStringList low = tarvex::test::lowContrastTexts(lane.app.window);
        QVERIFY2(low.isEmpty(), qPrintable(low.join(QLatin1Char('\n'))));
    }
};

TARVEX_TEST_MAIN(TstLaneAcademyLayoutFromStart)
} // namespace tst_lane_academy_layout_from_start
#include "tst_lane_academy_layout_from_start.moc"
