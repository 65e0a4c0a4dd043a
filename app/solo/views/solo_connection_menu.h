#pragma once

#include "target/ui/connection/connection_status_bar.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::target
{
class StaSetupStore;
}

namespace tarvex::solo
{

class SoloConnectionHost;
class SoloMatch;
class SoloTargetLink;

// The solo screen's connection popup and what its actions open: the network
// scan, the saved targets, a typed address and the target's Wi-Fi setup.
class SoloConnectionMenu : public QObject
{
    Q_OBJECT

public:
    // staSetup may be null: no Wi-Fi setup is offered then.
    SoloConnectionMenu(SoloMatch& match, SoloTargetLink& link, PreferenceStore* preferences, QWidget* screen,
        target::StaSetupStore* staSetup);

    SoloConnectionHost& host() const { return *m_host; }
    // What the status bar shows for the link now.
    target::ConnectionStatusInputs statusInputs() const;
    bool popupOpen() const { return m_popupOpen; }

    // Opens the connection panel at the anchor (the status bar); a second call while it is open
    // does nothing.
    void openConnectionPopup(QWidget* anchor);

    QCoro::Task<> scanAndConnect();
    QCoro::Task<> openSavedTargets(QWidget* anchor);
    QCoro::Task<> typeTargetAddress(QWidget* anchor);
    QCoro::Task<> setUpTargetWifi();

private:
    QCoro::Task<> runConnectionPopup(QWidget* anchor);

    SoloMatch& m_match;
    SoloTargetLink& m_link;
    QPointer<QWidget> m_screen;
    SoloConnectionHost* m_host;
    target::StaSetupStore* m_staSetup;
    bool m_popupOpen = false;
};

} // namespace tarvex::solo
