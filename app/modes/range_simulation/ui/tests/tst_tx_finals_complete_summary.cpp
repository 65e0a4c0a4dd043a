/*
 * Checks the panel that sums up a finished final and the action that writes a seat's scoresheet.
 * Helpers build standings and an event, a data-driven test hands them to the panel and reads the
 * outcome back by object name, and a second test calls the scoresheet action directly and reads
 * its answer from the snack bar. Object names and wording are thus part of what is pinned down:
 * renaming a widget in the panel breaks these checks.
 */
#include "modes/range_simulation/ui/tx_finals_complete_summary.h"
#include "modes/range_simulation/ui/tx_finals_pdf_export.h"

#include "platform/paths.h"
#include "range/controller/lane_manager.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

// Eliminated is worked out from the final rank: 3 or worse gives true, 1 and 2 give false, and a
// seat without a final rank counts as still in. The start rank is 8 for each seat, so it cannot
// account for any difference in order.
TxFinalsStanding summaryStandingOf(int lane, SeatKind kind, double total, int rank, std::optional<int> finalRank)
{
    const QString name = (kind == SeatKind::real ? QStringLiteral("Real %1") : QStringLiteral("Ghost %1")).arg(lane);
    return TxFinalsStanding { .seat = { .lane = lane, .kind = kind, .name = name, .startRank = 8 },
        .total = total,
        .rank = rank,
        .eliminated = finalRank.has_value() && *finalRank > 2,
        .finalRank = finalRank };
}

AcademyCatalogEvent summaryEvent()
{
    AcademyCatalogEvent event;
    event.id = QStringLiteral("apm_wc_f8");
    event.competitionName = QStringLiteral("World Cup");
    event.eventCode = QStringLiteral("AP60");
    return event;
}

// A missing label gives an empty string, so a comparison with a non-empty text fails cleanly
// instead of dereferencing null.
QString summaryLabelText(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QString();
}

} // namespace

class TstTxFinalsCompleteSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The chips follow the final ranks, seats without one last; each real seat has its scoresheet.
    void chipsAndScoresheetButtons_data()
    {
        QTest::addColumn<QList<TxFinalsStanding>>("standings");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QList<int>>("scoresheetLanes");
        // The seats are handed over out of order, so the panel has to sort them. Lane 4, ranked 8,
        // gets no chip but keeps its scoresheet; lanes 5 and 6 have chips but no scoresheet, being
        // ghosts.
        QTest::newRow("complete, a ghost on top")
            << QList<TxFinalsStanding> { summaryStandingOf(3, SeatKind::real, 240.2, 2, 2),
                   summaryStandingOf(5, SeatKind::ghost, 241.0, 1, 1), summaryStandingOf(4, SeatKind::real, 110.4, 8, 8),
                   summaryStandingOf(6, SeatKind::ghost, 220.0, 3, 3) }
            << QStringList { "GOLD  Ghost 5  241.0", "SILVER  Real 3  240.2", "BRONZE  Ghost 6  220.0" }
            << QList<int> { 3, 4 };
        // Lane 8 alone has a final rank, so it leads with 100.0 although that rank is 8; lanes 7
        // and 3 follow by their current ranks, 1 and 2.
        QTest::newRow("medals not yet settled")
            << QList<TxFinalsStanding> { summaryStandingOf(7, SeatKind::ghost, 150.0, 1, std::nullopt),
                   summaryStandingOf(3, SeatKind::real, 149.9, 2, std::nullopt), summaryStandingOf(8, SeatKind::ghost, 100.0, 8, 8) }
            << QStringList { "GOLD  Ghost 8  100.0", "SILVER  Ghost 7  150.0", "BRONZE  Real 3  149.9" }
            << QList<int> { 3 };
    }

    void chipsAndScoresheetButtons()
    {
        QFETCH(QList<TxFinalsStanding>, standings);
        QFETCH(QStringList, chips);
        QFETCH(QList<int>, scoresheetLanes);
        range::LaneManager lanes;
        TxFinalsCompleteSummary summary(&lanes, summaryEvent());
        summary.setStandings(standings);
        QCOMPARE(summaryLabelText(&summary, QStringLiteral("txFinalsCompleteSummary")), QStringLiteral("FINAL COMPLETE"));
        // The title's trophy is the kit's painted sign in the title's gold, no picture character.
        auto* trophy = summary.findChild<QLabel*>(QStringLiteral("txFinalsCompleteTrophy"));
        QVERIFY(trophy != nullptr && trophy->text().isEmpty());
        QCOMPARE(trophy->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::trophy, QColor(0xff, 0xc1, 0x07), 28).pixmap(28, 28).toImage());
        QVERIFY2(test::shownPictureCharacters(summary).isEmpty(),
            qPrintable(test::shownPictureCharacters(summary).join(QLatin1Char('|'))));
        // Chip names count from 1, the list from 0: chips[0] is compared with txFinalsMedalChip_1.
        for (int i = 0; i < chips.size(); ++i) {
            QCOMPARE(summaryLabelText(&summary, QStringLiteral("txFinalsMedalChip_%1").arg(i + 1)), chips[i]);
        }
        QVERIFY(summary.findChild<QPushButton*>(QStringLiteral("txFinalsExportPdf")) != nullptr);
        QList<int> lanesWithSheets;
        for (QPushButton* button : summary.findChildren<QPushButton*>()) {
            if (button->objectName().startsWith(QStringLiteral("txFinalsScoresheet_"))) {
                // The lane is the part after the underscore: txFinalsScoresheet_3 gives 3.
                lanesWithSheets.append(button->objectName().section(QLatin1Char('_'), 1).toInt());
            }
        }
        // findChildren follows the object tree, so sorting keeps the check independent of the
        // order in which the buttons were created.
        std::sort(lanesWithSheets.begin(), lanesWithSheets.end());
        QCOMPARE(lanesWithSheets, scoresheetLanes);
    }

    // The scoresheet action: nothing without a lane manager; a ghost is told as a failure and no file
    // is written.
    void theScoresheetActionRefusesWhatItCannotWrite()
    {
        test::TestHome home;
        QWidget screen;
        shell::SnackBarMessenger messenger(&screen);
        const TxFinalsSeat ghost { .lane = 5, .kind = SeatKind::ghost, .name = QStringLiteral("Ghost 5"), .startRank = 1 };
        const TxFinalsSeat real { .lane = 3, .kind = SeatKind::real, .name = QStringLiteral("Real 3"), .startRank = 8 };
        // The seat is a real one, so its kind is not what keeps the action silent; the null lane
        // manager is.
        shareAcademyFinalsScoresheet(&screen, nullptr, summaryEvent(), real, 8);
        QCOMPARE(messenger.currentText(), QString());
        range::LaneManager lanes;
        shareAcademyFinalsScoresheet(&screen, &lanes, summaryEvent(), ghost, 4);
        QCOMPARE(messenger.currentText(),
            QStringLiteral("Scoresheet PDF failed: Invalid argument (seat.kind): scoresheet is for real shooters only "
                           "(ghosts get no scoresheet)"));
        QCOMPARE(messenger.durationMs(), 5000);
        // Not even the export folder may be there, which also rules out a file begun and then
        // abandoned in it.
        QVERIFY(!QDir(Paths::documents() + QStringLiteral("/Tarvex Academy")).exists());
    }
};

TARVEX_TEST_MAIN(TstTxFinalsCompleteSummary)
#include "tst_tx_finals_complete_summary.moc"
