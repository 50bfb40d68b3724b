#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

namespace corvalis {

// Adds an item to a window's menu: its object name, caption and shortcut
// (given as text, "" for none), running command when chosen. The command is
// a member function of receiver, or any callable, whose connection lives as
// long as receiver. Every window's menu items, the frame's own included, are
// made here.
template <typename Receiver, typename Command>
QAction* AddMenuItem(QMenu* menu, Receiver* receiver, const char* name, const QString& caption,
                     const char* shortcut, Command command) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (*shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    QObject::connect(action, &QAction::triggered, receiver, command);
    return action;
}

}  // namespace corvalis
