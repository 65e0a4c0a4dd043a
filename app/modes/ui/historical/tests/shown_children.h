#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QWidget>

namespace tarvex::historical::test
{

// The named children a user would see under root.
template <typename T> QList<T*> shownChildren(QWidget* root, const QString& name)
{
    // New rows are shown by their layout on the next pass of the event loop.
    QCoreApplication::processEvents();
    QList<T*> result;
    for (T* child : root->findChildren<T*>(name)) {
        if (child->isVisibleTo(root)) {
            result << child;
        }
    }
    return result;
}

} // namespace tarvex::historical::test
