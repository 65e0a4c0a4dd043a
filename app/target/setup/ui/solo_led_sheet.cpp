/*
 * Shows an LED brightness panel with a title and a Done button, and passes each applied level on
 * to the owner's callbacks. The panel's levelApplied signal leads to applyLevel, which converts
 * the level for the target, hands over the command and the log line, and then reports the level as
 * chosen. The sheet keeps no level of its own.
 */
#include "target/setup/ui/solo_led_sheet.h"

#include "shell/ui/icon_kit.h"
#include "target/setup/hardware_commands.h"
#include "target/setup/ui/led_level_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::target
{

namespace
{

constexpr int kLedTitleSign = 24;

} // namespace

// The panel is built in the initialiser list from m_inputs.startLevel, as the argument has already
// been moved from. This relies on m_inputs being declared before m_levels.
SoloLedSheet::SoloLedSheet(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_levels(new LedLevelPanel(
          { { QStringLiteral("Off"), 0 }, { QStringLiteral("Low"), 25 }, { QStringLiteral("Mid"), 50 },
              { QStringLiteral("High"), 75 }, { QStringLiteral("Max"), 100 } },
          1, m_inputs.startLevel, this))
{
    setObjectName(QStringLiteral("soloLedSheet"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    // The kit's painted sign before the title, in the title's ink: the range machine's fonts draw
    // the picture character in colour or as an empty box.
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    m_titleSign = new QLabel(this);
    auto* sign = m_titleSign;
    sign->setObjectName(QStringLiteral("ledSheetSign"));
    paintTitleSign();
    sign->setFixedSize(kLedTitleSign, kLedTitleSign);
    heading->addWidget(sign);
    auto* title = new QLabel(QStringLiteral("LED Brightness"), this);
    title->setObjectName(QStringLiteral("ledSheetTitle"));
    title->setProperty("role", QStringLiteral("headlineSmall"));
    heading->addWidget(title, 1);
    layout->addLayout(heading);
    layout->addWidget(m_levels);
    // Disables the panel without a link; applyLevel checks the link as well, since it is public
    // and can be called without the panel.
    m_levels->setControlsEnabled(m_inputs.connected);
    connect(m_levels, &LedLevelPanel::levelApplied, this, &SoloLedSheet::applyLevel);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("ledSheetDone"));
    connect(done, &QPushButton::clicked, this, &SoloLedSheet::doneClicked);
    layout->addWidget(done);
}

void SoloLedSheet::applyLevel(int level)
{
    if (!m_inputs.connected) {
        return;
    }
    // Two numbers are kept apart from here on: the target and the log get the converted value, the
    // level callback gets the level as chosen. A choice of 100 is sent and logged as 99 but
    // reported as 100.
    const int value = ledCommandValue(level);
    if (m_inputs.send) {
        m_inputs.send(ledBrightnessCommand(value));
    }
    if (m_inputs.log) {
        m_inputs.log(QStringLiteral(">> LED_BRIGHT:%1").arg(value));
    }
    if (m_inputs.onLevelChosen) {
        m_inputs.onLevelChosen(level);
    }
}

void SoloLedSheet::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The pixmap holds a fixed colour, so a theme change needs a repaint.
    if (event->type() == QEvent::PaletteChange) {
        paintTitleSign();
    }
}

void SoloLedSheet::paintTitleSign()
{
    m_titleSign->setPixmap(
        shell::kitIcon(shell::KitIcon::sun, palette().color(QPalette::WindowText), kLedTitleSign)
            .pixmap(kLedTitleSign, kLedTitleSign));
}

} // namespace tarvex::target

#include "moc_solo_led_sheet.cpp"
