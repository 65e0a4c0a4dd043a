/*
 * Drives the operations monitor over an operations log, first as a panel by itself and then inside
 * a whole dashboard. The panel tests write events and live counts into a log on a fixed clock and
 * then look up the panel's labels, rows and signs by object name. Button clicks come back through
 * the rig's callbacks, where the notices are collected, and a CSV export is read back from a
 * folder in the test's own home. The dashboard test follows the app bar's button from no badge,
 * through a red count, to the amber dot left once the monitor has been opened. Signs are checked
 * by their pictures and their contrast as well as by their properties.
 */
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/dashboard_operations.h"
#include "range/dashboard/ui/ops_monitor_panel.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/tests/operations_dashboard_rig.h"
#include "range/ops/ops_log.h"
#include "shell/ui/navigator.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "shell/ui/icon_kit.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/painted_texts.h"
#include "tests/support/picture_characters.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_home.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using tarvex::test::waitUntil;

namespace
{

// The rig's clock returns this moment and the events are stamped back from it, so an event's age
// and the name of an export file come out the same on each run.
const QDateTime kMonitorNoon(QDate(2026, 12, 17), QTime(12, 0, 0));

// The number becomes the message "event <i>", by which the tests tell one row from another. A
// larger secondsAgo makes an older event: 10 gives 11:59:50. The type is the same for every event
// made here; severity, lane and age are what the tests vary.
OpsEvent monitorEvent(int i, OpsEventSeverity severity, std::optional<int> lane, int secondsAgo)
{
    OpsEvent event;
    event.timestamp = kMonitorNoon.addSecs(-secondsAgo);
    event.type = OpsEventType::espRssiWarning;
    event.severity = severity;
    event.lane = lane;
    event.message = QStringLiteral("event %1").arg(i);
    return event;
}

// A log on a fixed clock and the panel over it.
struct MonitorRig {
    // The order of the members matters. The home comes first because the log's default folder is
    // taken from it, and the log comes before the panel that is built on it. The panel's callbacks
    // write to closed and notices, so those two have to exist before the panel and outlive it.
    tarvex::test::TestHome home;
    OpsLog log;
    bool closed = false;
    QStringList notices;
    OpsMonitorPanel panel;

    // The documents folder under the home unless one is given.
    explicit MonitorRig(const QString& documents = {})
        : log(
            nullptr, [] { return kMonitorNoon; },
            documents.isEmpty() ? home.filePath(QStringLiteral("Documents")) : documents)
        , panel(
              log, [this] { closed = true; },
              [this](const QString& text, const QColor&, int) { notices << text; })
    {
        // The panel has to be shown, as the tests ask for visible signs and grab its picture; the
        // set size keeps that picture the same on each run.
        panel.resize(OpsMonitorPanel::kWidth, 900);
        panel.show();
    }

    // A label that is not there gives "<missing name>" instead of a null pointer, so a comparison
    // fails with the name of the label rather than ending the test program.
    QString text(const QString& name) const
    {
        auto* label = panel.findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
    }
};

} // namespace

class tst_OpsMonitorPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anEmptyLogShowsCountersHealthAndNoEvents()
    {
        MonitorRig rig;
        QCOMPARE(rig.text(QStringLiteral("opsEventCount")), QStringLiteral("(0)"));
        QCOMPARE(rig.text(QStringLiteral("opsNoEvents")), QStringLiteral("No events yet"));
        QCOMPARE(rig.text(QStringLiteral("opsCounter_Disconnects")), QStringLiteral("0"));
        // A counter with nothing to count reads 0, but a health row with no devices reads "--" and
        // has no status sign, as there is no share to judge.
        QCOMPARE(rig.text(QStringLiteral("opsHealth_TVs")), QStringLiteral("--"));
        QVERIFY(rig.panel.findChild<QWidget*>(QStringLiteral("opsAlertsBox")) == nullptr);
        QVERIFY(rig.panel.findChild<QWidget*>(QStringLiteral("opsRecurringBox")) == nullptr);
        QVERIFY(rig.panel.findChild<QLabel*>(QStringLiteral("opsHealthStatus_TVs")) == nullptr);
    }

    void listsTheNewestHundredOfTheWholeLog()
    {
        MonitorRig rig;
        for (int i = 0; i < 250; ++i) {
            // Event i is 1000 - i seconds old, so the last one added is the newest: event 249 at
            // 751 s, on lane 249 % 9 = 6. A hundred rows back from there end at event 150.
            rig.log.addOpsEvent(monitorEvent(i, OpsEventSeverity::info, i % 9, 1000 - i));
        }
        QCOMPARE(rig.text(QStringLiteral("opsEventCount")), QStringLiteral("(250)"));
        auto* list = rig.panel.findChild<QWidget*>(QStringLiteral("opsEventList"));
        // Only direct children count as rows, so a widget nested deeper in the list cannot change
        // the number or the order.
        const QList<QWidget*> rows
            = list->findChildren<QWidget*>(QStringLiteral("opsEventRow"), Qt::FindDirectChildrenOnly);
        QCOMPARE(rows.size(), 100);
        QCOMPARE(rows.first()->findChild<QLabel*>(QStringLiteral("opsEventMessage"))->text(),
            QStringLiteral("event 249"));
        QCOMPARE(
            rows.first()->findChild<QLabel*>(QStringLiteral("opsEventSource"))->text(), QStringLiteral("L6"));
        QCOMPARE(rows.last()->findChild<QLabel*>(QStringLiteral("opsEventMessage"))->text(),
            QStringLiteral("event 150"));
        QVERIFY(rig.panel.findChild<QLabel*>(QStringLiteral("opsNoEvents")) == nullptr);
    }

    void boxesOnlyRecentAlertsAndFiveOfThem()
    {
        MonitorRig rig;
        // At 301 s this warning is too old for the box, while those added below are 59 to 53 s old
        // and are boxed.
        rig.log.addOpsEvent(monitorEvent(0, OpsEventSeverity::warning, 3, 301));
        QVERIFY(rig.panel.findChild<QWidget*>(QStringLiteral("opsAlertsBox")) == nullptr);
        for (int i = 1; i <= 7; ++i) {
            // Event 7 is the newest, the one critical event and the one without a lane, which is
            // why its line is expected first and names its source as System.
            rig.log.addOpsEvent(
                monitorEvent(i, i == 7 ? OpsEventSeverity::critical : OpsEventSeverity::warning,
                    i == 7 ? std::nullopt : std::optional<int>(i), 60 - i));
        }
        // The heading counts the seven recent alerts though five lines are shown, and the event
        // count of 8 takes in the old warning too.
        QCOMPARE(rig.text(QStringLiteral("opsAlertsHeading")), QStringLiteral("ALERTS (7)"));
        auto* warning = rig.panel.findChild<QLabel*>(QStringLiteral("opsAlertsHeadingSign"));
        QVERIFY(warning != nullptr && !warning->pixmap().isNull());
        QCOMPARE(warning->property("sign").toInt(), static_cast<int>(tarvex::shell::KitIcon::warning));
        const QList<QLabel*> lines = rig.panel.findChildren<QLabel*>(QStringLiteral("opsAlertLine"));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.first()->text(), QStringLiteral("System  event 7"));
        QCOMPARE(rig.text(QStringLiteral("opsEventCount")), QStringLiteral("(8)"));
    }

    // The monitor's signs are the kit's, painted and reading on the faces they sit on: the range
    // machine's fonts drew the heart, warning and check characters in colour or as empty boxes.
    void theMonitorsSignsArePaintedAndRead()
    {
        MonitorRig rig;
        rig.log.setLiveCounts(4, 4, 3, 2, 0, 0, 4, 10);
        for (int i = 1; i <= 2; ++i) {
            rig.log.addOpsEvent(monitorEvent(i, OpsEventSeverity::critical, i, 60 - i));
        }
        // The live counts are drawn into the health rows by this call; the signs looked up below
        // would be missing or out of date without it.
        rig.panel.rebuild();
        tarvex::test::spinFor(20);
        for (const QString& name : { QStringLiteral("opsMonitorSign"), QStringLiteral("opsAlertsHeadingSign"),
                 QStringLiteral("opsHealthStatus_Targets"), QStringLiteral("opsHealthStatus_Displays") }) {
            auto* sign = rig.panel.findChild<QLabel*>(name);
            QVERIFY2(sign != nullptr && sign->isVisible() && !sign->pixmap().isNull(), qPrintable(name));
            // The sign's place is worked out in the panel's coordinates for the grab. The grabbed
            // picture starts at its own origin, so the contrast is then measured over the same
            // size from (0, 0).
            const QRect area(sign->mapTo(&rig.panel, QPoint(0, 0)), sign->size());
            const double ratio = tarvex::test::pictureContrastWithin(
                rig.panel.grab(area).toImage(), QRect(QPoint(0, 0), area.size()));
            QVERIFY2(ratio >= 4.5, qPrintable(name + QLatin1Char(' ') + QString::number(ratio)));
        }
        auto* close = rig.panel.findChild<QToolButton*>(QStringLiteral("opsMonitorClose"));
        QVERIFY(close->text().isEmpty());
        QVERIFY(!close->icon().isNull());
        QVERIFY2(tarvex::test::shownPictureCharacters(rig.panel).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(rig.panel).join(QLatin1Char('|'))));
    }

    void anEventRowHoldsItsWholeTimeAndSource_data()
    {
        QTest::addColumn<int>("lane"); // 0: none
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<QString>("source");
        QTest::newRow("a lane") << 8 << QString() << QStringLiteral("L8");
        QTest::newRow("a two-digit lane") << 12 << QString() << QStringLiteral("L12");
        QTest::newRow("a device") << 0 << QStringLiteral("TX-3") << QStringLiteral("TX-3");
        QTest::newRow("the system") << 0 << QString() << QStringLiteral("System");
    }

    void anEventRowHoldsItsWholeTimeAndSource()
    {
        QFETCH(int, lane);
        QFETCH(QString, deviceId);
        QFETCH(QString, source);
        MonitorRig rig;
        // Lane 0 in the table stands for no lane and has to become nullopt here, as the log would
        // otherwise be given a lane numbered 0. With neither a lane nor a device the row falls
        // back to "System".
        OpsEvent event = monitorEvent(
            0, OpsEventSeverity::critical, lane > 0 ? std::optional<int>(lane) : std::nullopt, 10);
        if (!deviceId.isEmpty()) {
            event.deviceId = deviceId;
        }
        rig.log.addOpsEvent(event);
        // Delivers the pending layout requests now, so that the labels have their final widths
        // before the text is measured against them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* row = rig.panel.findChild<QWidget*>(QStringLiteral("opsEventRow"));
        QVERIFY(row != nullptr);
        auto* sourceLabel = row->findChild<QLabel*>(QStringLiteral("opsEventSource"));
        QCOMPARE(sourceLabel->text(), source);
        // Drawn in the theme's own font for labels, as a user sees the list.
        for (QLabel* label : row->findChildren<QLabel*>()) {
            // The style sheet's font reaches a label when it is polished. Measured before that,
            // the text could be judged in the default font and seem to fit when it does not.
            label->ensurePolished();
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                qPrintable(
                    QStringLiteral("\"%1\" is cut to %2 pixels").arg(label->text()).arg(label->width())));
        }
    }

    void coloursTheHealthRows()
    {
        MonitorRig rig;
        // The pairs are given as total and then online: 3, 2 reads "2/3" in amber with a warning
        // sign, and 4, 4 reads "4/4" in green with a check. The pair 0, 0 gives the "--" of the
        // TVs.
        rig.log.setLiveCounts(4, 4, 3, 2, 0, 0, 4, 10);
        rig.panel.rebuild();
        QCOMPARE(rig.text(QStringLiteral("opsHealth_Targets")), QStringLiteral("4/4"));
        QCOMPARE(
            rig.panel.findChild<QLabel*>(QStringLiteral("opsHealth_Targets"))->property("colour").toString(),
            QStringLiteral("#3fb950"));
        QCOMPARE(rig.text(QStringLiteral("opsHealth_Displays")), QStringLiteral("2/3"));
        QCOMPARE(
            rig.panel.findChild<QLabel*>(QStringLiteral("opsHealth_Displays"))->property("colour").toString(),
            QStringLiteral("#d29922"));
        auto* status = rig.panel.findChild<QLabel*>(QStringLiteral("opsHealthStatus_Displays"));
        QVERIFY(status != nullptr && status->text().isEmpty() && !status->pixmap().isNull());
        QCOMPARE(status->property("sign").toInt(), static_cast<int>(tarvex::shell::KitIcon::warning));
        QCOMPARE(
            rig.panel.findChild<QLabel*>(QStringLiteral("opsHealthStatus_Targets"))->property("sign").toInt(),
            static_cast<int>(tarvex::shell::KitIcon::check));
        QCOMPARE(rig.text(QStringLiteral("opsHealth_TVs")), QStringLiteral("--"));
    }

    void exportsTheWholeLogAsCsv()
    {
        MonitorRig rig;
        for (int i = 0; i < 3; ++i) {
            rig.log.addOpsEvent(monitorEvent(i, OpsEventSeverity::info, 2, 10 - i));
        }
        OpsEvent formula = monitorEvent(3, OpsEventSeverity::warning, std::nullopt, 1);
        // A spreadsheet takes a cell that starts with "=" for a formula. The export puts an
        // apostrophe in front so that it stays text, and quotes the field, so the line holds
        // "'=HYPERLINK after an opening quote.
        formula.message = QStringLiteral("=HYPERLINK(\"x\")");
        rig.log.addOpsEvent(formula);
        rig.panel.findChild<QToolButton*>(QStringLiteral("opsExportCsv"))->click();
        // The name is built from the rig's fixed clock, with the colons of 12:00:00 turned into
        // hyphens.
        const QString expected
            = rig.home.filePath(QStringLiteral("Documents/ops_log_2026-12-17T12-00-00.csv"));
        QVERIFY(QFile::exists(expected));
        QCOMPARE(rig.notices, QStringList { QStringLiteral("Exported 4 events to ") + expected });
        QFile file(expected);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Empty parts are skipped so that a closing newline does not count as a line: one heading
        // and four events make five. The formula event was added last and is expected last.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines.last().contains(QStringLiteral("\"'=HYPERLINK")));
        // Again in the same second: the same name, replaced; the log is kept.
        rig.panel.findChild<QToolButton*>(QStringLiteral("opsExportCsv"))->click();
        QCOMPARE(QDir(rig.home.filePath(QStringLiteral("Documents"))).entryList(QDir::Files).size(), 1);
        QCOMPARE(rig.log.allOpsEvents().size(), 4);
    }

    // The folder is named under /proc, where the kernel lets no one create a directory, root
    // included, so the export fails whichever account runs the test. The notice has to carry a
    // reason after its prefix, which the length check at the end asks for.
    void saysWhyAnExportFailed()
    {
        // A folder that cannot be made.
        MonitorRig rig(QStringLiteral("/proc/tarvex-ops-export"));
        rig.panel.findChild<QToolButton*>(QStringLiteral("opsExportCsv"))->click();
        QCOMPARE(rig.notices.size(), 1);
        QVERIFY2(rig.notices.first().startsWith(QStringLiteral("Export failed: ")),
            qPrintable(rig.notices.first()));
        QVERIFY(rig.notices.first().size() > QStringLiteral("Export failed: ").size());
    }

    void theOperationsButtonBadgesAndOpensTheMonitor()
    {
        range::test::OperationsDashboardRig rig(QSize(1600, 900));
        rig.open();
        range::test::DisplayLinkFixture& f = rig.f;
        RangeDashboardScreen* screen = rig.screen;
        auto* button = qobject_cast<OpsButton*>(screen->appBar()->control(AppBarControl::opsButton));
        QVERIFY(button != nullptr);
        QVERIFY(!button->badgeShown());
        // The kit's heart, standing out from the bar: the range machine's fonts drew the heart
        // character in colour or as an empty box.
        QVERIFY(button->text().isEmpty());
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->property("sign").toInt(), static_cast<int>(shell::KitIcon::heart));
        QCOMPARE(button->accessibleName(), QStringLiteral("Operations"));
        {
            tarvex::test::spinFor(20);
            QWidget* window = button->window();
            const QImage drawn
                = window->grab(QRect(button->mapTo(window, QPoint(0, 0)), button->size())).toImage();
            const double contrast = tarvex::test::pictureContrastWithin(drawn, drawn.rect());
            QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        }
        QVERIFY2(tarvex::test::shownPictureCharacters(*screen->appBar()).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*screen->appBar()).join(QLatin1Char('|'))));

        // Each logged drop counts as critical, with or without a known signal strength, so two of
        // them give a red badge that reads 2.
        f.opsLog.logTargetDisconnected(3, QStringLiteral("TX-3"), -80);
        f.opsLog.logTargetDisconnected(4, QStringLiteral("TX-4"), std::nullopt);
        QVERIFY(button->badgeShown());
        QVERIFY(button->badgeCritical());
        QCOMPARE(button->badgeText(), QStringLiteral("2"));
        // The count reads on the badge's red.
        tarvex::test::spinFor(20);
        const QStringList faults = tarvex::test::unreadablePaintedTexts(*button);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // Opening the monitor acknowledges the critical events, so the count falls to 0 at once,
        // while the panel itself appears a little later and has to be waited for.
        button->click();
        QCOMPARE(f.opsLog.criticalCount(), 0);
        // The two drops are still recent: an amber dot stays.
        QVERIFY(button->badgeShown());
        QVERIFY(!button->badgeCritical());
        QVERIFY(waitUntil([&] { return screen->operations()->opsMonitorPanel() != nullptr; }));
        OpsMonitorPanel* panel = screen->operations()->opsMonitorPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(
            panel->findChild<QLabel*>(QStringLiteral("opsCounter_Disconnects"))->text(), QStringLiteral("2"));
        panel->findChild<QToolButton*>(QStringLiteral("opsMonitorClose"))->click();
        QVERIFY(waitUntil([&] { return screen->operations()->opsMonitorPanel() == nullptr; }));
    }

    void matchesItsReferencePicture()
    {
        MonitorRig rig;
        rig.log.setLiveCounts(8, 7, 8, 8, 0, 0, 8, 120);
        for (int i = 0; i < 12; ++i) {
            // Events 0, 5 and 10 are critical; 3, 7 and 11 have no lane; the rest get lane i % 8 +
            // 1, so event 8 is on lane 1 again. Ages run from 200 s down to 90 s.
            rig.log.addOpsEvent(
                monitorEvent(i, i % 5 == 0 ? OpsEventSeverity::critical : OpsEventSeverity::info,
                    i % 4 == 3 ? std::nullopt : std::optional<int>(i % 8 + 1), 200 - i * 10));
        }
        rig.panel.rebuild();
        tarvex::test::spinFor(30);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // An empty answer means that the pictures match; otherwise the text says what differs and
        // becomes the failure message.
        const QString why = tarvex::test::referencePictureMismatch(
            rig.panel.grab().toImage(), tarvex::test::testDataPath(QStringLiteral("ops_monitor_panel.png")));
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
};

// The class with Q_OBJECT stands in a source file, so moc's output for it has to be included here,
// after the class is complete.
TARVEX_TEST_MAIN(tst_OpsMonitorPanel)
#include "tst_ops_monitor_panel.moc"
