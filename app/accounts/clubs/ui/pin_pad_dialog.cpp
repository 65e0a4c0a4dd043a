#include "accounts/clubs/ui/pin_pad_dialog.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/own_font.h"
#include "shell/ui/readable_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::clubs
{

namespace
{

constexpr int kPinLength = 4;
constexpr qint64 kDialogLockMs = 30'000;

QIcon backspaceIcon()
{
    return shell::kitIcon(shell::KitIcon::backspace, shell::appDialogColours::onSurface);
}

QString dotStyle(bool filled)
{
    return QStringLiteral("border: 1px solid %1; border-radius: 8px; background: %2;")
        .arg(shell::appDialogColours::onSurfaceVariant.name(),
            filled ? shell::appDialogColours::primary.name() : QStringLiteral("transparent"));
}

// The dialog's own button rule has no disabled form: without this a locked key looks pressable.
QString keyStyle()
{
    // Its digit in the disabled grey that reads on the key's face (at 45 % it read at about 2 : 1).
    QColor face = shell::appDialogColours::onSurfaceVariant;
    face.setAlphaF(0.12f);
    const QColor dim = shell::disabledTextOn(shell::shownFace(face, shell::appDialogColours::background));
    return QStringLiteral("QPushButton { border: none; border-radius: 10px; font-size: 20pt; }"
                          " QPushButton:disabled { background-color: %1; color: %2; }")
        .arg(face.name(QColor::HexArgb), dim.name());
}

} // namespace

PinPadDialog::PinPadDialog(shell::ModalOverlay* overlay, PinPadVerify verify, const QString& title,
    PinPadLockRemaining lockRemaining, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_verify(std::move(verify))
    , m_lockRemaining(std::move(lockRemaining))
{
    setObjectName(QStringLiteral("pinPad"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("pinPadTitle"));
    heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading->font();
    headingFont.setPointSize(16);
    headingFont.setWeight(QFont::DemiBold);
    shell::setOwnFont(heading, headingFont);
    layout->addWidget(heading);
    layout->addSpacing(12);

    auto* dots = new QHBoxLayout;
    dots->setSpacing(16);
    dots->addStretch();
    for (int i = 0; i < kPinLength; ++i) {
        auto* dot = new QLabel(this);
        dot->setObjectName(QStringLiteral("pinPadDot"));
        dot->setFixedSize(16, 16);
        dots->addWidget(dot);
        m_dots.append(dot);
    }
    dots->addStretch();
    layout->addLayout(dots);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("pinPadMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFixedHeight(22);
    QFont messageFont = m_message->font();
    messageFont.setPointSize(13);
    shell::setOwnFont(m_message, messageFont);
    layout->addWidget(m_message);
    layout->addSpacing(4);

    auto* keys = new QGridLayout;
    keys->setSpacing(8);
    for (int digit = 0; digit <= 9; ++digit) {
        auto* key = new QPushButton(QString::number(digit), this);
        key->setObjectName(QStringLiteral("pinPadKey") + QString::number(digit));
        key->setFixedSize(64, 52);
        key->setStyleSheet(keyStyle());
        connect(key, &QPushButton::clicked, this, [this, digit] { pressDigit(digit); });
        const int cell = digit == 0 ? 10 : digit - 1;
        keys->addWidget(key, cell / 3, cell % 3);
        m_digits.append(key);
    }
    auto* backspace = new QToolButton(this);
    backspace->setObjectName(QStringLiteral("pinPadBackspace"));
    backspace->setIcon(backspaceIcon());
    backspace->setFixedSize(64, 52);
    backspace->setAutoRaise(true);
    connect(backspace, &QToolButton::clicked, this, [this] { pressBackspace(); });
    keys->addWidget(backspace, 3, 2);
    auto* keyRow = new QHBoxLayout;
    keyRow->addStretch();
    keyRow->addLayout(keys);
    keyRow->addStretch();
    layout->addLayout(keyRow);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pinPadCancel"));
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_overlay) {
            m_overlay->close(false);
        }
    });
    layout->addWidget(cancel, 0, Qt::AlignCenter);
    m_tick = new QTimer(this);
    m_tick->setInterval(250);
    connect(m_tick, &QTimer::timeout, this, &PinPadDialog::refresh);
    refresh();
}

void PinPadDialog::pressDigit(int digit)
{
    if (m_busy || m_locked || m_entry.size() >= kPinLength) {
        return;
    }
    m_entry.append(QString::number(digit));
    refresh();
    if (m_entry.size() == kPinLength) {
        verifyEntry();
    }
}

void PinPadDialog::pressBackspace()
{
    if (m_busy || m_entry.isEmpty()) {
        return;
    }
    m_entry.chop(1);
    refresh();
}

QCoro::Task<> PinPadDialog::verifyEntry()
{
    QPointer<PinPadDialog> self(this);
    m_busy = true;
    const PinPadVerify verify = m_verify;
    const PinVerifyResult verdict = co_await verify(m_entry);
    if (!self || !m_overlay || m_overlay->isFinished()) {
        co_return;
    }
    m_busy = false;
    m_entry.clear();
    switch (verdict) {
    case PinVerifyResult::ok:
        m_overlay->close(true);
        co_return;
    case PinVerifyResult::wrong:
        ++m_wrongCount;
        break;
    case PinVerifyResult::lockedOut:
        m_locked = true;
        break;
    }
    refresh();
}

void PinPadDialog::refresh()
{
    for (int i = 0; i < m_dots.size(); ++i) {
        m_dots[i]->setProperty("filled", i < m_entry.size());
        m_dots[i]->setStyleSheet(dotStyle(i < m_entry.size()));
    }
    if (m_locked && m_lockRemaining && m_lockRemaining() <= 0) {
        // The checker takes tries again, its count started anew: the pad follows it.
        m_locked = false;
        m_wrongCount = 0;
    }
    for (QPushButton* key : std::as_const(m_digits)) {
        key->setEnabled(!m_locked);
    }
    if (m_locked && m_lockRemaining) {
        if (!m_tick->isActive()) {
            m_tick->start();
        }
    } else {
        m_tick->stop();
    }
    if (m_locked) {
        const qint64 remaining = m_lockRemaining ? m_lockRemaining() : kDialogLockMs;
        const qint64 seconds = std::max<qint64>(1, (remaining + 999) / 1000);
        m_message->setText(QStringLiteral("Locked — try again in %1 s").arg(seconds));
    } else if (m_wrongCount > 0) {
        m_message->setText(QStringLiteral("Wrong PIN (%1 of 3)").arg(m_wrongCount));
    } else {
        m_message->clear();
    }
}

QCoro::Task<bool> showPinPad(
    QWidget* context, PinPadVerify verify, QString title, PinPadLockRemaining lockRemaining)
{
    shell::ModalBuilder builder = [verify, title, lockRemaining](shell::ModalOverlay* overlay) -> QWidget* {
        return new PinPadDialog(overlay, verify, title, lockRemaining);
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    co_return answer && answer->toBool();
}

} // namespace tarvex::clubs

#include "moc_pin_pad_dialog.cpp"
