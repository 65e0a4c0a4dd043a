/*
 * Lets the officer pick a range type and takes the controller through its PIN to the range-use
 * chooser. A tap on a card runs its callback into choose(), which marks the card, enables the
 * button and passes the range on; continueToRange() then loads the settings, asks for the PIN,
 * saves and replaces the screen. A stored set-up takes the same path without a tap. The
 * constructor sets the controller lock, and here only a successful save clears it. The coroutines
 * can outlive the screen, so they check a guarded pointer after each wait before touching a
 * member.
 */
#include "range/lanes/ui/range_type_screen.h"

#include "platform/debug_log.h"
#include "platform/preference_store.h"
#include "range/controller/controller_service.h"
#include "range/controller/target_links.h"
#include "range/lanes/range_type_events.h"
#include "range/lanes/ui/controller_pin_dialogs.h"
#include "shell/app_settings_repository.h"
#include "shell/controller_lock.h"
#include "shell/controller_pin.h"
#include "shell/controller_session.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/own_font.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/shell_icon.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

constexpr const char* kRangeTypeTag = "RangeTypeScreen";

QLabel* rangeCardLabel(const QString& text, int pointSize, bool bold, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    shell::setOwnFont(label, font);
    label->setAlignment(Qt::AlignHCenter);
    // A style sheet colour: the theme's sheet gives every widget its light text, which a palette colour
    // does not outweigh, so the muted lines and the accent of "Selected" came out white.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    // Presses pass through the label to the card under it, which tracks press and release in its
    // own coordinates.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

QColor RangeTypeCard::accent(shell::RangeType type)
{
    // There is no default case, so a compiler can warn when a new range type is missing here. The
    // 10 m case breaks out to the last return, which also gives the function a value for anything
    // outside the enum.
    switch (type) {
    case shell::RangeType::range25m:
        return { 0xFF, 0x98, 0x00 };
    case shell::RangeType::range50m:
        return { 0xA3, 0x71, 0xF7 };
    case shell::RangeType::range10m:
        break;
    }
    return { 0x58, 0xA6, 0xFF };
}

RangeTypeCard::RangeTypeCard(
    shell::RangeType type, std::function<void(shell::RangeType)> onTap, QWidget* parent)
    : shell::TappableCard(parent)
    , m_type(type)
    , m_onTap(std::move(onTap))
    , m_selected(nullptr)
{
    const QString name = shell::toStoredName(type);
    setObjectName(QStringLiteral("rangeTypeCard_") + name);
    setMinimumSize(180, 260);
    setMaximumSize(380, 420);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(6);
    auto* symbol = new QLabel(this);
    symbol->setAlignment(Qt::AlignHCenter);
    symbol->setPixmap(shell::shellIcon(shell::ShellIcon::targetCross, accent(type), 48).pixmap(48, 48));
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(symbol);

    auto* label = rangeCardLabel(rangeLabel(type), 18, true, shell::palette::text, this);
    label->setObjectName(QStringLiteral("rangeTypeLabel"));
    layout->addWidget(label);
    // Anything that is neither 10 m nor 25 m counts as 50, so a new range type needs its own
    // branch here.
    const int metres = type == shell::RangeType::range10m ? 10 : type == shell::RangeType::range25m ? 25 : 50;
    auto* distance = rangeCardLabel(
        QString::number(metres) + QStringLiteral("m distance"), 11, false, shell::palette::textMuted, this);
    distance->setObjectName(QStringLiteral("rangeTypeDistance"));
    layout->addWidget(distance);
    layout->addSpacing(8);
    layout->addWidget(rangeCardLabel(QStringLiteral("Events:"), 10, true, shell::palette::textMuted, this));

    const QList<training::EventType> events = eventsForRangeType(type);
    // At most three events get a line of their own and the rest are counted. With four events the
    // card shows three lines and "+1 more", and eventLines() returns four entries; with three or
    // fewer there is no further line.
    for (qsizetype i = 0; i < events.size() && i < 3; ++i) {
        auto* line
            = rangeCardLabel(training::eventShortName(events[i]), 11, false, shell::palette::text, this);
        line->setObjectName(QStringLiteral("rangeTypeEvent"));
        m_eventLabels.append(line);
        layout->addWidget(line);
    }
    if (events.size() > 3) {
        auto* more = rangeCardLabel(
            QStringLiteral("+%1 more").arg(events.size() - 3), 10, false, shell::palette::textMuted, this);
        more->setObjectName(QStringLiteral("rangeTypeMore"));
        m_eventLabels.append(more);
        layout->addWidget(more);
    }
    layout->addStretch(1);
    // The kit's painted check before the word, in the accent as it reads on the chosen card's tint:
    // the range machine's fonts draw the check character in colour or as an empty box.
    m_selected = new QWidget(this);
    m_selected->setObjectName(QStringLiteral("rangeTypeSelectedRow"));
    m_selected->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The row lies on the card's tint: the theme's sheet would give a bare widget the page's face.
    m_selected->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* selectedLine = new QHBoxLayout(m_selected);
    selectedLine->setContentsMargins(0, 0, 0, 0);
    selectedLine->setSpacing(6);
    // The check's ink is worked out for this tint over the page background. Alpha 40 must stay the
    // same as the fill in paintEvent(), or the ink is matched to a face the card does not show.
    QColor tint = accent(type);
    tint.setAlpha(40);
    const QColor checkInk
        = shell::readableInkOn(accent(type), shell::shownFace(tint, shell::palette::background));
    auto* check = new QLabel(m_selected);
    check->setObjectName(QStringLiteral("rangeTypeSelectedSign"));
    check->setPixmap(shell::kitIcon(shell::KitIcon::check, checkInk, 16).pixmap(16, 16));
    // A pixmap does not tell which icon it was drawn from, so the property keeps the icon's
    // identity for code that looks the label up.
    check->setProperty("sign", static_cast<int>(shell::KitIcon::check));
    check->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* selected = rangeCardLabel(QStringLiteral("Selected"), 11, true, accent(type), m_selected);
    selected->setObjectName(QStringLiteral("rangeTypeSelected"));
    selectedLine->addStretch(1);
    selectedLine->addWidget(check);
    selectedLine->addWidget(selected);
    selectedLine->addStretch(1);
    // Hidden to match m_chosen, which starts false; setChosen() returns early on an equal value
    // and would not correct a mismatch.
    m_selected->setVisible(false);
    layout->addWidget(m_selected);
}

QStringList RangeTypeCard::eventLines() const
{
    QStringList lines;
    for (const QLabel* label : m_eventLabels) {
        lines.append(label->text());
    }
    return lines;
}

// Keeps the flag, the "Selected" row and the painted outline in step. choose() calls this on every
// card, so the early return spares the unchanged ones a repaint.
void RangeTypeCard::setChosen(bool chosen)
{
    if (m_chosen == chosen) {
        return;
    }
    m_chosen = chosen;
    m_selected->setVisible(chosen);
    update();
}

void RangeTypeCard::activate()
{
    if (m_onTap) {
        m_onTap(m_type);
    }
}

void RangeTypeCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = accent(m_type);
    if (m_chosen) {
        // The 3 pixel pen is centred on the outline, so half of it lies outside the box. Pulling
        // each side in by 1.5 keeps the whole stroke inside the widget: on a card 300 wide the box
        // runs from 1.5 to 298.5 and the stroke from 0 to 300.
        const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        QColor fill = tint;
        fill.setAlpha(40);
        painter.setPen(QPen(tint, 3));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 16, 16);
        return;
    }
    // The pressed look is drawn only here, so a card that is already chosen does not change while
    // it is held down.
    paintFrame(painter, 16, tint, m_pressed);
}

void RangeTypeCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void RangeTypeCard::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is read before it is cleared, because the release counts as a tap only if the left
    // press began on this card and the pointer is still over it. Dragging off the card before
    // letting go cancels the tap, and the repaint drops the pressed look either way.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        activate();
    }
    QWidget::mouseReleaseEvent(event);
}

RangeTypeScreen::RangeTypeScreen(std::shared_ptr<ControllerService> controller,
    std::shared_ptr<shell::AppSettingsRepository> settings, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_settings(std::move(settings))
    , m_back(new QToolButton(this))
    , m_continue(new QPushButton(QStringLiteral("CONTINUE  →"), this))
{
    setObjectName(QStringLiteral("rangeTypeScreen"));
    setAutoFillBackground(true);
    // The PIN stands between this screen and the controller; until it is given, a restart must not
    // open the controller without it.
    {
        PreferenceStore preferences;
        shell::setControllerLocked(preferences, true);
    }
    QPalette background = palette();
    background.setColor(QPalette::Window, shell::palette::background);
    setPalette(background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 24);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    m_back->setObjectName(QStringLiteral("rangeTypeBack"));
    m_back->setToolTip(QStringLiteral("Back"));
    m_back->setIcon(shell::shellIcon(shell::ShellIcon::arrowBack, Qt::white, 24));
    m_back->setAutoRaise(true);
    connect(m_back, &QToolButton::clicked, this, &RangeTypeScreen::goBack);
    header->addWidget(m_back);
    auto* question = new QLabel(QStringLiteral("What type of range are you managing?"), this);
    m_question = question;
    question->setObjectName(QStringLiteral("rangeTypeQuestion"));
    QFont questionFont = question->font();
    questionFont.setPointSize(20);
    questionFont.setBold(true);
    shell::setOwnFont(question, questionFont);
    QPalette questionPalette = question->palette();
    questionPalette.setColor(QPalette::WindowText, shell::palette::text);
    question->setPalette(questionPalette);
    header->addWidget(question, 1);
    layout->addLayout(header);

    auto* cardRow = new QHBoxLayout;
    cardRow->setSpacing(20);
    for (shell::RangeType type : allRangeTypes()) {
        // The callback holds a bare pointer to the screen. That holds up because the cards are the
        // screen's children and are destroyed with it.
        auto* card = new RangeTypeCard(
            type, [this](shell::RangeType tapped) { choose(tapped); }, this);
        m_cards.append(card);
        cardRow->addWidget(card, 1);
    }
    layout->addStretch(1);
    layout->addLayout(cardRow);
    layout->addStretch(1);

    m_continue->setObjectName(QStringLiteral("rangeTypeContinue"));
    // Stays disabled until choose() runs; without a choice continueToRange() would return at once.
    m_continue->setEnabled(false);
    m_continue->setMinimumSize(240, 48);
    m_continue->setStyleSheet(
        QStringLiteral("QPushButton { background: #58A6FF; color: #0D1117; border: none; border-radius: "
                       "12px; font-weight: bold; }")
        + shell::disabledButtonStyle());
    connect(m_continue, &QPushButton::clicked, this, [this] { continueToRange(); });
    layout->addWidget(m_continue, 0, Qt::AlignHCenter);
    // Must stay last: the coroutine runs at once up to its first real wait, and if the settings
    // are ready it goes straight on to the question, the cards and the button, which must all
    // exist by then.
    openStoredSetUp();
}

// The back button is left out, so hiding the choice does not hide the way back. The cards keep
// their chosen state while hidden.
void RangeTypeScreen::showChoice(bool shown)
{
    m_question->setVisible(shown);
    for (RangeTypeCard* card : std::as_const(m_cards)) {
        card->setVisible(shown);
    }
    m_continue->setVisible(shown);
}

QCoro::Task<void> RangeTypeScreen::openStoredSetUp()
{
    if (!m_settings) {
        co_return;
    }
    QPointer<RangeTypeScreen> self(this);
    // An own reference keeps the repository alive while the load is pending, even if the screen
    // and its member are gone by then.
    std::shared_ptr<shell::AppSettingsRepository> settingsRepo = m_settings;
    const shell::AppSettings settings = co_await settingsRepo->loadAppSettings();
    // The officer may have chosen meanwhile; that choice holds.
    if (!self || m_chosen || m_continuing) {
        co_return;
    }
    // Both the mode and a PIN that is not empty are needed. Controller mode with no PIN, or with
    // an empty one, leaves the choice on show.
    const bool setUp = settings.appMode == shell::AppMode::controller && settings.controllerPin
        && !settings.controllerPin->isEmpty();
    if (!setUp) {
        co_return;
    }
    debugLog(kRangeTypeTag, QStringLiteral("Controller set up - range type kept, asking the PIN"));
    showChoice(false);
    // Has to come before continueToRange(), which does nothing without a choice. It also passes
    // the stored range to the controller, as a tap would.
    choose(settings.rangeType);
    co_await continueToRange();
    // After a cancelled PIN or a failed save the choice appears with the stored range already
    // marked and the button enabled, so the officer can try again or pick another range.
    if (self) {
        showChoice(true);
    }
}

RangeTypeScreen::~RangeTypeScreen() = default;

// Goes through all the cards, so the earlier choice loses its mark as the new one gains it.
// Choosing the same type again leaves the cards alone but still calls the controller.
void RangeTypeScreen::choose(shell::RangeType type)
{
    m_chosen = type;
    for (RangeTypeCard* card : m_cards) {
        card->setChosen(card->rangeType() == type);
    }
    m_continue->setEnabled(true);
    if (m_controller) {
        m_controller->selectRange(type);
    }
}

QCoro::Task<void> RangeTypeScreen::continueToRange()
{
    if (!m_chosen || m_continuing || !m_settings) {
        co_return;
    }
    // Set before the first wait, so a second click on the button while the settings load or a
    // dialog is open returns at the check above. The paths that stay on this screen must clear it
    // again, or the button would stop working.
    m_continuing = true;
    QPointer<RangeTypeScreen> self(this);
    std::shared_ptr<shell::AppSettingsRepository> settingsRepo = m_settings;

    // The whole settings object is loaded and later saved back with three fields changed, so the
    // other settings keep their loaded values.
    shell::AppSettings settings = co_await settingsRepo->loadAppSettings();
    if (!self) {
        co_return;
    }
    // A missing PIN and an empty one are treated alike: both lead to setting up a new one.
    const QString stored = settings.controllerPin.value_or(QString());
    QString pinToStore;
    if (!stored.isEmpty()) {
        const std::optional<QString> kept = co_await ControllerPinEntryDialog::askStoredForm(this, stored);
        if (!self) {
            co_return;
        }
        // No value means the PIN was not given: the screen stays, nothing is saved and the lock
        // remains set.
        if (!kept) {
            m_continuing = false;
            co_return;
        }
        // This is already in stored form, so it is saved as it comes back and not salted a second
        // time.
        pinToStore = *kept;
    } else {
        const std::optional<QString> pin = co_await ControllerPinSetupDialog::ask(this);
        if (!self) {
            co_return;
        }
        if (!pin) {
            m_continuing = false;
            co_return;
        }
        pinToStore = shell::saltControllerPin(*pin);
    }

    settings.appMode = shell::AppMode::controller;
    settings.rangeType = *m_chosen;
    settings.controllerPin = pinToStore;
    bool saved = false;
    QString failure;
    // A thrown exception and a plain false end in the same place, because saved stays false in
    // both. The exception's text goes to the log only, while the officer gets the general message.
    try {
        saved = co_await settingsRepo->saveAppSettings(settings);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self) {
        co_return;
    }
    if (!saved) {
        // Moving on would leave a PIN the officer believes is set but was never stored.
        debugLog(kRangeTypeTag,
            QStringLiteral("Could not save the controller settings")
                + (failure.isEmpty() ? QString() : QStringLiteral(": ") + failure));
        if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
            messenger->showSnackBar(
                QStringLiteral("Could not save the controller settings. Please try again."),
                shell::palette::error);
        }
        m_continuing = false;
        co_return;
    }
    {
        // Unlocked only now that the PIN was given and the settings are stored; every earlier
        // return leaves the lock from the constructor in place.
        PreferenceStore preferences;
        shell::setControllerLocked(preferences, false);
    }
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        nav->replace(new shell::RangeUseChooser);
    }
}

void RangeTypeScreen::goBack()
{
    // The teardown is fetched while the navigator is at hand and kept in a local, so after
    // replace() nothing here reads a member of the screen being replaced. Without a navigator an
    // empty teardown is passed on.
    shell::ControllerTeardown teardown;
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        teardown = nav->shellRoutes().controllerTeardown;
        nav->replace(new shell::ModeSelectionScreen(nav->shellRoutes().roles));
    }
    // Nothing is saved; the controller started for this choice ends behind the door choice.
    shell::endControllerSession(std::move(teardown));
}

} // namespace tarvex::range

#include "moc_range_type_screen.cpp"
