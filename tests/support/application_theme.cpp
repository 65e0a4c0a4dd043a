#include "shell/ui/dark_theme.h"

#include <QApplication>
#include <QCoreApplication>

namespace tarvex::test
{

namespace
{

// Every runner with widgets draws in the application's own theme, its style, palette, style sheet
// and bundled fonts, as the running program does from its start: a dialog or sheet that a unit test
// opens on its own is then drawn, and judged by the layout watch, as a user sees it. A test of a
// screen that draws without the theme clears it itself.
void applyApplicationTheme()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        shell::applyDarkTheme(*app);
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(applyApplicationTheme)

} // namespace tarvex::test
