#pragma once

#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QString>

class QLabel;
class QSlider;
class QWidget;

namespace tarvex::solo
{

// The solo screen's panels in the application's dark palette, plus the few
// colours only they use.
namespace soloColours
{
inline const QColor& background = shell::palette::background;
inline const QColor& surface = shell::palette::card;
inline const QColor& raised = shell::palette::border;
inline const QColor& muted = shell::palette::textMuted;
inline const QColor text { 0xFF, 0xFF, 0xFF };
inline const QColor& blue = shell::palette::secondary;
inline const QColor& green = shell::palette::success;
inline const QColor& red = shell::palette::error;
inline const QColor orange { 0xFF, 0x98, 0x00 };
inline const QColor amber { 0xFF, 0xC1, 0x07 };
} // namespace soloColours

// A label with its own font and colour (an application style sheet would
// override a plain font and palette).
QLabel* styledLabel(const QString& text, double pixelSize, int weight, const QColor& colour, QWidget* parent,
    const QString& objectName = {});
void styleLabel(QLabel* label, double pixelSize, int weight, const QColor& colour, bool italic = false);
// A label showing the kit's painted sign, side pixels square, in colour: the range machine's fonts
// draw picture characters in the colour face's own colours or as empty boxes.
QLabel* signLabel(
    shell::KitIcon sign, int side, const QColor& colour, QWidget* parent, const QString& objectName = {});
// A zoom slider that reads on the dark panels: a light track, the part up to the handle and the
// handle in blue. The style's own drew a dark handle on a dark track, hard to find.
void styleZoomSlider(QSlider* slider);
// An overlay that dims the shooting view (black at dimAlpha) and lays its centred words on a dark
// card of their own: over a light paper target the dimmed face is a mid grey, on which orange and
// grey words read at 3 : 1 or less.
void paintDimmedWithCard(QWidget& overlay, int dimAlpha);
// "rgba(r, g, b, a)" for style sheets.
QString cssColour(const QColor& colour);

} // namespace tarvex::solo
