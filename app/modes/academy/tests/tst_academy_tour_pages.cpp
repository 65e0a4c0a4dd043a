/*
 * Checks the tour's pages, the mode entries and the text filling against set wordings and the
 * fallback figures. Both hosts, desktop and lane display, are covered, because they share keys and
 * order but differ in description spacing and in which placeholders they fill. Figures in the
 * expected texts come largely from academyStatsFallback, so a change to those figures means
 * changing the texts here too.
 */
#include "modes/academy/academy_modes.h"
#include "modes/academy/academy_tour_pages.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::academy;

class tst_AcademyTourPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the slot ending in _data first, then runs its namesake once per row. The
    // values lie on both sides of the first separator, 999 and 1,000, and go on to a second one at
    // 1,234,567.
    void thousandsAreGroupedByThree_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1,000";
        QTest::newRow("19553") << qint64(19553) << "19,553";
        QTest::newRow("1234567") << qint64(1234567) << "1,234,567";
    }

    void thousandsAreGroupedByThree()
    {
        QFETCH(qint64, value);
        QTEST(formatThousands(value), "text");
    }

    void matchedPlaceholdersFallBackToTheTotals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("text");
        // The fallback has no APW opponents to show, so the total 19,407 stands in both places of
        // the sentence. Finalists of APW are known, so that row shows the group's 689 of 2,930.
        QTest::newRow("APW opponents")
            << "shadowMatch"
            << "APW"
            << "19,407 real 10m athletes — part of 19,407 from 69 ISSF competitions";
        QTest::newRow("APW finalists") << "shadowFinals"
                                       << "APW"
                                       << "689 real 10m finalists — of 2,930 across";
        QTest::newRow("no group") << "shadowFinals"
                                  << ""
                                  << "2,930 real 10m finalists — of 2,930 across";
    }

    void matchedPlaceholdersFallBackToTheTotals()
    {
        QFETCH(QString, key);
        QFETCH(QString, group);
        QFETCH(QString, text);
        const AcademyTourPage& page = academyTourPageFor(key, AcademyHost::desktop);
        // An empty group column is handed over as no group at all. Index 1 is the page's second
        // section, and only the start of its body is compared.
        const QString body = fillTourPlaceholders(page.sections.at(1).body, academyStatsFallback(),
            group.isEmpty() ? std::nullopt : std::optional<QString>(group), AcademyHost::desktop);
        QVERIFY2(body.startsWith(text), qPrintable(body));
    }

    void aMatchedGroupWithOpponentsNamesItsEvent()
    {
        AcademyStats stats = academyStatsFallback();
        // A group count above 0 replaces the total, and the label names the group's event; 756 is
        // the fallback's own finalist count for ARW.
        stats.opponentsARW = 1200;
        const QString filled = fillTourPlaceholders(
            QStringLiteral("{statsMatchedOpponents} {statsMatchedEventLabel} {statsMatchedFinalists}"), stats,
            QStringLiteral("ARW"), AcademyHost::desktop);
        QCOMPARE(filled, QStringLiteral("1,200 Air Rifle Women 756"));
        // The lane display fills no matched placeholder.
        QCOMPARE(fillTourPlaceholders(QStringLiteral("{statsMatchedOpponents} {statsLatestDate}"), stats,
                     QStringLiteral("ARW"), AcademyHost::laneDisplay),
            QStringLiteral("{statsMatchedOpponents} April 2026"));
    }

    void theTenPagesAreInPagerOrder()
    {
        for (AcademyHost host : { AcademyHost::desktop, AcademyHost::laneDisplay }) {
            const QList<AcademyTourPage>& pages = academyTourPages(host);
            QCOMPARE(pages.size(), 10);
            QCOMPARE(pages.first().key, QStringLiteral("intro"));
            QCOMPARE(pages.last().buttonLabel, std::optional<QString>(QStringLiteral("Got it, let's go")));
            QVERIFY(pages.last().finishesTour);
            const QList<AcademyModeEntry> entries
                = academyModeEntries(training::EventType::airRifle10m, host);
            // Page 0 is the intro, so entry i belongs to page i + 1: the first mode is at index 1.
            for (int i = 0; i < entries.size(); ++i) {
                QCOMPARE(pages.at(i + 1).key, entries.at(i).key);
                QCOMPARE(pages.at(i + 1).index, i + 1);
            }
        }
        QCOMPARE(academyTourPosition(QStringLiteral("rankMe"), AcademyHost::desktop), 7);
        // An unknown key gives position 0, the intro's place, so a wrong key still leads to a
        // valid page.
        QCOMPARE(academyTourPosition(QStringLiteral("nothing"), AcademyHost::desktop), 0);
        QCOMPARE(
            academyTourPageFor(QStringLiteral("nothing"), AcademyHost::desktop).key, QStringLiteral("intro"));
    }

    void entriesAreEnabledForTheTenMetreAirEventsOnly_data()
    {
        QTest::addColumn<training::EventType>("event");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("air rifle") << training::EventType::airRifle10m << true;
        QTest::newRow("air pistol") << training::EventType::airPistol10m << true;
        QTest::newRow("25 m pistol") << training::EventType::sportsPistol25m << false;
        QTest::newRow("50 m prone") << training::EventType::rifleProne50m << false;
    }

    void entriesAreEnabledForTheTenMetreAirEventsOnly()
    {
        QFETCH(training::EventType, event);
        QFETCH(bool, enabled);
        for (const AcademyModeEntry& entry : academyModeEntries(event, AcademyHost::desktop)) {
            QCOMPARE(entry.enabled, enabled);
        }
        // A key that names no mode gives no entry, whatever the row's event.
        QVERIFY(!academyModeEntry(QStringLiteral("unknown"), event));
    }

    void theLaneWordingSpacesFourHyphens()
    {
        const auto desktop = academyModeEntries(training::EventType::airRifle10m, AcademyHost::desktop);
        const auto lane = academyModeEntries(training::EventType::airRifle10m, AcademyHost::laneDisplay);
        int differing = 0;
        for (int i = 0; i < desktop.size(); ++i) {
            if (desktop.at(i).description != lane.at(i).description) {
                ++differing;
                // Each differing text must match the desktop one once its double-spaced hyphens
                // are narrowed, so spacing is the sole difference allowed. The copy is needed
                // because replace changes the string it is called on.
                QCOMPARE(
                    QString(lane.at(i).description).replace(QStringLiteral("  -  "), QStringLiteral(" - ")),
                    desktop.at(i).description);
            }
        }
        QCOMPARE(differing, 4);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_AcademyTourPages)
#include "tst_academy_tour_pages.moc"
