#pragma once

#include <QApplication>
#include <QCursor>
#include <vector>

namespace corvalis {

// The hourglass pointer over the whole program for as long as the object lives.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The default pointer for as long as the object lives, whatever BusyCursors
// are around it, which get their hourglass back afterwards: a dialog shown
// from inside a long operation never shows under the hourglass.
class DefaultPointer {
public:
    DefaultPointer() {
        while (const QCursor* shape = QApplication::overrideCursor()) {
            lifted_.push_back(*shape);
            QApplication::restoreOverrideCursor();
        }
    }
    ~DefaultPointer() {
        for (auto it = lifted_.rbegin(); it != lifted_.rend(); ++it) {
            QApplication::setOverrideCursor(*it);
        }
    }
    DefaultPointer(const DefaultPointer&) = delete;
    DefaultPointer& operator=(const DefaultPointer&) = delete;

private:
    std::vector<QCursor> lifted_;
};

}  // namespace corvalis
