/*
 * Builds a page with two stacked bodies, a busy spinner and the scrolling settings, and switches
 * to the settings once the stored value has been read. The read starts with the first show, not in
 * the constructor. From then on each toggle of the switch goes straight to the preference store,
 * so there is no save step. The explanatory texts are fixed and do not follow the switch.
 */
#include "players/ui/player_pin_settings_screen.h"

#include "platform/preference_store.h"
#include "players/player_preference_lookups.h"
#include "players/ui/player_dialog_frame.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/navigator.h"
#include "shell/ui/shell_icon.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::players
{

namespace
{

QLabel* pinHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 18px;"));
    return label;
}

// Returns the card for the caller's layout and, through inside, the layout that takes its
// contents. The style rule selects by object name, so background and border stay on the card and
// are not inherited by the widgets within it.
QWidget* pinCard(QWidget* parent, QVBoxLayout*& inside)
{
    auto* card = new QWidget(parent);
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setObjectName(QStringLiteral("pinSettingsCard"));
    card->setStyleSheet(QStringLiteral("QWidget#pinSettingsCard { background-color: %1; border: 1px solid %2;"
                                       " border-radius: 12px; }")
                            .arg(shell::palette::card.name(), shell::palette::border.name()));
    inside = new QVBoxLayout(card);
    inside->setContentsMargins(16, 14, 16, 14);
    inside->setSpacing(6);
    return card;
}

QLabel* greyLine(const QString& text, QWidget* parent, const QString& name = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::textMuted.name()));
    return label;
}

} // namespace

// A null store is replaced by a default-constructed one, so load() and setRequirePin() can
// dereference m_preferences without a check.
PlayerPinSettingsScreen::PlayerPinSettingsScreen(std::shared_ptr<PreferenceStore> preferences, QWidget* parent)
    : QWidget(parent)
    , m_preferences(preferences ? std::move(preferences) : std::make_shared<PreferenceStore>())
{
    setObjectName(QStringLiteral("playerPinSettingsScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("pinSettingsBack"));
    back->setIcon(shell::shellIcon(shell::ShellIcon::arrowBack, Qt::white, 24));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [this] {
        // Looked up at the click, so a page without a navigator still works; its back button then
        // does nothing.
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    bar->addWidget(back);
    auto* title = new QLabel(QStringLiteral("Security Settings"), this);
    title->setObjectName(QStringLiteral("pinSettingsTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 20px;"));
    bar->addWidget(title, 1);
    root->addLayout(bar);

    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingLayout = new QVBoxLayout(loading);
    auto* spinner = new QProgressBar(loading);
    // A range from 0 to 0 makes QProgressBar show a busy animation instead of a share done.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(160);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    // Added first, so it has index 0 and is what the stack shows until load() selects index 1.
    // Adding a page before it would break that fixed index.
    m_body->addWidget(loading);

    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget(scroll);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 16, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(pinHeading(QStringLiteral("Player PIN Settings"), column));
    QVBoxLayout* switchCard = nullptr;
    layout->addWidget(pinCard(column, switchCard));
    m_switch = new QCheckBox(QStringLiteral("Require PIN for Match Entry"), column);
    m_switch->setObjectName(QStringLiteral("requirePinSwitch"));
    switchCard->addWidget(m_switch);
    switchCard->addWidget(
        greyLine(QStringLiteral("When disabled, players can start matches without PIN verification"), column,
            QStringLiteral("requirePinSubtitle")));
    // The kit's painted warning before the rule the switch leaves alone.
    auto* alwaysLine = new QHBoxLayout;
    alwaysLine->setSpacing(6);
    alwaysLine->addWidget(playerSignLabel(shell::KitIcon::warning, shell::palette::textMuted,
                              kWarningSignSize, QStringLiteral("requirePinWarningSign"), column),
        0, Qt::AlignTop);
    // Stretch 1 gives the text the rest of the row, so it wraps beside the sign, which stays at
    // the top.
    alwaysLine->addWidget(greyLine(QStringLiteral("Edit/Delete/Training operations always require PIN"),
                              column, QStringLiteral("requirePinWarning")),
        1);
    switchCard->addLayout(alwaysLine);
    // toggled is also emitted when code changes the box, not only on a tap, so load() has to
    // silence it.
    connect(m_switch, &QCheckBox::toggled, this, [this](bool on) { setRequirePin(on); });

    layout->addWidget(pinHeading(QStringLiteral("Security Information"), column));
    QVBoxLayout* info = nullptr;
    layout->addWidget(pinCard(column, info));
    auto* protection = new QLabel(QStringLiteral("PIN Protection:"), column);
    protection->setStyleSheet(QStringLiteral("font-weight: 700;"));
    info->addWidget(protection);
    info->addWidget(greyLine(QStringLiteral("• All players must have a 4-digit PIN for security"), column));
    QLabel* always = greyLine(QStringLiteral("• Edit and Delete operations ALWAYS require PIN verification"), column,
        QStringLiteral("pinRuleAlways"));
    // Appended to the sheet greyLine() has set, because setStyleSheet() replaces the old one and
    // the grey would be lost.
    always->setStyleSheet(always->styleSheet() + QStringLiteral(" font-weight: 600;"));
    info->addWidget(always);
    info->addWidget(greyLine(QStringLiteral("• Match entry PIN can be disabled for convenience on personal devices"), column));
    info->addWidget(greyLine(QStringLiteral("• Export operations require PIN verification while match entry PIN is on"),
        column, QStringLiteral("pinRuleExport")));
    auto* note = new QLabel(
        QStringLiteral("Note: PIN security cannot be disabled for profile modifications to ensure data protection."), column);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1; font-style: italic;").arg(shell::palette::error.name()));
    info->addWidget(note);
    layout->addStretch(1);
    scroll->setWidget(column);
    m_body->addWidget(scroll);
    root->addWidget(m_body, 1);
}

// Qt sends a show event each time the page becomes visible again. m_started limits the read to the
// first one, so coming back neither reloads nor resets the switch.
void PlayerPinSettingsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        load();
    }
}

QCoro::Task<> PlayerPinSettingsScreen::load()
{
    QPointer<PlayerPinSettingsScreen> self(this);
    // This copy keeps the store alive during the wait even if the page is destroyed with its own
    // pointer; self then tells whether the members may still be touched.
    std::shared_ptr<PreferenceStore> preferences = m_preferences;
    const bool required = co_await players::isPlayerPinRequired(*preferences);
    if (!self) {
        co_return;
    }
    m_requirePin = required;
    m_loading = false;
    // The box starts unchecked, so a stored true would emit toggled(true) here and setRequirePin()
    // would write back the value just read. With signals blocked, only later changes are stored.
    m_switch->blockSignals(true);
    m_switch->setChecked(required);
    m_switch->blockSignals(false);
    m_body->setCurrentIndex(1);
}

void PlayerPinSettingsScreen::setRequirePin(bool required)
{
    // Set before the store is called, so requirePin() gives the new value at once.
    m_requirePin = required;
    players::setPlayerPinRequired(*m_preferences, required);
}

} // namespace tarvex::players

#include "moc_player_pin_settings_screen.cpp"
