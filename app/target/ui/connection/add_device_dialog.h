#pragma once

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class QLabel;
class QLineEdit;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::target
{

// "Add Device Manually": the address and display name of a target the scan
// did not find. Invalid input keeps it open with the reason under the field.
class AddDeviceDialog : public QWidget
{
    Q_OBJECT

public:
    using AddAction = std::function<void(const QString& address, const QString& name)>;

    AddDeviceDialog(shell::ModalOverlay* overlay, AddAction add, QWidget* parent = nullptr);

    QLineEdit* addressField() const { return m_address; }
    QLineEdit* nameField() const { return m_name; }
    // Empty while no error is shown.
    QString errorText() const;
    void submit();

private:
    shell::ModalOverlay* m_overlay;
    AddAction m_add;
    QLineEdit* m_address;
    QLabel* m_error;
    QLineEdit* m_name;
};

QCoro::Task<> showAddDeviceDialog(QWidget* context, AddDeviceDialog::AddAction add);

} // namespace tarvex::target
