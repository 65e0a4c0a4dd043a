/*
 * Checks how para events are picked from the academy catalogue, sorted, and gathered into the
 * classes a user can choose from. Most tests build their own events and pass them through
 * paraCatalogEvents, which filters by phase and sorts; collectParaClasses and paraCompetitionsOf
 * then work on that sorted list. Their results depend on its order, because a class takes its
 * group from the first event that shows it. The last test runs the same chain on the catalogue
 * that AcademyCatalogReader loads.
 */
#include "modes/range_simulation/academy_catalog_reader.h"
#include "modes/range_simulation/para_catalog.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

// Code and label are optional separately, so an event with just one of them can be built. The
// defaults describe a para qualification with 20 competitors, which the filter keeps in the
// qualification phase.
AcademyCatalogEvent paraEvent(const QString& id, const QString& discipline, std::optional<QString> code,
    std::optional<QString> label, const QString& date = QStringLiteral("2025-01-01"), bool final = false,
    int count = 20, bool para = true)
{
    AcademyCatalogEvent event;
    event.id = id;
    event.discipline = discipline;
    event.paraClass = std::move(code);
    event.paraClassLabel = std::move(label);
    event.date = date;
    event.isFinal = final;
    event.competitorCount = count;
    event.para = para;
    return event;
}

// Keeps the order of the events, so comparing the ids checks the sorting as well as the selection.
QStringList idsOf(const QList<AcademyCatalogEvent>& events)
{
    QStringList ids;
    for (const AcademyCatalogEvent& event : events) {
        ids.append(event.id);
    }
    return ids;
}

} // namespace

class TstParaCatalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A final is kept only with exactly eight competitors, so 7 and 9 are both tried. A
    // qualification has no such size rule, and each phase refuses the other's events.
    void theFilterKeepsParaEventsOfThePhase_data()
    {
        QTest::addColumn<bool>("para");
        QTest::addColumn<bool>("final");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("finals");
        QTest::addColumn<bool>("kept");
        QTest::newRow("qualification of any size") << true << false << 13 << false << true;
        QTest::newRow("qualification not in finals") << true << false << 8 << true << false;
        QTest::newRow("final of eight") << true << true << 8 << true << true;
        QTest::newRow("final of seven") << true << true << 7 << true << false;
        QTest::newRow("final of nine") << true << true << 9 << true << false;
        QTest::newRow("final not in qualification") << true << true << 8 << false << false;
        QTest::newRow("not para, qualification") << false << false << 40 << false << false;
        QTest::newRow("not para, final") << false << true << 8 << true << false;
    }

    void theFilterKeepsParaEventsOfThePhase()
    {
        QFETCH(bool, para);
        QFETCH(bool, final);
        QFETCH(int, count);
        QFETCH(bool, finals);
        QFETCH(bool, kept);
        const AcademyCatalogEvent event = paraEvent(QStringLiteral("e"), QStringLiteral("AR"), QStringLiteral("SH1"),
            QStringLiteral("SH1 Rifle"), QStringLiteral("2025-01-01"), final, count, para);
        QCOMPARE(matchesParaFilter(event, finals), kept);
        // The list function has to agree with the single-event check: a refused event leaves an
        // empty list.
        QCOMPARE(paraCatalogEvents({ event }, finals).size(), kept ? 1 : 0);
    }

    // Discipline, then class code with a missing one first, then the newest date, an undated one last.
    void eventsSortByDisciplineClassAndNewestDate()
    {
        // The events are given out of order on purpose. The one without a class code has the label
        // x, which would sort after SH1 and SH2 if labels were compared instead of codes.
        const QList<AcademyCatalogEvent> catalog {
            paraEvent(QStringLiteral("ar_sh2_old"), QStringLiteral("AR"), QStringLiteral("SH2"), QStringLiteral("SH2"),
                QStringLiteral("2021-05-01")),
            paraEvent(QStringLiteral("ar_sh1_undated"), QStringLiteral("AR"), QStringLiteral("SH1"),
                QStringLiteral("SH1"), QString()),
            paraEvent(QStringLiteral("ar_sh1_new"), QStringLiteral("AR"), QStringLiteral("SH1"), QStringLiteral("SH1"),
                QStringLiteral("2024-05-01")),
            paraEvent(QStringLiteral("ar_none"), QStringLiteral("AR"), std::nullopt, QStringLiteral("x")),
            paraEvent(QStringLiteral("ap_sh1"), QStringLiteral("AP"), QStringLiteral("SH1"), QStringLiteral("SH1"),
                QStringLiteral("2020-01-01")),
            paraEvent(QStringLiteral("ar_sh2_new"), QStringLiteral("AR"), QStringLiteral("SH2"), QStringLiteral("SH2"),
                QStringLiteral("2023-05-01")),
        };
        // AP comes before AR although its event has the oldest date. Within AR the missing code
        // leads, then SH1 with 2024 before the undated event, then SH2 with 2023 before 2021.
        QCOMPARE(idsOf(paraCatalogEvents(catalog, false)),
            (QStringList { "ap_sh1", "ar_none", "ar_sh1_new", "ar_sh1_undated", "ar_sh2_new", "ar_sh2_old" }));
    }

    // A class is the pair of code and label: SH1 with the label SH1 Prone is a class of its own.
    // An event lacking either part adds no class.
    void classesAreCollectedOncePerCodeAndLabelInFirstSeenOrder()
    {
        // The events go through the sorting first, which makes "first seen" mean first in sorted
        // order: the AP events come before the AR ones, although an AR event heads this list.
        const QList<AcademyCatalogEvent> events = paraCatalogEvents(
            {
                paraEvent(QStringLiteral("ar_sh1"), QStringLiteral("AR"), QStringLiteral("SH1"), QStringLiteral("SH1")),
                paraEvent(QStringLiteral("ap_sh1"), QStringLiteral("AP"), QStringLiteral("SH1"), QStringLiteral("SH1")),
                paraEvent(QStringLiteral("ap_vi"), QStringLiteral("AP"), QStringLiteral("VI"),
                    QStringLiteral("Visually Impaired")),
                paraEvent(QStringLiteral("ar_sh1_other"), QStringLiteral("AR"), QStringLiteral("SH1"),
                    QStringLiteral("SH1 Prone")),
                paraEvent(QStringLiteral("ar_no_label"), QStringLiteral("AR"), QStringLiteral("SH2"), std::nullopt),
                paraEvent(QStringLiteral("ar_no_code"), QStringLiteral("AR"), std::nullopt, QStringLiteral("SH2")),
                paraEvent(QStringLiteral("ar_vi"), QStringLiteral("AR"), QStringLiteral("VI"),
                    QStringLiteral("Visually Impaired")),
            },
            false);
        const QList<GroupedParaClass> classes = collectParaClasses(events);
        // The pistol event sorts first, so the shared class falls under Pistol; VI is VI in a pistol event.
        const QList<GroupedParaClass> expected {
            { { QStringLiteral("SH1"), QStringLiteral("SH1") }, ParaClassGroup::pistol },
            { { QStringLiteral("VI"), QStringLiteral("Visually Impaired") }, ParaClassGroup::vi },
            { { QStringLiteral("SH1"), QStringLiteral("SH1 Prone") }, ParaClassGroup::rifle },
        };
        // The size is compared first because a failed QCOMPARE leaves the test, so the loop cannot
        // index past the end of a shorter list.
        QCOMPARE(classes.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(classes[i].paraClass.code, expected[i].paraClass.code);
            QCOMPARE(classes[i].paraClass.label, expected[i].paraClass.label);
            QCOMPARE(classes[i].group, expected[i].group);
        }
        // A class of both disciplines lists its pistol events first; a class never takes a label-less event.
        QCOMPARE(idsOf(paraCompetitionsOf(events, classes[0].paraClass)), (QStringList { "ap_sh1", "ar_sh1" }));
        // The VI class also spans both disciplines, and its group does not limit the search: the
        // events are matched on code and label alone.
        QCOMPARE(idsOf(paraCompetitionsOf(events, classes[1].paraClass)), (QStringList { "ap_vi", "ar_vi" }));
        // The catalogue has an SH2 event with no label; a missing label is not treated as equal to
        // an empty one.
        QCOMPARE(idsOf(paraCompetitionsOf(events, { QStringLiteral("SH2"), QString() })), QStringList());
        QVERIFY(collectParaClasses({}).isEmpty());
    }

    void theBuiltInCatalogueOffersItsParaClassesInBothPhases()
    {
        AcademyCatalogReader reader;
        for (bool finals : { false, true }) {
            const QList<AcademyCatalogEvent> events = paraCatalogEvents(reader.loadAcademyCatalog(), finals);
            // Four events and the four classes below mean that each class has exactly one
            // competition in each phase. Adding a para event to the built-in catalogue can change
            // this count and the labels.
            QCOMPARE(events.size(), 4);
            QStringList labels;
            for (const GroupedParaClass& entry : collectParaClasses(events)) {
                // Group title and label are joined into one text, so a single comparison covers
                // the grouping, the labels and their order.
                labels.append(paraClassGroupTitle(entry.group) + QLatin1Char(':') + entry.paraClass.label);
            }
            QCOMPARE(labels,
                (QStringList { "Pistol:SH1 Pistol", "Rifle:SH1 Rifle", "Rifle:SH2 Rifle",
                    "Visually Impaired:Visually Impaired" }));
        }
    }
};

TARVEX_TEST_MAIN(TstParaCatalog)
#include "tst_para_catalog.moc"
