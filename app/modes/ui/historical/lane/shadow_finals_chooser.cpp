/*
 * Offers an Olympic-style final against a gold medalist: a tier decides the list, and a random
 * draw or the picker sheet decides the athlete. ready() reads the gold counts and forces the first
 * load, after which loadGoldMedalists() refills the list and draws one entry for each newly chosen
 * tier. browse() waits for the sheet and replaces the selection if something was chosen. build()
 * draws from the tier, list, selection and error held here, so the code that changes them redraws
 * afterwards, and start() copies the selection into the choice.
 */
#include "modes/ui/historical/lane/shadow_finals_chooser.h"

#include "lane_display/ui/lane_page_frame.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "modes/historical/chooser_loads.h"
#include "modes/ui/historical/gold_medalist_picker.h"
#include "modes/ui/historical/lane/tx_finals_chooser.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::historical
{

namespace
{

const QString kShadowFinalsTag = QStringLiteral("[SoloShadowFinals]");

QString shadowTierDescription(FinalsCompetitionTier tier)
{
    // There is no default, so a compiler can warn when a new tier is not handled; nationalOpen
    // leaves the switch for the shared return, which also gives every path a value.
    switch (tier) {
    case FinalsCompetitionTier::international:
        return QStringLiteral("Olympics, World Cups, World Championships");
    case FinalsCompetitionTier::regional:
        return QStringLiteral("Continental and multi-nation championships");
    case FinalsCompetitionTier::nationalOpen:
        break;
    }
    return QStringLiteral("National championships and open meets");
}

// Runs while the base constructor's arguments are evaluated, before the chooser exists, so it is a
// free function that touches no member. Without a callback it gives null and there is no button.
QPushButton* trackRecordButton(const std::function<void()>& onTrackRecord)
{
    if (!onTrackRecord) {
        return nullptr;
    }
    QPushButton* button = laneChooserHistoryButton(
        QStringLiteral("Track record"), QStringLiteral("solo_shadow_finals_history"));
    // The button is also the context object, so the connection ends with it, and the lambda holds
    // its own copy of the callback.
    QObject::connect(button, &QPushButton::clicked, button, [onTrackRecord] { onTrackRecord(); });
    return button;
}

} // namespace

ShadowFinalsChooser::ShadowFinalsChooser(LaneChooserInputs inputs,
    std::function<void(ShadowFinalsChoice)> onChosen, std::function<void()> onTrackRecord)
    : LaneChooserFrame(std::move(inputs), QStringLiteral("Rizuro Vorize"), kShadowFinalsTag,
        QStringLiteral("START FINALS"), QStringLiteral("solo_shadow_finals_start"),
        trackRecordButton(onTrackRecord))
    , m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("ShadowFinalsChooser"));
    setStartColour(kLaneAmber);
    open();
}

void ShadowFinalsChooser::ready()
{
    m_counts = inputs().data != nullptr
        ? readGoldMedalCounts(*inputs().data, inputs().eventGroup(), kShadowFinalsTag)
        : std::map<FinalsCompetitionTier, int> {};
    // The force is needed because m_tier already starts as international: without it the early
    // return would skip the first load and leave the list empty.
    loadGoldMedalists(FinalsCompetitionTier::international, true);
}

void ShadowFinalsChooser::loadGoldMedalists(FinalsCompetitionTier tier, bool force)
{
    // A click on the tier already shown keeps the drawn champion instead of drawing another.
    if (!force && tier == m_tier) {
        return;
    }
    QList<HistoricalFinalist> list;
    try {
        if (inputs().data != nullptr) {
            list = goldMedalists(*inputs().data, inputs().eventGroup(), tier);
        }
    } catch (const std::exception& error) {
        debugPrint(kShadowFinalsTag + QStringLiteral(" gold medalist load failed: ") + errorText(error));
        list.clear();
    }
    // Set after a failed read too, so the marked row is the clicked tier and the error below it
    // speaks of that tier.
    m_tier = tier;
    m_medalists = list;
    if (m_medalists.isEmpty()) {
        // Dropping the previous tier's champion keeps canStart() false; otherwise it could be
        // started under the new tier.
        m_selected.reset();
        m_error = QStringLiteral("No gold medalists with per-shot data in this tier");
    } else {
        m_error.reset();
        drawMedalist();
    }
    redraw();
}

void ShadowFinalsChooser::drawMedalist()
{
    if (!m_medalists.isEmpty()) {
        // The random index has to lie from 0 to size - 1, for 8 medalists 0 to 7. Draws are
        // independent, so the same champion can come up twice running.
        m_selected = m_medalists.at(inputs().random(m_medalists.size()));
    }
}

QCoro::Task<> ShadowFinalsChooser::browse()
{
    // The page may be destroyed while the sheet is open, so it is watched and tested again after
    // the wait.
    QPointer<ShadowFinalsChooser> self(this);
    GoldMedalistPickerInputs picker;
    // The sheet gets its own list value, so a later reload of m_medalists does not change its
    // entries.
    picker.entries = m_medalists;
    picker.subtitle = finalsTierLabel(m_tier);
    picker.generation = PickerGeneration::laneDisplay;
    picker.englishTitle = &englishCompetitionTitle;
    const std::optional<HistoricalFinalist> chosen = co_await openGoldMedalistPicker(this, std::move(picker));
    // The page is tested before any member is touched; a sheet closed without a choice leaves the
    // selection as it was.
    if (self && chosen) {
        m_selected = chosen;
        redraw();
    }
}

void ShadowFinalsChooser::build(QVBoxLayout* content)
{
    const QColor accent = finalsTierAccent(m_tier);
    // The 24 shots are the two 5-shot series and seven pairs of the text: 2 × 5 + 7 × 2 = 24.
    addHeader(content, QStringLiteral("solo_shadow_finals_header"), accent,
        training::eventFullName(inputs().event) + QStringLiteral("  ·  ") + inputs().eventGroup()
            + QStringLiteral("  ·  24 shots"),
        QStringLiteral(
            "Race a real ISSF gold medalist shot for shot under the full finals clock: two 5-shot series, "
            "then seven elimination pairs. Their shot lands with every fire command — yours has to "
            "answer."));
    content->addWidget(addText(nullptr, QStringLiteral("CHOOSE A CHAMPION"), 11, kLaneGrey, true));
    if (isLoading()) {
        addLoadingIndicator(content);
        return;
    }
    for (FinalsCompetitionTier tier : kFinalsTiers) {
        const bool selected = tier == m_tier;
        const QColor colour = finalsTierAccent(tier);
        QPushButton* card = addRow(
            content, QStringLiteral("solo_shadow_finals_tier_") + toStoredName(tier), colour, selected);
        addSign(card, finalsTierSign(tier), 22, colour);
        QWidget* texts = addRowTexts(card);
        addText(texts, finalsTierLabel(tier).toUpper(), 15, colour, true);
        // Looked up with find() so that drawing adds no entry to the map; a tier without a count
        // shows 0 gold.
        const auto count = m_counts.find(tier);
        addText(texts,
            shadowTierDescription(tier) + QStringLiteral(" · ")
                + QString::number(count == m_counts.end() ? 0 : count->second) + QStringLiteral(" gold"),
            12, kLaneGrey, false, QStringLiteral("solo_shadow_finals_tier_line"));
        addRowEnd(card, selected, colour);
        connect(card, &QPushButton::clicked, this, [this, tier] { loadGoldMedalists(tier, false); });
    }
    // The tier rows are already drawn at this point, so another tier can still be chosen after an
    // empty one.
    if (m_error) {
        addError(content, *m_error, QStringLiteral("solo_shadow_finals_empty"));
        return;
    }
    // Everything below dereferences the selection.
    if (!m_selected) {
        return;
    }
    QWidget* champion = addCard(content, QStringLiteral("solo_shadow_finals_opponent"), accent, 1.0);
    addText(champion, m_selected->name, 18, lane_display::laneSurface::text, true,
        QStringLiteral("solo_shadow_finals_name"));
    addText(champion, m_selected->nation + QStringLiteral("  •  GOLD"), 13, kLaneGrey);
    addText(champion,
        englishCompetitionTitle(m_selected->competition) + QStringLiteral("  ·  ") + m_selected->city
            + QStringLiteral("  ·  ") + m_selected->date,
        12, kLaneGrey);
    QWidget* score = addBox(champion);
    auto* scoreLine = new QHBoxLayout(score);
    scoreLine->setContentsMargins(0, 0, 0, 0);
    scoreLine->setSpacing(6);
    addSign(score, shell::KitIcon::trophy, 22, kLaneAmber);
    // One decimal is shown, so a total of 251.44 reads 251.4.
    addText(score, QString::number(m_selected->totalNumeric, 'f', 1), 20, accent, true,
        QStringLiteral("solo_shadow_finals_total"));
    scoreLine->addStretch(1);
    champion->layout()->addWidget(score);
    // The shot count comes from the selected entry, while the 9 stages are fixed text: two series
    // plus seven pairs.
    addText(champion,
        QString::number(m_selected->shots.size())
            + QStringLiteral(" shots · 9 stages with per-shot coordinates"),
        12, kLaneGrey);
    QWidget* actions = addBox(champion);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton* shuffle = signedButton(shell::KitIcon::shuffle, QStringLiteral("Random champion"), accent,
        actions, QStringLiteral("solo_shadow_finals_shuffle"));
    QPushButton* browseButton = signedButton(shell::KitIcon::groups, QStringLiteral("Browse champions"),
        accent, actions, QStringLiteral("solo_shadow_finals_browse"));
    browseButton->setEnabled(!m_medalists.isEmpty());
    row->addWidget(shuffle);
    row->addWidget(browseButton);
    champion->layout()->addWidget(actions);
    connect(shuffle, &QPushButton::clicked, this, [this] {
        drawMedalist();
        redraw();
    });
    // The returned task is dropped; the coroutine runs on without it, which is why browse()
    // watches the page itself.
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
}

bool ShadowFinalsChooser::canStart() const
{
    return !isLoading() && m_selected.has_value();
}

void ShadowFinalsChooser::start()
{
    // Needs a selection, which canStart() checks. The choice holds copies, so it does not depend
    // on the page once it is handed over.
    ShadowFinalsChoice choice { *m_selected, m_tier, inputs().eventGroup(), shooterNation() };
    if (m_onChosen) {
        m_onChosen(choice);
    }
    leave();
}

} // namespace tarvex::historical

#include "moc_shadow_finals_chooser.cpp"
