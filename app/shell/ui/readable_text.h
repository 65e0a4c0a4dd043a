#pragma once

// The colour rules below the widgets (shownFace, readableInkOn), which the face painters use too.
#include "shell/readable_ink.h"
#include "shell/ui/dark_theme.h"

#include <QColor>
#include <QString>

class QWidget;

namespace tarvex::shell
{

// The text colour for a filled face: white while it reads at 4.5 : 1 on the fill, else the theme's
// background, so a light fill (the brand orange, the success green) keeps its text readable; on a
// mid tone where neither reads at 4.5 : 1 (an amber such as #B26A00), black, which always does there.
QColor readableTextOn(const QColor& fill);
// The same for a face that may be see-through (a flat button, a tint): judged against the colour it
// is blended with over behind, which is what the user sees.
QColor readableTextOn(const QColor& fill, const QColor& behind);

// The opacity to draw a faded part with (a closed mode, a locked level, a tile that cannot be
// chosen) whose words are in ink on face, laid over behind (a see-through part: its face is what
// lies behind): the wanted one, or as little more as it takes for the faded words to read at
// 4.5 : 1, so the part still looks faded and what it says is read.
double readableFadeOpacity(const QColor& ink, const QColor& face, const QColor& behind, double wanted);
// The same for a part as it is styled: the opacity at which the faintest words of part (its own,
// its shown labels' and buttons') read, given the face they lie on and what lies behind the part.
double readableFadeOpacity(QWidget& part, const QColor& face, const QColor& behind, double wanted);

// The style sheet of a button left on the theme's orange face: its text in the colour that reads
// there (white reads at 2.8 : 1 on the brand orange); a flat or outlined one keeps the light text.
QString primaryButtonTextStyle();

// The style sheet of a label's quiet words (a hint, a subtitle, an empty slot): the theme's muted grey
// on its dark faces and, inside a part drawn in the light theme (appThemeData), that theme's own quiet
// colour, whichever the label ends up in.
QString quietLabelStyle();

// The style sheet of a button filled with face (a red destructive answer, an orange retry) in
// whatever dialog or screen holds it: the face itself and the text that reads on it; disabled, the
// theme's grey face and disabled words.
QString filledButtonStyle(const QColor& face);

// The style sheet rule of a disabled button for a screen whose own style sheet gives its buttons a
// face: the grey face (the theme's disabled one unless given) and the disabled words, lightened as
// little as it takes to read at 4.5 : 1 there, so a closed control looks closed and still reads.
QString disabledButtonStyle(const QColor& face = palette::border);
// The colour of a disabled control's words on face: the theme's disabled grey where it reads.
QColor disabledTextOn(const QColor& face);

} // namespace tarvex::shell
