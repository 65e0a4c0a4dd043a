#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range
{

// A PIN field: decimal digits only (anything else typed or pasted is dropped), at most 6, each shown as "•".
QLineEdit* controllerPinField(const QString& hint, const QString& objectName, QWidget* parent);

// "SET CONTROLLER PIN": a new PIN and its confirmation. Closes with the digits, or without a PIN on
// "CANCEL". A tap outside does not close it.
class ControllerPinSetupDialog : public QWidget
{
    Q_OBJECT

public:
    explicit ControllerPinSetupDialog(shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    static shell::ModalOverlay* open(QWidget* context);
    // The new PIN's digits; none when cancelled.
    static QCoro::Task<std::optional<QString>> ask(QWidget* context);

    QString errorText() const;
    // "SET PIN".
    void submit();

private:
    void showError(const QString& text);

    QPointer<shell::ModalOverlay> m_overlay;
    QLineEdit* m_pin;
    QLineEdit* m_confirm;
    QLabel* m_error;
};

// "ENTER CONTROLLER PIN": checks the typed digits against the stored value (salted, or plain digits
// of an older row). Wrong entries count towards the process-wide attempt limit. A tap outside does
// not close it.
class ControllerPinEntryDialog : public QWidget
{
    Q_OBJECT

public:
    ControllerPinEntryDialog(QString storedPin, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    static shell::ModalOverlay* open(QWidget* context, const QString& storedPin);
    // True when the right PIN was entered; false when cancelled.
    static QCoro::Task<bool> ask(QWidget* context, QString storedPin);
    // On success the value to keep: the stored one, or the typed PIN salted anew when the stored
    // value is of an older form (plain digits or the fast digest).
    static QCoro::Task<std::optional<QString>> askStoredForm(QWidget* context, QString storedPin);

    QString errorText() const;
    // "VERIFY".
    void verify();

private:
    void showError(const QString& text);

    QString m_storedPin;
    QPointer<shell::ModalOverlay> m_overlay;
    QLineEdit* m_pin;
    QLabel* m_error;
};

} // namespace tarvex::range
