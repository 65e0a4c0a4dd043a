/*
 * Shows a modal card for a target that cannot score the chosen event and hands the user's decision
 * back to the awaiting caller. showIncompatibleTargetDialog() validates the target's model against
 * the event, and buildContent() turns that one result into the name, model chip, message, event
 * chips and buttons. Each button ends in closeWith(), which closes the overlay with the choice as
 * an int. The coroutine, suspended on the overlay's result until then, casts that int back to the
 * enum. An empty optional means that no dialog opened or that it ended without a choice.
 */
#include "target/ui/connection/incompatible_target_dialog.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "target/device_detection.h"
#include "target/device_validation_result.h"
#include "target/target_model.h"
#include "target/ui/connection/connection_icon.h"
#include "target/ui/connection/connection_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::target
{

namespace
{

const QColor kIncompatibleText(0x42, 0x42, 0x42);
const QColor kSuggestionSlate(0x37, 0x41, 0x51);

// The choice travels as a plain int, changeEvent as 0 and disconnect as 1, and is cast back at the
// end of showIncompatibleTargetDialog(). Both ends must keep the same encoding. A click that comes
// after the overlay is gone does nothing.
void closeWith(const QPointer<shell::ModalOverlay>& overlay, IncompatibleTargetChoice choice)
{
    if (overlay) {
        overlay->close(static_cast<int>(choice));
    }
}

QWidget* modelChip(const QString& text, const QColor& colour, QWidget* parent)
{
    // The model's colour as dark as it takes to read on its own light tint over the card.
    const QColor card(0xF5, 0xF5, 0xF5);
    // This must stay equal to the alpha of 30 in the chip's background below, because face is the
    // opaque colour that this tint gives over the card, and the ink is chosen against it. A
    // channel of 0 becomes 245 * 225 / 255, rounded to 216, and a channel of 255 becomes 246.
    const double tint = 30.0 / 255.0;
    const QColor face(qRound(colour.red() * tint + card.red() * (1 - tint)),
        qRound(colour.green() * tint + card.green() * (1 - tint)), qRound(colour.blue() * tint + card.blue() * (1 - tint)));
    QLabel* chip = makeLabel(
        text, parent, shell::readableInkOn(colour, face), 12, 700, QStringLiteral("incompatibleModelChip"));
    // Appended to the label's sheet instead of replacing it, so that whatever makeLabel() put
    // there stays in force next to the chip's background and border.
    chip->setStyleSheet(chip->styleSheet()
        + QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 10px; padding: 2px 8px; }")
              .arg(cssColour(colour, 30), cssColour(colour, 140)));
    return chip;
}

QPushButton* eventChip(training::EventType event, bool suggested, QWidget* parent)
{
    auto* chip = new QPushButton(incompatibleEventShortName(event), parent);
    // The event's value name makes each chip's object name distinct, so a single chip can be
    // looked up in the dialog.
    chip->setObjectName(QStringLiteral("incompatibleEvent_") + training::valueName(event));
    chip->setCursor(Qt::PointingHandCursor);
    if (suggested) {
        chip->setIcon(connectionIcon(ConnectionIcon::star, kSuggestionSlate, 16));
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: %3; "
                                           "border-radius: 14px; padding: 5px 12px; font-weight: 700; }")
                                .arg(cssColour(kSuggestionSlate, 40), cssColour(kSuggestionSlate),
                                    cssColour(kSuggestionSlate)));
    } else {
        chip->setStyleSheet(QStringLiteral("QPushButton { background: #EEEEEE; border: 1px solid #BDBDBD; "
                                           "color: #424242; border-radius: 14px; padding: 5px 12px; }"));
    }
    return chip;
}

QWidget* buildContent(shell::ModalOverlay* overlay, const DeviceInfo& info, const DeviceValidationResult& result)
{
    // The second rule clears the background of the widgets inside the surface. The surface stays
    // white because its id selector is more specific than the plain QWidget one, and the card and
    // chips set backgrounds of their own for the same reason.
    overlay->surface()->setStyleSheet(
        QStringLiteral("QWidget#modalSurface { background-color: white; border-radius: 20px; } QWidget { "
                       "background: transparent; }"));
    const QColor modelColour = QColor::fromRgb(targetModelColor(result.model));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("incompatibleTargetDialog"));
    content->setMinimumWidth(420);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 22, 24, 14);
    layout->setSpacing(12);

    auto* title = new QHBoxLayout;
    title->addWidget(new ConnectionIconView(ConnectionIcon::warning, connection_colours::orange, 26, content));
    title->addWidget(makeLabel(QStringLiteral("Incompatible Target"), content, kIncompatibleText, 18, 700,
                         QStringLiteral("incompatibleTitle")),
        1);
    layout->addLayout(title);

    auto* card = new QWidget(content);
    card->setObjectName(QStringLiteral("incompatibleTargetCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QWidget#incompatibleTargetCard { background: #F5F5F5; border-radius: 12px; }"));
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(12, 10, 12, 10);
    cardRow->addWidget(new ConnectionIconView(ConnectionIcon::devices, modelColour, 32, card));
    auto* cardText = new QVBoxLayout;
    // A missing name and an empty one are treated alike, so the card has a title in both cases.
    const QString name = info.name && !info.name->isEmpty() ? *info.name : QStringLiteral("Unknown Target");
    cardText->addWidget(
        makeLabel(name, card, kIncompatibleText, 15, 700, QStringLiteral("incompatibleTargetName")));
    auto* chipRow = new QHBoxLayout;
    chipRow->addWidget(modelChip(targetModelDisplayName(result.model), modelColour, card));
    chipRow->addStretch(1);
    cardText->addLayout(chipRow);
    cardText->addWidget(makeLabel(deviceVersionLabel(info), card, QColor(0x61, 0x61, 0x61), 12, 400,
        QStringLiteral("incompatibleTargetVersion")));
    cardRow->addLayout(cardText, 1);
    layout->addWidget(card);

    QLabel* message = makeLabel(
        validationMessage(result), content, kIncompatibleText, 13, 400, QStringLiteral("incompatibleMessage"));
    message->setWordWrap(true);
    layout->addWidget(message);
    layout->addWidget(makeLabel(QStringLiteral("This target supports:"), content, kIncompatibleText, 13, 600));

    // The click handlers hold this guarded pointer and not the raw overlay, since a click could
    // otherwise reach an overlay that has already been destroyed.
    QPointer<shell::ModalOverlay> guard(overlay);
    auto* chips = new QVBoxLayout;
    chips->setSpacing(6);
    // Whichever chip is pressed, the dialog reports just changeEvent and not the event on the
    // chip. The suggested event is an optional: when it is empty the comparison is false for each
    // chip, so none is starred.
    for (training::EventType supported : supportedEventsOf(result.model)) {
        QPushButton* chip = eventChip(supported, result.suggestedEvent == supported, content);
        QObject::connect(chip, &QPushButton::clicked, content,
            [guard] { closeWith(guard, IncompatibleTargetChoice::changeEvent); });
        auto* row = new QHBoxLayout;
        row->addWidget(chip);
        // The stretch takes the spare width, so the chip keeps its natural size at the left and
        // does not fill the row.
        row->addStretch(1);
        chips->addLayout(row);
    }
    layout->addLayout(chips);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton* disconnect = makeTextButton(
        QStringLiteral("Disconnect"), content, shell::readableInkOn(connection_colours::blue, Qt::white),
        QStringLiteral("incompatibleDisconnect"));
    QObject::connect(disconnect, &QPushButton::clicked, content,
        [guard] { closeWith(guard, IncompatibleTargetChoice::disconnect); });
    actions->addWidget(disconnect);
    // Without a suggestion there is nothing to name on the button, so Disconnect stands alone in
    // this row. With one, the button gives the same result as the event chips.
    if (result.suggestedEvent) {
        QPushButton* use = makeFilledButton(QStringLiteral("Use ") + incompatibleEventShortName(*result.suggestedEvent),
            content, kSuggestionSlate, QStringLiteral("incompatibleUseSuggested"));
        QObject::connect(
            use, &QPushButton::clicked, content, [guard] { closeWith(guard, IncompatibleTargetChoice::changeEvent); });
        actions->addWidget(use);
    }
    layout->addLayout(actions);
    return content;
}

} // namespace

QCoro::Task<std::optional<IncompatibleTargetChoice>> showIncompatibleTargetDialog(
    QWidget* context, DeviceInfo info, training::EventType event, DeviceDetection* detection)
{
    const TargetModel model = info.targetModel();
    // Stands in when the caller passes no detection. The result is held by value, so it does not
    // matter which of the two objects produced it once validate() has returned.
    DeviceDetection ownDetection;
    const DeviceValidationResult result
        = (detection != nullptr ? detection : &ownDetection)->validate(model, event);
    // The builder captures info and result by reference. Both live in the coroutine's frame, which
    // outlasts the wait for the answer, and info is taken by value so that the frame does not
    // depend on the caller's copy.
    QPointer<shell::ModalOverlay> overlay = shell::openAppDialog(
        context, [&](shell::ModalOverlay* surface) { return buildContent(surface, info, result); }, false);
    // Without an overlay there is nothing to await. The caller gets the same empty answer as for a
    // dialog that closed without a choice and cannot tell the two apart.
    if (!overlay) {
        co_return std::nullopt;
    }
    overlay->setObjectName(QStringLiteral("incompatibleTargetOverlay"));
    const std::optional<QVariant> value = co_await overlay->result();
    if (!value) {
        co_return std::nullopt;
    }
    co_return static_cast<IncompatibleTargetChoice>(value->toInt());
}

} // namespace tarvex::target
