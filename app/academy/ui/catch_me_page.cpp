/*
 * Shows one player's progress in a training module and lets them start a match from it. The
 * constructor calls load(), which puts up the spinner and launches a coroutine that outlives the
 * call. When the data arrives, the page either shows the error or stores m_progress and calls
 * build(), so the content is laid out only after a successful load. A tap on a level card ends in
 * start(), which opens the shooting screen.
 */
#include "academy/ui/catch_me_page.h"

#include "academy/module_page_loads.h"
#include "academy/module_stage_cards.h"
#include "academy/ui/module_stage_card_view.h"
#include "modes/challenges/catch_me/catch_me_desktop.h"
#include "modes/challenges/challenge_stage_colour.h"
#include "players/player_timing_preset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tarvex::academy
{

namespace
{

QLabel* catchMeLabel(const QString& text, const QString& name, QWidget* parent, const QString& style = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

} // namespace

CatchMePage::CatchMePage(players::Player player, QWidget* parent)
    : ModulePageFrame(QStringLiteral("Zirav Ov"), QStringLiteral("catchMePage"), parent)
    , m_player(std::move(player))
{
    load();
}

void CatchMePage::load()
{
    showLoading();
    // The inputs are parameters and not captures, because the lambda object is gone when load()
    // returns while parameters are kept in the coroutine's own frame.
    auto run = [](QPointer<CatchMePage> self, QString playerId, training::EventType event) -> QCoro::Task<> {
        const CatchMePageLoad load
            = co_await loadCatchMeProgress(modes::desktopCatchMeService(), playerId, event);
        // The page may have been closed during the await. QPointer then reads null, and no member
        // may be touched.
        if (!self) {
            co_return;
        }
        if (load.error) {
            self->showError(*load.error);
            co_return;
        }
        self->m_progress = load.progress;
        self->build();
    };
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // being held.
    run(QPointer<CatchMePage>(this), m_player.id, players::primaryEventType(m_player));
}

void CatchMePage::build()
{
    const training::EventType event = players::primaryEventType(m_player);
    QVBoxLayout* content = beginContent();
    // Labels and cards take the layout's own widget as parent, so Qt deletes them together with it
    // when the content is replaced.
    QWidget* host = content->parentWidget();
    if (m_progress) {
        const CatchMeHeader header = catchMeHeader(*m_progress, event);
        content->addWidget(catchMeLabel(QStringLiteral("\u26A1 Zirav Ov If You Can  PRO"),
            QStringLiteral("academyModuleHeader"), host,
            QStringLiteral("font-size: 20px; font-weight: bold;")));
        content->addWidget(
            catchMeLabel(QStringLiteral("The app fires virtual deficit shots at match start, creating "
                                        "a deficit you must overcome. Complete 60 shots and beat the "
                                        "target score to advance."),
                QStringLiteral("academyModuleIntro"), host));
        auto* boxes = new QHBoxLayout;
        const QString stageColour
            = modes::challengeStageColour(static_cast<std::size_t>(header.stagePosition)).name();
        // Each tuple holds value, caption, object name and colour. A streak of "3" becomes a
        // column with 3 in #F5A623 above the word Streak. The list needs tuples of one identical
        // type, so a new entry must supply four strings as well.
        for (const auto& [value, label, name, colour] :
            { std::tuple {
                  header.stage, QStringLiteral("Stage"), QStringLiteral("academyCatchMeStage"), stageColour },
                std::tuple { header.streak, QStringLiteral("Streak"), QStringLiteral("academyCatchMeStreak"),
                    QStringLiteral("#F5A623") },
                std::tuple { header.winRate, QStringLiteral("Win Rate"),
                    QStringLiteral("academyCatchMeWinRate"), QStringLiteral("#22D3EE") } }) {
            auto* column = new QVBoxLayout;
            column->addWidget(catchMeLabel(value, name, host,
                QStringLiteral("font-weight: bold; font-size: 18px; color: %1;").arg(colour)));
            column->addWidget(catchMeLabel(label, {}, host));
            boxes->addLayout(column);
        }
        content->addLayout(boxes);
        content->addWidget(catchMeLabel(header.scoringNote, QStringLiteral("academyCatchMeScoring"), host));
        content->addWidget(catchMeLabel(QStringLiteral("Select Level"), QStringLiteral("academyStagesTitle"),
            host, QStringLiteral("font-weight: bold;")));
        for (const CatchMeLevelCard& card : catchMeLevelCards(m_progress, event)) {
            auto* view = new ModuleStageCardView(card, host);
            connect(view, &ModuleStageCardView::tapped, this, &CatchMePage::start);
            content->addWidget(view);
        }
    }
    content->addStretch();
    revealContent();
}

// Uses the same primary event as load() and build(), so the match that opens belongs to the event
// whose progress is on the page.
void CatchMePage::start()
{
    // Zirav Ov runs at the record's current stage whichever unlocked card was tapped.
    openShootingScreen(players::timingPresetForPlayer(training::MatchMode::catchMe, m_player)
                           .resolved(players::primaryEventType(m_player)));
}

} // namespace tarvex::academy
