/*
 * Builds the wizard's last page from the flow's state: summary cards on top, then the lane and
 * start buttons, then a scrolling list with one roster card for each relay. The page keeps no
 * state of its own; buildReviewStep reads the flow and calls buildRosterCard, and the buttons and
 * row taps only call back into the flow. When the flow reports a change, the screen's redraw
 * builds the page anew, so the widgets show the state as it was when they were made.
 */
#include "range/relay_run/ui/comp_setup_screen.h"

#include "range/relay_run/ui/comp_setup_look.h"

#include "competition/competition_labels.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/relay_run/relay_run_texts.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The wizard's last step: what is about to be loaded, and the rosters with their two last edits.
namespace tarvex::range::contest
{

// What appears depends on the choice made earlier: a picked relay gives the lane button and its
// own wording, a whole group gives the number of relays created, and an empty relay list leaves
// out the start button.
QWidget* CompSetupScreen::buildReviewStep()
{
    const CompSetupState& state = m_flow->state();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("reviewStep"));
    auto* column = new QVBoxLayout(page);
    // Each card leads with its painted sign and ends with a check mark: glyphs and emoji of the font
    // drew the targets card a gear where it shows a circuit board.
    const auto sign = [](shell::KitIcon icon, const QColor& ink, const QString& name, QWidget* card) {
        constexpr int kCardSign = 24;
        auto* label = new QLabel(card);
        label->setObjectName(name);
        label->setPixmap(shell::kitIcon(icon, ink, kCardSign).pixmap(kCardSign, kCardSign));
        return label;
    };
    // Holds sign by reference, so it must not be used after this call ends. Label names grow from
    // the card's name, such as targetsSummarySign and targetsSummaryTitle. An empty subtitle makes
    // no label, so a competition without a venue shows its title alone.
    const auto addCard = [page, column, &sign](const QString& name, shell::KitIcon icon, const QString& title,
                             const QString& subtitle) {
        auto* card = new QFrame(page);
        card->setObjectName(name);
        card->setFrameShape(QFrame::StyledPanel);
        auto* row = new QHBoxLayout(card);
        row->addWidget(sign(icon, shell::palette::text, name + QStringLiteral("Sign"), card));
        auto* texts = new QVBoxLayout;
        texts->addWidget(makeLabel(name + QStringLiteral("Title"), title, card, 0, true));
        if (!subtitle.isEmpty()) {
            texts->addWidget(makeLabel(name + QStringLiteral("Subtitle"), subtitle, card));
        }
        row->addLayout(texts, 1);
        row->addWidget(sign(shell::KitIcon::check, kSetupGreen, name + QStringLiteral("Check"), card));
        column->addWidget(card);
    };
    if (state.selectedCompetition) {
        addCard(QStringLiteral("competitionSummary"), shell::KitIcon::trophy, state.selectedCompetition->name,
            state.selectedCompetition->venue.value_or(QString()));
    }
    // Both stay empty when nothing is selected, so the cards below never read an empty optional.
    const QString groupName
        = state.selectedGroup ? competition::relayGroupDisplayName(*state.selectedGroup) : QString();
    const QString mode
        = state.selectedEvent ? competition::matchTypeLabel(state.selectedEvent->matchType) : QString();
    if (state.selectedRelay) {
        const competition::Relay& relay = *state.selectedRelay;
        addCard(QStringLiteral("relaySummary"), shell::KitIcon::whistle,
            QStringLiteral("Relay %1 · %2").arg(relay.relayNumber).arg(groupName),
            relayWhenLine(relay, mode));
    } else {
        addCard(QStringLiteral("relaySummary"), shell::KitIcon::whistle, groupName,
            QStringLiteral("%1 — %2 players").arg(mode).arg(state.groupPlayers.size()));
    }
    const int targets = static_cast<int>(state.connectedTargets.size());
    // The plural follows the count: 1 gives "1 relay created", 2 gives "2 relays created".
    addCard(QStringLiteral("targetsSummary"), shell::KitIcon::circuitBoard,
        QStringLiteral("%1 Targets Connected").arg(targets),
        state.selectedRelay ? QStringLiteral("ready to start this relay")
                            : QStringLiteral("%1 relay%2 created")
                                  .arg(state.relays.size())
                                  .arg(state.relays.size() == 1 ? QString() : QStringLiteral("s")));
    // value() gives an empty list for a relay without an entry, so a relay that is not in the map
    // and one with an empty list both count as having no lanes.
    const std::optional<competition::Relay> focus = m_flow->focusRelay();
    const bool focusHasLanes = focus && !state.assignmentsByRelay.value(focus->id).isEmpty();
    if (state.selectedRelay && focus) {
        QPushButton* lanes = makeButton(QStringLiteral("assignLanesButton"),
            focusHasLanes ? QStringLiteral("EDIT LANES") : QStringLiteral("ASSIGN LANES"), page);
        // A copy for the click handler, which runs after the local optional is gone.
        const competition::Relay relay = *focus;
        connect(lanes, &QPushButton::clicked, this, [this, relay] { m_flow->openLaneAssignment(relay); });
        column->addWidget(lanes);
    }
    if (!state.relays.isEmpty()) {
        QPushButton* start = makeButton(QStringLiteral("startButton"),
            QStringLiteral("\u25B6 ") + startButtonLabel(state.selectedRelay, state.relays), page,
            kSetupGreen);
        // A picked relay can start only once it has lanes; if the flow names no focus relay,
        // focusHasLanes is false and the button stays disabled too. Without a picked relay the
        // button is enabled whatever the lanes are.
        start->setEnabled(!state.selectedRelay || focusHasLanes);
        shell::SnackBarMessenger::keepClearOf(start);
        connect(start, &QPushButton::clicked, this, [this] { m_flow->start(); });
        column->addWidget(start);
    }
    // Made without a parent because the scroll area takes ownership in setupScroll. Only the
    // rosters scroll, so the cards and buttons above do not move with them.
    auto* rosters = new QWidget;
    auto* rosterColumn = new QVBoxLayout(rosters);
    for (qsizetype i = 0; i < state.relays.size(); ++i) {
        rosterColumn->addWidget(buildRosterCard(state.relays[i], static_cast<int>(i)));
    }
    rosterColumn->addStretch(1);
    column->addWidget(setupScroll(rosters), 1);
    return page;
}

// The index is the relay's place in the state's list, and place 0 is treated as the next relay to
// run: green border, green badge and the NEXT chip. The handlers of a row hold their own copy of
// the assignment, so they stay valid when the state's lists change.
QWidget* CompSetupScreen::buildRosterCard(const competition::Relay& relay, int index)
{
    const CompSetupState& state = m_flow->state();
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("rosterCard"));
    card->setFrameShape(QFrame::StyledPanel);
    // The selector by object name keeps the border on the card itself; a bare border rule would
    // reach the child widgets too.
    if (index == 0) {
        card->setStyleSheet(
            QStringLiteral("QFrame#rosterCard { border: 1.5px solid %1; }").arg(kSetupGreen.name()));
    }
    auto* column = new QVBoxLayout(card);
    const QList<competition::Assignment> lanes = state.assignmentsByRelay.value(relay.id);
    auto* header = new QHBoxLayout;
    // The relay's number in a round badge, the next relay's in green as its border.
    const QColor badgeFace = index == 0 ? kSetupGreen : kSetupGrey;
    QLabel* badge
        = makeLabel(QStringLiteral("rosterBadge"), QString::number(relay.relayNumber), card, 0, true);
    badge->setAlignment(Qt::AlignCenter);
    // The badge's radius of 14 is half of 28, which turns the square into a circle.
    badge->setFixedSize(28, 28);
    badge->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border-radius: 14px; }")
                             .arg(badgeFace.name(), shell::readableTextOn(badgeFace).name()));
    header->addWidget(badge);
    header->addWidget(makeLabel(
        QStringLiteral("rosterTitle"), QStringLiteral("Relay %1").arg(relay.relayNumber), card, 0, true));
    if (index == 0) {
        header->addWidget(
            makeLabel(QStringLiteral("nextChip"), QStringLiteral("NEXT"), card, 0, true, kSetupGreen));
    }
    header->addStretch(1);
    header->addWidget(makeLabel(QStringLiteral("rosterCount"),
        QStringLiteral("%1 player%2")
            .arg(lanes.size())
            .arg(lanes.size() == 1 ? QString() : QStringLiteral("s")),
        card));
    column->addLayout(header);
    if (lanes.isEmpty()) {
        column->addWidget(
            makeLabel(QStringLiteral("noRosterPlayers"), QStringLiteral("No players assigned"), card));
    }
    for (const competition::Assignment& lane : lanes) {
        const bool dns = lane.status == competition::AssignmentStatus::dns;
        const bool source = state.swapSource && state.swapSource->id == lane.id;
        // A swap involves two calls to the flow: Swap Lane hands over its row through
        // pickSwapSource, and a tap on a row goes to tapRosterRow. Taps on DNS rows are passed on
        // as well.
        auto* row = new TapCard([this, lane] { m_flow->tapRosterRow(lane); }, card);
        row->setObjectName(QStringLiteral("rosterRow"));
        row->setProperty("lane", lane.laneNumber);
        row->setProperty("assignmentId", lane.id ? QVariant(*lane.id) : QVariant());
        // An alpha of 46 out of 255, about 18 percent, tints the row and leaves its text readable.
        if (source) {
            // The row picked to swap stands out whole, not by its chip alone.
            row->setStyleSheet(QStringLiteral("QFrame#rosterRow { background-color: rgba(%1, %2, %3, 46); }")
                                   .arg(kSetupOrange.red())
                                   .arg(kSetupOrange.green())
                                   .arg(kSetupOrange.blue()));
        }
        auto* line = new QHBoxLayout(row);
        line->addWidget(makeLabel(QStringLiteral("rosterLane"), QStringLiteral("L%1").arg(lane.laneNumber),
            row, 0, true, dns ? kSetupGrey : QColor()));
        const auto player = state.playersById.constFind(lane.playerId);
        // player may be read only when this is true; the end iterator has nothing behind it.
        const bool known = player != state.playersById.constEnd();
        auto* texts = new QVBoxLayout;
        // Shortened to its cell: Swap Lane and Remove (DNS) stay beside it inside the window.
        auto* name = new shell::ElidedLinesLabel(known ? player->name : QStringLiteral("Unknown"), 1, row);
        name->setObjectName(QStringLiteral("rosterName"));
        if (dns) {
            name->setStyleSheet(QStringLiteral("color: %1;").arg(kSetupGrey.name()));
        }
        if (dns) {
            QFont font = name->font();
            font.setStrikeOut(true);
            name->setFont(font);
        }
        texts->addWidget(name);
        if (known) {
            // Bib and club are both optional: bib 12 with a club gives "Bib #12 | " and the club,
            // one alone gives no bar, and neither gives no line.
            QStringList parts;
            if (player->bibNumber) {
                parts.append(QStringLiteral("Bib #%1").arg(*player->bibNumber));
            }
            if (player->club && !player->club->isEmpty()) {
                parts.append(*player->club);
            }
            if (!parts.isEmpty()) {
                texts->addWidget(
                    makeLabel(QStringLiteral("rosterBib"), parts.join(QStringLiteral(" | ")), row));
            }
        }
        line->addLayout(texts, 1);
        // A DNS row gets its chip and no buttons, so its lane cannot be marked a second time from
        // here.
        if (dns) {
            line->addWidget(makeLabel(
                QStringLiteral("dnsChip"), QStringLiteral("DNS"), row, 0, true, snackColours::failure));
        } else {
            if (source) {
                line->addWidget(makeLabel(QStringLiteral("tapTargetChip"), QStringLiteral("TAP TARGET"), row,
                    0, true, kSetupOrange));
            }
            QPushButton* swap
                = makeButton(QStringLiteral("swapLaneButton"), QStringLiteral("Swap Lane"), row);
            connect(swap, &QPushButton::clicked, this, [this, lane] { m_flow->pickSwapSource(lane); });
            QPushButton* remove
                = makeButton(QStringLiteral("dnsButton"), QStringLiteral("Remove (DNS)"), row);
            connect(remove, &QPushButton::clicked, this, [this, lane] { m_flow->markAssignmentDns(lane); });
            line->addWidget(swap);
            line->addWidget(remove);
        }
        column->addWidget(row);
    }
    return card;
}

} // namespace tarvex::range::contest
