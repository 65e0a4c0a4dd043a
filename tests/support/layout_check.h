#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tarvex::test
{

// One button or label a user cannot read whole: its text wider (or taller) than the room the
// widget gives it, the widget reaching past its window, an '&' drawn as a mnemonic underline, or a
// character that no font has, drawn as an empty box; a sign in a text field that draws nothing.
struct LayoutFault {
    QString kind; // "clipped", "outside", "mnemonic", "glyph", "blank icon", "contrast", "looks enabled",
                  // "focus", "font"
    QString key; // screen, widget and kind; stable across runs, so it can be listed as known
    QString detail; // the text and the sizes, for the report
    QPointer<QWidget> widget; // the button or label
};

// The faults of every shown button and label in the window (dialogs and sheets over it included).
QList<LayoutFault> layoutFaults(QWidget& window);

// What a user of the window cannot read or reach at once: a text under 4.5 : 1 (a sign under 3 : 1)
// against what is drawn behind it ("contrast"), a disabled button drawn in the enabled orange
// ("looks enabled"), a menu item that does not read ("contrast"), and a dialog or sheet whose one
// text field is not focused as it shows ("focus"). Looks at a desktop window and at the dialogs and
// menus it opens.
QList<LayoutFault> readabilityFaults(QWidget& window);

// The texts of a dialog or sheet (a QDialog, or an overlay inside its window) that do not read
// against what it draws behind them ("contrast", "looks enabled"), whatever window it opens from and
// whatever theme the application has. It may be going away (it gets its hide event): it is judged
// as it was last shown.
QList<LayoutFault> dialogReadabilityFaults(QWidget& dialog);

// The widgets of the window whose font was given a size in code that the application's style sheet
// replaced with its own ("font"): a title or a figure drawn at the body size.
QList<LayoutFault> beatenFontFaults(QWidget& window);

// Whether a button text holds a single '&', which the style draws as an underlined shortcut.
bool showsMnemonic(const QString& text);

} // namespace tarvex::test
