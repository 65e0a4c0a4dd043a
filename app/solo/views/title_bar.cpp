/*
 * Builds the header row, reports presses as signals and keeps the clock and logo current. A
 * one-second timer rewrites the clock label, while the frame ticker's elapsed time passes through
 * logoPulseValue to a scale that pulse applies to the logo's font and icon. The screen feeds the
 * changing state in through setInputs, which also picks the logo's base size. The constructor runs
 * each update once, so the bar is complete before the first timer or tick.
 */
#include "solo/views/title_bar.h"

#include "shell/ui/bundled_fonts.h"
#include "shell/ui/cubic.h"
#include "shell/ui/frame_ticker.h"
#include "shell/ui/own_font.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/real_time_ticker.h"
#include "solo/views/header_clock.h"
#include "solo/views/panel_style.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace tarvex::solo
{

namespace
{

constexpr qint64 kPulseCycleMs = 12000;
constexpr int kFramedSign = 14;

// A disabled one keeps words that read on its faint face (white at 30 % read at 2.5 : 1 there).
QString framedStyle()
{
    // The face's alpha of 26 stands in the sheet, in this colour calculation and again in
    // framedButton for the greyed sign. Changing one alone would fit the disabled words to a face
    // that is not drawn.
    return QStringLiteral(
        "QPushButton { background: rgba(255, 255, 255, 26); border: 1px solid rgba(255, 255, 255, 77); "
        "border-radius: 8px; color: white; padding: 3px 8px; font-size: 12px; } "
        "QPushButton:disabled { color: %1; border-color: rgba(255, 255, 255, 26); }")
        .arg(shell::disabledTextOn(shell::shownFace(QColor(255, 255, 255, 26), shell::palette::background))
                 .name());
}

} // namespace

double logoPulseValue(qint64 msIntoCycle)
{
    // The remainder comes first, so a total running time works as well as a time within one cycle:
    // 26000 ms becomes 2000 and t is 2.0, halfway through the rise. The cast keeps the division
    // from dropping its fraction.
    const double t = static_cast<double>(msIntoCycle % kPulseCycleMs) / kPulseCycleMs * 12.0;
    if (t < 4.0) {
        return shell::curves::easeInOut.transform(t / 4.0);
    }
    if (t < 5.0) {
        return 1.0;
    }
    if (t < 11.0) {
        return 1.0 - shell::curves::easeInOut.transform((t - 5.0) / 6.0);
    }
    return 0.0;
}

// Members are initialised in the order the class declares them, so m_ticker is set before the
// battery indicator receives it. framedButton can run from this list because it reads no member
// and uses the bar only as parent.
TitleBar::TitleBar(shell::BatteryService* battery, shell::BatteryIndicator::Warnings warnings,
    shell::FrameTicker* ticker, QWidget* parent, TitleBarLink link)
    : QWidget(parent)
    , m_ticker(ticker ? ticker : new shell::RealTimeTicker(this))
    , m_mode(framedButton(QStringLiteral("Mode"), QStringLiteral("modeButton"), shell::KitIcon::menu))
    , m_logo(new QPushButton(this))
    , m_connection(new target::ConnectionStatusBar(
          link.handler, link.password, std::move(link.applySettings), {}, this))
    , m_help(framedButton(QStringLiteral("Help"), QStringLiteral("helpButton")))
    , m_clock(new QLabel(this))
    , m_battery(new shell::BatteryIndicator(battery, std::move(warnings), m_ticker, this))
    , m_exit(framedButton(QString(), QStringLiteral("exitButton"), shell::KitIcon::close))
{
    setObjectName(QStringLiteral("titleBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#titleBar { background: #0D1117; border-bottom: 1px solid #21262D; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);

    m_logo->setObjectName(QStringLiteral("logoButton"));
    m_logo->setText(QStringLiteral("TARVEX"));
    m_logo->setFlat(true);
    m_logo->setIcon(QIcon(QStringLiteral(":/assets/logotransparent.png")));
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: transparent; border: none; }"));


    m_clock->setObjectName(QStringLiteral("headerClock"));
    m_clock->setStyleSheet(
        QStringLiteral("color: #0D1117; background: white; border-radius: 6px; padding: 3px 8px; "
                       "font-weight: 700; font-size: 12px;"));
    auto* batteryFrame = new QWidget(this);
    batteryFrame->setObjectName(QStringLiteral("batteryFrame"));
    batteryFrame->setAttribute(Qt::WA_StyledBackground);
    batteryFrame->setStyleSheet(
        QStringLiteral("#batteryFrame { background: rgba(255, 255, 255, 26); "
                       "border: 1px solid rgba(255, 255, 255, 77); border-radius: 8px; }"));
    auto* batteryRow = new QHBoxLayout(batteryFrame);
    batteryRow->setContentsMargins(6, 2, 6, 2);
    batteryRow->addWidget(m_battery);
    m_exit->setToolTip(QStringLiteral("Exit"));

    row->addWidget(m_mode);
    // The stretch factor gives the logo the width that the other items leave over.
    row->addWidget(m_logo, 1);
    row->addWidget(m_connection);
    row->addWidget(m_help);
    row->addWidget(m_clock);
    row->addWidget(batteryFrame);
    row->addWidget(m_exit);

    connect(m_mode, &QPushButton::clicked, this, &TitleBar::modePressed);
    connect(m_logo, &QPushButton::clicked, this, &TitleBar::logoPressed);
    connect(m_connection, &target::ConnectionStatusBar::tapped, this, &TitleBar::connectionPressed);
    connect(m_help, &QPushButton::clicked, this, &TitleBar::helpPressed);
    connect(m_exit, &QPushButton::clicked, this, &TitleBar::exitPressed);

    m_clockTimer.setInterval(1000);
    connect(&m_clockTimer, &QTimer::timeout, this, &TitleBar::refreshClock);
    m_clockTimer.start();
    refreshClock();
    connect(m_ticker, &shell::FrameTicker::tick, this, [this] { pulse(); });
    m_ticker->acquireFrames();
    // Default inputs put the bar in its full form: Help reads "? Help" and the logo's base becomes
    // 22 in place of the field's initial 20.
    setInputs({});
    pulse();
}

QPushButton* TitleBar::framedButton(
    const QString& caption, const QString& name, std::optional<shell::KitIcon> sign)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setProperty("caption", caption);
    if (sign) {
        // The kit's painted sign before the caption: the range machine's fonts draw the menu and
        // cross characters in colour or as empty boxes. Greyed with the words while disabled.
        const QColor greyed
            = shell::disabledTextOn(shell::shownFace(QColor(255, 255, 255, 26), shell::palette::background));
        QIcon icon;
        icon.addPixmap(
            shell::kitIcon(*sign, Qt::white, kFramedSign).pixmap(kFramedSign, kFramedSign), QIcon::Normal);
        icon.addPixmap(
            shell::kitIcon(*sign, greyed, kFramedSign).pixmap(kFramedSign, kFramedSign), QIcon::Disabled);
        button->setIcon(icon);
        button->setIconSize(QSize(kFramedSign, kFramedSign));
    }
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(framedStyle());
    return button;
}

void TitleBar::setInputs(const Inputs& inputs)
{
    m_mode->setEnabled(!inputs.competitionActive);
    m_help->setText(inputs.compact ? QStringLiteral("?") : QStringLiteral("? Help"));
    m_connection->setInputs(inputs.link);
    m_logoBaseSize = inputs.compact ? 16.0 : 22.0;
    // A real scale is at least 1.0, so zero makes the difference in pulse exceed its threshold.
    // Without it, a switch between compact and full could leave the logo at its old size until the
    // scale had moved enough.
    m_logoScale = 0.0;
    pulse();
}

void TitleBar::addControl(QWidget* control)
{
    if (auto* row = qobject_cast<QHBoxLayout*>(layout())) {
        control->setParent(this);
        // Help's index is looked up at each call, so controls stand in the order they were added:
        // with Help at 3, the first goes to 3 and the next to 4.
        row->insertWidget(row->indexOf(m_help), control);
    }
}

QString TitleBar::clockText() const
{
    return m_clock->text();
}

void TitleBar::refreshClock()
{
    m_clock->setText(headerClockText(QDateTime::currentDateTime()));
}

void TitleBar::pulse()
{
    // m_ticker is a QPointer and turns null when a ticker owned elsewhere is destroyed; the logo
    // then keeps its last size.
    if (!m_ticker) {
        return;
    }
    const double scale = 1.0 + 0.05 * logoPulseValue(m_ticker->elapsedMs());
    // The comparison is with the last applied scale, not the last tick, so small steps add up
    // until they reach 0.002. The family test applies the font again if something has replaced it,
    // even while the scale rests.
    if (std::abs(scale - m_logoScale) < 0.002 && m_logo->font().family() == shell::kDisplayFamily) {
        return;
    }
    m_logoScale = scale;
    QFont font(shell::kDisplayFamily);
    // From a base of 22 the text grows from 22 px to 23 (23.1 rounded) at the peak, and the icon
    // below from 29 (28.6) to 30 (30.03).
    font.setPixelSize(std::max(1, qRound(m_logoBaseSize * m_logoScale)));
    shell::setOwnFont(m_logo, font);
    const int icon = qRound(m_logoBaseSize * 1.3 * m_logoScale);
    m_logo->setIconSize(QSize(icon, icon));
}

} // namespace tarvex::solo

#include "moc_title_bar.cpp"
