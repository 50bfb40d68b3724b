#pragma once

#include <QList>

class QMenu;

namespace corvalis {

// Implemented by a child window that carries menus of its own: while it is the
// active child, its menus stand in the frame's menu bar in place of the frame's.
class ChildMenus {
public:
    virtual ~ChildMenus() = default;
    virtual QList<QMenu*> childMenus() const = 0;
};

}  // namespace corvalis
