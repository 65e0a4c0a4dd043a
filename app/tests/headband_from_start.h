#pragma once

#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/headband_panel.h"
#include "biometrics/ui/headband_scan_dialog.h"
#include "solo/views/home_screen.h"
#include "tests/support/event_loop.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>

// The solo screen's headband control as a shooter uses it, for the tests that start from the start screen.
namespace tarvex::test::headband
{

// From the solo screen's headband control through the scan dialog to a connected band.
inline bool connectFromSoloScreen(QWidget& window, tarvex::solo::HomeScreen& solo,
    tarvex::biometrics::VelorinBandService& band)
{
    QWidget* control = solo.findChild<QWidget*>(QStringLiteral("headbandControl"));
    auto* status = control != nullptr ? control->findChild<tarvex::biometrics::HoldButton*>() : nullptr;
    if (status == nullptr) {
        return false;
    }
    QTest::mouseClick(status, Qt::LeftButton);
    tarvex::biometrics::HeadbandScanDialog* dialog = nullptr;
    QPushButton* connect = nullptr;
    if (!tarvex::test::waitUntil([&] {
            dialog = window.findChild<tarvex::biometrics::HeadbandScanDialog*>();
            connect = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("headbandConnect_0")) : nullptr;
            return connect != nullptr;
        })) {
        return false;
    }
    QTest::mouseClick(connect, Qt::LeftButton);
    return tarvex::test::waitUntil([&] { return band.isBandConnected(); }, 5000)
        && tarvex::test::waitUntil([&] { return status->objectName() == QStringLiteral("headbandConnectedView"); });
}

// Opens the connected control's menu and picks one of its entries.
inline bool pickMenuEntry(tarvex::solo::HomeScreen& solo, const QString& entry)
{
    auto* panel = solo.findChild<tarvex::biometrics::HeadbandPanel*>();
    auto* status = panel != nullptr ? panel->findChild<tarvex::biometrics::HoldButton*>() : nullptr;
    if (status == nullptr) {
        return false;
    }
    QTest::mouseClick(status, Qt::LeftButton);
    if (!tarvex::test::waitUntil([&] { return panel->menu() != nullptr; })) {
        return false;
    }
    auto* action = panel->menu()->findChild<QAction*>(entry);
    if (action == nullptr) {
        return false;
    }
    panel->menu()->hide();
    action->trigger();
    return true;
}


} // namespace tarvex::test::headband
