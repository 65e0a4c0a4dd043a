#include "accounts/clubs/ui/club_card_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::clubs
{

namespace
{

// The account screen's text colour.
const QColor kInk(0xE5, 0xE7, 0xEB);

} // namespace

ClubCardPanel::ClubCardPanel(
    shell::KitIcon sign, const QString& heading, const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    // The sign is painted in the card's text colour beside the heading: a colour emoji kept its own.
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* signLabel = new QLabel(this);
    signLabel->setObjectName(QStringLiteral("clubCardSign"));
    signLabel->setPixmap(shell::kitIcon(sign, kInk, kSignSize).pixmap(kSignSize, kSignSize));
    signLabel->setFixedSize(kSignSize, kSignSize);
    head->addWidget(signLabel);
    auto* title = new QLabel(heading, this);
    title->setObjectName(QStringLiteral("clubCardHeading"));
    head->addWidget(title, 1);
    layout->addLayout(head);
    layout->addSpacing(8);
    m_holder = new QVBoxLayout;
    layout->addLayout(m_holder);
}

QVBoxLayout* ClubCardPanel::freshBody()
{
    if (m_body != nullptr) {
        // Out of the tree at once, so that nothing finds the old rows until they are deleted.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    // The card draws the face: the application style would paint the body as a darker band on it.
    m_body->setObjectName(QStringLiteral("clubCardBody"));
    m_body->setStyleSheet(QStringLiteral("QWidget#clubCardBody { background: transparent; }"));
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    m_holder->addWidget(m_body);
    return layout;
}

} // namespace tarvex::clubs

#include "moc_club_card_panel.cpp"
