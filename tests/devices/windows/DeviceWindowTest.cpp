/*
 * Tests what the chip windows have in common, the address entry box and the priority list, on a
 * small window built around a FakeChip. A click on the address text opens the hex box, the keys go
 * through its filter, and Enter hands the value to the chip, which calls back into the window to
 * redraw. Several windows on one Machine share its priority slots, so a change in one must show in
 * the lists of the others.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>

#include "core/Machine.h"
#include "devices/DeviceFixture.h"
#include "devices/DeviceView.h"
#include "devices/windows/DeviceWindow.h"
#include "devices/windows/HardwareFrame.h"
#include "devices/windows/HexEntryBox.h"
#include "frame/MainForm.h"
#include "widgets/PanelLabel.h"

// GoogleTest finds PrintTo by the namespace of the argument's type. QString is in the global
// namespace, so this must stay outside corvalis. Failures then show readable text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace corvalis {
namespace {

// A chip window as the chips build theirs: the Hardware frame with a
// priority list, and the hex box opened from the address text.
class ChipWindow : public DeviceWindow, public DeviceView {
public:
    // The base class is initialised before chip_, so it gets its copy of the pointer before the
    // move empties the parameter. The body therefore uses chip_, not chip.
    explicit ChipWindow(std::shared_ptr<FakeChip> chip)
        : DeviceWindow(chip, "Chip", QSize(3000, 1500)), chip_(std::move(chip)) {
        const HardwareLayout layout{
            .frame = QRect(60, 60, 2800, 1300),
            .legend = QPoint(60, 210),
            .switches = QPoint(195, 210),
            .switchPitch = 150,
            .decoderLabel = QPoint(60, 480),
            .address = QRect(1200, 210, 810, 195),
            .addressSet = QPoint(1200, 450),
            .priority = QRect(2100, 210, 600, 300),
        };
        hardware_ = new HardwareFrame(*chip_, chip_.get(), layout, images(), "AddressLabel", this);
        entry_ = new HexEntryBox(*chip_, this);
        connect(hardware_, &HardwareFrame::addressClicked, this,
                [this] { entry_->openAt(QPoint(1260, 210), DeviceBase::kAddressEntry); });
        // Attached after hardware_ and entry_ exist, since the view calls go straight to
        // hardware_, and before Load and Reset, so that changes they report reach the window.
        chip_->attachView(this);
        chip_->Load();
        chip_->Reset();
    }

    void AddressChanged() override { hardware_->showAddress(); }
    void AddressSetChanged() override { hardware_->showAddressSet(); }
    void PriorityListChanged() override { hardware_->showPriorityList(); }

    FakeChip& chip() const { return *chip_; }

private:
    std::shared_ptr<FakeChip> chip_;
    HardwareFrame* hardware_ = nullptr;
    HexEntryBox* entry_ = nullptr;
};

class DeviceWindows : public ::testing::Test {
protected:
    ChipWindow* open() {
        // Every window gets a chip of its own on the shared machine, which is why two of them
        // compete for slots.
        auto* window = new ChipWindow(std::make_shared<FakeChip>(machine, 2, 0));
        window->showIn(frame);
        return window;
    }

    static HexEntryBox* box(ChipWindow* w) { return w->findChild<HexEntryBox*>("EnterValue"); }
    static QComboBox* list(ChipWindow* w) { return w->findChild<QComboBox*>("PriorityList"); }
    static QString address(ChipWindow* w) { return w->findChild<QLabel*>("AddressLabel")->text(); }
    // Raises the label's signal directly, so no mouse position is involved.
    static void openBox(ChipWindow* w) {
        emit w->findChild<PanelLabel*>("AddressLabel")->clicked();
    }
    // Sends the press straight to the widget, without needing focus, and handles it before
    // returning. There is no key release.
    static void key(QWidget* target, int code, const QString& typed = QString(),
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, code, mods, typed);
        QApplication::sendEvent(target, &press);
    }
    static void type(QWidget* target, const QString& keys) {
        // Qt's codes for letters are those of the capitals, while the text keeps the case typed:
        // "f" is sent as Key_F with the text "f".
        for (QChar ch : keys) key(target, ch.toUpper().unicode(), QString(ch));
    }
    static QStringList entries(QComboBox* combo) {
        QStringList items;
        for (int k = 0; k < combo->count(); ++k) items << combo->itemText(k);
        return items;
    }

    Machine machine;
    // Declared after machine, so it is destroyed first and its windows can still reach the
    // machine.
    MainForm frame{machine};
};

TEST_F(DeviceWindows, TheHexBoxTakesHexDigitsAndEnterSetsTheAddress) {
    const struct {
        const char* typed;
        const char* shown;
        const char* address;
        const char* why;
    } cases[] = {
        {"1ff", "1FF", "FC (252)", "three digits: the low byte, on a multiple of 4"},
        {"1g-f", "1F", "1C (28)", "keys that are not hex digits are dropped"},
        {"", "", "00 (0)", "Enter on an empty box only hides it"},
    };
    for (auto& c : cases) {
        // A new window for each case, so the address starts at 00H and nothing carries over from
        // the case before.
        ChipWindow* window = open();
        openBox(window);
        HexEntryBox* entry = box(window);
        EXPECT_FALSE(entry->isHidden()) << c.why;
        EXPECT_EQ(window->chip().EntryKey(), "addr");
        type(entry, c.typed);
        EXPECT_EQ(entry->text(), c.shown) << c.typed << ": " << c.why;
        key(entry, Qt::Key_Return, "\r");
        EXPECT_TRUE(entry->isHidden()) << c.why;
        EXPECT_TRUE(entry->text().isEmpty()) << c.why;
        EXPECT_EQ(address(window), c.address) << c.typed << ": " << c.why;
        window->parentWidget()->close();
    }
}

TEST_F(DeviceWindows, PastedTextIsFilteredAndEscDiscardsIt) {
    ChipWindow* window = open();
    openBox(window);
    HexEntryBox* entry = box(window);
    // The z's, the blank and the q are dropped, which leaves "80". Pasting has to be filtered just
    // as typing is.
    QApplication::clipboard()->setText("zz8 0q");
    entry->paste();
    EXPECT_EQ(entry->text(), "80");
    key(entry, Qt::Key_Escape);
    EXPECT_TRUE(entry->isHidden());
    EXPECT_TRUE(entry->text().isEmpty());
    EXPECT_EQ(address(window), "00 (0)");

    openBox(window);
    // The clipboard still holds the same text. This time the entry is finished, so 80H is taken;
    // it is already a multiple of 4 and stays as it is.
    entry->paste();
    // The key code here is J, not Return; only the text is a line feed.
    key(entry, Qt::Key_J, "\n", Qt::ControlModifier);  // line feed ends it like Enter
    EXPECT_EQ(address(window), "80 (128)");
}

TEST_F(DeviceWindows, ThePriorityListsShowTheFreeSlotsAndTheirOwn) {
    ChipWindow* first = open();
    ChipWindow* second = open();
    EXPECT_EQ(list(first)->currentText(), "1");
    EXPECT_EQ(list(second)->currentText(), "2");
    EXPECT_FALSE(entries(list(first)).contains("2"));
    EXPECT_EQ(entries(list(first)).size(), 59);

    // The index is looked up by text because a list leaves out slots held by others, so position
    // and slot number can differ.
    const int seven = list(first)->findText("7");
    list(first)->setCurrentIndex(seven);
    // setCurrentIndex alone does not raise activated, so the user's choice is completed by hand.
    emit list(first)->activated(seven);
    EXPECT_EQ(first->chip().PrioritySlot(), 7);
    // The move from slot 1 to 7 frees one and takes the other, and the second window's list must
    // follow without being touched.
    EXPECT_TRUE(entries(list(second)).contains("1"));
    EXPECT_FALSE(entries(list(second)).contains("7"));
    EXPECT_EQ(list(second)->currentText(), "2");

    second->parentWidget()->close();
    // The slot is given back when the window is really deleted, so the pending delete is run
    // before the checks. second must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(entries(list(first)).contains("2")) << "a closed device's slot is free again";
    EXPECT_EQ(machine.frame.Priority(2), nullptr);
}

}  // namespace
}  // namespace corvalis
