#pragma once

#include "modes/academy/certificate_texts.h"
#include "modes/challenges/trainer_certificate.h"
#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace tarvex::academy
{

// Beginner green, Amateur orange, Pro blue, Champion purple.
QColor certificateStageColour(modes::TXTrainerStage stage);

// The kit's sign a certificate type's icon is painted as: the range machine's fonts draw the picture
// characters in colour or as empty boxes.
shell::KitIcon certificateSign(CertificateIcon icon);

// One challenge certificate drawn as a card. The compact layout (dark, light text) carries the
// optional subtitle line; the full layout (light, dark text) the shooter's photo instead.
class CertificateCard : public QWidget
{
    Q_OBJECT

public:
    enum class Layout { compact, full };

    // The subtitle is shown untrimmed, and only when it is not blank.
    CertificateCard(const modes::TXTrainerCertificate& certificate, const std::optional<QString>& subtitle,
        QWidget* parent = nullptr);
    // The full layout, as the full certificate view holds it.
    CertificateCard(const modes::TXTrainerCertificate& certificate, Layout layout, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // White for the full layout, the dark grey of the compact one.
    QColor cardFace() const;
    void build(const modes::TXTrainerCertificate& certificate, const std::optional<QString>& subtitle);

    Layout m_layout;
    QColor m_colour;
};

} // namespace tarvex::academy
