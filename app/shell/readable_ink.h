#pragma once

#include <QColor>
#include <QFont>

namespace tarvex::shell
{

// The contrast ratio (1 to 21) of two opaque colours: 4.5 reads as normal text, 3 as large text.
double contrastRatio(const QColor& a, const QColor& b);

// The colour the user sees of a face that may be see-through, laid over behind.
QColor shownFace(const QColor& fill, const QColor& behind);

// A coloured text (a status, a figure in its accent) that reads at 4.5 : 1 on face: the colour
// itself when it does, else the colour taken toward white on a dark face or toward black on a light
// one, as little as it takes, so it keeps its hue.
QColor readableInkOn(const QColor& ink, const QColor& face);

// The same for a text drawn in font: a large one (24 px and over, or 18.66 px and over in bold)
// reads at 3 : 1, as a figure across a room or a title does.
QColor readableInkOn(const QColor& ink, const QColor& face, const QFont& font);

} // namespace tarvex::shell
