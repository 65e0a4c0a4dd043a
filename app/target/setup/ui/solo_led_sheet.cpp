#include "target/setup/ui/solo_led_sheet.h"

#include "target/setup/hardware_commands.h"
#include "target/setup/ui/led_level_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::target
{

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
    auto* title = new QLabel(QStringLiteral("\u2600 LED Brightness"), this);
    title->setObjectName(QStringLiteral("ledSheetTitle"));
    title->setProperty("role", QStringLiteral("headlineSmall"));
    layout->addWidget(title);
    layout->addWidget(m_levels);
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

} // namespace tarvex::target

#include "moc_solo_led_sheet.cpp"
