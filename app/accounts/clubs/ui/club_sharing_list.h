#pragma once

#include "accounts/clubs/ui/club_card_panel.h"
#include "accounts/clubs/ui/club_section_services.h"

#include <QList>
#include <QPair>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class QVBoxLayout;

namespace tarvex::clubs
{

// "Sharing": the clubs that receive the player's data through an active club grant, each with
// "Leave".
class ClubSharingList : public ClubCardPanel
{
    Q_OBJECT

public:
    ClubSharingList(QString profileId, ClubSectionServices services, std::function<void()> onChanged,
        QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    // The shown club texts in order.
    QStringList clubTexts() const;

    QCoro::Task<> load();
    QCoro::Task<> leave(QString clubId);

private:
    void rebuild();

    QString m_profileId;
    ClubSectionServices m_services;
    std::function<void()> m_onChanged;
    bool m_loading = true;
    // Club id and its text, in the order of the grants.
    QList<QPair<QString, QString>> m_clubs;
};

} // namespace tarvex::clubs
