/*
 * Lets the user pick a motor power from 2 to 100 % and sends it as raw JSON text. Values reach the
 * figure and the slider through show() from two sides: follow(), which takes what the target
 * reports, and the slider's own signal, which marks the value as touched and so ends the
 * following. An ECHO request at the start and after each send asks for the target's value, which
 * arrives through the connection's signal.
 */
#include "target/console/ui/motor_power_dialog.h"

#include "target/connection_handler.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::target::console
{

namespace
{

int clampedPower(qint64 value)
{
    // Clamping comes before the narrowing to int, so a huge reported value ends at 100 and does
    // not wrap; a reported 0 becomes 2.
    return static_cast<int>(std::clamp<qint64>(value, 2, 100));
}

} // namespace

MotorPowerDialog::MotorPowerDialog(QPointer<ConnectionHandler> connection, bool connected,
    std::function<void(const QString&)> sendRaw, QWidget* parent)
    : QWidget(parent)
    , m_sendRaw(std::move(sendRaw))
    , m_valueLabel(new QLabel(this))
    , m_targetLine(new QLabel(this))
    , m_slider(new QSlider(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("motorPowerDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Motor Power"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_valueLabel->setObjectName(QStringLiteral("motorPowerValue"));
    // The application's style sheet gives every widget the body size, which a plain font would not
    // beat: the figure's size and weight are the label's own rule.
    m_valueLabel->setStyleSheet(QStringLiteral("font-size: 32px; font-weight: bold;"));
    layout->addWidget(m_valueLabel);
    m_targetLine->setObjectName(QStringLiteral("motorPowerTarget"));
    layout->addWidget(m_targetLine);
    m_slider->setObjectName(QStringLiteral("motorPowerSlider"));
    m_slider->setRange(2, 100);
    m_slider->setSingleStep(1);
    layout->addWidget(m_slider);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("motorPowerCancel"));
    auto* send = new QPushButton(QStringLiteral("Send"), this);
    send->setObjectName(QStringLiteral("motorPowerSend"));
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(send);
    layout->addLayout(buttons);

    const DeviceInfoPtr info = connection ? connection->deviceInfo() : nullptr;
    show(clampedPower(info && info->motorPwm ? *info->motorPwm : 3));
    follow(info);
    // Connected only after setRange and the first show: raising the slider from 0 to its minimum
    // of 2 emits valueChanged, which would already count as the user's touch.
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        if (m_following) {
            return;
        }
        m_touched = true;
        show(position);
    });
    if (connection) {
        connect(connection, &ConnectionHandler::deviceInfoChanged, this, &MotorPowerDialog::follow);
    }
    connect(cancel, &QPushButton::clicked, this, &MotorPowerDialog::cancelled);
    connect(send, &QPushButton::clicked, this, [this] {
        if (m_sendRaw) {
            m_sendRaw(QStringLiteral("{\"MOTOR_PWM\":%1}").arg(m_value));
            m_sendRaw(QStringLiteral("{\"ECHO\":1}"));
        }
        Q_EMIT sent(m_value);
    });
    // Sent after follow is connected, so the answer finds a listener.
    if (connected && m_sendRaw) {
        m_sendRaw(QStringLiteral("{\"ECHO\":1}"));
    }
}

// The line shows the reported value unclamped and the slider the clamped one: a report of 1 reads
// 1% beside a slider at 2.
void MotorPowerDialog::follow(const DeviceInfoPtr& info)
{
    if (!info || !info->motorPwm) {
        m_targetLine->setText(QStringLiteral("Waiting for Target (ECHO)..."));
        return;
    }
    m_targetLine->setText(QStringLiteral("Current on Target: %1%").arg(*info->motorPwm));
    if (!m_touched) {
        show(clampedPower(*info->motorPwm));
    }
}

// Hides QWidget::show(), so the plain one can't be called through a MotorPowerDialog pointer.
// m_following keeps setValue's signal from counting as a touch.
void MotorPowerDialog::show(int value)
{
    m_value = value;
    m_valueLabel->setText(QStringLiteral("%1%").arg(value));
    m_following = true;
    m_slider->setValue(value);
    m_following = false;
}

} // namespace tarvex::target::console

#include "moc_motor_power_dialog.cpp"
