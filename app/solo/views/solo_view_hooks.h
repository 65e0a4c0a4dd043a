#pragma once

#include "solo/screen/solo_mode_hooks.h"

#include <QPointer>

namespace tarvex::solo
{

class HomeScreen;

// The mode hooks the screen's own views answer: leaving the match-complete card
// for the certificate (by its button or the completion flow's timer).
class SoloViewHooks : public SoloModeHooks
{
public:
    using SoloModeHooks::SoloModeHooks;

    void setScreen(HomeScreen* screen);
    void continueToCertificate(HomeScreenController& screen) override;

private:
    QPointer<HomeScreen> m_screen;
};

} // namespace tarvex::solo
