/*
 * Lets a shooter pick a difficulty tier and hands it on, with the tier's athletes, to the start
 * callback. ready() reads the event group's tiers and preselects the first, build() draws a row
 * per tier and the details of the selected one, and a click on a row goes through selectLevel() to
 * a redraw. The level and its athlete count are kept for build() and canStart(), while the
 * athletes themselves are read again through athletesOf() where they are needed.
 */
#include "modes/ui/historical/lane/rank_me_chooser.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "modes/historical/chooser_loads.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::historical
{

namespace
{

const QString kRankMeTag = QStringLiteral("[SoloRankMe]");

struct RankMeStyle {
    const char* level;
    shell::KitIcon sign;
    QColor accent;
};

// Matched by exact, case-sensitive name: "Pro" gets the medal and purple, while "pro" would get
// the fallback flag and grey.
const RankMeStyle kRankMeStyles[] = { { "Beginner", shell::KitIcon::schoolCap, kLaneGreen },
    { "Amateur", shell::KitIcon::ball, kLaneBlue }, { "Pro", shell::KitIcon::medal, kLanePurple },
    { "Elite", shell::KitIcon::star, kLaneOrange }, { "Champion", shell::KitIcon::trophy, kLaneAmber } };

} // namespace

shell::KitIcon rankMeTierSign(const QString& level)
{
    for (const RankMeStyle& style : kRankMeStyles) {
        if (level == QLatin1String(style.level)) {
            return style.sign;
        }
    }
    return shell::KitIcon::flag;
}

QColor rankMeTierAccent(const QString& level)
{
    for (const RankMeStyle& style : kRankMeStyles) {
        if (level == QLatin1String(style.level)) {
            return style.accent;
        }
    }
    return kLaneGrey;
}

RankMeChooser::RankMeChooser(LaneChooserInputs inputs, std::function<void(RankMeChoice)> onChosen)
    : LaneChooserFrame(std::move(inputs), QStringLiteral("Zive Da"), kRankMeTag,
        QStringLiteral("START QUALIFICATION"), QStringLiteral("solo_rankme_setup_start"))
    , m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("RankMeChooser"));
    // Called from this body because virtual calls made while the base is being constructed would
    // not reach this class's overrides, and its members would not exist yet.
    open();
}

QList<TierAthlete> RankMeChooser::athletesOf(const QString& level) const
{
    // Without data the list is empty, so the tier counts 0 athletes and cannot be started.
    return inputs().data != nullptr
        ? readRankMeAthletes(*inputs().data, inputs().eventGroup(), level, kRankMeTag)
        : QList<TierAthlete> {};
}

void RankMeChooser::ready()
{
    // Filled as a local first, so a failed read and absent data both arrive below as an empty list
    // and share one error text.
    QList<DifficultyLevel> tiers;
    try {
        if (inputs().data != nullptr) {
            tiers = difficultyLevels(*inputs().data, inputs().eventGroup());
        }
    } catch (const std::exception& error) {
        debugPrint(kRankMeTag + QStringLiteral(" tier load failed for ") + inputs().eventGroup()
            + QStringLiteral(": ") + errorText(error));
        tiers.clear();
    }
    m_tiers = tiers;
    if (m_tiers.isEmpty()) {
        // Clearing the level and the count keeps canStart() false when there is no tier to run.
        m_level.reset();
        m_athleteCount = 0;
        m_error = QStringLiteral("No difficulty tiers found for ") + inputs().eventGroup();
    } else {
        m_error.reset();
        // No draw here, since the redraw at the end serves both branches.
        selectLevel(m_tiers.first().level, false);
    }
    redraw();
}

void RankMeChooser::selectLevel(const QString& level, bool draw)
{
    m_level = level;
    m_athleteCount = static_cast<int>(athletesOf(level).size());
    if (draw) {
        redraw();
    }
}

void RankMeChooser::build(QVBoxLayout* content)
{
    const QColor accent = m_level ? rankMeTierAccent(*m_level) : kLaneGrey;
    addHeader(content, QStringLiteral("solo_rankme_setup_header"), accent,
        training::eventFullName(inputs().event) + QStringLiteral("  ·  ") + inputs().eventGroup(),
        QStringLiteral(
            "Shoot your 60-shot qualification and see where you rank among real ISSF athletes in your "
            "chosen difficulty tier."));
    content->addWidget(addText(nullptr, QStringLiteral("CHOOSE YOUR TIER"), 11, kLaneGrey, true));
    if (isLoading()) {
        addLoadingIndicator(content);
        return;
    }
    if (m_error) {
        addError(content, *m_error, QStringLiteral("solo_rankme_setup_error"));
        return;
    }
    for (const DifficultyLevel& tier : m_tiers) {
        // An unset level compares unequal to any name, so no row is then marked.
        const bool selected = m_level == tier.level;
        const QColor colour = rankMeTierAccent(tier.level);
        QPushButton* row
            = addRow(content, QStringLiteral("solo_rankme_tier_") + tier.level, colour, selected);
        addSign(row, rankMeTierSign(tier.level), 22, colour);
        QWidget* texts = addRowTexts(row);
        addText(texts, tier.level, 15, colour, true);
        addText(texts, rankMeTierLine(tier, static_cast<int>(athletesOf(tier.level).size())), 12, kLaneGrey,
            false, QStringLiteral("solo_rankme_tier_line"));
        addRowEnd(row, selected, colour);
        // The click handler keeps its own copy, because the loop's reference points into m_tiers,
        // which ready() replaces.
        const QString level = tier.level;
        connect(row, &QPushButton::clicked, this, [this, level] { selectLevel(level, true); });
    }
    if (m_level) {
        QWidget* details = addCard(content, QStringLiteral("solo_rankme_setup_details"), accent);
        addText(details, QStringLiteral("MATCH DETAILS"), 11, kLaneGrey, true);
        addText(details, training::eventFullName(inputs().event), 14, lane_display::laneSurface::text, true);
        addText(details,
            QString::number(m_athleteCount) + QStringLiteral(" athletes in the ") + *m_level
                + QStringLiteral(" tier"),
            13, lane_display::laneSurface::text, false, QStringLiteral("solo_rankme_setup_count"));
        addText(details, QStringLiteral("60 shots  |  6 series of 10  |  75 minutes"), 12, kLaneGrey);
    }
}

bool RankMeChooser::canStart() const
{
    // The level check also covers start(), which dereferences m_level; a tier with 0 athletes can
    // be selected but not started.
    return !isLoading() && m_level.has_value() && m_athleteCount != 0;
}

void RankMeChooser::start()
{
    // Needs m_level to be set. The athletes are read anew here, as only their number was kept.
    RankMeChoice choice { *m_level, athletesOf(*m_level), inputs().eventGroup(), shooterNation() };
    if (m_onChosen) {
        m_onChosen(choice);
    }
    leave();
}

} // namespace tarvex::historical

#include "moc_rank_me_chooser.cpp"
