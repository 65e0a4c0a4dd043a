/*
 * Shows the end-of-match dialog and turns the pressed button into an AcademyMatchCompleteAction.
 * askMatchCompleteAction hands the overlay a builder that lays out the summary lines and three
 * option tiles; each button closes the overlay with its action as an int, and the waiting
 * coroutine casts that int back. The summary's own methods format the lines for counts and time,
 * and optionTile draws a tile from plain labels laid over a button.
 */
#include "modes/range_simulation/ui/sim_match_complete_dialog.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tarvex::simulation
{

namespace
{

const QString kTileAccent = QStringLiteral("#b388ff");

// Composes the tile's face from child labels, since a button's own text cannot hold a sign, two
// differently styled lines and a chevron. The object names of the sign, title and subtitle are
// derived from name, so name has to be unique within the dialog for a lookup to find the right
// tile.
QPushButton* optionTile(QWidget* parent, const QString& name, shell::KitIcon sign, const QString& title,
    const QString& subtitle, bool highlighted, bool enabled)
{
    auto* tile = new QPushButton(parent);
    tile->setObjectName(name);
    tile->setEnabled(enabled);
    // The border follows highlighted even on a disabled tile; the title colour below does not.
    const QString border = highlighted ? kTileAccent : QStringLiteral("#30363d");
    tile->setStyleSheet(QStringLiteral("QPushButton { background: #161b22; border: 1px solid %1; border-radius: 10px; "
                                       "text-align: left; } QPushButton:disabled { background: #0d1117; }")
                            .arg(border));
    auto* layout = new QHBoxLayout(tile);
    // A button's own size ignores the labels laid out on it; the layout keeps the tile as large as
    // its title and subtitle need.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // In a horizontal box a strut sets a least height, so the row inside the margins is at least
    // 56 high even when the two text lines need less.
    layout->addStrut(56);
    // A disabled tile says why in the disabled grey that reads on its face.
    const QString disabledInk = shell::disabledTextOn(shell::palette::background).name();
    // Disabled is tested first: a tile that is both highlighted and disabled gets the grey title,
    // not the accent.
    const QString titleColour = !enabled ? disabledInk : highlighted ? kTileAccent : QStringLiteral("white");
    // The kit's painted sign in the title's ink: the range machine's fonts draw picture characters in
    // colour or as empty boxes.
    auto* mark = new QLabel(tile);
    mark->setObjectName(name + QStringLiteral("Sign"));
    mark->setPixmap(shell::kitIcon(sign, QColor(titleColour), 24).pixmap(24, 24));
    auto* texts = new QVBoxLayout;
    auto* heading = new QLabel(title, tile);
    heading->setObjectName(name + QStringLiteral("Title"));
    heading->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(titleColour));
    auto* sub = new QLabel(subtitle, tile);
    sub->setObjectName(name + QStringLiteral("Subtitle"));
    sub->setStyleSheet(QStringLiteral("color: %1;").arg(enabled ? QStringLiteral("#9aa4b2") : disabledInk));
    texts->addWidget(heading);
    texts->addWidget(sub);
    layout->addWidget(mark);
    layout->addLayout(texts, 1);
    QList<QLabel*> labels { mark, heading, sub };
    // The chevron marks a tile that leads somewhere, so a disabled one goes without it.
    if (enabled) {
        auto* chevron = new QLabel(QStringLiteral("›"), tile);
        chevron->setStyleSheet(QStringLiteral("color: #9aa4b2; font-size: 20px;"));
        layout->addWidget(chevron);
        labels.append(chevron);
    }
    // The labels cover most of the button. Letting mouse events through makes a press or hover on
    // a label count for the button beneath.
    for (QLabel* label : labels) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return tile;
}

} // namespace

QString MatchCompleteSummary::countsLine() const
{
    // Exactly 1 is singular, so no ghosts reads as a plural: 3 and 0 give "3 real  ·  0 ghosts", 3
    // and 1 give "3 real  ·  1 ghost".
    return QStringLiteral("%1 real  ·  %2 ghost%3").arg(realShooters).arg(ghosts).arg(ghosts == 1 ? QString() : QStringLiteral("s"));
}

QString MatchCompleteSummary::timeLine() const
{
    // The clock time is in 24-hour form and the duration is not split into hours: 95 minutes reads
    // "Duration 95m". An invalid completedAt leaves the time blank.
    return QStringLiteral("Completed at ") + completedAt.toString(QStringLiteral("HH:mm"))
        + QStringLiteral("  ·  Duration %1m").arg(durationMinutes);
}

// The summary is taken by value because the coroutine is suspended while the dialog is open; a
// reference could outlive the caller's object by then. The builder lambda holds its own copy for
// the same reason.
QCoro::Task<AcademyMatchCompleteAction> askMatchCompleteAction(QWidget* context, MatchCompleteSummary summary)
{
    const std::optional<QVariant> answer = co_await shell::showAppDialog(
        context, [summary](shell::ModalOverlay* overlay) -> QWidget* {
            auto* content = new QWidget(overlay);
            content->setObjectName(QStringLiteral("simMatchCompleteDialog"));
            auto* layout = new QVBoxLayout(content);
            auto* heading = new QHBoxLayout;
            auto* check = new QLabel(content);
            check->setObjectName(QStringLiteral("simMatchCompleteSign"));
            check->setPixmap(
                shell::kitIcon(shell::KitIcon::check, QColor(0x4c, 0xaf, 0x50), 24).pixmap(24, 24));
            // naturalEnd changes this title and nothing else in the dialog.
            auto* title = new QLabel(
                summary.naturalEnd ? QStringLiteral("Match Complete") : QStringLiteral("Match Ended"), content);
            title->setObjectName(QStringLiteral("simMatchCompleteTitle"));
            title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
            heading->addWidget(check);
            heading->addWidget(title, 1);
            layout->addLayout(heading);
            // Each pair is a label's object name and its text. All are QString with QString, as a
            // braced list needs a single element type.
            for (const auto& [name, text] : { std::pair { QStringLiteral("simMatchCompleteEvent"), summary.eventTitle },
                     std::pair { QStringLiteral("simMatchCompleteCounts"), summary.countsLine() },
                     std::pair { QStringLiteral("simMatchCompleteTime"), summary.timeLine() },
                     std::pair { QStringLiteral("simMatchCompleteQuestion"), QStringLiteral("Generate match PDFs?") } }) {
                auto* line = new QLabel(text, content);
                line->setObjectName(name);
                line->setWordWrap(true);
                layout->addWidget(line);
            }
            // Per-player PDFs need a real shooter. With 0 real and 12 ghosts the "both" tile stays
            // enabled and its subtitle says that the leaderboard is all it covers, while the
            // per-player tile is greyed out.
            const bool anyReal = summary.realShooters > 0;
            const struct {
                QString name;
                shell::KitIcon sign;
                QString title;
                QString subtitle;
                bool highlighted;
                bool enabled;
                AcademyMatchCompleteAction action;
            } tiles[] = {
                { QStringLiteral("simMatchTile_both"), shell::KitIcon::book, QStringLiteral("Generate Both"),
                    anyReal ? QStringLiteral("Leaderboard + per-player scoresheets")
                            : QStringLiteral("Leaderboard (no real players to detail)"),
                    true, true, AcademyMatchCompleteAction::both },
                { QStringLiteral("simMatchTile_leaderboard"), shell::KitIcon::trophy,
                    QStringLiteral("Leaderboard Only"),
                    QStringLiteral("Single PDF — all real + ghost ranked"), false, true,
                    AcademyMatchCompleteAction::leaderboardOnly },
                { QStringLiteral("simMatchTile_players"), shell::KitIcon::person,
                    QStringLiteral("Per-Player PDFs Only"),
                    anyReal ? QStringLiteral("One page per real player (shot plot + table)")
                            : QStringLiteral("No real players — disabled"),
                    false, anyReal, AcademyMatchCompleteAction::perPlayerOnly },
            };
            for (const auto& tile : tiles) {
                QPushButton* button = optionTile(
                    content, tile.name, tile.sign, tile.title, tile.subtitle, tile.highlighted, tile.enabled);
                // The tile array is local to the builder and gone before any click, so the lambda
                // captures this number by value rather than the tile. As an int it also passes the
                // conversion check made on the answer.
                const int value = static_cast<int>(tile.action);
                QObject::connect(button, &QPushButton::clicked, overlay, [overlay, value] { overlay->close(value); });
                layout->addWidget(button);
            }
            auto* later = new QPushButton(QStringLiteral("Later"), content);
            later->setObjectName(QStringLiteral("simMatchLater"));
            later->setFlat(true);
            // Closes with an explicit value, so this button and a dismissed dialog reach the same
            // result by different paths.
            QObject::connect(later, &QPushButton::clicked, overlay,
                [overlay] { overlay->close(static_cast<int>(AcademyMatchCompleteAction::later)); });
            layout->addWidget(later, 0, Qt::AlignRight);
            return content;
        });
    // A dialog closed without a value, or with one that is not convertible to int, counts as
    // later, so dismissing it does not choose any PDFs.
    if (!answer || !answer->canConvert<int>()) {
        co_return AcademyMatchCompleteAction::later;
    }
    // The cast has no range check: it relies on the buttons above closing the overlay with values
    // of this enum.
    co_return static_cast<AcademyMatchCompleteAction>(answer->toInt());
}

} // namespace tarvex::simulation
