#pragma once

#include "modes/challenges/trainer_certificate.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace tarvex::academy
{

// The certificate card full screen, with the shooter's photo, "Review Session", "Share",
// "Back to Academy" and a close icon. It holds nothing: the screen that shows it decides what the
// actions do; the close icon and "Back to Academy" both run the back action.
class FullCertificateView : public QWidget
{
    Q_OBJECT

public:
    FullCertificateView(const modes::TXTrainerCertificate& certificate, std::function<void()> share,
        std::function<void()> review, std::function<void()> back, QWidget* parent = nullptr);

    QPushButton* shareButton() const { return m_share; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_share = nullptr;
};

} // namespace tarvex::academy
