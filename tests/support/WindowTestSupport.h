#pragma once

// Helpers of the tests that drive windows in the frame: finding a child
// window, choosing a menu item, and answering the modal window that a
// command opens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>

#include "frame/MainForm.h"

namespace corvalis::test {

// The first child window of type W in the frame's area, or nullptr.
template <typename W>
W* child(const MainForm& frame) {
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
        if (auto* w = qobject_cast<W*>(sub->widget())) return w;
    }
    return nullptr;
}

// The child window of type W added last, or nullptr.
template <typename W>
W* newestChild(const MainForm& frame) {
    W* newest = nullptr;
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
        if (auto* w = qobject_cast<W*>(sub->widget())) newest = w;
    }
    return newest;
}

// How many child windows of type W the area holds.
template <typename W>
int childCount(const MainForm& frame) {
    int n = 0;
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
        if (qobject_cast<W*>(sub->widget())) ++n;
    }
    return n;
}

// Chooses the menu item of window whose object name is item, failing the
// test when the window or the item is missing.
inline void trigger(QWidget* window, const char* item) {
    ASSERT_NE(window, nullptr) << item;
    auto* action = window->findChild<QAction*>(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
}

// Runs handle on the next modal window once it shows (a message box, a
// dialog), polling, so that it works however the modal loop starts.
inline void whenModal(std::function<void(QWidget*)> handle) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            handle(modal);
        }
    });
    timer->start(5);
}

// Closes the next modal window once it shows, noting its caption and, for a
// message box, its text, where asked to.
inline void closeNextModal(QString* caption, QString* messageText = nullptr) {
    whenModal([caption, messageText](QWidget* modal) {
        if (caption) *caption = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && messageText) {
            *messageText = box->text();
        }
        modal->close();
    });
}

}  // namespace corvalis::test
