/*
 * Lets the user confirm unlocking the troubleshooting tools and reports the outcome in a message
 * on the screen behind. A finished hold enters through onUnlockHoldCompleted, which asks the
 * service for the state and opens the dialog, or explains why it does not. In the dialog the
 * enable button starts a coroutine that locks the buttons, awaits the service, then closes with a
 * message or returns to idle. Widgets and service can be deleted during a wait, so both coroutines
 * hold them in QPointers that turn null.
 */
#include "shell/ui/advanced_features_dialog.h"

#include "shell/advanced_features_service.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace tarvex::shell
{

namespace
{

// The kit's painted sign in ink, side pixels square, named: the fonts drew the picture characters
// the dialog's lines led with in their own colours or as empty boxes.
QLabel* signLabel(KitIcon sign, const QColor& ink, const QString& name, QWidget* parent)
{
    // Label and picture share one side length, so the sign fills its label without scaling and
    // rows using it line up.
    const int side = AdvancedFeaturesDialog::kSignSize;
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(side, side);
    label->setPixmap(kitIcon(sign, ink, side).pixmap(side, side));
    return label;
}

// A bold heading after its sign.
QHBoxLayout* signedHeading(KitIcon sign, const QString& text, const QString& name, QWidget* parent)
{
    // The row has no parent yet: the caller must add it to a layout. The labels already belong to
    // the given parent widget, so the layout only places them.
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(signLabel(sign, appDialogColours::tileIcon, name + QStringLiteral("Sign"), parent));
    auto* heading = new QLabel(text, parent);
    heading->setObjectName(name);
    heading->setStyleSheet(QStringLiteral("font-weight: 700;"));
    row->addWidget(heading, 1);
    return row;
}

// Builds a tinted notice: the sign stays at the top left while each entry of lines becomes its own
// wrapping label beside it.
QWidget* box(
    const QString& name, const QColor& colour, KitIcon sign, const QStringList& lines, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(name);
    frame->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names this widget, which keeps the border and tint off the labels inside it. An
    // alpha of 38 out of 255 is about 15 percent, so the dialog's own background shows through,
    // while the border takes the full colour.
    frame->setStyleSheet(
        QStringLiteral("QWidget#%1 { background-color: rgba(%2, %3, %4, 38); border: 1px solid %5;"
                       " border-radius: 8px; }")
            .arg(name)
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(colour.name()));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    QLabel* icon = signLabel(sign, colour, name + QStringLiteral("Sign"), frame);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    for (const QString& line : lines) {
        auto* label = new QLabel(line, frame);
        label->setWordWrap(true);
        texts->addWidget(label);
    }
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    return frame;
}

// A feature: the kit's sign in gold where it has one, else a text character the faces draw.
QWidget* featureRow(const std::optional<KitIcon>& sign, const QString& glyph, const QString& title,
    const QString& description, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    // Exactly one branch makes the label. A row without a kit sign must pass a glyph, and a row
    // with one can leave the glyph empty because it is not read.
    QLabel* icon = nullptr;
    if (sign) {
        icon = signLabel(*sign, appDialogColours::tileIcon, QStringLiteral("advancedFeatureSign"), row);
    } else {
        icon = new QLabel(glyph, row);
        icon->setStyleSheet(QStringLiteral("color: #EEB94B; font-size: 18px;"));
        // As wide as a sign, so every row's words start in one column.
        icon->setFixedWidth(AdvancedFeaturesDialog::kSignSize);
    }
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* bold = new QLabel(title, row);
    bold->setStyleSheet(QStringLiteral("font-weight: 700;"));
    auto* text = new QLabel(description, row);
    text->setWordWrap(true);
    text->setProperty("muted", true);
    texts->addWidget(bold);
    texts->addWidget(text);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    return row;
}

// Does nothing when the screen is gone or no messenger is found for it, so callers can pass a
// pointer that became null during a wait.
void showMessage(QWidget* screen, const QString& text, const QColor& colour, int durationMs)
{
    if (screen == nullptr) {
        return;
    }
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(screen)) {
        messenger->showSnackBar(text, colour, durationMs);
    }
}

// A message led by the kit's sign, painted in the ink the bar's words take on its colour.
void showSignedMessage(QWidget* screen, const QString& text, const QColor& colour, int durationMs,
    KitIcon sign, const QString& action = {})
{
    if (screen == nullptr) {
        return;
    }
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(screen)) {
        // The sign is handed over as a function of the ink, because the messenger and not this
        // code picks the ink. The lambda copies the sign, so it does not depend on this call's
        // variables.
        messenger->showSnackBarWithPicture(
            text, colour, durationMs,
            [sign](const QColor& ink) {
                const int side = AdvancedFeaturesDialog::kMessageSignSize;
                return kitIcon(sign, ink, side).pixmap(side, side);
            },
            action);
    }
}

} // namespace

// Lays out the title, the scrolling explanation and the buttons from top to bottom. The overlay,
// service and screen are only watched through QPointers, not owned.
AdvancedFeaturesDialog::AdvancedFeaturesDialog(
    ModalOverlay* overlay, AdvancedFeaturesService& service, QWidget* screen, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_service(&service)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("advancedFeaturesDialog"));
    setMinimumWidth(480);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 16);
    outer->setSpacing(16);

    auto* titleRow = new QHBoxLayout;
    QLabel* bulb = signLabel(
        KitIcon::lightbulb, appDialogColours::tileIcon, QStringLiteral("advancedTitleSign"), this);
    auto* title = new QLabel(tr("Advanced Features Unlocked"), this);
    title->setObjectName(QStringLiteral("advancedTitle"));
    title->setProperty("role", QStringLiteral("title"));
    titleRow->addWidget(bulb);
    titleRow->addWidget(title, 1);
    outer->addLayout(titleRow);

    // Only the explanation scrolls: the title and the buttons sit in the outer layout and stay in
    // view on a low window. Horizontal scrolling is off, so long lines must wrap.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(12);

    layout->addWidget(box(QStringLiteral("advancedDiscovered"), palette::success, KitIcon::check,
        { QStringLiteral("You've discovered the hardware troubleshooting tools!") }, body));

    layout->addLayout(signedHeading(KitIcon::targetCross, QStringLiteral("UNLOCKED FEATURES:"),
        QStringLiteral("advancedUnlockedHeading"), body));
    layout->addWidget(
        featureRow(std::nullopt, QStringLiteral("\u21B6"), QStringLiteral("Shot Correction System"),
            QStringLiteral("Undo shots affected by electrical surges and hardware anomalies"), body));
    layout->addWidget(featureRow(KitIcon::chart, QString(), QStringLiteral("Advanced Analytics"),
        QStringLiteral("Hardware health monitoring and anomaly detection insights"), body));
    layout->addWidget(featureRow(KitIcon::tools, QString(), QStringLiteral("Diagnostic Tools"),
        QStringLiteral("Troubleshooting utilities for target systems"), body));

    layout->addWidget(box(QStringLiteral("advancedNotice"), palette::error, KitIcon::warning,
        { QStringLiteral("IMPORTANT NOTICE"), QStringLiteral("• FOR TRAINING & TROUBLESHOOTING ONLY"),
            QStringLiteral("• NOT for official ISSF competitions"),
            QStringLiteral("• Full audit trail maintained"), QStringLiteral("• Coach notifications enabled"),
            QStringLiteral("• Can be disabled at any time") },
        body));

    layout->addLayout(signedHeading(
        KitIcon::lightbulb, QStringLiteral("WHEN TO USE:"), QStringLiteral("advancedWhenHeading"), body));
    auto* whenText
        = new QLabel(QStringLiteral("Enable this if you're experiencing frequent incorrect scores due to "
                                    "electrical grounding issues at your shooting range."),
            body);
    whenText->setWordWrap(true);
    layout->addWidget(whenText);

    layout->addWidget(box(QStringLiteral("advancedInfo"), palette::secondary, KitIcon::info,
        { QStringLiteral("These features help address electrical surge issues but should not replace proper "
                         "hardware maintenance and grounding.") },
        body));
    // Takes up spare height, so the boxes and rows keep their natural size at the top when the
    // dialog is taller than its text.
    layout->addStretch();
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(tr("CANCEL"), this);
    m_cancel->setObjectName(QStringLiteral("advancedCancel"));
    m_cancel->setProperty("flat", true);
    // Closes with false, the counterpart of the true that a successful unlock passes. The overlay
    // is checked first because it may already be gone.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_overlay) {
            m_overlay->close(false);
        }
    });
    // The button gets no text of its own. Its tick, progress bar and words are child widgets in an
    // inner layout, which lets setBusy swap the tick for the bar.
    m_enable = new QPushButton(this);
    m_enable->setObjectName(QStringLiteral("advancedEnable"));
    auto* enableLayout = new QHBoxLayout(m_enable);
    enableLayout->setContentsMargins(16, 6, 16, 6);
    enableLayout->setSpacing(8);
    m_enableIcon = signLabel(KitIcon::check, kEnableInk, QStringLiteral("advancedEnableIcon"), m_enable);
    m_progress = new QProgressBar(m_enable);
    m_progress->setObjectName(QStringLiteral("advancedEnableProgress"));
    // A range of 0 to 0 makes Qt show a moving busy bar, as the unlock reports no percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(16, 4);
    m_progress->hide();
    m_enableText = new QLabel(m_enable);
    m_enableText->setObjectName(QStringLiteral("advancedEnableText"));
    // The disabled rule works because disabling the button also disables its child labels, so
    // setBusy need not restyle them. In the template %2 is the normal ink and %1 the greyed one.
    for (QLabel* label : { m_enableIcon, m_enableText }) {
        // Dark on the gold; while the unlock runs the button is greyed, and its words with it.
        label->setStyleSheet(
            QStringLiteral("QLabel { background: transparent; color: %2; font-weight: 600; }"
                           " QLabel:disabled { color: %1; }")
                .arg(disabledTextOn(appDialogScheme().surfaceVariant).name(), kEnableInk.name()));
        label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    // As with the labels, a press on the bar has to reach the button beneath it.
    m_progress->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    enableLayout->addWidget(m_enableIcon);
    enableLayout->addWidget(m_progress);
    enableLayout->addWidget(m_enableText);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(m_enable, &QPushButton::clicked, this, [this] { enable(); });
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_enable);
    outer->addLayout(buttons);

    // Has to come last, since it touches both buttons and all three inner widgets. It also gives
    // the enable button its first words and size.
    setBusy(false);
}

// Switches the dialog between idle and running, and is the one place that changes m_busy, so flag,
// buttons and words stay in step.
void AdvancedFeaturesDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_cancel->setEnabled(!busy);
    m_enable->setEnabled(!busy);
    m_enableIcon->setVisible(!busy);
    m_progress->setVisible(busy);
    m_enableText->setText(busy ? QStringLiteral("ENABLING...") : QStringLiteral("ENABLE FEATURES"));
    // The button's own text is empty, so screen readers need the name set here, again after each
    // change of words.
    m_enable->setAccessibleName(m_enableText->text());
    // Measured after the swap of words and icon, because the button's own size hint knows nothing
    // of its inner layout. Without it "ENABLING..." or "ENABLE FEATURES" could be cut off.
    m_enable->setMinimumSize(m_enable->layout()->sizeHint());
}

// Runs one unlock attempt. Success closes the dialog; a refusal or an exception leaves it open
// with its buttons working again, so the user can retry or cancel.
QCoro::Task<void> AdvancedFeaturesDialog::enable()
{
    // A second start while one is running ends here, as does a click after the service was
    // deleted.
    if (m_busy || !m_service) {
        co_return;
    }
    // These copies live in the coroutine and outlast the dialog. Members must not be read after
    // the wait until self is checked, as the dialog may have been deleted meanwhile.
    QPointer<AdvancedFeaturesDialog> self(this);
    QPointer<AdvancedFeaturesService> service = m_service;
    const QPointer<QWidget> screen = m_screen;
    setBusy(true);
    bool unlocked = false;
    std::optional<QString> error;
    // The error is only noted here and shown further down, after the check that the dialog still
    // exists.
    try {
        unlocked = co_await service->unlockAdvancedFeatures();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!self) {
        co_return;
    }
    if (error) {
        showMessage(screen, QStringLiteral("Error: ") + *error, palette::error, 4000);
    } else if (unlocked) {
        // The dialog closes before the message appears, so the message is not shown beneath an
        // open overlay. It goes to the local screen pointer, since closing may end the dialog's
        // life.
        if (m_overlay) {
            m_overlay->close(true);
        }
        showSignedMessage(screen,
            QStringLiteral("✅ Advanced features unlocked!\nCheck Settings for new options."),
            palette::success, 4000, KitIcon::check, QStringLiteral("SETTINGS"));
        // Leaves without setBusy(false), which would touch the widgets of a dialog that has just
        // been closed.
        co_return;
    } else {
        showMessage(screen, QStringLiteral("❌ Failed to unlock advanced features"), palette::error, 4000);
    }
    // Reached only after a refusal or an error.
    setBusy(false);
}

// Checks the cheap case first: with the tools already unlocked no question goes to the service and
// only the short note is shown. Otherwise the service decides between the dialog and the
// explanation.
QCoro::Task<void> onUnlockHoldCompleted(QWidget* screen, AdvancedFeaturesService& service)
{
    // Desktops have no haptic engine; the dialog or the message is the feedback.
    QPointer<QWidget> shown(screen);
    QPointer<AdvancedFeaturesService> guard(&service);
    if (!service.isUnlocked()) {
        const bool canAttempt = co_await service.canAttemptUnlock();
        // The wait may have outlived the window or the service. Past this check the plain service
        // reference can be used again, because no further wait lies between here and its next use.
        if (!shown || !guard) {
            co_return;
        }
        if (canAttempt) {
            // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
            ModalBuilder builder = [guard, shown](ModalOverlay* overlay) -> QWidget* {
                overlay->setBarrierDismissible(false);
                return new AdvancedFeaturesDialog(overlay, *guard, shown);
            };
            // Nothing is read from the dialog's result here: the dialog itself reports what
            // happened.
            co_await showAppDialog(shown, std::move(builder));
            co_return;
        }
        // Asked only after a refusal, to fill in the message. After this wait the service is no
        // longer needed, so only the screen is checked.
        const int remaining = co_await service.remainingUnlockAttempts();
        if (!shown) {
            co_return;
        }
        // The plural follows the number: 1 gives "1 attempt remaining", while 0 and 2 give
        // "attempts".
        showSignedMessage(shown,
            QStringLiteral("Too many unlock attempts. ") + QString::number(remaining)
                + QStringLiteral(" attempt") + (remaining == 1 ? QString() : QStringLiteral("s"))
                + QStringLiteral(" remaining. Try again later."),
            palette::error, 4000, KitIcon::warning);
        co_return;
    }
    showSignedMessage(shown, QStringLiteral("✅ Advanced features already unlocked"), palette::success, 2000,
        KitIcon::check);
}

} // namespace tarvex::shell

#include "moc_advanced_features_dialog.cpp"
