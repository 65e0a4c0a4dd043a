/*
 * Shows the closing panel of a final: a fixed heading, then a row of medal chips and a row of
 * document buttons that follow the standings. setStandings stores the list and rebuild empties and
 * refills both rows from it, in the order given by AcademyFinalsPdfService. The buttons pass the
 * stored event, lanes and system actions to the PDF export functions.
 */
#include "modes/range_simulation/ui/tx_finals_complete_summary.h"

#include "modes/range_simulation/range_officer_script.h"
#include "modes/range_simulation/ui/tx_finals_pdf_export.h"
#include "modes/range_simulation/documents/academy_finals_pdf_service.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tarvex::simulation
{

namespace
{

// Empties the row for refilling. takeAt hands over the layout item but not its widget, so each is
// disposed of separately; a stretch has no widget and only its item is deleted. Hiding takes the
// old widget off the screen at once, since deleteLater acts only when control returns to the event
// loop.
void clearSummaryRow(QHBoxLayout* row)
{
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A button of this row may be the one whose click led here.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

TxFinalsCompleteSummary::TxFinalsCompleteSummary(const range::LaneManager* lanes, AcademyCatalogEvent event,
    std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : QWidget(parent)
    , m_lanes(lanes)
    , m_event(std::move(event))
    , m_systemActions(std::move(actions))
{
    setObjectName(QStringLiteral("txFinalsCompletePanel"));
    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    // The kit's trophy in the title's gold: the range machine's fonts draw the trophy character in
    // colour or as an empty box.
    auto* trophy = new QLabel(this);
    trophy->setObjectName(QStringLiteral("txFinalsCompleteTrophy"));
    trophy->setPixmap(shell::kitIcon(shell::KitIcon::trophy, QColor(0xff, 0xc1, 0x07), 28).pixmap(28, 28));
    auto* title = new QLabel(officer_lines::finalComplete, this);
    title->setObjectName(QStringLiteral("txFinalsCompleteSummary"));
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: #ffc107;"));
    head->addWidget(trophy);
    head->addWidget(title, 1);
    outer->addLayout(head);
    // Both rows stay empty until the first setStandings, so a new panel shows just its heading.
    m_chips = new QHBoxLayout;
    outer->addLayout(m_chips);
    m_actions = new QHBoxLayout;
    outer->addLayout(m_actions);
}

void TxFinalsCompleteSummary::setStandings(const QList<TxFinalsStanding>& standings)
{
    // The count tells whether the rows were ever built, as rebuild leaves at least a stretch in
    // m_chips. Without it, a first call with an empty list would equal the initial m_standings and
    // the export button would never appear.
    if (standings == m_standings && m_chips->count() > 0) {
        return;
    }
    m_standings = standings;
    rebuild();
}

void TxFinalsCompleteSummary::rebuild()
{
    using simulation::AcademyFinalsMedalStyle;
    using simulation::AcademyFinalsPdfService;
    clearSummaryRow(m_chips);
    clearSummaryRow(m_actions);
    const QList<TxFinalsStanding> ordered = AcademyFinalsPdfService::inFinalOrder(m_standings);
    // The medal follows the position in the final order, not the standing's own rank field; two
    // standings give two chips.
    for (qsizetype i = 0; i < ordered.size() && i < 3; ++i) {
        const TxFinalsStanding& standing = ordered[i];
        const AcademyFinalsMedalStyle medal = AcademyFinalsPdfService::medalColors(static_cast<int>(i + 1));
        auto* chip = new QLabel(
            QStringLiteral("%1  %2  %3").arg(medal.label, standing.seat.name, oneDecimal(standing.total)), this);
        chip->setObjectName(QStringLiteral("txFinalsMedalChip_%1").arg(i + 1));
        chip->setStyleSheet(QStringLiteral("background: %1; color: #212121; border-radius: 12px; padding: 4px 10px;")
                                .arg(medal.badge.name()));
        m_chips->addWidget(chip);
    }
    m_chips->addStretch(1);

    auto* exportPdf = new QPushButton(QStringLiteral("Export PDF"), this);
    exportPdf->setObjectName(QStringLiteral("txFinalsExportPdf"));
    exportPdf->setStyleSheet(shell::primaryButtonTextStyle());
    // Reads m_standings at the click, so the export uses the latest list in its stored order, not
    // the sorted copy.
    connect(exportPdf, &QPushButton::clicked, this, [this] { shareAcademyFinalsStandings(this, m_event, m_standings, m_systemActions); });
    m_actions->addWidget(exportPdf);
    for (const TxFinalsStanding& standing : ordered) {
        // Ghost seats get no scoresheet button; they still count for the medal chips above.
        if (!standing.seat.isReal()) {
            continue;
        }
        auto* scoresheet = new QPushButton(QStringLiteral("Scoresheet — ") + standing.seat.name, this);
        scoresheet->setObjectName(QStringLiteral("txFinalsScoresheet_%1").arg(standing.seat.lane));
        scoresheet->setStyleSheet(shell::primaryButtonTextStyle());
        const TxFinalsSeat seat = standing.seat;
        // The settled final rank wins; a seat without one falls back to its current rank. Seat and
        // place are copied into the click handler because the ordered list is gone once this
        // method returns.
        const int place = standing.finalRank.value_or(standing.rank);
        connect(scoresheet, &QPushButton::clicked, this,
            [this, seat, place] { shareAcademyFinalsScoresheet(this, m_lanes, m_event, seat, place, m_systemActions); });
        m_actions->addWidget(scoresheet);
    }
    m_actions->addStretch(1);
}

} // namespace tarvex::simulation

#include "moc_tx_finals_complete_summary.cpp"
