/*
 * Gives dialogs their dark look and opens them as modal overlays. One colour scheme feeds both the
 * palette and the style sheet, and themedDialogOverlay() puts both on the overlay's surface before
 * there is any content. openAppDialog() hands the open overlay straight back, while
 * showAppDialog() is a coroutine that waits for the overlay's result.
 */
#include "shell/ui/app_dialog.h"

#include "shell/ui/readable_text.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace tarvex::shell
{

namespace
{

// The toolkit's default seed, for a dark theme with "otherwise default values".
const QColor kDefaultSeed { 0x67, 0x50, 0xA4 };

QString hex(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

} // namespace

// Roles not replaced here, such as onPrimary, surfaceVariant and outline, stay as derived from the
// seed, and the style sheet uses them too.
ColorScheme appDialogScheme()
{
    ColorScheme scheme = ColorScheme::fromSeed(kDefaultSeed, true);
    scheme.primary = appDialogColours::primary;
    scheme.surface = appDialogColours::surface;
    scheme.onSurface = appDialogColours::onSurface;
    scheme.onSurfaceVariant = appDialogColours::onSurfaceVariant;
    return scheme;
}

// Serves what is drawn from palette roles, such as placeholder text, for which the style sheet has
// no rule.
QPalette appDialogPalette()
{
    const ColorScheme c = appDialogScheme();
    QPalette p;
    p.setColor(QPalette::Window, appDialogColours::background);
    p.setColor(QPalette::WindowText, c.onSurface);
    p.setColor(QPalette::Base, c.surface);
    p.setColor(QPalette::Text, c.onSurface);
    p.setColor(QPalette::PlaceholderText, c.onSurfaceVariant);
    p.setColor(QPalette::Button, c.primary);
    p.setColor(QPalette::ButtonText, c.onPrimary);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::Link, c.primary);
    return p;
}

// A disabled button is drawn as one: the field face and the disabled grey that reads on it (the muted
// text read at 2.9 : 1 there), not the gold that says it
// can be pressed. A choice chip not chosen is outlined, so the chosen one stands out as gold.
QString appDialogStyleSheet()
{
    const ColorScheme c = appDialogScheme();
    // The first arg() call fills %1 to %9 in the order of its arguments, and the second fills %10,
    // the one marker left; a new colour must keep both in step. Among rules of equal weight the
    // later one wins, so the flat, checkable and listTile rules have to follow the general button
    // rules. The id selector outranks the plain QWidget rule, which is why the surface keeps its
    // background while other widgets turn transparent.
    return QStringLiteral(R"(
QWidget#modalSurface { background-color: %1; border-radius: 28px; }
QWidget { background-color: transparent; color: %2; }
QLabel { background: transparent; color: %2; }
QLabel[role="title"], QLabel[role="headlineSmall"] { font-size: 22px; font-weight: 600; }
QLabel[muted="true"] { color: %3; }
QPushButton { background-color: %4; color: %5; border: none; border-radius: 20px; padding: 8px 20px; font-weight: 600; }
QPushButton:disabled { background-color: %8; color: %10; }
QPushButton[flat="true"] { background-color: transparent; color: %6; }
QPushButton[flat="true"]:hover { background-color: rgba(210, 153, 34, 30); }
QPushButton[flat="true"]:disabled { background-color: transparent; color: %3; }
QPushButton[checkable="true"]:!checked { background-color: transparent; color: %2; border: 1px solid %9; }
QPushButton[checkable="true"]:!checked:disabled { color: %3; }
QPushButton[listTile="true"] { background-color: transparent; color: %7; text-align: left; border-radius: 0px; padding: 12px 24px; font-weight: 400; }
QPushButton[listTile="true"]:hover { background-color: rgba(229, 231, 235, 20); }
QListView, QListWidget { background-color: transparent; color: %7; border: none; }
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QComboBox {
    background-color: %8; border: 1px solid %9; border-radius: 8px; padding: 6px; color: %2; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QComboBox:focus { border: 2px solid %4; }
)")
        .arg(hex(appDialogColours::background), hex(c.onSurface), hex(c.onSurfaceVariant), hex(c.primary),
            hex(c.onPrimary), hex(appDialogColours::textButton), hex(appDialogColours::tileText),
            hex(c.surfaceVariant), hex(c.outline))
        .arg(hex(disabledTextOn(c.surfaceVariant)));
}

namespace
{

ModalOverlay* themedDialogOverlay(QWidget* context, bool dismissible)
{
    auto* overlay = new ModalOverlay(context, ModalOverlay::Kind::dialog);
    // A plain QWidget subclass paints a style sheet background only with this attribute set.
    overlay->surface()->setAttribute(Qt::WA_StyledBackground, true);
    overlay->surface()->setPalette(appDialogPalette());
    overlay->surface()->setStyleSheet(appDialogStyleSheet());
    overlay->setBarrierDismissible(dismissible);
    return overlay;
}

} // namespace

ModalOverlay* openAppDialog(QWidget* context, const ModalBuilder& builder, bool dismissible)
{
    if (context == nullptr) {
        return nullptr;
    }
    ModalOverlay* overlay = themedDialogOverlay(context, dismissible);
    // The builder runs before the overlay opens; without a builder the content is null.
    overlay->setContent(builder ? builder(overlay) : nullptr);
    overlay->open();
    return overlay;
}

// The new layout installs itself on the content, so the content must not have a layout yet.
QVBoxLayout* appDialogColumn(QWidget* content)
{
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 16);
    return column;
}

void focusAppDialogContent(ModalOverlay* overlay)
{
    if (overlay == nullptr) {
        return;
    }
    QPointer<ModalOverlay> shown(overlay);
    // The zero timer waits for the next pass of the event loop. With the overlay as its context it
    // is dropped if the overlay goes first. A lone text field is preferred, so the user can type
    // at once; otherwise the content itself takes the focus.
    QTimer::singleShot(0, overlay, [shown] {
        if (shown && shown->content() != nullptr) {
            QWidget* field = ModalOverlay::loneTextField(shown->content());
            (field != nullptr ? field : shown->content())->setFocus(Qt::PopupFocusReason);
        }
    });
}

// The builder is taken by value so that the coroutine keeps its own copy; the raw context is used
// only before the first suspension.
QCoro::Task<std::optional<QVariant>> showAppDialog(QWidget* context, ModalBuilder builder)
{
    if (context == nullptr) {
        co_return std::nullopt;
    }
    QPointer<ModalOverlay> overlay = themedDialogOverlay(context, true);
    overlay->setContent(builder ? builder(overlay) : nullptr);
    // The builder is given the overlay and can finish it while still building, in which case
    // nothing is opened.
    if (!overlay || overlay->isFinished()) {
        co_return std::nullopt;
    }
    overlay->open();
    co_return co_await overlay->result();
}

} // namespace tarvex::shell
