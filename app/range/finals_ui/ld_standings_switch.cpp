#include "range/finals_ui/ld_standings_switch.h"

namespace tarvex::range::finals_ui
{

LdStandingsSwitch::LdStandingsSwitch(bool on, QWidget* parent)
    : QToolButton(parent)
    , m_on(on)
{
    setObjectName(QStringLiteral("ldStandingsSwitch"));
    setText(QStringLiteral("\u2630 LD"));
    connect(this, &QToolButton::clicked, this, [this] {
        setOn(!m_on);
        Q_EMIT flipped(m_on);
    });
    setOn(on);
}

void LdStandingsSwitch::setOn(bool on)
{
    m_on = on;
    setToolTip(on ? QStringLiteral("LD Standings ON — tap to hide from tablets")
                  : QStringLiteral("LD Standings OFF — tap to show on tablets"));
    setStyleSheet(on ? QStringLiteral("QToolButton { color: #58A6FF; font-weight: bold; }")
                     : QStringLiteral("QToolButton { color: #F85149; font-weight: bold; }"));
}

} // namespace tarvex::range::finals_ui

#include "moc_ld_standings_switch.cpp"
