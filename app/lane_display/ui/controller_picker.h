#pragma once

#include "lane_display/controller_listing.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tarvex::lane_display
{

// The panel that lists the controllers found on the network, each with CONNECT, offers a rescan and
// takes a typed address. It connects nothing itself: its owner listens to the three signals.
class ControllerPicker : public QWidget
{
    Q_OBJECT

public:
    explicit ControllerPicker(QWidget* parent = nullptr);

    // Rebuilds the cards; the owner's list is not changed.
    void setListings(const QList<ControllerListing>& listings);
    void setLastUsedHost(const std::optional<QString>& host);

    // The cards as shown, in order.
    const QList<ControllerListing>& shownListings() const { return m_shown; }
    bool manualEntryShown() const { return m_manualShown; }
    const QString& errorText() const { return m_error; }

    void toggleManualEntry();
    // Checks the typed address: hands it over, or shows the error under the field.
    void submitManualAddress();

Q_SIGNALS:
    void connectRequested(const tarvex::lane_display::ControllerListing& listing);
    void rescanRequested();
    void manualAddressEntered(const QString& address);

private:
    void rebuildCards();
    QWidget* card(const ControllerListing& listing);

    QList<ControllerListing> m_listings;
    QList<ControllerListing> m_shown;
    std::optional<QString> m_lastUsedHost;
    bool m_manualShown = false;
    QString m_error;
    QVBoxLayout* m_cards = nullptr;
    QWidget* m_manualRow = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_errorLabel = nullptr;
};

} // namespace tarvex::lane_display
