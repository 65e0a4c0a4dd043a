#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <functional>

namespace tarvex::clubs
{

// Where the club services take new ids and the current time from; tests fix both.
struct ClubClock {
    std::function<QString()> newId = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

} // namespace tarvex::clubs
