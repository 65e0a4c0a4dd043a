#pragma once

#include "shell/ui/dark_palette.h"

#include <QObject>

namespace tarvex::shell
{

// The app-wide palette holder: one per process, created on first use and
// never disposed. Screens read their colours through it; it always hands
// out the dark palette, and nothing makes it notify today.
class PaletteNotifier : public QObject
{
    Q_OBJECT

public:
    static PaletteNotifier& instance();

    const DarkPalette& palette() const { return darkPalette; }
    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    PaletteNotifier() = default;
};

} // namespace tarvex::shell
