/*
 * Checks small parts that contest pages share: the event chip's words and colours, the filter row,
 * and the sharing of a relay's results as a PDF. The chip is tested first by the values it reports
 * and then by the contrast in a picture of it on a light or dark sheet. Sharing runs as a
 * coroutine against a writer with fixed bytes or against the plain base class. Recording system
 * actions take the place of the platform, so the shared paths can be read back.
 */
#include "competition/competition_documents.h"
#include "range/competition_ui/event_chip.h"
#include "range/competition_ui/relay_results_share.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/dark_theme.h"
#include "storage/tests/task_runner.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/test_runner.h"

#include <QLabel>
#include <QTest>

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;

namespace
{

// Hands back fixed bytes for a relay's results.
class FixedDocuments : public CompetitionDocuments
{
public:
    // The co_return makes the body a coroutine even though it waits for nothing; a plain return of
    // a QString would not give the QCoro::Task that the interface asks for.
    QCoro::Task<QString> relayScoresheets(Competition, Relay, RelayGroup) override { co_return QString(); }
    QCoro::Task<QString> relayResults(CompEvent, Competition, Relay, QList<Json>, int, QString) override
    {
        co_return QString();
    }
    QCoro::Task<QString> matchResults(Competition, CompEvent) override { co_return QString(); }
    QCoro::Task<QByteArray> relayResultsBytes(CompEvent, Competition, Relay, QList<Json>, int) override
    {
        co_return QByteArrayLiteral("%PDF-1.4");
    }
};

} // namespace

class tst_EventChip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chipShowsTheShortCodeInTheWeaponColour_data()
    {
        QTest::addColumn<training::EventType>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("prone") << training::EventType::rifleProne50m << "R 50m Prone"
                               << QColor(0x58, 0xA6, 0xFF);
        QTest::newRow("free pistol") << training::EventType::freePistol50m << "FP 50m"
                                     << QColor(0xFF, 0x6B, 0x35);
    }

    void chipShowsTheShortCodeInTheWeaponColour()
    {
        QFETCH(training::EventType, type);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        EventChip chip(type);
        QCOMPARE(chip.text(), text);
        QCOMPARE(chip.colour(), colour);
    }

    // The chip's words read on the sheet or screen it sits on: a rifle's blue and a pistol's orange
    // on a light themed sheet (whose theme may come after the row was built) and on the dark screen.
    void chipWordsReadOnTheirFace_data()
    {
        // Three states come out of the two flags: a dark sheet, a light one themed before the chip
        // exists, and a light one themed after it. The dark rows leave themedLater false, since
        // the late theming step does not look at light.
        QTest::addColumn<training::EventType>("type");
        QTest::addColumn<bool>("light");
        QTest::addColumn<bool>("themedLater");
        QTest::newRow("rifle, light sheet") << training::EventType::airRifle10m << true << false;
        QTest::newRow("pistol, light sheet") << training::EventType::airPistol10m << true << false;
        QTest::newRow("rifle, sheet themed after") << training::EventType::airRifle10m << true << true;
        QTest::newRow("rifle, dark screen") << training::EventType::airRifle10m << false << false;
        QTest::newRow("pistol, dark screen") << training::EventType::airPistol10m << false << false;
    }

    void chipWordsReadOnTheirFace()
    {
        QFETCH(training::EventType, type);
        QFETCH(bool, light);
        QFETCH(bool, themedLater);
        QWidget sheet;
        sheet.resize(200, 60);
        if (!light) {
            sheet.setStyleSheet(QStringLiteral("background: %1;").arg(shell::palette::background.name()));
        } else if (!themedLater) {
            shell::appThemeData(&sheet);
        }
        auto* row = new QWidget(&sheet);
        row->resize(200, 60);
        auto* chip = new EventChip(type, row);
        chip->move(10, 10);
        // A row measured before its sheet is put under the theme is polished early.
        chip->ensurePolished();
        if (themedLater) {
            shell::appThemeData(&sheet);
        }
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        const QRect area(chip->mapTo(&sheet, QPoint(0, 0)), chip->size());
        // Two pixels are cut from each side, so that the chip's edge and the sheet around it stay
        // out of the measurement. The picture is taken from the sheet, so whatever lies behind a
        // translucent chip is in it.
        const QImage drawn = sheet.grab(area.adjusted(2, 2, -2, -2)).toImage();
        const double contrast = tarvex::test::pictureContrastWithin(drawn, drawn.rect());
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    }

    void filterRowHoldsTheCallersChips()
    {
        // Made without a parent: the row has to adopt it, which isAncestorOf checks, and then
        // deletes it along with itself. The chip is a QLabel as well, so the row's own label is
        // looked up by its object name.
        auto* chip = new QLabel(QStringLiteral("Rifle"));
        FilterChipRow row(QStringLiteral("Weapon"), { chip });
        QCOMPARE(row.findChild<QLabel*>(QStringLiteral("filterLabel"))->text(), QStringLiteral("Weapon"));
        QVERIFY(row.isAncestorOf(chip));
    }

    void sharedRelayResultsCarryASafeName()
    {
        Competition competition
            = newCompetition(QStringLiteral("Spring Cup/../x"), QDateTime::currentDateTime());
        const CompEvent event = newCompEvent(competition.id, training::EventType::airRifle10m,
            training::MatchMode::match60, Gender::men, ParticipantCategory::open, RuleSet::issf);
        Relay relay;
        relay.relayNumber = 3;
        // Spaces and slashes in the competition's name turn into underscores while dots stay, so
        // "Spring Cup/../x" becomes "Spring_Cup_.._x" and adds no folder to the path. The event's
        // short code keeps its space.
        QCOMPARE(relayResultsShareName(competition, event, relay),
            QStringLiteral("Spring_Cup_.._x_AR 10m_Relay3_Results.pdf"));
        FixedDocuments documents;
        shell::test::RecordingSystemActions actions;
        auto done = storage::test::run(
            shareRelayResultsPdf(documents, actions, event, competition, relay, QList<Json> {}, 4));
        QVERIFY(done->done && !done->error);
        QCOMPARE(actions.shared.size(), 1);
        // The leading slash shows that the whole name is the last part of the path; the folder
        // before it is left open.
        QVERIFY(
            actions.shared.first().endsWith(QStringLiteral("/Spring_Cup_.._x_AR 10m_Relay3_Results.pdf")));
    }

    void unavailableDocumentsReachTheCaller()
    {
        // The base class is used as it stands and has no results to give. The failure has to come
        // out as the task's error, and nothing may reach the share action, not even an empty path.
        CompetitionDocuments documents;
        shell::test::RecordingSystemActions actions;
        auto done = storage::test::run(shareRelayResultsPdf(
            documents, actions, CompEvent {}, Competition {}, Relay {}, QList<Json> {}, 1));
        QVERIFY(done->done && done->error);
        QVERIFY(actions.shared.isEmpty());
    }
};

TARVEX_TEST_MAIN(tst_EventChip)
#include "tst_event_chip.moc"
