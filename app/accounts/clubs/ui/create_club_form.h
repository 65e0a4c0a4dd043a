#pragma once

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex::clubs
{

// The first of the creation checks that fails, as the user reads it; empty when all pass.
QString clubCreationProblem(const QString& trimmedName, const QString& pin, const QString& repeat);
// One of the admin PIN fields: four characters at most, each drawn as a dot.
QLineEdit* adminPinField(const QString& name, QWidget* parent);

// The club admin screen's place while the device holds no club: the name and the admin PIN typed
// twice, checked, then handed to the screen, which creates the club.
class CreateClubForm : public QWidget
{
    Q_OBJECT

public:
    using Create = std::function<QCoro::Task<>(QString name, QString pin)>;

    explicit CreateClubForm(Create create, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    QString error() const;

    void submit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> hand(QString name, QString pin);

    Create m_create;
    QLineEdit* m_name;
    QLineEdit* m_pin;
    QLineEdit* m_repeat;
    QLabel* m_error;
    QPushButton* m_button;
    bool m_busy = false;
};

} // namespace tarvex::clubs
