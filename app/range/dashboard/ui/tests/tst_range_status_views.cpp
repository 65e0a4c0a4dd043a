#include "range/dashboard/ui/range_status_views.h"
#include "shell/ui/modal_overlay.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using training::MatchPhase;

class tst_RangeStatusViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void relayClockHeaderFollowsTheClock()
    {
        ObservableValue<RelayClockState> clock;
        int paused = 0;
        int resumed = 0;
        QWidget host;
        auto* header = new RelayClockHeader(
            clock, QStringLiteral("Relay 2 — 10m Air Rifle"), [&paused] { ++paused; },
            [&resumed] { ++resumed; }, &host);
        host.show();
        QVERIFY(header->isHidden());

        clock.set(RelayClockState { .armed = true, .remaining = Millis(900000) });
        QVERIFY(header->isVisible());
        QVERIFY(header->isArmedStrip());
        QVERIFY(header->pauseButton()->isHidden() && header->resumeButton()->isHidden());

        clock.set(RelayClockState { .isRunning = true,
            .phase = MatchPhase::sighting,
            .remaining = Millis(299000),
            .isPaused = true });
        QCOMPARE(header->phaseText(), QStringLiteral("SIGHTING"));
        QCOMPARE(header->clockText(), QStringLiteral("04:59"));
        QCOMPARE(header->clockColour(), QColor(0xFF, 0x6B, 0x35));
        QVERIFY(header->resumeButton()->isVisible() && header->pauseButton()->isHidden());
        QTest::mouseClick(header->resumeButton(), Qt::LeftButton);
        QCOMPARE(resumed, 1);

        clock.set(RelayClockState { .isRunning = true, .phase = MatchPhase::match, .isExpired = true });
        QCOMPARE(header->phaseText(), QStringLiteral("MATCH"));
        QCOMPARE(header->clockText(), QStringLiteral("TIME UP"));
        QTest::mouseClick(header->pauseButton(), Qt::LeftButton);
        QCOMPARE(paused, 1);
        delete header;
        // The header dropped its listener.
        clock.set(RelayClockState {});
    }

    void loadGaugeCountsEveryConnection()
    {
        ServerLoadGauge gauge;
        gauge.setCounts(150, 20, 20);
        QCOMPARE(gauge.text(), QStringLiteral("Server Load: 190 / 200"));
        QCOMPARE(gauge.dotColour(), QColor(0xF8, 0x51, 0x49));
        QCOMPARE(gauge.toolTip(), QStringLiteral("Targets: 150 · TVs: 20 · Lane Displays: 20"));
        gauge.setCounts(159, 0, 0);
        QCOMPARE(gauge.dotColour(), QColor(0x3F, 0xB9, 0x50));
    }

    void missingPrimaryWarningAsksBeforeLoading_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("load anyway") << "Load Anyway" << true;
        QTest::newRow("cancel") << "Cancel" << false;
    }
    void missingPrimaryWarningAsksBeforeLoading()
    {
        QFETCH(QString, button);
        QFETCH(bool, answer);
        QWidget window;
        window.resize(800, 600);
        window.show();
        std::optional<bool> result;
        // A named list: GCC 12 cannot build a braced list of literals inside a co_await expression.
        const QStringList missing { QStringLiteral("L3 Anna"), QStringLiteral("L4 Ben") };
        auto asking = [](QWidget* where, QStringList lanes, std::optional<bool>& out) -> QCoro::Task<> {
            out = co_await confirmMissingPrimaryDisplays(where, lanes);
        }(&window, missing, result);
        QLabel* title = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (title = window.findChild<QLabel*>(QStringLiteral("missingPrimaryTitle"))) != nullptr;
        }));
        QCOMPARE(title->text(), QStringLiteral("2 lanes have no Primary Lane Display"));
        for (QPushButton* candidate : window.findChildren<QPushButton*>()) {
            if (candidate->text() == button) {
                QTest::mouseClick(candidate, Qt::LeftButton);
            }
        }
        QVERIFY(tarvex::test::waitUntil([&] { return result.has_value(); }));
        QCOMPARE(*result, answer);
    }

    void emptyListIsNotAsked()
    {
        QWidget window;
        QVERIFY(!QCoro::waitFor(confirmMissingPrimaryDisplays(&window, {})));
        QVERIFY(window.findChildren<shell::ModalOverlay*>().isEmpty());
    }
};

TARVEX_TEST_MAIN(tst_RangeStatusViews)
#include "tst_range_status_views.moc"
