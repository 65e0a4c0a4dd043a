#pragma once

#include <QList>
#include <QString>

namespace tarvex::shell
{

// One open-source component the application is built with, and its licence.
struct OpenSourceComponent {
    QString name;
    QString licence;
    QString homepage;
};

// Every component, in the order the licence page lists them.
const QList<OpenSourceComponent>& openSourceComponents();

} // namespace tarvex::shell
