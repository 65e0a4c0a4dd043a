/*
 * Builds the widgets that the setup steps share: choice cards, competition rows, the FINAL badge,
 * step captions, and the empty and error pages. The build...Step functions fill a body widget that
 * must not have a layout yet, while the others return a widget owned by the parent passed in.
 * Cards and rows are buttons covered with labels that let the mouse through, styled from one dark
 * button sheet. Two sizes depend on later events: the direction of the choice cards follows the
 * page width, and a row's least height follows its contents.
 */
#include "modes/range_simulation/ui/sim_setup_steps.h"

#include "modes/range_simulation/ui/simulation_page.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/icon_kit.h"

#include <QBoxLayout>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tarvex::simulation
{

namespace
{

// The application's orange button face would put the cards' grey text on orange.
// The light text of the dark page, named on the face: the theme's button text is the dark ink of
// its orange buttons, unreadable on this face.
const char* const kDarkButtonFace
    = "QPushButton { background-color: #161b22; color: #f0f6fc; border: 1px solid %1; border-radius: 12px;"
      " padding: 8px 12px; }"
      "QPushButton:hover { background-color: #1f2630; }"
      "QPushButton:disabled { color: #8b949e; }";

// Lays the icon, title and text over an empty button. The button has no text of its own, so the
// accessible name carries the title for screen readers.
QPushButton* setupChoiceCard(const SetupChoice& choice, QColor accent, QWidget* parent)
{
    auto* card = new QPushButton(parent);
    card->setObjectName(QStringLiteral("simChoice_") + choice.title);
    card->setAccessibleName(choice.title);
    card->setMinimumHeight(160);
    // accent is the fallback: a choice with a valid iconColour uses that for both the border and
    // the icon.
    const QColor colour = choice.iconColour.isValid() ? choice.iconColour : accent;
    card->setStyleSheet(QString::fromLatin1(kDarkButtonFace).arg(colour.name()));
    auto* layout = new QVBoxLayout(card);
    QList<QLabel*> labels;
    // The icon is a variant. A non-empty string becomes a text glyph and a KitIcon a painted
    // pixmap; an empty string matches neither branch, so the card starts with its heading.
    if (const auto* glyph = std::get_if<QString>(&choice.icon); glyph != nullptr && !glyph->isEmpty()) {
        auto* icon = new QLabel(*glyph, card);
        icon->setObjectName(QStringLiteral("simChoiceIcon"));
        icon->setStyleSheet(QStringLiteral("font-size: 40px; color: %1;").arg(colour.name()));
        labels.append(icon);
    } else if (const auto* sign = std::get_if<shell::KitIcon>(&choice.icon)) {
        // The sign at the glyph's size, in the card's colour.
        auto* icon = new QLabel(card);
        icon->setObjectName(QStringLiteral("simChoiceIcon"));
        icon->setPixmap(shell::kitIcon(*sign, colour, 44).pixmap(44, 44));
        labels.append(icon);
    }
    auto* heading = new QLabel(choice.title, card);
    heading->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold; color: white;"));
    auto* description = new shell::ElidedLinesLabel(choice.text, 2, card);
    description->setStyleSheet(QStringLiteral("font-size: 13px; color: #9aa4b2;"));
    description->setObjectName(QStringLiteral("simChoiceText"));
    labels << heading << description;
    // The list order is the order on the card, from top to bottom, with the icon first when there
    // is one.
    for (QLabel* label : labels) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    return card;
}

} // namespace

// Call this after the row has its layout, its contents and its own minimum height, because all
// three are read here once.
void styleSetupRow(QPushButton* row, QColor border)
{
    row->setStyleSheet(QString::fromLatin1(kDarkButtonFace).arg(border.name()));
    // Applies the style sheet now instead of at first show, so the heights read below belong to
    // the styled row.
    row->ensurePolished();
    // The least height the row keeps when a text of it fits in fewer lines again.
    row->setProperty(shell::kRowBaseHeight, row->minimumHeight());
    // Raises the minimum to fit the contents but does not lower it: with a minimum of 64, a layout
    // needing 80 gives 80 and one needing 50 leaves 64. The base height stored above stays 64 in
    // both cases, as it was read before the raise.
    if (QLayout* layout = row->layout()) {
        row->setMinimumHeight(std::max(row->minimumHeight(), layout->sizeHint().height()));
    }
}

QLabel* setupStepLine(const QString& text, QColor accent, QWidget* parent)
{
    auto* step = new QLabel(text, parent);
    step->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; letter-spacing: 2px;").arg(accent.name()));
    return step;
}

// Starts hidden and without text; the caller sets the message and shows the label when a load
// fails.
QLabel* lineupLoadError(const QString& objectName, QWidget* parent)
{
    auto* error = new QLabel(parent);
    error->setObjectName(objectName);
    error->setAlignment(Qt::AlignCenter);
    error->setWordWrap(true);
    error->setStyleSheet(QStringLiteral("color: #ef5350;"));
    error->hide();
    return error;
}

QBoxLayout::Direction choiceCardsDirection(int width)
{
    // The limit itself counts as wide: 720 puts the cards side by side, 719 stacks them.
    return width >= 720 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
}

void followChoiceCardsWidth(QWidget* body, int width)
{
    // The search goes by object name through all descendants. A null body, or a step without
    // choice cards, is left as it is, so this can be called for whichever step is showing.
    if (auto* cards = body != nullptr ? body->findChild<QBoxLayout*>(QStringLiteral("simChoiceCards")) : nullptr) {
        cards->setDirection(choiceCardsDirection(width));
    }
}

void buildTwoChoiceStep(QWidget* body, const QString& stepLine, const QString& question, QColor accent,
    SetupChoice first, SetupChoice second)
{
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* ask = new QLabel(question, body);
    ask->setStyleSheet(QStringLiteral("font-size: 24px; color: white;"));
    layout->addWidget(setupStepLine(stepLine, accent, body));
    layout->addWidget(ask);
    // A body that has not been laid out yet still reports a default width, so its parent's width
    // decides the first direction; without a parent the body's own has to do.
    QWidget* page = body->parentWidget() != nullptr ? body->parentWidget() : body;
    auto* cards = new QBoxLayout(choiceCardsDirection(page->width()));
    // Found again by name when the page's width changes (followChoiceCardsWidth).
    cards->setObjectName(QStringLiteral("simChoiceCards"));
    cards->setSpacing(16);
    for (SetupChoice* choice : { &first, &second }) {
        QPushButton* card = setupChoiceCard(*choice, accent, body);
        // The card has already taken what it needs from the choice, so the callback can be moved
        // out of this function's own copy. With body as the context, the connection ends when the
        // body is destroyed.
        QObject::connect(card, &QPushButton::clicked, body, std::move(choice->chosen));
        cards->addWidget(card, 1);
    }
    layout->addLayout(cards);
    layout->addStretch(1);
}

// Names the text label textName, the frame with "Chip" added and the sign with "Sign". Framed
// gives a bordered chip with small text; unframed drops the border, the margins and the fixed font
// size.
QWidget* finalBadge(const QString& textName, QColor colour, bool framed, QWidget* parent)
{
    // The trophy is the kit's painted sign: the range machine's fonts draw the picture character in
    // colour or as an empty box.
    auto* badge = new QFrame(parent);
    badge->setObjectName(textName + QStringLiteral("Chip"));
    auto* row = new QHBoxLayout(badge);
    row->setSpacing(4);
    auto* text = new QLabel(QStringLiteral("FINAL"), badge);
    text->setObjectName(textName);
    // The row's face shows through: the theme's page colour would draw a dark block on it.
    if (framed) {
        // The #name selector keeps the border on this frame. QLabel derives from QFrame, so a bare
        // QFrame rule would also draw a border around the text and the sign.
        badge->setStyleSheet(
            QStringLiteral("QFrame#%1 { background: transparent; border: 1px solid %2; border-radius: 8px; }")
                .arg(badge->objectName(), colour.name()));
        row->setContentsMargins(6, 2, 6, 2);
        text->setStyleSheet(
            QStringLiteral("color: %1; font-size: 11px; font-weight: bold;").arg(colour.name()));
    } else {
        badge->setStyleSheet(
            QStringLiteral("QFrame#%1 { background: transparent; }").arg(badge->objectName()));
        row->setContentsMargins(0, 0, 0, 0);
        text->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour.name()));
    }
    // The font size set by the style sheet reaches font() once the label is polished. Measured
    // earlier, the sign would be sized for the default font. A framed badge with 11-pixel text
    // gets a 13-pixel sign.
    text->ensurePolished();
    const int side = QFontInfo(text->font()).pixelSize() + 2;
    auto* sign = new QLabel(badge);
    sign->setObjectName(textName + QStringLiteral("Sign"));
    sign->setPixmap(shell::kitIcon(shell::KitIcon::trophy, colour, side).pixmap(side, side));
    row->addWidget(sign);
    row->addWidget(text);
    // Taps go to the row the badge sits on.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    return badge;
}

// badge may be null for a row without one; otherwise the row becomes its parent and deletes it
// with itself.
QPushButton* setupCompetitionRow(const AcademyCatalogEvent& event, QWidget* badge, QWidget* parent)
{
    auto* row = new QPushButton(parent);
    row->setObjectName(QStringLiteral("simCompetitionRow_") + event.id);
    row->setAccessibleName(event.competitionName);
    auto* rowLayout = new QHBoxLayout(row);
    auto* texts = new QVBoxLayout;
    // A long name is cut after two lines, while the accessible name set above keeps it whole.
    auto* name = new shell::ElidedLinesLabel(event.competitionName, 2, row);
    name->setObjectName(QStringLiteral("simCompetitionName"));
    name->setStyleSheet(QStringLiteral("font-size: 16px; color: white;"));
    auto* details = new QLabel(catalogRowDetails(event), row);
    details->setObjectName(QStringLiteral("simCompetitionDetails"));
    details->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
    texts->addWidget(name);
    texts->addWidget(details);
    rowLayout->addLayout(texts, 1);
    QList<QWidget*> labels { name, details };
    if (badge != nullptr) {
        // The badge may have been built under another parent. It has to be a child of the row to
        // be drawn and laid out inside it.
        badge->setParent(row);
        rowLayout->addWidget(badge);
        labels.append(badge);
    }
    auto* chevron = new QLabel(QStringLiteral("›"), row);
    chevron->setObjectName(QStringLiteral("simCompetitionChevron"));
    chevron->setStyleSheet(QStringLiteral("font-size: 20px; color: #9aa4b2;"));
    rowLayout->addWidget(chevron);
    labels.append(chevron);
    for (QWidget* label : labels) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Must come before styleSetupRow, which records 64 as the base height and then raises the
    // minimum if the contents need more. Set afterwards, it would undo that raise and could clip a
    // two-line name.
    row->setMinimumHeight(64);
    styleSetupRow(row, QColor(0x30, 0x36, 0x3d));
    return row;
}

// The equal stretches above and below keep the block centred vertically. An empty icon leaves out
// the symbol label altogether, so no blank gap stands above the message.
void buildEmptyStep(QWidget* body, const QString& objectName, const QString& message, const QString& hint,
    const QString& icon)
{
    auto* layout = new QVBoxLayout(body);
    layout->addStretch(1);
    if (!icon.isEmpty()) {
        auto* symbol = new QLabel(icon, body);
        symbol->setStyleSheet(QStringLiteral("font-size: 36px; color: #6b7280;"));
        layout->addWidget(symbol, 0, Qt::AlignHCenter);
    }
    auto* none = new QLabel(message, body);
    none->setObjectName(objectName);
    layout->addWidget(none, 0, Qt::AlignHCenter);
    auto* tip = new QLabel(hint, body);
    tip->setObjectName(objectName + QStringLiteral("Hint"));
    layout->addWidget(tip, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

// Keeps the fixed message apart from the error passed in, each with its own object name. The
// detail wraps because its length depends on the failure, and a long line would otherwise widen
// the page.
void buildCatalogErrorStep(QWidget* body, const QString& error)
{
    auto* layout = new QVBoxLayout(body);
    auto* text = new QLabel(QStringLiteral("Could not load the catalog."), body);
    text->setObjectName(QStringLiteral("simCatalogError"));
    auto* detail = new QLabel(error, body);
    detail->setObjectName(QStringLiteral("simCatalogErrorDetail"));
    detail->setWordWrap(true);
    detail->setStyleSheet(QStringLiteral("color: #9aa4b2; font-size: 12px;"));
    layout->addStretch(1);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addWidget(detail, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

} // namespace tarvex::simulation
