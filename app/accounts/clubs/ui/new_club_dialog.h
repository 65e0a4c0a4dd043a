#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

namespace tarvex::clubs
{

// What the account screen's "Create a club" collects: the club's trimmed name and its admin PIN.
struct NewClub {
    QString name;
    QString pin;
};

// The name and the admin PIN typed twice, checked as the club creation form checks them; the
// dialog stays open with the message until they pass. None when cancelled or dismissed.
QCoro::Task<std::optional<NewClub>> askNewClub(QWidget* context);

} // namespace tarvex::clubs
