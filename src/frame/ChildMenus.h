#pragma once

#include <QList>

class QKeySequence;
class QMenu;

namespace corvalis {

// Implemented by a child window that carries menus of its own: while it is the
// active child, its menus stand in the frame's menu bar in place of the frame's.
class ChildMenus {
public:
    virtual ~ChildMenus() = default;
    virtual QList<QMenu*> childMenus() const = 0;

    // True when an item of these menus has keys as its shortcut: a text
    // control of the window lets such keys through to the menu, so that the
    // command runs once, from its item, and not also as the control's own.
    bool isMenuShortcut(const QKeySequence& keys) const;
};

}  // namespace corvalis
