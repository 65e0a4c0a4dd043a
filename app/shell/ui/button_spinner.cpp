#include "shell/ui/button_spinner.h"

#include <QAbstractButton>

namespace tarvex::shell
{

ButtonSpinner::ButtonSpinner(QAbstractButton* button, ProgressSpinner::Look look)
    : QObject(button)
    , m_button(button)
    , m_look(look)
{
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(1.0);
    m_turn.setDuration(int(ProgressSpinner::kTurnMs));
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& turn) {
        // Rewinding the stopped turn sends its first value too: the icon is not put back then.
        if (m_turn.state() == QAbstractAnimation::Running) {
            draw(turn.toDouble());
        }
    });
}

ButtonSpinner::~ButtonSpinner()
{
    m_turn.stop();
}

void ButtonSpinner::start(const QColor& colour)
{
    m_look.colour = colour;
    // Drawn at once in the new colour, then turned by the animation.
    draw(isRunning() ? m_turn.currentValue().toDouble() : 0.0);
    if (!isRunning()) {
        m_turn.start();
    }
}

void ButtonSpinner::stop()
{
    m_turn.stop();
    if (m_button) {
        m_button->setIcon(QIcon());
    }
}

bool ButtonSpinner::isRunning() const
{
    return m_turn.state() == QAbstractAnimation::Running;
}

void ButtonSpinner::draw(double turn)
{
    if (m_button) {
        // The ring keeps its colour on a closed button too: the icon's own greyed copy would fade it.
        const QPixmap frame = ProgressSpinner::picture(m_look, turn, m_button->devicePixelRatioF());
        QIcon icon(frame);
        icon.addPixmap(frame, QIcon::Disabled);
        m_button->setIcon(icon);
    }
}

} // namespace tarvex::shell

#include "moc_button_spinner.cpp"
