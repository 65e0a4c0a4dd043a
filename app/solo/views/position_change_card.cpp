/*
 * Builds a card for one change of rifle position from a set of inputs: badges on top, then the
 * change itself, the two sighting buttons and a hint. The new position's colour is used for the
 * border, the swap arrows, the words beside them and the start button. Everything is fixed at
 * construction, and a click only runs the callback that came with the inputs. Labels take their
 * font from icelandLabel(), the buttons from iceland().
 */
#include "solo/views/position_change_card.h"

#include "shell/ui/readable_text.h"

#include "solo/views/panel_style.h"
#include "solo/views/rifle_position_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::solo
{

using training::RiflePosition;

namespace
{

constexpr int kBadgeRadius = 10;
constexpr int kBadgeSign = 16;
constexpr int kChangeSign = 30;
constexpr int kButtonSign = 18;

// Returns bare declarations that end in a semicolon, so that callers can append more of them; it
// has no selector and suits only a widget's own style sheet.
QString iceland(int pixelSize, bool bold)
{
    return QStringLiteral("font-family: \"Iceland\"; font-size: %1px; font-weight: %2;")
        .arg(pixelSize)
        .arg(bold ? 700 : 400);
}

// The kit's painted sign and the words on the badge's face, both in the ink that reads there (white
// read at 2.2 : 1 on the orange and 2.5 : 1 on the green): the range machine's fonts draw a watch or
// tick character in colour or as an empty box.
QWidget* badge(
    shell::KitIcon sign, const QString& text, const QColor& colour, QWidget* parent, const QString& name)
{
    auto* face = new QWidget(parent);
    face->setObjectName(name);
    face->setAttribute(Qt::WA_StyledBackground);
    // The name serves both as the object name and as the selector, so it must be a valid style
    // sheet id. The selector keeps the background off the sign and the words inside. colour.name()
    // gives "#rrggbb", which drops any alpha.
    face->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: %3px; }")
                            .arg(name, colour.name())
                            .arg(kBadgeRadius));
    // A style sheet radius above half the height is dropped: the badge would be drawn square.
    face->setMinimumHeight(2 * kBadgeRadius);
    const QColor ink = shell::readableTextOn(colour);
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(10, 3, 10, 3);
    row->setSpacing(6);
    row->addWidget(signLabel(sign, kBadgeSign, ink, face, name + QStringLiteral("Sign")));
    row->addWidget(icelandLabel(text, 13, true, ink, face, name + QStringLiteral("Text")));
    return face;
}

} // namespace

// Follows the order kneeling, prone, standing one step back: standing gives prone, prone gives
// kneeling. Kneeling comes first and has nothing before it, so it gives nullopt, as would a value
// outside the three.
std::optional<RiflePosition> PositionChangeCard::positionBefore(RiflePosition position)
{
    switch (position) {
    case RiflePosition::prone:
        return RiflePosition::kneeling;
    case RiflePosition::standing:
        return RiflePosition::prone;
    case RiflePosition::kneeling:
        break;
    }
    return std::nullopt;
}

PositionChangeCard::PositionChangeCard(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_start(new QPushButton(QStringLiteral("Start Sighting"), this))
    , m_skip(new QPushButton(QStringLiteral("Skip Sighting"), this))
{
    setObjectName(QStringLiteral("positionChangeCard"));
    // A subclass of QWidget does not draw a style sheet background by itself; without this
    // attribute the white face and the coloured border would be missing.
    setAttribute(Qt::WA_StyledBackground);
    const QColor colour = riflePositionColour(inputs.newPosition);
    setStyleSheet(QStringLiteral("#positionChangeCard { background: white; border: 3px solid %1; border-radius: 16px; }")
                      .arg(colour.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 18);
    column->setSpacing(10);
    column->addWidget(badge(shell::KitIcon::timer, QStringLiteral("Timer is running!"),
                          QColor(0xFF, 0x98, 0x00), this, QStringLiteral("timerRunningBadge")),
        0, Qt::AlignCenter);
    // With no completed position the badge is left out and completedShots is not read. With 20
    // shots the badge reads the position's word followed by ": 20 shots completed".
    if (inputs.completedPosition) {
        column->addWidget(badge(shell::KitIcon::check,
                              QStringLiteral("%1: %2 shots completed")
                                  .arg(riflePositionWord(*inputs.completedPosition))
                                  .arg(inputs.completedShots),
                              QColor(0x3F, 0xB9, 0x50), this, QStringLiteral("completedBadge")),
            0, Qt::AlignCenter);
    }
    // The kit's swap arrows before the words, in the new position's colour.
    auto* changeTo = new QHBoxLayout;
    changeTo->setSpacing(8);
    changeTo->addWidget(
        signLabel(shell::KitIcon::compareArrows, kChangeSign, colour, this, QStringLiteral("changeToSign")));
    changeTo->addWidget(icelandLabel(QStringLiteral("Change to ") + riflePositionWord(inputs.newPosition), 28,
        true, colour, this, QStringLiteral("changeToLabel")));
    column->addLayout(changeTo);
    // addLayout() takes no alignment, so it is set afterwards; the column can align only a layout
    // that has already been added to it.
    column->setAlignment(changeTo, Qt::AlignCenter);
    column->addWidget(icelandLabel(QStringLiteral("Sighting Phase"), 16, false, QColor(0x6E, 0x76, 0x81), this,
                          QStringLiteral("sightingPhaseLabel")),
        0, Qt::AlignCenter);

    m_skip->setObjectName(QStringLiteral("skipSightingButton"));
    m_skip->setIcon(shell::kitIcon(shell::KitIcon::skipNext, QColor(0x6E, 0x76, 0x81), kButtonSign));
    m_skip->setIconSize(QSize(kButtonSign, kButtonSign));
    m_skip->setStyleSheet(iceland(15, true)
        + QStringLiteral(" color: #6E7681; background: white; border: 1px solid #8B949E; border-radius: 8px; "
                         "padding: 8px 14px;"));
    m_start->setObjectName(QStringLiteral("startSightingButton"));
    m_start->setIcon(shell::kitIcon(shell::KitIcon::eye, shell::readableTextOn(colour), kButtonSign));
    m_start->setIconSize(QSize(kButtonSign, kButtonSign));
    // The arg() call binds to the second literal alone, before the two strings are joined. The
    // markers are filled by number and not by place: %1 is the background and %2 the text, in the
    // same readable ink as the icon above.
    m_start->setStyleSheet(iceland(15, true)
        + QStringLiteral(" color: %2; background: %1; border: none; border-radius: 8px; padding: 8px 14px;")
              .arg(colour.name(), shell::readableTextOn(colour).name()));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_skip);
    buttons->addWidget(m_start);
    column->addLayout(buttons);

    QLabel* hint = icelandLabel(
        QStringLiteral("Shoot sighting shots to adjust, then tap \"Start Match\" when ready"), 12, false,
        QColor(0x8B, 0x94, 0x9E), this, QStringLiteral("positionChangeHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);

    // The callback is moved into the connection, so inputs.onStartSighting must not be used after
    // this. If none was given, a click does nothing. The card does not close or hide itself here;
    // that is left to the callback's owner.
    connect(m_start, &QPushButton::clicked, this, [action = std::move(inputs.onStartSighting)] {
        if (action) {
            action();
        }
    });
    connect(m_skip, &QPushButton::clicked, this, [action = std::move(inputs.onSkipSighting)] {
        if (action) {
            action();
        }
    });
}

// Collects from all levels below the card, so the words inside the badges are included. The
// painted signs are labels as well and add empty strings, while the button captions are not in the
// list because buttons are not labels.
QStringList PositionChangeCard::texts() const
{
    QStringList all;
    for (const QLabel* label : findChildren<QLabel*>()) {
        all << label->text();
    }
    return all;
}

} // namespace tarvex::solo

#include "moc_position_change_card.cpp"
