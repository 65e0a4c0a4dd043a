/*
 * Holds the wording of the desktop outcomes and the widget that lays them out. Three static
 * builders turn a run and its streak into a Content of title, accent and rows; the constructor
 * renders whatever Content it gets, so wording and layout change separately. A row's shape follows
 * from its fields: a value makes a box, a sign without a value makes a marked line, neither makes
 * a plain label. The button calls the leave function handed in, which decides what leaving means.
 */
#include "modes/ui/catch_me_result_dialog.h"

#include "modes/ui/challenge_result_dialog.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "shell/readable_ink.h"

#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::modes
{

namespace
{

const QColor kPurple { 0xAB, 0x47, 0xBC };
const QColor kGrey { 0x9E, 0x9E, 0x9E };

QString combinedText(const CatchMeSession& run)
{
    return run.formatScore(run.currentTotal()) + QStringLiteral(" / ") + run.formatScore(run.targetScore);
}

} // namespace

QString comebackQuote(CatchMeStage stage)
{
    // Without a default, a compiler can warn about a stage added later. Champion leaves the switch
    // for the return below, which also covers a value outside the enum.
    switch (stage) {
    case CatchMeStage::beginner:
        return QStringLiteral("The comeback is always stronger than the setback.");
    case CatchMeStage::amateur:
        return QStringLiteral("Pressure is a privilege  -  it means you're in the game.");
    case CatchMeStage::pro:
        return QStringLiteral("Champions don't panic. They calculate and execute.");
    case CatchMeStage::champion:
        break;
    }
    return QStringLiteral("The Olympic champion is the one who recovers fastest.");
}

// The streak has to be the one from before the run: the row shows it falling to 0, so a streak of
// 2 reads as 2 to 0.
CatchMeResultDialog::Content CatchMeResultDialog::failContent(int streakBefore, const CatchMeSession& run)
{
    const QColor red = solo::soloColours::red;
    return { shell::KitIcon::close, QStringLiteral("NOT THIS TIME"), red,
        { { QStringLiteral("Target score was too far ahead!"), {}, solo::soloColours::text },
            { QStringLiteral("Combined:"), combinedText(run), red, true },
            { QStringLiteral("\u21BB Streak Reset: %1 \u2192 0").arg(streakBefore), {},
                solo::soloColours::orange, true },
            { QStringLiteral("Every attempt makes you stronger. Try again!"), {}, kGrey, false, true } } };
}

CatchMeResultDialog::Content CatchMeResultDialog::successContent(CatchMeStage stage, const CatchMeProgress& after,
    const CatchMeSession& run, bool cleared, training::EventType event)
{
    const bool champion = stage == CatchMeStage::champion;
    const QColor accent = champion ? kPurple : solo::soloColours::green;
    // Cleared goes before champion: a win that clears the champion stage is titled as a completed
    // level.
    const QString title = cleared ? QStringLiteral("LEVEL COMPLETE!")
        : champion                ? QStringLiteral("CHAMPION WIN!")
                                  : QStringLiteral("YOU CAUGHT IT!");
    // On a cleared stage the streak shown is the full requirement rather than after.currentStreak,
    // so a stage that needs 3 wins reads 3/3 whatever the new record holds.
    const int streakShown = cleared ? requiredStreakFor(stage) : after.currentStreak;
    // The champion stage counts toward a fixed 10 here instead of its requirement.
    const int streakGoal = champion ? 10 : requiredStreakFor(stage);
    const std::optional<CatchMeStage> next = nextStageAfter(stage);
    const QString nextLabel = champion || !next ? QStringLiteral("Olympic") : stageDisplayName(*next);
    Content content { champion ? shell::KitIcon::stars : shell::KitIcon::trophy, title, accent,
        { { QStringLiteral("Combined score beat the target!"), {}, solo::soloColours::text },
            { QStringLiteral("Combined:"), combinedText(run), solo::soloColours::green, true },
            { QStringLiteral("\u2197 Streak: %1/%2 \u2192 %3")
                    .arg(streakShown)
                    .arg(streakGoal)
                    .arg(nextLabel),
                {}, solo::soloColours::blue, true } } };
    // Needs a following stage too, so clearing the last one adds no unlock row. Name, wins and
    // target are all those of the stage unlocked.
    if (cleared && next) {
        content.rows.append({ QStringLiteral("%1 UNLOCKED! %2 wins with target ~%3")
                                  .arg(stageDisplayName(*next))
                                  .arg(requiredStreakFor(*next))
                                  .arg(QString::number(catchMeBaseTarget(event, *next), 'f', 0)),
            {}, solo::soloColours::amber, true, false, shell::KitIcon::unlock });
    }
    // Appended after the optional unlock row, so the quote stays last.
    content.rows.append({ comebackQuote(stage), {}, kGrey, false, true });
    return content;
}

// Takes no session: the text names no score, just the streak that stays as it was.
CatchMeResultDialog::Content CatchMeResultDialog::notRecordedContent(int streakBefore)
{
    const QColor orange = solo::soloColours::orange;
    return { shell::KitIcon::save, QStringLiteral("NOT RECORDED"), orange,
        { { QStringLiteral("This chase could not be saved, so it does not count either way."), {},
              solo::soloColours::text },
            { QStringLiteral("\u2139 Your shots and your session are saved as normal."), {},
                solo::soloColours::blue, true },
            { QStringLiteral("Streak unchanged at %1.").arg(streakBefore), {}, orange, true, false,
                shell::KitIcon::pause },
            { QStringLiteral("Nothing wrong with your shooting. Check your storage and chase it again."), {},
                kGrey, false, true } } };
}

CatchMeResultDialog::CatchMeResultDialog(const Content& content, std::function<void()> leave, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    setObjectName(QStringLiteral("catchMeResultDialog"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    QLabel* sign = historical::LaneChooserFrame::addSign(
        nullptr, content.sign, 40, shell::readableInkOn(content.accent, solo::soloColours::surface));
    sign->setObjectName(QStringLiteral("catchMeResultSign"));
    titleRow->addWidget(sign);
    titleRow->addWidget(
        solo::styledLabel(content.title, 24, 800, content.accent, this, QStringLiteral("catchMeResultTitle")), 1);
    column->addLayout(titleRow);
    int index = 0;
    for (const Row& row : content.rows) {
        // Numbers every row from 0, whatever its shape, so the names follow the order in
        // content.rows.
        const QString name = QStringLiteral("catchMeResultRow%1").arg(index++);
        // A row without a value is text alone; here boxed sets just the font weight, 700 against
        // 500, and draws no frame.
        if (row.value.isEmpty()) {
            QLabel* label = solo::styledLabel(row.text, 15, row.boxed ? 700 : 500, row.colour, this, name);
            // Styled a second time because the call above is given no italic flag.
            solo::styleLabel(label, 15, row.boxed ? 700 : 500, row.colour, row.italic);
            label->setWordWrap(true);
            if (row.italic) {
                label->setAlignment(Qt::AlignCenter);
            }
            if (!row.sign) {
                column->addWidget(label);
                continue;
            }
            // The holder lets sign and text share one row of the column, with the sign kept at the
            // top when the text wraps.
            auto* holder = new QWidget(this);
            auto* pair = new QHBoxLayout(holder);
            pair->setContentsMargins(0, 0, 0, 0);
            QLabel* mark = historical::LaneChooserFrame::addSign(
                nullptr, *row.sign, 20, shell::readableInkOn(row.colour, solo::soloColours::surface));
            mark->setObjectName(name + QStringLiteral("Sign"));
            pair->addWidget(mark, 0, Qt::AlignTop);
            pair->addWidget(label, 1);
            column->addWidget(holder);
            continue;
        }
        // With a value, text and figure stand at opposite ends of the line; the row's boxed,
        // italic and sign fields are not read.
        auto* box = new QWidget(this);
        box->setObjectName(name);
        auto* line = new QHBoxLayout(box);
        line->addWidget(solo::styledLabel(row.text, 15, 500, solo::soloColours::text, box));
        line->addStretch(1);
        line->addWidget(solo::styledLabel(row.value, 18, 800, row.colour, box, name + QStringLiteral("Value")));
        column->addWidget(box);
    }
    auto* back = new QPushButton(QStringLiteral("Back to Academy"), this);
    back->setObjectName(QStringLiteral("catchMeBackToAcademy"));
    markBackToAcademy(back);
    connect(back, &QPushButton::clicked, this, [leave] {
        // Calling an empty std::function throws, so without one the button does nothing.
        if (leave) {
            leave();
        }
    });
    column->addWidget(back);
}

} // namespace tarvex::modes

#include "moc_catch_me_result_dialog.cpp"
