#pragma once

#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;

namespace tarvex::target
{

struct TypedEndpoint {
    QString address;
    int port = 10901;
};

// The training screen's "Connection Settings" popover: the target's address
// and port as typed. An empty address is refused with a line under the field;
// a port that is not a number from 1 to 65535 becomes 10901.
class ConnectionSettingsPopover : public QWidget
{
    Q_OBJECT

public:
    ConnectionSettingsPopover(const QString& host, int port, QWidget* parent = nullptr);

    QLineEdit* addressField() const { return m_address; }
    QLineEdit* portField() const { return m_port; }
    QString errorText() const;
    void submit();

Q_SIGNALS:
    void closedWith(std::optional<tarvex::target::TypedEndpoint> endpoint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_address;
    QLineEdit* m_port;
    QLabel* m_error;
};

// Opens the popover at the anchor; none when it was closed without "Connect".
QCoro::Task<std::optional<TypedEndpoint>> askConnectionSettings(QWidget* anchor, QString host, int port);

} // namespace tarvex::target
