/*
 * Turns the data of one stage or level into a framed card. There are two constructors, one for
 * each kind of card data, and both start with frameFor, which sets the border, the cursor and
 * whether the card reacts to taps. They then add labels, signs and bars from top to bottom,
 * leaving out optional parts that have no value. Nothing is updated afterwards, so changed data
 * needs a new card. A left click released on an unlocked card emits tapped.
 */
#include "modes/academy/ui/module_stage_card_view.h"

#include "modes/academy/ui/academy_label.h"
#include "modes/challenges/challenge_stage_colour.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tarvex::academy
{

namespace
{

// Takes the place of the stage colour on a locked card, for the frame as well as for the parts
// that would otherwise carry that colour.
const QColor kLockedGrey(0x6E, 0x76, 0x81);
// A locked stage's name: the frame's grey reads only 4.1 : 1 as text on the page.
const QColor kLockedText(0x8B, 0x94, 0x9E);
const QColor kAmber(0xF5, 0xA6, 0x23);

// The style sheet is set only when there is one, so a plain label keeps the look it inherits.
QLabel* cardLabel(const QString& text, const QString& name, QWidget* parent, const QString& style = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    if (!style.isEmpty()) {
        label->setStyleSheet(style);
    }
    return label;
}

// Amber with a bold rule gives "color: #f5a623; font-weight: bold;". With nothing to add, the
// string ends after the colour, which is still a valid style.
QString colourStyle(const QColor& colour, const QString& more = {})
{
    return QStringLiteral("color: %1; %2").arg(colour.name(), more);
}

// The fill is a fraction from 0 to 1, shown in thousandths: 0.375 becomes 375 of 1000.
// QProgressBar ignores a value outside its range, so the caller has to keep the fraction within
// those limits.
QProgressBar* fillBar(double fill, const QString& name, const QColor& colour, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 1000);
    bar->setValue(qRound(fill * 1000));
    bar->setTextVisible(false);
    bar->setMaximumHeight(8);
    bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1; }").arg(colour.name()));
    return bar;
}

} // namespace

// Each constructor calls this first. The emphasised flag only thickens the border from 1 to 3
// pixels; it has no influence on whether the card can be tapped.
void ModuleStageCardView::frameFor(int position, bool unlocked, bool emphasised)
{
    // The position must not be negative for an unlocked card, since the cast would turn it into a
    // huge index. A locked card never looks up a stage colour.
    const QColor colour
        = unlocked ? modes::challengeStageColour(static_cast<std::size_t>(position)) : kLockedGrey;
    QColor faint = colour;
    // An alpha of 30 out of 255 leaves about 12 % of the stage colour as a tint behind the text.
    // It needs the HexArgb form below, as the plain name drops the alpha.
    faint.setAlpha(30);
    // Set before the style sheet, which uses this name as its selector. The selector keeps the
    // border and background on the card itself; without it the child labels would each get a frame
    // too.
    setObjectName(QStringLiteral("academyStageCard_%1").arg(position));
    setStyleSheet(
        QStringLiteral("#%1 { border: %2px solid %3; border-radius: 12px; background: %4; }")
            .arg(objectName())
            .arg(emphasised ? 3 : 1)
            .arg(colour.name(), unlocked ? faint.name(QColor::HexArgb) : QStringLiteral("transparent")));
    m_tappable = unlocked;
    setCursor(unlocked ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The icon stands at the left, the text column takes the remaining width, and an unlocked card
// ends with a chevron at the right.
ModuleStageCardView::ModuleStageCardView(const ModuleStageCard& card, QWidget* parent)
    : QFrame(parent)
{
    frameFor(card.position, card.unlocked, card.active);
    // The same choice as in frameFor, repeated because that method does not return its colour. The
    // two must stay alike, or the icon and badge would no longer match the frame.
    const QColor colour
        = card.unlocked ? modes::challengeStageColour(static_cast<std::size_t>(card.position)) : kLockedGrey;
    auto* row = new QHBoxLayout(this);
    // An open stage's play sign in the stage's colour; a locked one's padlock in the locked name's
    // grey, which reads on the page where the frame's grey does not.
    auto* icon = academySignLabel(card.unlocked ? shell::KitIcon::play : shell::KitIcon::lock,
        card.unlocked ? colour : kLockedText, 26, this, QStringLiteral("academyStageIcon"));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    row->addLayout(column, 1);
    auto* title = new QHBoxLayout;
    title->addWidget(cardLabel(card.name, QStringLiteral("academyStageName"), this,
        colourStyle(card.unlocked ? QColor(Qt::white) : kLockedText, QStringLiteral("font-weight: bold;"))));
    // The badge is filled with the stage colour, and its text colour is worked out from that fill,
    // so it stays legible when the stage colours change.
    if (card.active) {
        title->addWidget(cardLabel(QStringLiteral("ACTIVE"), QStringLiteral("academyStageActive"), this,
            QStringLiteral("background: %1; color: %2; border-radius: 4px; padding: 1px 6px;")
                .arg(colour.name(), shell::readableTextOn(colour).name())));
    }
    title->addStretch();
    column->addLayout(title);
    if (card.requirementHeading) {
        column->addWidget(
            cardLabel(*card.requirementHeading, QStringLiteral("academyStageRequirementHeading"), this,
                card.unlocked ? colourStyle(kAmber) : QString()));
    }
    // The heading decides how the lines look: under a heading each one is a ticked criterion,
    // without a heading it is plain text.
    for (const QString& line : card.requirementLines) {
        QLabel* text = cardLabel(line, QStringLiteral("academyStageRequirement"), this);
        if (card.requirementHeading) {
            // Each criterion under the heading ticked in the page's text ink.
            column->addLayout(academySignedLine(shell::KitIcon::check, shell::palette::text, text));
        } else {
            column->addWidget(text);
        }
    }
    if (card.progressLine) {
        column->addWidget(
            cardLabel(*card.progressLine, QStringLiteral("academyStageProgress"), this, colourStyle(colour)));
    }
    // The date and the motivation belong to the personal best and appear only along with it. The
    // separator is added together with the date, so it never stands alone at the end of the row.
    if (card.personalBest) {
        auto* best = new QHBoxLayout;
        best->addLayout(academySignedLine(shell::KitIcon::trophy, kAmber,
            cardLabel(
                card.personalBest->line, QStringLiteral("academyPersonalBest"), this, colourStyle(kAmber))));
        if (card.personalBest->date) {
            best->addWidget(cardLabel(QStringLiteral("|"), {}, this));
            best->addWidget(cardLabel(*card.personalBest->date, QStringLiteral("academyPersonalBestDate"),
                this, QStringLiteral("font-style: italic;")));
        }
        best->addStretch();
        column->addLayout(best);
        if (card.personalBest->motivation) {
            QLabel* motivation = cardLabel(*card.personalBest->motivation,
                QStringLiteral("academyPersonalBestMotivation"), this, QStringLiteral("font-style: italic;"));
            // The sign is looked at only when there is a motivation text to lead. Any value other
            // than flame or dumbbell falls through to the target, so a new sign needs its own
            // branch here.
            if (const std::optional<MotivationSign> sign = card.personalBest->motivationSign) {
                // The flame in amber, the dumbbell and the target in the page's text ink.
                const shell::KitIcon kit = *sign == MotivationSign::flame ? shell::KitIcon::flame
                    : *sign == MotivationSign::dumbbell                   ? shell::KitIcon::dumbbell
                                                                          : shell::KitIcon::targetCross;
                column->addLayout(academySignedLine(
                    kit, *sign == MotivationSign::flame ? kAmber : shell::palette::text, motivation));
            } else {
                column->addWidget(motivation);
            }
        }
    }
    column->addWidget(cardLabel(card.description, QStringLiteral("academyStageDescription"), this));
    // The Olympic block is optional as a whole. Within it the title, the bar and the lines are
    // always built, while the trophy, the count and the intro depend on their own fields.
    if (card.olympic) {
        auto* head = new QHBoxLayout;
        // Everything that is not a medal is drawn as a star.
        head->addWidget(academySignLabel(card.olympic->sign == OlympicSign::medal ? shell::KitIcon::medal
                                                                                  : shell::KitIcon::star,
                            kAmber, 22, this, QStringLiteral("academyOlympicIcon")),
            0, Qt::AlignTop);
        // Reaching the goal changes only the title's style to bold amber; the trophy beside it is
        // governed by trophyTitle.
        QLabel* olympicTitle = cardLabel(card.olympic->title, QStringLiteral("academyOlympicTitle"), this,
            card.olympic->reached ? colourStyle(kAmber, QStringLiteral("font-weight: bold;")) : QString());
        // The title takes the row's room: wrapped beside a stretch it broke after a word or two.
        if (card.olympic->trophyTitle) {
            head->addLayout(academySignedLine(shell::KitIcon::trophy, kAmber, olympicTitle), 1);
        } else {
            head->addWidget(olympicTitle, 1);
        }
        if (card.olympic->count) {
            head->addWidget(cardLabel(*card.olympic->count, QStringLiteral("academyOlympicCount"), this));
        }
        column->addLayout(head);
        if (card.olympic->intro) {
            column->addWidget(cardLabel(*card.olympic->intro, QStringLiteral("academyOlympicIntro"), this,
                QStringLiteral("font-style: italic;")));
        }
        column->addWidget(fillBar(card.olympic->fill, QStringLiteral("academyOlympicBar"), kAmber, this));
        for (const QString& line : card.olympic->lines) {
            column->addWidget(cardLabel(
                line, QStringLiteral("academyOlympicLine"), this, QStringLiteral("font-style: italic;")));
        }
    }
    // The chevron follows the same flag as m_tappable, so it appears exactly on the cards that
    // react to a tap.
    if (card.unlocked) {
        row->addWidget(cardLabel(QStringLiteral("\u203A"), QStringLiteral("academyStageChevron"), this,
                           QStringLiteral("font-size: 24px;")),
            0, Qt::AlignVCenter);
    }
}

// Has no icon column: the name is a filled badge at the top, and a locked card gets its padlock at
// the right end of that row. The current level gets the thick border through frameFor and the word
// "CURRENT" in the same colour.
ModuleStageCardView::ModuleStageCardView(const CatchMeLevelCard& card, QWidget* parent)
    : QFrame(parent)
{
    frameFor(card.position, card.unlocked, card.current);
    const QColor colour
        = card.unlocked ? modes::challengeStageColour(static_cast<std::size_t>(card.position)) : kLockedGrey;
    auto* column = new QVBoxLayout(this);
    auto* title = new QHBoxLayout;
    // On a locked card the badge is filled with the locked grey, and the text colour is chosen to
    // suit that fill instead of using the locked text colour.
    title->addWidget(cardLabel(card.name, QStringLiteral("academyStageName"), this,
        QStringLiteral("background: %1; color: %2; border-radius: 4px; padding: 1px 6px;")
            .arg(colour.name(), shell::readableTextOn(colour).name())));
    title->addStretch();
    if (card.current) {
        title->addWidget(cardLabel(QStringLiteral("CURRENT"), QStringLiteral("academyStageCurrent"), this,
            colourStyle(colour, QStringLiteral("font-weight: bold;"))));
    }
    if (!card.unlocked) {
        title->addWidget(academySignLabel(
            shell::KitIcon::lock, kLockedText, 18, this, QStringLiteral("academyStageLock")));
    }
    column->addLayout(title);
    // The target's flag and the machine's virtual shots lead their lines in the page's text ink.
    QLabel* target = cardLabel(card.target, QStringLiteral("academyLevelTarget"), this);
    column->addLayout(academySignedLine(shell::KitIcon::flag, shell::palette::text, target));
    QLabel* virtualShots = cardLabel(card.virtualShots, QStringLiteral("academyLevelVirtual"), this);
    column->addLayout(academySignedLine(shell::KitIcon::circuitBoard, shell::palette::text, virtualShots));
    column->addWidget(
        cardLabel(QStringLiteral("\u2197 ") + card.catchUp, QStringLiteral("academyLevelCatchUp"), this));
    // The best result shares the row with the count, so without a count line it is not shown, even
    // if it has a value.
    if (card.countLine) {
        auto* counts = new QHBoxLayout;
        counts->addWidget(cardLabel(*card.countLine, QStringLiteral("academyLevelCount"), this));
        counts->addStretch();
        if (card.best) {
            counts->addWidget(
                cardLabel(*card.best, QStringLiteral("academyLevelBest"), this, colourStyle(kAmber)));
        }
        column->addLayout(counts);
    }
    // A missing fill leaves the bar out, whereas a fill of 0 shows an empty one.
    if (card.fill) {
        column->addWidget(fillBar(*card.fill, QStringLiteral("academyLevelBar"), colour, this));
    }
    column->addWidget(cardLabel(card.description, QStringLiteral("academyStageDescription"), this,
        QStringLiteral("font-style: italic;")));
}

// The position is tested against the card because the release also arrives here after the pointer
// has been dragged off it; letting go outside cancels the tap. The signal comes last, so nothing
// in this method touches the card once a handler has run.
void ModuleStageCardView::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (m_tappable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
    }
}

} // namespace tarvex::academy

#include "moc_module_stage_card_view.cpp"
