/*
 * Searches the menus a child window supplies for an item with a given shortcut.
 */
#include "frame/ChildMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace corvalis {

bool ChildMenus::isMenuShortcut(const QKeySequence& keys) const {
    for (const QMenu* menu : childMenus()) {
        for (const QAction* action : menu->actions()) {
            // An item without a shortcut holds an empty sequence, which would otherwise match
            // empty keys.
            if (!action->shortcut().isEmpty() && action->shortcut() == keys) return true;
        }
    }
    return false;
}

}  // namespace corvalis
