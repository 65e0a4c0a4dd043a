/*
 * A tap flips the state, restyles the button and then emits flipped with the new value, while a
 * direct setOn call restyles without any signal, so an owner can push a state in without an echo.
 */
#include "range/finals_ui/ld_standings_switch.h"

#include "shell/ui/icon_kit.h"

namespace tarvex::range::finals_ui
{

LdStandingsSwitch::LdStandingsSwitch(bool on, QWidget* parent)
    : QToolButton(parent)
    , m_on(on)
{
    setObjectName(QStringLiteral("ldStandingsSwitch"));
    setText(QStringLiteral("LD"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    connect(this, &QToolButton::clicked, this, [this] {
        setOn(!m_on);
        Q_EMIT flipped(m_on);
    });
    // m_on already holds the value here; this call is for the tooltip, text colour and icon, which
    // are set nowhere but in setOn.
    setOn(on);
}

void LdStandingsSwitch::setOn(bool on)
{
    m_on = on;
    setToolTip(on ? QStringLiteral("LD Standings ON — tap to hide from tablets")
                  : QStringLiteral("LD Standings OFF — tap to show on tablets"));
    setStyleSheet(on ? QStringLiteral("QToolButton { color: #58A6FF; font-weight: bold; }")
                     : QStringLiteral("QToolButton { color: #F85149; font-weight: bold; }"));
    // The kit's list in the words' colour: the range machine's fonts draw the trigram character as a
    // box.
    setIcon(shell::kitIcon(
        shell::KitIcon::rankedList, on ? QColor(0x58, 0xA6, 0xFF) : QColor(0xF8, 0x51, 0x49), 16));
}

} // namespace tarvex::range::finals_ui

#include "moc_ld_standings_switch.cpp"
