/*
 * Opens the windows in one main form and checks their geometry by walking the widget tree, so a
 * new control is covered without a new test. The fixture opens five by role and one for each
 * peripheral kind from 1 up; the tests then look for controls cut off by their parent and for
 * input controls that overlap.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <vector>

#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "devices/PeripheralKind.h"
#include "devices/windows/PeripheralWindows.h"
#include "frame/MainForm.h"

namespace corvalis {
namespace {

// Builds the text for a failed check. The widget must have a parent, which holds for anything
// returned by findChildren().
QString Describe(const QWidget* w) {
    const QRect g = w->geometry();
    return QString("%1 (%2) at %3,%4 %5x%6 in %7 (%8x%9)")
        .arg(w->objectName(), w->metaObject()->className())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(w->parentWidget()->objectName())
        .arg(w->parentWidget()->width())
        .arg(w->parentWidget()->height());
}

// Decides which widgets the overlap test compares. A clickable widget of another class is not
// compared unless it is added here.
bool TakesInput(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w);
}

// Every window the launcher and the peripheral lists open, as the user first
// sees it: no control is cut by the frame or window it stands in, and no two
// controls that take clicks or typing lie over each other.
class WindowLayout : public ::testing::Test {
protected:
    void SetUp() override {
        InstallWindows(frame);
        frame.show();
        for (const char* role : {"machine", "latch", "pio", "ctc", "dart"}) {
            ASSERT_TRUE(frame.openWindow(role)) << role;
        }
        // Kind 0 is skipped. What OpenPeripheral returns is kept in the fixture, so it lasts
        // through the test and is released before the form.
        for (int k = 1; k < kPeripheralKinds; ++k) {
            peripherals.push_back(OpenPeripheral(frame, static_cast<PeripheralKind>(k)));
        }
    }

    std::vector<QWidget*> windows() const {
        std::vector<QWidget*> all;
        for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) all.push_back(sub->widget());
        return all;
    }

    Machine machine;
    MainForm frame{machine};
    std::vector<OpenedPeripheral> peripherals;
};

TEST_F(WindowLayout, EveryWindowOpens) {
    EXPECT_EQ(windows().size(), 5u + peripherals.size());
}

TEST_F(WindowLayout, NoControlIsCutByWhatHoldsIt) {
    for (QWidget* window : windows()) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || w->isWindow()) continue;
            // geometry() is given in the parent's coordinates and rect() is the parent's own area
            // from (0, 0), so the two compare directly. Touching the edge is allowed.
            EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
                << window->windowTitle().toStdString() << ": " << Describe(w).toStdString();
        }
    }
}

TEST_F(WindowLayout, NoTwoControlsLieOverEachOther) {
    for (QWidget* window : windows()) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || w->isWindow() || !TakesInput(w)) continue;
            for (QWidget* other :
                 w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // Comparing addresses skips the widget itself and takes a pair once, not twice.
                // Only children of the same parent are paired, because their geometries share one
                // origin.
                if (other <= w || !other->isVisibleTo(window) || !TakesInput(other)) continue;
                EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                    << window->windowTitle().toStdString() << ": " << Describe(w).toStdString()
                    << " and " << Describe(other).toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace corvalis
