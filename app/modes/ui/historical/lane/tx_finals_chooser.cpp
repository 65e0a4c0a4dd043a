/*
 * Builds the page on which a shooter picks a final by tier and meets seven of its finalists as
 * opponents. ready() fills the finals by tier, the opening final and its field. After that a press
 * on a tier chip goes through selectTier() and a press on a row through selectFinal(), and both
 * change the members first and then call redraw(). build() draws from those members and loads
 * nothing itself. canStart() asks for a final and at least seven opponents, and start() hands the
 * first seven to the callback before it leaves the page.
 */
#include "modes/ui/historical/lane/tx_finals_chooser.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "modes/historical/chooser_loads.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::historical
{

namespace
{

const QString kTxFinalsTag = QStringLiteral("[SoloTxFinals]");

} // namespace

shell::KitIcon finalsTierSign(FinalsCompetitionTier tier)
{
    switch (tier) {
    case FinalsCompetitionTier::international:
        return shell::KitIcon::globe;
    case FinalsCompetitionTier::regional:
        return shell::KitIcon::map;
    case FinalsCompetitionTier::nationalOpen:
        // Breaks out to the shared return below, so a value outside the three named tiers also
        // gets the flag.
        break;
    }
    return shell::KitIcon::flag;
}

QColor finalsTierAccent(FinalsCompetitionTier tier)
{
    switch (tier) {
    case FinalsCompetitionTier::international:
        return kLaneAmber;
    case FinalsCompetitionTier::regional:
        return kLaneBlue;
    case FinalsCompetitionTier::nationalOpen:
        break;
    }
    return kLaneGreen;
}

// open() is the last step here and not part of the base constructor's work: while the base is
// being constructed, virtual calls do not reach this class's ready(), build() and canStart(), and
// m_onChosen is not yet set.
TxFinalsChooser::TxFinalsChooser(LaneChooserInputs inputs, std::function<void(TxFinalsChoice)> onChosen)
    : LaneChooserFrame(std::move(inputs), QStringLiteral("TX Finals"), kTxFinalsTag,
        QStringLiteral("ENTER THE FINAL"), QStringLiteral("solo_tx_finals_start"))
    , m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("TxFinalsChooser"));
    setStartColour(kLaneAmber);
    open();
}

const QList<FinalsCompetition>& TxFinalsChooser::finalsOf(FinalsCompetitionTier tier) const
{
    // A tier without an entry gets a reference to this one empty list, which outlives the call.
    // find() is used because operator[] would insert the tier and cannot be called from a const
    // method.
    static const QList<FinalsCompetition> none;
    const auto found = m_byTier.find(tier);
    return found == m_byTier.end() ? none : found->second;
}

void TxFinalsChooser::ready()
{
    // Without a data source these stay as constructed. The members below are replaced as one set
    // either way, so tier, final, field and message come from the same load.
    TxFinalsChoices choices;
    if (inputs().data != nullptr) {
        choices = loadTxFinalsChoices(*inputs().data, inputs().eventGroup(), kTxFinalsTag, inputs().random);
    }
    m_byTier = choices.opening.byTier;
    m_tier = choices.opening.tier;
    m_final = choices.opening.firstFinal;
    m_opponents = choices.finalists;
    m_error = choices.message;
    redraw();
}

// Reads the field again on each call, even for the final already chosen, whereas selectTier()
// returns early on the same tier. With draw false the members change and the redraw is left to the
// caller.
void TxFinalsChooser::selectFinal(const FinalsCompetition& final, bool draw)
{
    m_opponents = inputs().data != nullptr
        ? loadTxFinalsFinalists(*inputs().data, inputs().eventGroup(), final, kTxFinalsTag, inputs().random)
        : QList<HistoricalFinalist> {};
    m_final = final;
    m_error = txFinalsFieldMessage(m_opponents);
    if (draw) {
        redraw();
    }
}

void TxFinalsChooser::selectTier(FinalsCompetitionTier tier)
{
    if (tier == m_tier) {
        return;
    }
    m_tier = tier;
    // The old final and its opponents go before the redraw, so canStart() is false in between and
    // no finalist of the former tier is listed under the new one.
    m_final.reset();
    m_opponents.clear();
    // Refers into m_byTier, or to the shared empty list. selectFinal() changes neither, so
    // finals.first() stays valid while that call runs.
    const QList<FinalsCompetition>& finals = finalsOf(tier);
    if (finals.isEmpty()) {
        m_error = QStringLiteral("No finals in this tier");
    } else {
        m_error.reset();
    }
    redraw();
    if (!finals.isEmpty()) {
        selectFinal(finals.first(), true);
    }
}

void TxFinalsChooser::build(QVBoxLayout* content)
{
    const QColor accent = finalsTierAccent(m_tier);
    addHeader(content, QStringLiteral("solo_tx_finals_header"), accent,
        training::eventFullName(inputs().event) + QStringLiteral("  ·  ") + inputs().eventGroup()
            + QStringLiteral("  ·  24 shots"),
        QStringLiteral(
            "Take the eighth seat in a real ISSF final against the seven athletes who were there. Two "
            "5-shot series, then elimination pairs — a place is decided at every break. Survive, or be "
            "eliminated."));
    // The tiers are filled in ready(), so until the load ends the page stops after the header
    // instead of showing chips that count 0.
    if (isLoading()) {
        addLoadingIndicator(content);
        return;
    }
    content->addWidget(addText(nullptr, QStringLiteral("CHOOSE A FINAL"), 11, kLaneGrey, true));
    auto* chipBar = new QWidget;
    auto* chips = new QHBoxLayout(chipBar);
    chips->setContentsMargins(0, 0, 0, 0);
    for (FinalsCompetitionTier tier : kFinalsTiers) {
        const bool selected = tier == m_tier;
        const QColor colour = finalsTierAccent(tier);
        auto* chip = new QPushButton;
        chip->setObjectName(QStringLiteral("solo_tx_finals_tier_") + toStoredName(tier));
        chip->setMinimumHeight(64);
        // The chosen chip has a 2px border in its tier's colour at 0.65, the others a 1px border
        // in the neutral colour at 1.0.
        chip->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; border: %1px solid %2;"
                           " border-radius: 10px; }")
                .arg(selected ? 2 : 1)
                .arg(lane_display::laneCss(
                    selected ? colour : lane_display::laneSurface::border, selected ? 0.65 : 1.0)));
        auto* inner = new QVBoxLayout(chip);
        // The sign always in the tier's colour, the label only when the tier is the chosen one.
        QWidget* title = addBox(chip);
        auto* titleLine = new QHBoxLayout(title);
        titleLine->setContentsMargins(0, 0, 0, 0);
        titleLine->setSpacing(6);
        titleLine->addStretch(1);
        addSign(title, finalsTierSign(tier), 16, colour);
        addText(title, finalsTierLabel(tier), 13, selected ? colour : kLaneGrey, selected,
            QStringLiteral("solo_tx_finals_tier_label"));
        titleLine->addStretch(1);
        // The title box covers part of the button; letting the mouse through keeps presses on the
        // sign and label working as presses on the chip.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(title);
        addText(chip, QString::number(finalsOf(tier).size()), 12, kLaneGrey, false,
            QStringLiteral("solo_tx_finals_tier_count"))
            ->setAlignment(Qt::AlignCenter);
        inner->setContentsMargins(6, 6, 6, 6);
        connect(chip, &QPushButton::clicked, this, [this, tier] { selectTier(tier); });
        chips->addWidget(chip, 1);
    }
    content->addWidget(chipBar);
    for (const FinalsCompetition& final : finalsOf(m_tier)) {
        // Compared by groupKey, because m_final is a copy and not an element of this list.
        const bool selected = m_final && m_final->groupKey == final.groupKey;
        QPushButton* row = addRow(content,
            QStringLiteral("solo_tx_finals_comp_") + final.city + QLatin1Char('_') + final.date, accent,
            selected);
        QWidget* texts = addRowTexts(row);
        addText(texts, final.title, 15, lane_display::laneSurface::text, true,
            QStringLiteral("solo_tx_finals_comp_title"));
        addText(texts,
            final.city + QStringLiteral("  ·  ") + final.date + QStringLiteral("  ·  ")
                + QString::number(final.finalistCount) + QStringLiteral(" finalists"),
            12, kLaneGrey);
        addText(texts,
            QStringLiteral("Gold: ") + final.goldName + QStringLiteral(" (") + final.goldNation
                + QStringLiteral(") ") + QString::number(final.goldTotal, 'f', 1),
            12, kLaneGrey);
        addRowEnd(row, selected, accent);
        // The handler keeps its own copy, so a later press does not depend on the loop's reference
        // into m_byTier.
        const FinalsCompetition chosen = final;
        connect(row, &QPushButton::clicked, this, [this, chosen] { selectFinal(chosen, true); });
    }
    if (m_error) {
        addError(content, *m_error, QStringLiteral("solo_tx_finals_empty"));
    }
    // The size check also guards at(i) in the loop: with six finalists the panel is left out and
    // canStart() keeps the start closed. The seven listed here are the same entries 0 to 6 that
    // start() passes on.
    if (m_final && m_opponents.size() >= 7) {
        QWidget* panel = addCard(content, QStringLiteral("solo_tx_finals_finalists"), accent);
        addText(panel, QStringLiteral("YOUR OPPONENTS"), 11, kLaneGrey, true);
        for (qsizetype i = 0; i < 7; ++i) {
            const HistoricalFinalist& finalist = m_opponents.at(i);
            QWidget* line = addBox(panel);
            auto* cells = new QHBoxLayout(line);
            cells->setContentsMargins(0, 0, 0, 0);
            cells->addWidget(addText(nullptr, QString::number(finalist.rank), 13, accent, true));
            cells->addWidget(addText(nullptr, finalist.nation, 13, kLaneGrey));
            QLabel* name = addText(nullptr, finalist.name, 13, lane_display::laneSurface::text, false,
                QStringLiteral("solo_tx_finals_finalist_name"));
            name->setWordWrap(false);
            cells->addWidget(name, 1);
            cells->addWidget(addText(nullptr, QString::number(finalist.totalNumeric, 'f', 1), 13,
                lane_display::laneSurface::text));
            panel->layout()->addWidget(line);
        }
    }
}

bool TxFinalsChooser::canStart() const
{
    return !isLoading() && m_final.has_value() && m_opponents.size() >= 7;
}

void TxFinalsChooser::start()
{
    // mid(0, 7) caps a longer field: of eight finalists, the entry at index 7 is left out. The
    // choice is a value built before the callback and leave(), so it does not depend on the page
    // afterwards.
    TxFinalsChoice choice { m_opponents.mid(0, 7), inputs().eventGroup(), shooterNation() };
    if (m_onChosen) {
        m_onChosen(choice);
    }
    leave();
}

} // namespace tarvex::historical

#include "moc_tx_finals_chooser.cpp"
