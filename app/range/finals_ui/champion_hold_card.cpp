/*
 * Lets the officer set the champion hold in whole seconds on a slider. The constructor starts
 * load, which reads the stored value and only then reveals the body; after that a slider move goes
 * through choose, which shows the value, stores it and passes it to the process-wide state. Both
 * are coroutines, so the card may be destroyed while they wait.
 */
#include "range/finals_ui/champion_hold_card.h"

#include "platform/debug_log.h"
#include "shell/app_settings_repository.h"
#include "shell/process_state.h"
#include "shell/ui/icon_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QVBoxLayout>

namespace tarvex::range::finals_ui
{

ChampionHoldCard::ChampionHoldCard(std::shared_ptr<shell::AppSettingsRepository> settings, QWidget* parent)
    : QFrame(parent)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("championHoldCard"));
    setStyleSheet(QStringLiteral("QFrame#championHoldCard { background: #161B22; border: 1px solid #30363D;"
                                 " border-radius: 8px; }"));
    auto* outer = new QVBoxLayout(this);
    m_body = new QWidget(this);
    outer->addWidget(m_body);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    // The kit's trophy in the value's gold: the range machine's fonts draw the trophy character in
    // colour or as an empty box.
    auto* trophy = new QLabel(m_body);
    trophy->setObjectName(QStringLiteral("championHoldSign"));
    trophy->setPixmap(shell::kitIcon(shell::KitIcon::trophy, QColor(0xFF, 0xC1, 0x07), 18).pixmap(18, 18));
    auto* title = new QLabel(QStringLiteral("Champion Hold"), m_body);
    title->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    m_valueLabel = new QLabel(m_body);
    m_valueLabel->setObjectName(QStringLiteral("championHoldValue"));
    m_valueLabel->setStyleSheet(QStringLiteral("color: #FFC107; font-weight: bold;"));
    head->addWidget(trophy);
    head->addWidget(title, 1);
    head->addWidget(m_valueLabel);
    column->addLayout(head);
    auto* explain = new QLabel(QStringLiteral("TV freezes the duel view for this long before the result board."), m_body);
    explain->setWordWrap(true);
    explain->setStyleSheet(QStringLiteral("color: #8B949E; font-size: 11px;"));
    column->addWidget(explain);
    m_slider = new QSlider(Qt::Horizontal, m_body);
    m_slider->setObjectName(QStringLiteral("championHoldSlider"));
    m_slider->setRange(0, kMaxSeconds);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    column->addWidget(m_slider);
    m_body->setVisible(false);
    // Moves before loading are ignored, and so is a value the card already has; other changes are
    // stored.
    connect(m_slider, &QSlider::valueChanged, this, [this](int seconds) {
        if (m_loaded && seconds != m_value) {
            choose(seconds);
        }
    });
    load();
}

// Zero reads "Off", 6 reads "6s".
QString ChampionHoldCard::valueText() const
{
    return m_value == 0 ? QStringLiteral("Off") : QString::number(m_value) + QStringLiteral("s");
}

void ChampionHoldCard::showValue()
{
    m_valueLabel->setText(valueText());
    if (m_slider->value() != m_value) {
        // Without the blocker, setting the slider from code would emit valueChanged as if the
        // officer had moved it.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(m_value);
    }
}

QCoro::Task<> ChampionHoldCard::load()
{
    QPointer<ChampionHoldCard> self(this);
    // Stays in force when there are no settings or reading them fails, so the card becomes usable
    // either way.
    int loaded = kDefaultSeconds;
    if (m_settings) {
        try {
            const shell::AppSettings settings = co_await m_settings->loadAppSettings();
            // A stored value outside the slider's range is pulled in: 40 loads as 15, -3 as 0.
            loaded = std::clamp(settings.finalsChampionHoldSeconds, 0, kMaxSeconds);
        } catch (const std::exception& e) {
            debugLog("Finals", QStringLiteral("champion hold load failed: ") + QString::fromUtf8(e.what()));
        }
    }
    // The card may have gone during the wait; its members must not be touched before this check.
    if (!self) {
        co_return;
    }
    m_value = loaded;
    m_loaded = true;
    m_body->setVisible(true);
    showValue();
}

QCoro::Task<> ChampionHoldCard::choose(int seconds)
{
    QPointer<ChampionHoldCard> self(this);
    const int held = std::clamp(seconds, 0, kMaxSeconds);
    // Shown before the write, so the label does not lag behind the slider. If the write fails, the
    // card keeps this value while the process-wide hold stays as it was.
    m_value = held;
    showValue();
    if (!m_settings) {
        co_return;
    }
    bool stored = false;
    try {
        stored = co_await m_settings->setFinalsChampionHoldSeconds(held);
    } catch (const std::exception&) {
        stored = false;
    }
    // The next board carries the hold only once it is stored.
    if (stored) {
        shell::setFinalsChampionHoldSeconds(held);
    }
}

} // namespace tarvex::range::finals_ui

#include "moc_champion_hold_card.cpp"
