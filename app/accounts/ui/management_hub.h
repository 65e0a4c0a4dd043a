#pragma once

#include <QWidget>

namespace tarvex::accounts
{

// "Management": the doors to the club admin screen, the coach workspace and the club players list,
// and, while the remote club service is registered, the cloud view of a club.
class ManagementHub : public QWidget
{
    Q_OBJECT

public:
    explicit ManagementHub(QWidget* parent = nullptr);

    QStringList cardTitles() const;
};

} // namespace tarvex::accounts
