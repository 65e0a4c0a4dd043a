#pragma once

// The colour rules below the widgets (shownFace, readableInkOn), which the face painters use too.
#include "shell/readable_ink.h"

#include <QColor>
#include <QIcon>
#include <QString>

namespace tarvex::shell
{

// The text colour for a filled face: white while it reads at 4.5 : 1 on the fill, else the theme's
// background, so a light fill (the brand orange, the success green) keeps its text readable.
QColor readableTextOn(const QColor& fill);
// The same for a face that may be see-through (a flat button, a tint): judged against the colour it
// is blended with over behind, which is what the user sees.
QColor readableTextOn(const QColor& fill, const QColor& behind);

// The style sheet of a button left on the theme's orange face: its text in the colour that reads
// there (white reads at 2.8 : 1 on the brand orange); a flat or outlined one keeps the light text.
QString primaryButtonTextStyle();

// The style sheet of a label's quiet words (a hint, a subtitle, an empty slot): the theme's muted grey
// on its dark faces and, inside a part drawn in the light theme (appThemeData), that theme's own quiet
// colour, whichever the label ends up in.
QString quietLabelStyle();

// The style sheet of a button filled with face (a red destructive answer, an orange retry) in
// whatever dialog or screen holds it: the face itself and the text that reads on it.
QString filledButtonStyle(const QColor& face);

// The toolkit's stock icon drawn in one colour, for a bar on the theme's dark face where the stock
// drawing (dark grey) all but disappears: its shape stays, its ink is the given colour.
QIcon iconInColour(const QIcon& icon, const QColor& colour);

} // namespace tarvex::shell
