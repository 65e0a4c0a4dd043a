/*
 * Builds a full-screen page around one certificate: a close icon on top, then a scroll area
 * holding the card, the review button and a row with share and back. The constructor does all the
 * work and wires each control to a callback the caller passed in, so a click goes straight from
 * the button to that function. The only thing the class keeps is the share button's pointer. The
 * dark gradient comes from paintEvent, and the scroll area is made transparent so that it shows
 * through.
 */
#include "modes/academy/ui/certificate_full_view.h"

#include "modes/academy/ui/certificate_card.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::academy
{

namespace
{

// The ink colours only the sign; the caption gets its colour from the style string, so a caller
// has to pass the same colour in both places for them to match. Without a sign the ink is ignored.
QPushButton* fullViewButton(const QString& text, const QString& style, QWidget* parent, const QString& name,
    std::function<void()> action, std::optional<shell::KitIcon> sign = std::nullopt, const QColor& ink = {})
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setStyleSheet(style);
    if (sign) {
        // The kit's painted sign in the caption's ink beside the caption.
        button->setIcon(shell::kitIcon(*sign, ink, 20));
        button->setIconSize(QSize(20, 20));
    }
    // The action is moved into the connection, which lives as long as the button and the parent
    // do. An empty function is allowed and makes the click do nothing.
    QObject::connect(button, &QPushButton::clicked, parent, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    return button;
}

} // namespace

FullCertificateView::FullCertificateView(const modes::TXTrainerCertificate& certificate,
    std::function<void()> share, std::function<void()> review, std::function<void()> back, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("full_certificate_view"));
    const QString colour = certificateStageColour(certificate.stage).name();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);

    auto* top = new QHBoxLayout;
    top->addStretch(1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("certificate_close"));
    // The kit's painted cross in white: the range machine's fonts draw the character in colour or
    // as an empty box.
    close->setIcon(shell::kitIcon(shell::KitIcon::close, Qt::white, 22));
    close->setIconSize(QSize(22, 22));
    close->setToolTip(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setStyleSheet(QStringLiteral("border: none;"));
    // The callback is copied here, not moved, because the back button below needs it as well.
    connect(close, &QToolButton::clicked, this, [back] {
        if (back) {
            back();
        }
    });
    top->addWidget(close);
    column->addLayout(top);

    auto* scroll = new QScrollArea(this);
    // Lets the body grow to the size of the viewport; without this it would keep its own size hint
    // and the closing stretch would have no room to fill.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The rule has no selector, so it also reaches the widgets inside the scroll area. A child
    // that needs a background has to set its own, as the review button does.
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* body = new QWidget(scroll);
    auto* inner = new QVBoxLayout(body);
    inner->addWidget(new CertificateCard(certificate, CertificateCard::Layout::full, body));
    const QString outlined
        = QStringLiteral("color: white; border: 1px solid white; border-radius: 8px; padding: 10px;");
    const QColor reviewInk = shell::readableTextOn(certificateStageColour(certificate.stage));
    // Both arguments go into one arg call: %1 is the stage colour for the background and %2 the
    // ink, although %2 comes first in the string.
    inner->addWidget(fullViewButton(QStringLiteral("Review Session"),
        QStringLiteral("color: %2; background: %1; border-radius: 8px; padding: 12px; font-weight: bold;")
            .arg(colour, reviewInk.name()),
        body, QStringLiteral("certificate_review"), std::move(review), shell::KitIcon::chart, reviewInk));
    // Share and back have the same stretch factor, so they divide the row evenly.
    auto* row = new QHBoxLayout;
    m_share = fullViewButton(QStringLiteral("Share"), outlined, body, QStringLiteral("certificate_share"),
        std::move(share), shell::KitIcon::share, Qt::white);
    row->addWidget(m_share, 1);
    row->addWidget(fullViewButton(QStringLiteral("← Back to Academy"), outlined, body,
                       QStringLiteral("certificate_back"), back),
        1);
    inner->addLayout(row);
    inner->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

// The gradient runs from the top edge to the current height and is rebuilt on each paint, so it
// follows a resize without any stored state.
void FullCertificateView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(QStringLiteral("#0F172A")));
    background.setColorAt(1, QColor(QStringLiteral("#1E293B")));
    painter.fillRect(rect(), background);
}

} // namespace tarvex::academy

#include "moc_certificate_full_view.cpp"
