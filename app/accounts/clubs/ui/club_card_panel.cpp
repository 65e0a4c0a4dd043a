#include "accounts/clubs/ui/club_card_panel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::clubs
{

ClubCardPanel::ClubCardPanel(const QString& heading, const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(new QLabel(heading, this));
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
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    m_holder->addWidget(m_body);
    return layout;
}

} // namespace tarvex::clubs

#include "moc_club_card_panel.cpp"
