/*
 * Shows the shooter, the shot count and the current result under a row of switches. setData is the
 * way in: it compares the new data with the stored set, then either rewrites a few label texts
 * through showTexts or replaces the whole content in rebuild. Both paths read m_data, so they have
 * to agree on which texts a mode shows. A flipped switch emits a signal and leaves m_data as it
 * was; the panel follows when its owner calls setData.
 */
#include "solo/views/score_panel.h"

#include "players/ui/player_avatar.h"
#include "solo/views/panel_style.h"
#include "solo/views/score_panel_texts.h"
#include "solo/views/shot_info_texts.h"
#include "solo/views/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace tarvex::solo
{

ScorePanel::ScorePanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scorePanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#scorePanel { background: #161B22; border: 1px solid #21262D; border-radius: 10px; }"));
    // The layout has to exist before rebuild, which adds the content widget to it. This first
    // content is built from the initial m_data.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    rebuild();
}

namespace
{

// The same switches, shooter and kind of result: only the numbers may differ.
bool sameScorePanelShape(const ScorePanelData& a, const ScorePanelData& b)
{
    // Compares just the player fields listed here; two absent players count as equal.
    const auto playerLook = [](const std::optional<players::Player>& p) {
        return p ? std::optional(std::tuple(p->id, p->name, p->photoPath, p->avatarId)) : std::nullopt;
    };
    return a.decimalScoring == b.decimalScoring && a.showTotals == b.showTotals
        && a.showAnalysis == b.showAnalysis && a.spreadMode == b.spreadMode && a.trainerMode == b.trainerMode
        && a.catchMe == b.catchMe && a.followThroughShown == b.followThroughShown
        && a.followThroughOn == b.followThroughOn && a.followThroughSeconds == b.followThroughSeconds
        && playerLook(a.player) == playerLook(b.player) && a.shotCount == b.shotCount
        && a.spreadThresholdMm == b.spreadThresholdMm && a.catchMeTarget == b.catchMeTarget
        && !a.minScore && !b.minScore && a.scale == b.scale;
}

} // namespace

void ScorePanel::setData(const ScorePanelData& data)
{
    // A shot changes the numbers only: their texts are set in place.
    const bool textsOnly = m_content && sameScorePanelShape(m_data, data);
    // Stored after the comparison, which needs the old data, and before both paths, which read the
    // new.
    m_data = data;
    if (textsOnly) {
        showTexts();
        return;
    }
    rebuild();
}

// Refreshes the texts that change with a shot. Labels the current mode did not build are null and
// are skipped, and an unchanged text is not set again.
void ScorePanel::showTexts()
{
    const auto setText = [](QLabel* label, const QString& text) {
        if (label && label->text() != text) {
            label->setText(text);
        }
    };
    if (!m_data.trainerMode && !m_data.catchMe) {
        setText(m_shotsLabel, shotsFiredText(m_data.shotsFired, m_data.shotCount));
    }
    if (m_data.spreadMode) {
        setText(m_resultLabel, spreadReadoutText(m_data.groupSizeMm, m_data.spreadThresholdMm));
        const QColor colour = spreadExceedsLimit(m_data.groupSizeMm, m_data.spreadThresholdMm) ? soloColours::red
                                                                                               : soloColours::text;
        // The label is restyled only when the colour flips, for example as the group grows past
        // the threshold; m_resultColour remembers the last one.
        if (m_resultLabel && m_resultColour != colour) {
            m_resultColour = colour;
            styleLabel(m_resultLabel, 26 * m_data.scale, 700, colour);
        }
        return;
    }
    setText(m_resultLabel, scoreTotalText(m_data.decimalScoring, m_data.totalScore, m_data.totalDecimalScore));
}

// The row must already have its layout. The signal comes in as a member pointer, so one function
// serves switches that report through different signals.
void ScorePanel::addSwitch(QWidget* row, const QString& label, const QString& name, bool on,
    void (ScorePanel::*signal)(bool), bool highlighted)
{
    const double s = m_data.scale;
    QLabel* text = styledLabel(label, 11 * s, highlighted ? 700 : 500,
        highlighted ? soloColours::blue : soloColours::muted, row, name + QStringLiteral("Label"));
    auto* toggle = new ToggleSwitch(on, row);
    toggle->setObjectName(name);
    connect(toggle, &ToggleSwitch::toggled, this, [this, signal](bool value) {
        Q_EMIT(this->*signal)(value);
    });
    row->layout()->addWidget(text);
    row->layout()->addWidget(toggle);
}

void ScorePanel::rebuild()
{
    // A switch's own click rebuilds the panel (the screen redraws on the change at once): the old
    // content leaves the panel now and is deleted once that click has been taken in full.
    if (QWidget* old = std::exchange(m_content, nullptr)) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    // Both pointers led into the old content. They stay null unless the mode below builds the
    // label, which is how showTexts knows to skip it.
    m_shotsLabel = nullptr;
    m_resultLabel = nullptr;
    m_content = new QWidget(this);
    layout()->addWidget(m_content);
    const double s = m_data.scale;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(6 * s));

    auto* switches = new QWidget(m_content);
    switches->setObjectName(QStringLiteral("scoreSwitchRow"));
    auto* switchRow = new QHBoxLayout(switches);
    switchRow->setContentsMargins(0, 0, 0, 0);
    switchRow->setSpacing(4);
    switchRow->addStretch();
    // In spread mode the result is a group size, not a score, so the scoring and totals switches
    // are left out.
    if (!m_data.spreadMode) {
        addSwitch(switches, scoringLabel(m_data.decimalScoring), QStringLiteral("decimalSwitch"),
            m_data.decimalScoring, &ScorePanel::decimalScoringToggled);
        addSwitch(switches, QStringLiteral("Totals"), QStringLiteral("totalsSwitch"), m_data.showTotals,
            &ScorePanel::totalsToggled);
    }
    addSwitch(switches, QStringLiteral("Analysis"), QStringLiteral("analysisSwitch"), m_data.showAnalysis,
        &ScorePanel::analysisToggled);
    if (m_data.followThroughShown) {
        addSwitch(switches, followThroughLabel(m_data.followThroughOn, m_data.followThroughSeconds),
            QStringLiteral("followThroughSwitch"), m_data.followThroughOn, &ScorePanel::followThroughToggled,
            m_data.followThroughOn);
    }
    column->addWidget(switches);

    auto* shooter = new QWidget(m_content);
    auto* shooterRow = new QHBoxLayout(shooter);
    shooterRow->setContentsMargins(0, 0, 0, 0);
    shooterRow->setSpacing(int(8 * s));
    if (m_data.player) {
        QWidget* avatar = players::ui::playerAvatar(*m_data.player, 40 * s, shooter);
        avatar->setObjectName(QStringLiteral("scorePlayerPicture"));
        shooterRow->addWidget(avatar);
    }
    auto* names = new QWidget(shooter);
    auto* namesColumn = new QVBoxLayout(names);
    namesColumn->setContentsMargins(0, 0, 0, 0);
    namesColumn->setSpacing(0);
    const std::optional<QString> name
        = m_data.player ? std::optional<QString>(m_data.player->name) : std::nullopt;
    QLabel* title = styledLabel(shooterTitle(name, m_data.trainerMode, m_data.catchMe), 15 * s, 700,
        soloColours::text, names, "scoreTitle");
    styleLabel(title, 15 * s, 700, soloColours::text, true);
    title->setMinimumWidth(10);
    // With its width hint ignored, a long name can shrink to 10 pixels instead of widening the
    // panel.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    namesColumn->addWidget(title);
    // The same condition guards this text in showTexts; the two have to change together.
    if (!m_data.trainerMode && !m_data.catchMe) {
        m_shotsLabel = styledLabel(shotsFiredText(m_data.shotsFired, m_data.shotCount), 12 * s, 500,
            soloColours::muted, names, QStringLiteral("scoreShots"));
        namesColumn->addWidget(m_shotsLabel);
    }
    shooterRow->addWidget(names, 1);

    auto* result = new QWidget(shooter);
    auto* resultColumn = new QVBoxLayout(result);
    resultColumn->setContentsMargins(0, 0, 0, 0);
    resultColumn->setSpacing(0);
    // Besides adding the labels, this records the big label and its colour, which showTexts later
    // compares and updates.
    const auto addResult = [&](const QString& big, const QColor& colour, const QString& caption) {
        QLabel* value = styledLabel(big, 26 * s, 700, colour, result, QStringLiteral("scoreTotal"));
        value->setAlignment(Qt::AlignRight);
        m_resultLabel = value;
        m_resultColour = colour;
        resultColumn->addWidget(value);
        QLabel* under
            = styledLabel(caption, 10 * s, 500, soloColours::muted, result, QStringLiteral("scoreCaption"));
        under->setAlignment(Qt::AlignRight);
        resultColumn->addWidget(under);
    };
    const QString total = scoreTotalText(m_data.decimalScoring, m_data.totalScore, m_data.totalDecimalScore);
    // The first match wins: spread before catch-me, catch-me before trainer. Catch-me without a
    // target falls through to the minimum score readout if trainer mode and a minScore are set,
    // else to the plain total.
    if (m_data.spreadMode) {
        addResult(spreadReadoutText(m_data.groupSizeMm, m_data.spreadThresholdMm),
            spreadExceedsLimit(m_data.groupSizeMm, m_data.spreadThresholdMm) ? soloColours::red
                                                                             : soloColours::text,
            QStringLiteral("Spread / Threshold"));
    } else if (m_data.catchMe && m_data.catchMeTarget) {
        addResult(total, soloColours::text, catchMeTargetText(m_data.decimalScoring, *m_data.catchMeTarget));
    } else if (m_data.trainerMode && m_data.minScore) {
        // A copy, so that the font size can follow the scale without touching m_data.
        // m_resultLabel stays null on this branch.
        MinScoreReadout::Inputs inputs = *m_data.minScore;
        inputs.fontSize = 26 * s;
        resultColumn->addWidget(new MinScoreReadout(inputs, result));
    } else {
        addResult(total, soloColours::text, scoringLabel(m_data.decimalScoring));
    }
    shooterRow->addWidget(result);
    column->addWidget(shooter);
    // Shown now, not on the layout's next turn: a refresh must not blank the panel for a frame.
    m_content->show();
}

} // namespace tarvex::solo

#include "moc_score_panel.cpp"
