/*
 * Walks from the start screen to the competition list by pressing what a user would, waiting for
 * each screen in turn. Null means that a step did not appear in time.
 */
#pragma once

#include "range/competition_ui/competition_list_screen.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"

#include <QTest>

#include "tests/support/event_loop.h"

namespace tarvex::test
{

// The start screen's door 1, then the role card of the competitions: their list, loaded.
inline range::contest::CompetitionListScreen* competitionListFromStart(shell::Navigator* nav)
{
    if (!waitUntil([&] { return qobject_cast<shell::ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000)) {
        return nullptr;
    }
    static_cast<shell::ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
    shell::RoleChooserScreen* chooser = nullptr;
    if (!waitUntil([&] { return (chooser = qobject_cast<shell::RoleChooserScreen*>(nav->top())) != nullptr; },
            10000)) {
        return nullptr;
    }
    // Positions count from zero, so this is the fourth card and depends on the order of the roles.
    QTest::mouseClick(chooser->cardViews().at(3), Qt::LeftButton);
    range::contest::CompetitionListScreen* list = nullptr;
    waitUntil([&] {
        list = qobject_cast<range::contest::CompetitionListScreen*>(nav->top());
        return list != nullptr && !list->isLoading();
    });
    // Checked again because the wait can time out with the list open but still loading, which also
    // counts as failure.
    return list != nullptr && !list->isLoading() ? list : nullptr;
}

} // namespace tarvex::test
