/*
 * Turns a code into a QR picture and shows it above the code's text, with a button that copies the
 * code and an optional caption below. The picture is made once, during construction, from the same
 * stored string that is shown and copied, so the three cannot differ.
 */
#include "accounts/clubs/ui/code_panel.h"

#include "accounts/clubs/ui/club_snack.h"
#include "accounts/clubs/ui/code_label.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/own_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <qrencode.h>

#include <memory>

namespace tarvex::clubs
{

QImage qrCodeImage(const QString& text)
{
    const QByteArray data = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that holds the bytes. It returns null
    // when it cannot encode them, and the deleter frees the symbol on each way out.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeData(static_cast<int>(data.size()),
            reinterpret_cast<const unsigned char*>(data.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!qr) {
        return {};
    }
    QImage image(qr->width, qr->width, QImage::Format_Grayscale8);
    for (int y = 0; y < qr->width; ++y) {
        // Image rows are padded to four bytes, so a 21-module row takes 24 and each row's start
        // has to be asked for.
        uchar* line = image.scanLine(y);
        for (int x = 0; x < qr->width; ++x) {
            // Only the lowest bit of a module's byte tells dark from light; the other bits carry
            // the symbol's structure and must be masked off.
            line[x] = (qr->data[y * qr->width + x] & 1) != 0 ? 0 : 255;
        }
    }
    return image;
}

// The picture is built from m_code, not from the parameter, which has been moved from by then.
// This relies on m_code being declared before m_qr.
CodePanel::CodePanel(
    QString code, std::optional<QString> caption, std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : QWidget(parent)
    , m_code(std::move(code))
    , m_actions(shell::orDesktopSystemActions(std::move(actions)))
    , m_qr(qrCodeImage(m_code))
{
    setObjectName(QStringLiteral("codePanel"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QLabel(this);
    box->setObjectName(QStringLiteral("codePanelQr"));
    // The extra 16 pixels leave a white border of 8 on each side, which the picture itself lacks.
    box->setFixedSize(180 + 16, 180 + 16);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(QStringLiteral("background: white; border-radius: 8px;"));
    // A code that could not be encoded leaves the box blank, while its text and copy button still
    // work.
    if (!m_qr.isNull()) {
        // Fast scaling keeps the module edges sharp, where smooth scaling would blur them to grey.
        // At 25 modules each is 7 or 8 pixels wide.
        box->setPixmap(
            QPixmap::fromImage(m_qr.scaled(180, 180, Qt::KeepAspectRatio, Qt::FastTransformation)));
    }
    layout->addWidget(box, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    auto* row = new QHBoxLayout;
    row->addStretch();
    // The whole code, as the dialogs that take it accept it: its first characters alone name nothing.
    // It breaks onto further lines where the dialog is narrower than the code, so it stays whole and
    // the copy button beside it in view at phone width.
    auto* shown = new CodeLabel(m_code, this);
    shown->setObjectName(QStringLiteral("codePanelText"));
    shown->setAlignment(Qt::AlignCenter);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    // Up to 8 characters are set large and spaced out; a ninth switches to 13 points without extra
    // spacing.
    const bool brief = m_code.size() <= 8;
    mono.setPointSize(brief ? 18 : 13);
    mono.setLetterSpacing(QFont::AbsoluteSpacing, brief ? 2 : 0);
    shell::setOwnFont(shown, mono);
    row->addWidget(shown, 1);
    auto* copy = new QPushButton(this);
    copy->setObjectName(QStringLiteral("codePanelCopy"));
    // A painted copy sign in the button's ink: the clipboard emoji kept colours of its own.
    copy->setIcon(shell::kitIcon(shell::KitIcon::copy, shell::appDialogColours::onSurface, 20));
    copy->setToolTip(QStringLiteral("Copy full code"));
    copy->setFlat(true);
    connect(copy, &QPushButton::clicked, this, &CodePanel::copyCode);
    row->addWidget(copy);
    row->addStretch();
    layout->addLayout(row);
    if (caption) {
        layout->addSpacing(4);
        auto* text = new QLabel(*caption, this);
        text->setObjectName(QStringLiteral("codePanelCaption"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        QFont small = text->font();
        small.setPointSize(12);
        text->setStyleSheet(QStringLiteral("color: #8B93A1;"));
        shell::setOwnFont(text, small);
        layout->addWidget(text);
    }
}

void CodePanel::copyCode()
{
    // Copies the stored code, so the line breaks of the label never reach the clipboard.
    m_actions->setClipboardText(m_code);
    showClubSnack(shell::SnackBarMessenger::of(this), QStringLiteral("Code copied"));
}

} // namespace tarvex::clubs

#include "moc_code_panel.cpp"
