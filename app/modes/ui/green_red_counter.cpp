/*
 * Shows two numbers side by side, one green and one red, each after a dot; setCounts changes the
 * numbers and setFace only the colours, so the two can be called in either order.
 */
#include "modes/ui/green_red_counter.h"

#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::modes
{

GreenRedCounter::GreenRedCounter(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_greenLabel = new QLabel(this);
    m_greenLabel->setObjectName(QStringLiteral("green_red_counter_green"));
    m_greenLabel->setStyleSheet(QStringLiteral("color: #3FB950; font-weight: bold;"));
    m_redLabel = new QLabel(this);
    m_redLabel->setObjectName(QStringLiteral("green_red_counter_red"));
    m_redLabel->setStyleSheet(QStringLiteral("color: #F85149; font-weight: bold;"));
    row->addWidget(m_greenLabel);
    row->addWidget(m_redLabel);
    // Gives both labels their text from the start, so the row reads "● 0" twice until the first
    // real counts arrive.
    setCounts(0, 0);
}

void GreenRedCounter::setFace(const QColor& face)
{
    // Starts again from the fixed green and not from the label's present colour, so repeated face
    // changes do not add up.
    m_greenLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;")
                                    .arg(shell::readableInkOn(QColor(0x3F, 0xB9, 0x50), face).name()));
    m_redLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;")
                                  .arg(shell::readableInkOn(QColor(0xF8, 0x51, 0x49), face).name()));
}

void GreenRedCounter::setCounts(int green, int red)
{
    m_green = green;
    m_red = red;
    m_greenLabel->setText(QStringLiteral("● %1").arg(green));
    m_redLabel->setText(QStringLiteral("● %1").arg(red));
}

} // namespace tarvex::modes

#include "moc_green_red_counter.cpp"
