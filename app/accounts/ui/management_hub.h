#pragma once

#include <QWidget>

namespace tarvex::accounts
{

struct ClubScreenSlots;

// "Management": the doors to the club admin screen, the coach workspace and the club players list,
// and, while the remote club service is registered, the cloud view of a club.
class ManagementHub : public QWidget
{
    Q_OBJECT

public:
    // The doors open the screens of clubScreens, which outlives the hub; none: every door opens
    // the not-yet page and the cloud club card is left out.
    explicit ManagementHub(const ClubScreenSlots* clubScreens, QWidget* parent = nullptr);

    QStringList cardTitles() const;
};

} // namespace tarvex::accounts
