#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

namespace corvalis {

// Adds an item to a window's menu: its object name, caption and shortcut
// (given as text, "" for none), running command on window when chosen.
template <typename Window>
QAction* AddMenuItem(QMenu* menu, Window* window, const char* name, const QString& caption,
                     const char* shortcut, void (Window::*command)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (*shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    QObject::connect(action, &QAction::triggered, window, command);
    return action;
}

}  // namespace corvalis
