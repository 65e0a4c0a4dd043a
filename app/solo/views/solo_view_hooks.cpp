/*
 * Opens the certificate only when the asking controller belongs to the screen set here and that
 * screen still exists.
 */
#include "solo/views/solo_view_hooks.h"

#include "solo/views/home_screen.h"

namespace tarvex::solo
{

void SoloViewHooks::setScreen(HomeScreen* screen)
{
    m_screen = screen;
}

void SoloViewHooks::continueToCertificate(HomeScreenController& screen)
{
    if (m_screen && &m_screen->controller() == &screen) {
        m_screen->openCertificate();
    }
}

} // namespace tarvex::solo
