#pragma once

#include "target/connection/target_connection_controller.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tarvex::target
{

class ConnectionModeChip;

// The lane tablet's own connection to a target: connect straight to the
// target's access point (Direct), or pick a lane from a scan (Range, LAN);
// it connects by itself to the saved target or a single one found. A
// password-guarded card lets an operator type an address.
class TargetConnectionScreen : public QWidget
{
    Q_OBJECT

public:
    TargetConnectionScreen(TabletTargetLink& link, NetworkScan& scan, PreferenceStore& preferences,
        ManualEntryPassword& manualEntry, std::function<void()> onConnected, std::function<void()> onBack,
        QWidget* parent = nullptr);
    ~TargetConnectionScreen() override;

    TargetConnectionController& controller() { return *m_controller; }
    QString titleText() const;
    // "connecting", "direct" or "lanes".
    QString bodyKind() const;
    bool showsChip() const;
    ConnectionModeChip* chip() const { return m_chip; }
    QStringList laneTitles() const;
    QString errorCardText() const;
    bool showsAdvancedCard() const;

    // The Connection Mode dialog; a row runs changeConnectionMode.
    QCoro::Task<> openConnectionModeDialog();
    // The Advanced Access dialog, then the password check.
    QCoro::Task<> openAdvancedAccess();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* connectingView();
    QWidget* directCard();
    QWidget* lanesCard();
    QWidget* advancedCard();
    QWidget* errorCard(const QString& text);

    TargetConnectionController* m_controller;
    std::function<void()> m_onConnected;
    std::function<void()> m_onBack;
    bool m_started = false;

    QLabel* m_title;
    ConnectionModeChip* m_chip;
    QWidget* m_column;
    QVBoxLayout* m_columnLayout;
    QLineEdit* m_manualAddress;
    QLineEdit* m_manualPort;
    QWidget* m_advanced = nullptr;
    QStringList m_laneTitles;
    QString m_errorText;
    QString m_bodyKind;
};

} // namespace tarvex::target
