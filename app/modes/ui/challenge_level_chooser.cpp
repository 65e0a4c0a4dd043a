/*
 * Draws a page of four stage cards under a summary of the player's ladder and reports which open
 * stage was picked. The page begins in the loading state with an empty body; a subclass supplies
 * the ladder and the rule lines, calls rebuild to draw, and calls finishLoading when its data has
 * arrived or failed. Each rebuild throws the whole body away and draws the current state afresh. A
 * tap goes from the card to chooseAt, which checks the ladder again before it emits chosenAt.
 */
#include "modes/ui/challenge_level_chooser.h"

#include "lane_display/ui/lane_page_frame.h"
#include "modes/challenges/challenge_ladder.h"
#include "modes/ui/challenge_result_dialog.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "shell/ui/readable_text.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace tarvex::modes
{

namespace
{

const QColor kChooserGrey(0x8B, 0x94, 0x9E);
const QColor kChooserRed(0xF8, 0x51, 0x49);
// Indexed by stage position and used only in object names, so the order must match the ladder's.
const std::array<const char*, 4> kStageNames { "beginner", "amateur", "pro", "champion" };

QLabel* chooserLabel(const QString& text, const QColor& colour, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(
        QStringLiteral("color: %1; %2").arg(colour.name(), bold ? "font-weight: bold;" : ""));
    return label;
}

// Handles the tap itself instead of being a button, so it can hold a full layout of labels. The
// lock state is fixed at construction; a stage that opens later gets a new card from the next
// rebuild.
class ChooserStageCard : public QFrame
{
public:
    ChooserStageCard(bool unlocked, std::function<void()> onTap, QWidget* parent)
        : QFrame(parent)
        , m_unlocked(unlocked)
        , m_onTap(std::move(onTap))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release must fall inside the card, so pressing and then dragging off it cancels the
        // choice.
        if (m_unlocked && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_onTap();
        }
    }

private:
    bool m_unlocked;
    std::function<void()> m_onTap;
};

} // namespace

ChallengeLevelChooser::ChallengeLevelChooser(
    Look look, training::EventType event, QString displayName, QWidget* parent)
    : QWidget(parent)
    , m_event(event)
    , m_look(std::move(look))
    , m_displayName(std::move(displayName))
{
    QVBoxLayout* column = lane_display::lanePageColumn(this, QColor(0x0D, 0x11, 0x17));
    column->addLayout(
        lane_display::lanePageTitleBar(this, m_look.title, m_look.keyPrefix + QStringLiteral("_title"),
            m_look.keyPrefix + QStringLiteral("_back"), [this] { Q_EMIT backRequested(); }));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    // Only this body is redrawn later. The title bar and the scroll area are built once and
    // survive each rebuild, so the back button also works while loading or after a failure.
    m_body = new QVBoxLayout(content);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
}

// The flag is shared, so a copy held by a subclass's pending work can still be read after the
// widget is gone, and then says false.
ChallengeLevelChooser::~ChallengeLevelChooser()
{
    *m_alive = false;
}

void ChallengeLevelChooser::finishLoading(bool ok)
{
    // Both flags are set before the redraw because rebuild picks its branch from them. Loading is
    // tested first there, so leaving it set would keep the spinner up even after a failure.
    m_loading = false;
    m_failed = !ok;
    rebuild();
}

void ChallengeLevelChooser::chooseAt(std::size_t stage)
{
    // This is a public entry, so it does not rely on the cards to filter taps. The range test
    // comes before the array access: stage 4 returns here, where at(4) would throw.
    const std::optional<ChallengeChooserLadder> shown = ladder();
    if (m_loading || m_failed || !shown || stage >= 4 || !shown->unlocked.at(stage)) {
        return;
    }
    Q_EMIT chosenAt(static_cast<int>(stage));
}

void ChallengeLevelChooser::rebuild()
{
    // Old widgets go first, or the new body would be appended below them. The parent widget of the
    // layout is the scroll area's content, which owns everything created below.
    lane_display::dropLayoutContent(m_body);
    QWidget* content = m_body->parentWidget();
    if (m_loading) {
        auto* spinner = new QProgressBar(content);
        spinner->setObjectName(m_look.keyPrefix + QStringLiteral("_loading"));
        // An equal minimum and maximum puts a progress bar into its busy animation, as the loading
        // time is unknown.
        spinner->setRange(0, 0);
        m_body->addWidget(spinner);
        m_body->addStretch(1);
        return;
    }
    if (m_failed) {
        QLabel* failed = chooserLabel(m_look.failedText, kChooserRed, false, content);
        failed->setObjectName(m_look.keyPrefix + QStringLiteral("_load_failed"));
        if (m_look.centredFailure) {
            failed->setAlignment(Qt::AlignCenter);
        }
        m_body->addWidget(failed);
        m_body->addStretch(1);
        return;
    }
    const std::optional<ChallengeChooserLadder> shown = ladder();
    // Loaded but without a ladder, the page stays blank under its title.
    if (!shown) {
        m_body->addStretch(1);
        return;
    }
    auto* summary = new QFrame(content);
    summary->setObjectName(m_look.keyPrefix + QStringLiteral("_setup_summary"));
    // The selector names the summary's object, so the border stays off the labels inside; a bare
    // QFrame rule would frame them too, as QLabel is a QFrame.
    if (m_look.framedSummary) {
        summary->setStyleSheet(
            QStringLiteral("QFrame#%1 { border: 2px solid %2; border-radius: 8px; }")
                .arg(summary->objectName(), challengeStageColour(shown->currentStage).name()));
    }
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->addWidget(chooserLabel(m_displayName, Qt::white, true, summary));
    summaryColumn->addWidget(chooserLabel(training::eventFullName(m_event), kChooserGrey, false, summary));
    auto* chips = new QHBoxLayout;
    // Both labels belong to the summary at once, so only their order in the box depends on the
    // look. The object name comes from the chip's name: with the prefix abc, Streak gives
    // abc_chip_streak.
    const auto chip = [&](const QString& name, const QString& value, const QColor& colour) {
        auto* box = new QVBoxLayout;
        QLabel* shownName = chooserLabel(name, kChooserGrey, false, summary);
        QLabel* shownValue = chooserLabel(value, colour, true, summary);
        shownValue->setObjectName(m_look.keyPrefix + QStringLiteral("_chip_") + name.toLower());
        box->addWidget(m_look.namesAboveValues ? shownName : shownValue);
        box->addWidget(m_look.namesAboveValues ? shownValue : shownName);
        chips->addLayout(box);
    };
    chip(QStringLiteral("Stage"), challengeStageLabelAt(shown->currentStage),
        challengeStageColour(shown->currentStage));
    // The streak is counted against the current stage's own requirement: 2 wins in a row where 5
    // are needed shows 2/5.
    chip(QStringLiteral("Streak"),
        QStringLiteral("%1/%2").arg(shown->streak).arg(challengeRequiredWinsAt(shown->currentStage)),
        QColor(0xFF, 0x6B, 0x35));
    chip(QStringLiteral("Wins"), QString::number(shown->wins), QColor(0x3F, 0xB9, 0x50));
    chip(QStringLiteral("Losses"), QString::number(shown->losses), kChooserRed);
    summaryColumn->addLayout(chips);
    m_body->addWidget(summary);
    m_body->addWidget(chooserLabel(QStringLiteral("CHOOSE YOUR LEVEL"), kChooserGrey, false, content));
    for (std::size_t stage = 0; stage < 4; ++stage) {
        const bool unlocked = shown->unlocked.at(stage);
        const QColor colour = unlocked ? challengeStageColour(stage) : kChooserGrey;
        auto* card = new ChooserStageCard(
            unlocked, [this, stage] { chooseAt(stage); }, content);
        // The rule label below extends this name. With the prefix abc, the first card is
        // abc_stage_beginner and its rule line abc_stage_beginner_rule.
        card->setObjectName(
            m_look.keyPrefix + QStringLiteral("_stage_") + QLatin1String(kStageNames.at(stage)));
        card->setProperty("unlocked", unlocked);
        auto* row = new QHBoxLayout(card);
        // Painted from the kit: the lane's fonts drew the picture characters in the colour face's own
        // colours or as empty boxes.
        historical::LaneChooserFrame::addSign(
            card, unlocked ? m_look.openSign : shell::KitIcon::lock, 22, colour);
        auto* lines = new QVBoxLayout;
        lines->addWidget(chooserLabel(challengeStageLabelAt(stage).toUpper(), colour, true, card));
        QLabel* first = chooserLabel(stageLine(stage), kChooserGrey, false, card);
        first->setObjectName(card->objectName() + QStringLiteral("_rule"));
        lines->addWidget(first);
        const int required = challengeRequiredWinsAt(stage);
        // The singular goes with the first stage by position, not by the required count, so a
        // change to that stage's requirement has to look here as well.
        lines->addWidget(chooserLabel(QStringLiteral("%1 consecutive %2 · best %3")
                                          .arg(required)
                                          .arg(stage == 0 ? "win" : "wins")
                                          .arg(shown->best.at(stage)),
            kChooserGrey, false, card));
        row->addLayout(lines, 1);
        row->addWidget(
            chooserLabel(unlocked ? QStringLiteral("›") : QStringLiteral("LOCKED"), colour, true, card));
        if (!unlocked) {
            // Faded, its words still read on the page's face.
            auto* dim = new QGraphicsOpacityEffect(card);
            const QColor page(0x0D, 0x11, 0x17);
            dim->setOpacity(shell::readableFadeOpacity(*card, page, page, 0.45));
            card->setGraphicsEffect(dim);
        }
        m_body->addWidget(card);
    }
    m_body->addStretch(1);
}

} // namespace tarvex::modes

#include "moc_challenge_level_chooser.cpp"
