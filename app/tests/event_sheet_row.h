#pragma once

#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace tarvex::test
{

// Presses the event sheet's row of that event, by the name the user reads on it; false when the
// sheet shows no such row.
inline bool chooseSheetEvent(QWidget& window, const QString& longName)
{
    QAbstractButton* chosen = nullptr;
    const bool shown = waitUntil([&] {
        for (QAbstractButton* row : window.findChildren<QAbstractButton*>()) {
            auto* title = row->objectName().startsWith(QStringLiteral("eventRow"))
                ? row->findChild<QLabel*>(QStringLiteral("rowTitle"))
                : nullptr;
            if (title != nullptr && title->text() == longName && row->isVisible()) {
                chosen = row;
                return true;
            }
        }
        return false;
    });
    if (shown) {
        QTest::mouseClick(chosen, Qt::LeftButton);
    }
    return shown;
}

} // namespace tarvex::test
