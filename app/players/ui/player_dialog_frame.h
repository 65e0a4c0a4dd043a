#pragma once

#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"

#include <QString>
#include <QWidget>

#include <functional>

class QColor;
class QHBoxLayout;
class QIcon;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tarvex::players
{

// Opens a dialog of the player screens over the window of context under the dark dialog theme and
// gives its overlay (finished later with the value it is closed with); null without a context.
// A dismissible dialog closes on a tap outside.
shell::ModalOverlay* openPlayerDialog(QWidget* context, const shell::ModalBuilder& builder, bool dismissible);
// Focuses the overlay's content once it is shown, also after the overlay took the focus itself.
void focusContentOnOpen(shell::ModalOverlay* overlay);
// A label with its object name and style.
QLabel* playerLabel(const QString& text, const QString& objectName, const QString& style, QWidget* parent);
// A label showing the kit's painted sign in ink, side pixels square, with its object name: the
// fonts draw the picture characters in their own colours or as empty boxes.
QLabel* playerSignLabel(
    shell::KitIcon sign, const QColor& ink, int side, const QString& objectName, QWidget* parent);
// The side of a form field's leading sign (the date of birth's calendar) and of a row's sign.
inline constexpr int kPlayerFieldSignSize = 20;
// The indeterminate busy indicator of the player screens.
QProgressBar* playerBusyRing(const QString& objectName, QWidget* parent);

// An area that runs its action on a click released inside it.
class PlayerTapArea : public QWidget
{
public:
    explicit PlayerTapArea(std::function<void()> tapped, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_tapped;
};

// A borderless icon button with its tooltip, for app bars and cards.
QToolButton* playerIconButton(const QString& tip, const QString& objectName, const QIcon& icon, QWidget* parent);

// The field under a caption of its hint's words, named after the field with "Label": a hint alone
// goes once the field holds a value, and a stored value would open unnamed.
QVBoxLayout* captionedField(QLineEdit* field, QWidget* parent);

// A button of a dialog's button row; flat ones are text buttons.
QPushButton* playerDialogButton(const QString& text, const QString& objectName, bool flat, QWidget* parent);

} // namespace tarvex::players
