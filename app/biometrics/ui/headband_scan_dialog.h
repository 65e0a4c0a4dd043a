#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::biometrics
{

class VelorinBandService;

// The signal strength of one found band as one to four bars in their colour.
class SignalBars : public QWidget
{
    Q_OBJECT

public:
    explicit SignalBars(int rssi, QWidget* parent = nullptr);

    int bars() const { return m_bars; }
    QColor colour() const { return m_colour; }
    QSize sizeHint() const override { return { 18, 14 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_bars;
    QColor m_colour;
};

// Where the user finds a band and connects to it: a scan starts as the dialog
// opens, the bands found are listed with their signal, and the one picked is
// connected. It closes with true only after a connect from here succeeded.
// Everything it shows follows the service's state and found bands.
class HeadbandScanDialog : public QWidget
{
    Q_OBJECT

public:
    // Sized for a screen of the given size.
    HeadbandScanDialog(
        VelorinBandService& service, shell::ModalOverlay* overlay, QSize screen, QWidget* parent = nullptr);
    ~HeadbandScanDialog() override;

    bool isConnecting() const { return m_connecting; }

private:
    void rebuildBody();
    void connectTo(int index);
    QCoro::Task<> runConnect(int index);
    void closeWith(bool connected);
    QWidget* scanningView();
    QWidget* emptyView();
    QWidget* bandList();

    VelorinBandService& m_service;
    QPointer<shell::ModalOverlay> m_overlay;
    QVariantAnimation m_pulse;
    bool m_connecting = false;
    std::optional<QString> m_connectingId;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_pulseCircle = nullptr;
    QLabel* m_message = nullptr;
    bool m_closed = false;
};

// Shows the scan dialog as a modal that a tap outside does not close; true only after a connect from it.
QCoro::Task<bool> showHeadbandScanDialog(QWidget* context, VelorinBandService& service);

} // namespace tarvex::biometrics
