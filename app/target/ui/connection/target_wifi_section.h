#pragma once

#include "target/device_info.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvex::target
{

class ConnectionIconView;

// The device manager's collapsible form that sends the connected target a
// router network name and password in one command; the target then reboots
// and joins that network. Only while connected. Nothing typed is kept.
class TargetWifiSection : public QWidget
{
    Q_OBJECT

public:
    using CommandSender = std::function<void(const QString& text)>;

    // sender: empty while not connected.
    TargetWifiSection(DeviceInfoPtr info, bool connected, CommandSender sender, QWidget* parent = nullptr);

    bool isEnabledForm() const;
    bool isExpanded() const { return m_expanded; }
    bool isSending() const { return m_sending; }
    bool isPasswordHidden() const { return m_passwordHidden; }
    void toggleExpanded();
    void togglePasswordHidden();
    void sendStaWifiConfig();

    QLineEdit* ssidField() const { return m_ssid; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* sendButton() const { return m_send; }
    QLabel* statusLine() const { return m_statusLine; }
    QLabel* statusWord() const { return m_statusWord; }

Q_SIGNALS:
    // The command went out; the panel closes.
    void sent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    DeviceInfoPtr m_info;
    bool m_connected;
    CommandSender m_sender;
    bool m_expanded = false;
    bool m_sending = false;
    bool m_passwordHidden = true;

    QWidget* m_header;
    ConnectionIconView* m_headerIcon;
    QLabel* m_headerTitle;
    QLabel* m_headerSubtitle;
    ConnectionIconView* m_arrow;
    QWidget* m_form;
    QLabel* m_statusLine;
    QLabel* m_statusWord;
    QLineEdit* m_ssid;
    QLineEdit* m_password;
    QToolButton* m_eye;
    QPushButton* m_send;
};

} // namespace tarvex::target
