#include "shell/ui/provider_button.h"

#include "shell/ui/animation_clock.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/real_time_ticker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tarvex::shell
{

namespace
{

// A white arc of stroke 2 that turns with the clock.
class ProviderSpinner : public QWidget
{
public:
    ProviderSpinner(AnimationClock* clock, QWidget* parent)
        : QWidget(parent)
        , m_clock(clock)
    {
        setFixedSize(ProviderButton::kSpinnerSize, ProviderButton::kSpinnerSize);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(clock, &AnimationClock::valueChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
        const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
        const int start = int(-m_clock->value() * 360.0 * 16);
        painter.drawArc(ring, start + 90 * 16, -270 * 16);
    }

private:
    AnimationClock* m_clock;
};

} // namespace

ProviderButton::ProviderButton(const QString& label, const QIcon& icon, bool busy,
    std::function<void()> onPressed, FrameTicker* ticker, QWidget* parent)
    : QPushButton(parent)
    , m_onPressed(std::move(onPressed))
{
    setObjectName(QStringLiteral("providerButton"));
    if (ticker == nullptr) {
        m_ownTicker = new RealTimeTicker(this);
        m_ownTicker->setMuted(true);
        ticker = m_ownTicker;
    }
    m_spin = new AnimationClock(ticker, kSpinMs, this);

    // The content sits in a layout of its own so the gap is exactly 10 pixels;
    // the button keeps the accessible text.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    m_content = new QWidget(this);
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The button draws the background; the application style would paint the
    // plain content widget over it.
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    m_iconLabel = new QLabel(m_content);
    m_iconLabel->setObjectName(QStringLiteral("providerButtonIcon"));
    m_iconLabel->setPixmap(icon.pixmap(kIconSize, kIconSize));
    m_iconLabel->setFixedSize(kIconSize, kIconSize);
    m_iconLabel->setVisible(!icon.isNull());
    row->addWidget(m_iconLabel);
    m_textLabel = new QLabel(label, m_content);
    m_textLabel->setObjectName(QStringLiteral("providerButtonLabel"));
    m_textLabel->setStyleSheet(QStringLiteral("color: %1;").arg(ink().name()));
    row->addWidget(m_textLabel);
    outer->addStretch(1);
    outer->addWidget(m_content);
    m_spinner = new ProviderSpinner(m_spin, this);
    m_spinner->setObjectName(QStringLiteral("providerButtonSpinner"));
    outer->addWidget(m_spinner);
    outer->addStretch(1);
    setAccessibleName(label);

    connect(this, &QPushButton::clicked, this, [this] {
        if (!m_busy && m_onPressed) {
            m_onPressed();
        }
    });
    m_busy = !busy;
    setBusy(busy);
}

QColor ProviderButton::ink()
{
    return readableTextOn(palette::primary);
}

QString ProviderButton::label() const
{
    return m_textLabel->text();
}

void ProviderButton::setBusy(bool busy)
{
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    setEnabled(!busy);
    m_content->setVisible(!busy);
    m_spinner->setVisible(busy);
    if (busy) {
        m_spin->repeat();
    } else {
        m_spin->reset();
    }
}

QSize ProviderButton::sizeHint() const
{
    const QSize content = layout() != nullptr ? layout()->sizeHint() : QSize();
    const QSize base = QPushButton::sizeHint();
    return QSize(std::max(base.width(), content.width()), std::max(base.height(), content.height()));
}

void ProviderButton::showEvent(QShowEvent* event)
{
    QPushButton::showEvent(event);
    if (m_ownTicker != nullptr) {
        m_ownTicker->setMuted(false);
    }
}

void ProviderButton::hideEvent(QHideEvent* event)
{
    QPushButton::hideEvent(event);
    if (m_ownTicker != nullptr) {
        m_ownTicker->setMuted(true);
    }
}

} // namespace tarvex::shell

#include "moc_provider_button.cpp"
