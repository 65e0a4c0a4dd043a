#pragma once

#include <QString>
#include <QWidget>

#include <QCoroTask>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::clubs
{

class SyncConsentService;

// The athlete's, or for a minor a guardian's, consent to share the athlete's data with the club.
// A write the database refuses leaves the dialog open with its buttons back and a line saying so.
class ConsentDialog : public QWidget
{
    Q_OBJECT

public:
    ConsentDialog(shell::ModalOverlay* overlay, bool minor, const QString& name, QString profileId,
        SyncConsentService& consents, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }

private:
    void refresh();
    QCoro::Task<> confirm();

    shell::ModalOverlay* m_overlay;
    bool m_minor;
    QString m_profileId;
    SyncConsentService& m_consents;
    bool m_busy = false;
    QCheckBox* m_consented;
    QLineEdit* m_guardian = nullptr;
    QLineEdit* m_relation = nullptr;
    QLabel* m_failure;
    QPushButton* m_notNow;
    QPushButton* m_confirm;
};

// True only when the consent was written; "Not now" gives false. A tap outside does not close it.
QCoro::Task<bool> showConsentDialog(
    QWidget* context, bool minor, QString name, QString profileId, SyncConsentService& consents);

} // namespace tarvex::clubs
