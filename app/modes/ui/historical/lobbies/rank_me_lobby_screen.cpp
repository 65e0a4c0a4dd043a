/*
 * Offers one event group's difficulty tiers and starts a qualification in the chosen one. ready()
 * reads the tiers and takes the first; build() draws the header, the tier field and the match
 * details from that state. A choice in the field goes to selectLevel(), which changes level and
 * athlete count together and redraws. canStart() reads both and modeOptions() the level, so they
 * must be set before the redraw.
 */
#include "modes/ui/historical/lobbies/rank_me_lobby_screen.h"

#include "modes/historical/chooser_loads.h"
#include "modes/ui/historical/lane/rank_me_chooser.h"
#include "modes/ui/historical/lobbies/lobby_drop_down_field.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player.h"
#include "training/event_type.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::historical
{

namespace
{

const QString kRankMeLobbyTag = QStringLiteral("[RankMeLobby]");

} // namespace

RankMeLobbyScreen::RankMeLobbyScreen(
    players::Player player, CompetitionData* data, const ModeHistoryHooks* history)
    : AcademyLobbyFrame(std::move(player), data, QStringLiteral("Zive Da"), training::MatchMode::rankMe,
        QStringLiteral("START QUALIFICATION"), QStringLiteral("rankMeLobbyStart"), history)
{
    setObjectName(QStringLiteral("RankMeLobbyScreen"));
    // Called here and not in the frame's constructor, where ready() and build() would not yet
    // reach this class's overrides.
    open();
}

// Reads the tier's whole list to count it, on each call: build() does so once per tier at every
// redraw. Without data the count is 0.
int RankMeLobbyScreen::athletesOf(const QString& level) const
{
    return data() != nullptr
        ? static_cast<int>(readRankMeAthletes(*data(), eventGroup(), level, kRankMeLobbyTag).size())
        : 0;
}

// Without data, or when the tier read throws, the tier list ends up empty and no level is chosen
// here, so a fresh lobby cannot start until selectLevel() names a level with athletes.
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
    // ready() chooses the first tier without touching the accent, so the first build sets it.
    if (m_level) {
        setAccent(rankMeTierAccent(*m_level));
    }
    addHeaderCard(content, shell::KitIcon::medal, QStringLiteral("Zive Da"),
        QStringLiteral("Shoot your 60-shot qualification and see where you rank among real ISSF athletes "
                       "in your chosen difficulty tier."));
    content->addWidget(new QLabel(QStringLiteral("Difficulty Tier")));
    QList<LobbyDropDownRow> rows;
    for (const DifficultyLevel& tier : m_tiers) {
        const QColor accent = rankMeTierAccent(tier.level);
        rows.append({ tier.level, rankMeTierSign(tier.level), accent, tier.level,
            rankMeTierLine(tier, athletesOf(tier.level)), accent });
    }
    content->addWidget(lobbyDropDownField(QStringLiteral("rankMeLobbyTier"),
        m_level ? std::optional(rankMeTierSign(*m_level)) : std::nullopt,
        m_level ? rankMeTierAccent(*m_level) : QColor(Qt::white),
        m_level
            ? *m_level + QStringLiteral(" (") + QString::number(m_athleteCount) + QStringLiteral(" athletes)")
            : QString(),
        rows, [this](const QString& level) { selectLevel(level); }));
    if (m_level) {
        auto* details = new QFrame;
        details->setObjectName(QStringLiteral("rankMeLobbyDetails"));
        // QLabel is itself a QFrame, so the rule names this frame's object; a bare QFrame rule
        // would reach the labels inside too.
        details->setStyleSheet(QStringLiteral(
            "QFrame#rankMeLobbyDetails { background: #161B22; border: 1px solid %1; border-radius: 8px; }")
                                   .arg(rankMeTierAccent(*m_level).name()));
        auto* column = new QVBoxLayout(details);
        auto* heading = new QLabel(QStringLiteral("MATCH DETAILS"));
        heading->setObjectName(QStringLiteral("rankMeLobbyDetailsTitle"));
        QFont headingFont = heading->font();
        headingFont.setBold(true);
        headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        heading->setFont(headingFont);
        heading->setStyleSheet(QStringLiteral("color: #FFB300; border: none;"));
        column->addWidget(heading);
        auto* eventName = new QLabel(training::eventFullName(players::primaryEventType(player())));
        eventName->setObjectName(QStringLiteral("rankMeLobbyEvent"));
        eventName->setStyleSheet(QStringLiteral("border: none; font-weight: bold;"));
        column->addWidget(eventName);
        // The range of the first level of that name, none when the list holds no such level.
        QString range;
        for (const DifficultyLevel& tier : m_tiers) {
            if (tier.level == *m_level) {
                range = rankMeScoreRange(tier);
                break;
            }
        }
        // The count fills %1 first; level and range then go in by one call, which does not look
        // for place marks inside the texts it inserts. With 12, "Pro" and "570-580" the line reads
        // "12 athletes in Pro tier (score range: 570-580)".
        auto* count = new QLabel(QStringLiteral("%1 athletes in %2 tier (score range: %3)")
                                     .arg(m_athleteCount)
                                     .arg(*m_level, range));
        count->setObjectName(QStringLiteral("rankMeLobbyCount"));
        count->setWordWrap(true);
        count->setStyleSheet(QStringLiteral("border: none;"));
        column->addWidget(count);
        auto* footer = new QLabel(QStringLiteral("60 shots  |  6 series of 10  |  75 minutes"));
        footer->setObjectName(QStringLiteral("rankMeLobbyFormat"));
        footer->setStyleSheet(QStringLiteral("border: none; color: #9E9E9E;"));
        column->addWidget(footer);
        content->addWidget(details);
    }
}

// An empty tier can be chosen and shown, but with a count of 0 it cannot be started.
bool RankMeLobbyScreen::canStart() const
{
    return !isLoading() && m_level.has_value() && m_athleteCount != 0;
}

QVariantMap RankMeLobbyScreen::modeOptions() const
{
    // An unset level goes out as an empty text; canStart() is false in that state.
    return { { QStringLiteral("rankMeTier"), m_level.value_or(QString()) },
        { QStringLiteral("eventGroup"), eventGroup() } };
}

} // namespace tarvex::historical

#include "moc_rank_me_lobby_screen.cpp"
