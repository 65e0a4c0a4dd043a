#include "modes/ui/historical/lobbies/rank_me_lobby_screen.h"

#include "modes/historical/chooser_loads.h"
#include "modes/ui/historical/lane/rank_me_chooser.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::historical
{

namespace
{

const QString kRankMeLobbyTag = QStringLiteral("[RankMeLobby]");

} // namespace

RankMeLobbyScreen::RankMeLobbyScreen(players::Player player, CompetitionData* data, const ModeHistoryHooks* history)
    : AcademyLobbyFrame(std::move(player), data, QStringLiteral("Zive Da"), training::MatchMode::rankMe,
        QStringLiteral("START QUALIFICATION"), QStringLiteral("rankMeLobbyStart"), history)
{
    setObjectName(QStringLiteral("RankMeLobbyScreen"));
    open();
}

int RankMeLobbyScreen::athletesOf(const QString& level) const
{
    return data() != nullptr
        ? static_cast<int>(readRankMeAthletes(*data(), eventGroup(), level, kRankMeLobbyTag).size())
        : 0;
}

void RankMeLobbyScreen::ready()
{
    m_tiers.clear();
    try {
        if (data() != nullptr) {
            m_tiers = difficultyLevels(*data(), eventGroup());
        }
    } catch (const std::exception& error) {
        debugPrint(kRankMeLobbyTag + QStringLiteral(" tier load failed for ") + eventGroup()
            + QStringLiteral(": ") + errorText(error));
        m_tiers.clear();
    }
    if (!m_tiers.isEmpty()) {
        m_level = m_tiers.first().level;
        m_athleteCount = athletesOf(*m_level);
    }
}

void RankMeLobbyScreen::selectLevel(const QString& level)
{
    m_level = level;
    m_athleteCount = athletesOf(level);
    setAccent(rankMeTierAccent(level));
    redraw();
}

void RankMeLobbyScreen::build(QVBoxLayout* content)
{
    if (m_level) {
        setAccent(rankMeTierAccent(*m_level));
    }
    addHeaderCard(content, QStringLiteral("🏅"), QStringLiteral("Zive Da"),
        QStringLiteral("Shoot your 60-shot qualification and see where you rank among real ISSF athletes "
                       "in your chosen difficulty tier."));
    for (const DifficultyLevel& tier : m_tiers) {
        auto* row = new QPushButton;
        row->setObjectName(QStringLiteral("rankMeLobbyTier_") + tier.level);
        row->setCheckable(true);
        row->setChecked(m_level == tier.level);
        row->setText(tier.level + QStringLiteral("\n") + rankMeTierLine(tier, athletesOf(tier.level)));
        // A face of its own: the tier colours are unreadable on the style's button face.
        const QString accent = rankMeTierAccent(tier.level).name();
        row->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: #161B22; border: 1px solid #30363D; "
                                          "border-radius: 8px; padding: 8px 12px; text-align: left; } "
                                          "QPushButton:checked { background: #21262D; border: 2px solid %1; }")
                               .arg(accent));
        const QString level = tier.level;
        connect(row, &QPushButton::clicked, this, [this, level] { selectLevel(level); });
        content->addWidget(row);
    }
    if (m_level) {
        auto* count = new QLabel(QString::number(m_athleteCount) + QStringLiteral(" athletes in the ")
            + *m_level + QStringLiteral(" tier"));
        count->setObjectName(QStringLiteral("rankMeLobbyCount"));
        content->addWidget(count);
    }
}

bool RankMeLobbyScreen::canStart() const
{
    return !isLoading() && m_level.has_value() && m_athleteCount != 0;
}

QVariantMap RankMeLobbyScreen::modeOptions() const
{
    return { { QStringLiteral("rankMeTier"), m_level.value_or(QString()) },
        { QStringLiteral("eventGroup"), eventGroup() } };
}

} // namespace tarvex::historical

#include "moc_rank_me_lobby_screen.cpp"
