#pragma once

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::clubs
{

// The QR code of the text, one pixel per module on white with no quiet zone; a null image when the
// text cannot be encoded.
QImage qrCodeImage(const QString& text);

// An invite or claim code: its QR code, the short form and a button that copies the whole code.
class CodePanel : public QWidget
{
    Q_OBJECT

public:
    // The copy goes through the actions; none: the desktop's own.
    explicit CodePanel(QString code, std::optional<QString> caption = std::nullopt,
        std::shared_ptr<shell::SystemActions> actions = nullptr, QWidget* parent = nullptr);

    const QString& code() const { return m_code; }
    const QImage& qrImage() const { return m_qr; }

    void copyCode();

private:
    QString m_code;
    std::shared_ptr<shell::SystemActions> m_actions;
    QImage m_qr;
};

} // namespace tarvex::clubs
