/*
 * Lays out the shooting screen's top row once and then refreshes it from each display state. The
 * constructor creates the buttons and labels, and setState fills, hides and recolours the labels
 * for the layout tier, so the labels stay empty until its first call. The headband's state arrives
 * separately through setHeadbandConnected. Texts are compared before they are set, and the phase
 * badge and the finals clock are restyled just when what they show changes, so a repeated state
 * costs little.
 */
#include "lane_display/ui/shooting_header_bar.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::lane_display
{

using training::MatchPhase;

namespace
{

constexpr int kHeaderSignSize = 20;

// The key becomes the object name by which the button can be found. The fixed 36 pixel square
// keeps the button's size independent of its glyph or icon.
QPushButton* headerIconButton(const QString& glyph, const QString& tip, const QString& key, QWidget* parent)
{
    auto* button = new QPushButton(glyph, parent);
    button->setObjectName(key);
    button->setToolTip(tip);
    button->setFixedSize(36, 36);
    button->setCursor(Qt::PointingHandCursor);
    // No padding: the application's button padding is wider than this square and would leave the
    // glyph no room.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; "
                                         "padding: 0; font-size: 18px; }")
                              .arg(laneCss(laneSurface::text)));
    return button;
}

// The kit's painted sign in the header's ink, where a text glyph would take the font's own weight.
QPushButton* headerSignButton(shell::KitIcon sign, const QString& tip, const QString& key, QWidget* parent)
{
    // The glyph is empty because the icon takes its place; at 20 pixels in a 36 pixel square it
    // has 8 pixels free on each side.
    QPushButton* button = headerIconButton(QString(), tip, key, parent);
    button->setIcon(shell::kitIcon(sign, laneSurface::text, kHeaderSignSize));
    button->setIconSize(QSize(kHeaderSignSize, kHeaderSignSize));
    // Records which sign was painted, since that can't be read back from the icon's pixels.
    button->setProperty("sign", static_cast<int>(sign));
    return button;
}

// The text takes the full colour and the background the same colour at 15 percent opacity. The
// sheet replaces whatever style the label had, so size and weight are repeated here.
void styleChipLabel(QLabel* chip, const QColor& colour)
{
    chip->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 2px 8px; "
                                       "font-size: 11px; font-weight: 700;")
                            .arg(laneCss(colour), laneCss(colour, 0.15)));
}

void setTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text) {
        label->setText(text);
    }
}

} // namespace

// The home and gear buttons exist just when their action is given. The headband button is always
// created, because it also shows the connection state; without an action it does nothing when
// clicked.
ShootingHeaderBar::ShootingHeaderBar(Actions actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shootingHeaderBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    if (actions.onHome) {
        m_home = headerSignButton(
            shell::KitIcon::house, QStringLiteral("Home"), QStringLiteral("live_home_button"), this);
        connect(m_home, &QPushButton::clicked, this, actions.onHome);
        row->addWidget(m_home);
    }
    if (actions.onConnectionSettings) {
        m_gear = headerSignButton(shell::KitIcon::gear, QStringLiteral("Connection settings"),
            QStringLiteral("live_gear_button"), this);
        connect(m_gear, &QPushButton::clicked, this, actions.onConnectionSettings);
        row->addWidget(m_gear);
    }
    m_headband = headerSignButton(
        shell::KitIcon::smile, QStringLiteral("Velorin"), QStringLiteral("live_velorin_button"), this);
    if (actions.onHeadband) {
        connect(m_headband, &QPushButton::clicked, this, actions.onHeadband);
    }
    row->addWidget(m_headband);
    // Must come after m_headband is created, as it writes to that button. It replaces the header
    // ink from headerSignButton with the grey of an unpaired band.
    setHeadbandConnected(false);

    m_lane = solo::styledLabel({}, 14, 800, laneColours::orange, this, QStringLiteral("headerLane"));
    row->addWidget(m_lane);
    m_bib = solo::styledLabel({}, 12, 700, laneColours::orange, this, QStringLiteral("headerBib"));
    m_bib->setStyleSheet(
        QStringLiteral("color: %1; border: 1px solid %1; border-radius: 6px; padding: 1px 6px; "
                       "font-size: 12px; font-weight: 700;")
            .arg(laneCss(laneColours::orange)));
    row->addWidget(m_bib);
    auto* shooter = new QVBoxLayout;
    shooter->setSpacing(0);
    m_name = new shell::ElidedLinesLabel({}, 1, this);
    m_name->setObjectName(QStringLiteral("headerShooterName"));
    solo::styleLabel(m_name, 16, 700, Qt::white);
    // The small minimum lets the name shrink and be elided on a narrow bar, so that it does not
    // push the chips out.
    m_name->setMinimumWidth(20);
    m_club = solo::styledLabel({}, 11, 500, laneSurface::muted, this, QStringLiteral("headerClub"));
    // With an ignored width hint, a long club text cannot widen the bar; it gets whatever width
    // the column has.
    m_club->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    shooter->addWidget(m_name);
    shooter->addWidget(m_club);
    // The one stretching item of the row: the shooter's column takes the spare width and the chips
    // keep to the right end.
    row->addLayout(shooter, 1);
    m_phase = solo::styledLabel({}, 11, 800, Qt::white, this, QStringLiteral("headerPhaseBadge"));
    row->addWidget(m_phase);
    m_event = solo::styledLabel({}, 11, 700, laneColours::blue, this, QStringLiteral("headerEventChip"));
    styleChipLabel(m_event, laneColours::blue);
    row->addWidget(m_event);
    m_session = solo::styledLabel({}, 11, 700, laneColours::green, this, QStringLiteral("headerSessionChip"));
    styleChipLabel(m_session, laneColours::green);
    row->addWidget(m_session);
    m_position
        = solo::styledLabel({}, 11, 700, laneColours::orange, this, QStringLiteral("headerPositionChip"));
    styleChipLabel(m_position, laneColours::orange);
    row->addWidget(m_position);
    // No chip style is set here, as its colour depends on the urgency; setState applies it with
    // the first clock text.
    m_clock = solo::styledLabel({}, 11, 700, laneColours::blue, this, QStringLiteral("headerFinalsClock"));
    row->addWidget(m_clock);
}

// Pause wins over the phase, so a paused sighting phase reads PAUSED. Every phase other than
// sighting reads MATCH.
QString ShootingHeaderBar::phaseBadgeText(bool paused, MatchPhase phase)
{
    if (paused) {
        return QStringLiteral("PAUSED");
    }
    return phase == MatchPhase::sighting ? QStringLiteral("SIGHT") : QStringLiteral("MATCH");
}

// Safe to repeat with the same value. The icon has to be made anew because its ink is painted in,
// and a style sheet's colour would not change it.
void ShootingHeaderBar::setHeadbandConnected(bool connected)
{
    m_headband->setProperty("connected", connected);
    // The band's sign takes the state's ink: indigo while paired, grey while not.
    m_headband->setIcon(shell::kitIcon(
        shell::KitIcon::smile, connected ? laneColours::indigo : laneColours::backGrey, kHeaderSignSize));
    m_headband->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; background: transparent; border: none; padding: 0; font-size: 18px; }")
                                  .arg(laneCss(connected ? laneColours::indigo : laneColours::backGrey)));
}

// On a phone the bar drops the club line and the session, position and clock chips, and shortens
// the rest: lane 7 with bib 12 reads "L7" and "12" instead of "LANE 7" and "BIB 12". Without a
// connection the lane number shows as 0.
void ShootingHeaderBar::setState(const DisplayState& state, LayoutTier tier)
{
    const bool compact = tier == LayoutTier::phone;
    const int lane = state.connection ? state.connection->lane : 0;
    setTextIfChanged(
        m_lane, (compact ? QStringLiteral("L") : QStringLiteral("LANE ")) + QString::number(lane));
    const std::optional<int> bib = state.shooter ? state.shooter->bibNumber : std::nullopt;
    m_bib->setVisible(bib.has_value());
    if (bib) {
        setTextIfChanged(
            m_bib, compact ? QString::number(*bib) : QStringLiteral("BIB ") + QString::number(*bib));
    }
    // The lines below dereference state.shooter on this answer alone, so hasRealShooterName has to
    // be false for an absent shooter. When it is false, the name is cleared and the affiliation
    // stays empty.
    const bool named = hasRealShooterName(state.shooter);
    // Compares the full name and not the displayed text, which may be cut with an ellipsis and
    // would then differ each time.
    if (const QString name = named ? state.shooter->name : QString(); m_name->fullText() != name) {
        m_name->setFullText(name);
    }
    QStringList affiliation;
    if (named && !compact) {
        if (state.shooter->club && !state.shooter->club->isEmpty()) {
            affiliation << *state.shooter->club;
        }
        if (state.shooter->district && !state.shooter->district->isEmpty()) {
            affiliation << *state.shooter->district;
        }
    }
    // Absent or empty parts were skipped above, so a lone club or district appears without the
    // separator.
    setTextIfChanged(m_club, affiliation.join(QStringLiteral(" | ")));
    m_club->setVisible(!affiliation.isEmpty());

    const QString badge = phaseBadgeText(state.isPaused, state.phase);
    // Tests in the same order as phaseBadgeText, so each badge text has exactly one colour. That
    // is why a change of text alone is enough to decide on restyling below; a new colour for an
    // existing text would not show up.
    const QColor badgeColour = state.isPaused ? laneColours::gold
        : state.phase == MatchPhase::sighting ? laneColours::steelBlue
                                              : laneColours::green;
    if (m_phase->text() != badge) {
        m_phase->setText(badge);
        m_phase->setStyleSheet(
            QStringLiteral("color: %2; background: %1; border-radius: 6px; padding: 2px 8px; "
                           "font-size: 11px; font-weight: 800;")
                .arg(laneCss(badgeColour), shell::readableTextOn(badgeColour).name()));
    }
    // An absent event and one with an empty name both read "Unknown", so this chip is never blank;
    // the session chip follows the same rule.
    const QString eventName
        = state.event && !state.event->name.isEmpty() ? state.event->name : QStringLiteral("Unknown");
    setTextIfChanged(m_event, eventName);

    m_session->setVisible(!compact);
    const QString sessionName
        = state.session && !state.session->name.isEmpty() ? state.session->name : QStringLiteral("Unknown");
    setTextIfChanged(m_session, sessionName);

    const std::optional<QString> position
        = compact ? std::nullopt : positionText(state.positionRank, state.positionTotal);
    m_position->setVisible(position.has_value());
    if (position) {
        QString text = QStringLiteral("POS ") + *position;
        // The gap is optional and follows the position after two spaces. With no position the chip
        // is hidden and its old text is left in place unseen.
        if (const std::optional<QString> gap = positionGapText(state.gapNext, state.gapLeader)) {
            text += QStringLiteral("  ") + *gap;
        }
        setTextIfChanged(m_position, text);
    }

    const std::optional<QString> clock
        = compact ? std::nullopt : finalsClockText(state.finalsTimerRemaining, state.finalsTimerLabel);
    m_clock->setVisible(clock.has_value());
    if (clock) {
        const bool urgent = finalsClockUrgent(state.finalsTimerRemaining);
        // Urgency is compared as well as the text, because the colour may have to change while the
        // text stays the same. The property remembers the last urgency applied and reads as false
        // before it is first set.
        if (m_clock->text() != *clock || m_clock->property("urgent").toBool() != urgent) {
            m_clock->setText(*clock);
            m_clock->setProperty("urgent", urgent);
            styleChipLabel(m_clock, urgent ? laneColours::red : laneColours::blue);
        }
    }
}

} // namespace tarvex::lane_display

#include "moc_shooting_header_bar.cpp"
