/*
 * Builds one row of the player list and turns clicks on it into signals. The constructor fixes the
 * content from the player and the mode, and no method changes it afterwards, so a new mode or
 * changed player data needs a new card. The card changes no player itself: whoever listens to its
 * signals acts on them. It paints its own rounded background, and the child widgets lie on top.
 */
#include "players/ui/player_card.h"

#include "players/player_labels.h"
#include "players/ui/player_avatar.h"
#include "players/ui/player_dialog_frame.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::players
{

namespace
{

} // namespace

PlayerCard::PlayerCard(const Player& player, bool selectionMode, bool selected, QWidget* parent)
    : QWidget(parent)
    , m_playerId(player.id)
{
    setObjectName(QStringLiteral("playerCard_") + player.id);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 12, 12);
    layout->setSpacing(14);
    if (selectionMode) {
        auto* check = new QCheckBox(this);
        check->setObjectName(QStringLiteral("playerCardCheck"));
        check->setChecked(selected);
        // The clicked signal comes from the user's click and not from setChecked, so setting the
        // box in code reports nothing. The signal carries no state, only that a toggle took place.
        connect(check, &QCheckBox::clicked, this, [this] { Q_EMIT selectionToggled(); });
        layout->addWidget(check);
    }
    layout->addWidget(players::ui::playerAvatar(player, 52, this));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(player.name, this);
    name->setObjectName(QStringLiteral("playerCardName"));
    QFont bold = name->font();
    bold.setBold(true);
    // The name is set 15 percent larger than the label's normal font, so 10 points become 11.5.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    name->setFont(bold);
    auto* category = new QLabel(eventFullName(player), this);
    category->setObjectName(QStringLiteral("playerCardCategory"));
    category->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::textMuted.name()));
    // The kit's gold star before the best score: the fonts drew the star character in colour or as a box.
    const QColor gold(0xF2, 0xC9, 0x4C);
    auto* bestLine = new QHBoxLayout;
    bestLine->setSpacing(4);
    bestLine->addWidget(playerSignLabel(
        shell::KitIcon::star, gold, kBestSignSize, QStringLiteral("playerCardBestSign"), this));
    auto* best = new QLabel(bestScoreText(player.bestScore), this);
    best->setObjectName(QStringLiteral("playerCardBest"));
    best->setStyleSheet(QStringLiteral("color: %1;").arg(gold.name()));
    // The stretch gives the text all the spare width, which keeps the star directly in front of
    // it.
    bestLine->addWidget(best, 1);
    texts->addWidget(name);
    texts->addWidget(category);
    texts->addLayout(bestLine);
    // The text column takes the remaining width and so pushes the buttons to the right edge.
    layout->addLayout(texts, 1);

    if (!selectionMode) {
        auto* edit = playerIconButton(QStringLiteral("Edit Player"), QStringLiteral("playerCardEdit"),
            shell::kitIcon(shell::KitIcon::pencil, shell::palette::text, 22), this);
        auto* exportButton
            = playerIconButton(QStringLiteral("Export Player"), QStringLiteral("playerCardExport"),
                // The kit's painted download in the theme's words as they read on the button's own
                // dark face: the style's stock arrow is dark and all but vanishes there.
                shell::kitIcon(shell::KitIcon::download,
                    shell::readableInkOn(shell::palette::text, shell::palette::background), 22),
                this);
        // Red: the one action of the card that cannot be undone.
        auto* remove = playerIconButton(QStringLiteral("Delete Player"), QStringLiteral("playerCardDelete"),
            shell::kitIcon(shell::KitIcon::bin, shell::palette::error, 22), this);
        layout->addWidget(edit);
        layout->addWidget(exportButton);
        layout->addWidget(remove);
        // The lambdas drop the checked flag that clicked carries. With this as the context object,
        // the connections end together with the card.
        connect(edit, &QToolButton::clicked, this, [this] { Q_EMIT editRequested(); });
        connect(exportButton, &QToolButton::clicked, this, [this] { Q_EMIT exportRequested(); });
        connect(remove, &QToolButton::clicked, this, [this] { Q_EMIT deleteRequested(); });
    }
}

QString PlayerCard::bestScoreText(double best)
{
    // Rounds to one decimal, so 98.76 reads "98.8" and zero reads "0.0". QString::number writes a
    // point whatever the user's locale is.
    return QStringLiteral("Best Score: ") + QString::number(best, 'f', 1);
}

// The labels and the picture let mouse events through to the card, so a click on them counts as a
// tap. The buttons and the check box consume their own clicks, so editing or deleting doesn't also
// emit tapped. Dragging off the card before releasing cancels the tap, because the position is
// then outside the rectangle.
void PlayerCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PlayerCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The inset of half a pixel puts the middle of the one-pixel border on pixel centres, so it is
    // drawn sharp and isn't cut at the widget's edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.fillPath(path, shell::palette::card);
    painter.setPen(QPen(shell::palette::border, 1));
    painter.drawPath(path);
}

} // namespace tarvex::players

#include "moc_player_card.cpp"
