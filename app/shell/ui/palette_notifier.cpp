#include "shell/ui/palette_notifier.h"

namespace tarvex::shell
{

PaletteNotifier& PaletteNotifier::instance()
{
    // Lives as long as the process; never destroyed, so late readers stay safe.
    static PaletteNotifier* holder = new PaletteNotifier();
    return *holder;
}

} // namespace tarvex::shell

#include "moc_palette_notifier.cpp"
