/*
 * Takes the worked assembly examples out of the help page, assembles each into a simulated machine
 * and checks that it does what its topic shows. HelpExamples() cuts the blocks from the HTML, and
 * the test looks up each name in a table of ExampleMachine methods. A run method opens the devices
 * its example needs before it assembles and resets, then steps clock phases and samples an output
 * or a register. The match is checked both ways: an example without a run fails, and so does a run
 * without an example.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assembler/SourceAssembly.h"
#include "core/Machine.h"
#include "devices/CTCObject.h"
#include "devices/DARTObject.h"
#include "devices/DeviceFixture.h"
#include "devices/GreenScreenTerminal.h"
#include "devices/KeyboardPeripheral.h"
#include "devices/LedLinePeripheral.h"
#include "devices/PIOObject.h"
#include "devices/SegmentLedPeripheral.h"

namespace corvalis {
namespace {

// A worked example of the help file: the text of a <pre class="example-NAME">
// block, as a user copies it from the help window.
struct Example {
    std::string name;
    // Already unescaped, with the line ends of the help file; WithCrLf() expects plain LF here, as
    // a CR LF would become CR CR LF.
    std::string source;
};

// "&amp;" has to come last: "&amp;lt;" must end as the text "&lt;", but with the ampersand decoded
// first it would be decoded again to "<".
std::string Unescape(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities) {
        // Each replacement is one character long, so at + 1 is just past it and a decoded "&" is
        // not matched a second time.
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1)) {
            text.replace(at, std::string_view(entity).size(), character);
        }
    }
    return text;
}

// A help file that cannot be opened gives an empty text and so an empty list; the test then
// reports every name in its table as not found.
std::vector<Example> HelpExamples() {
    std::ifstream file(CORVALIS_HELP_FILE, std::ios::binary);
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string html = whole.str();
    std::vector<Example> examples;
    const std::string open = "<pre class=\"example-";
    for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
        at += open.size();
        const std::size_t nameEnd = html.find('"', at);
        const std::size_t body = html.find('>', nameEnd) + 1;
        const std::size_t end = html.find("</pre>", body);
        // Stops at a block whose name or body is not closed and keeps the ones before it. The test
        // has to come before substr(), which throws on a start beyond the text.
        if (nameEnd == std::string::npos || end == std::string::npos) break;
        examples.push_back(
            {html.substr(at, nameEnd - at), Unescape(html.substr(body, end - body))});
        // The loop header does not advance the position itself; going on from the closing tag
        // keeps the search out of the body just read.
        at = end;
    }
    return examples;
}

// The editor holds its lines ended by CR LF.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out + "\r\n";
}

// The first n values of seen (all of them when there are fewer).
std::vector<int> First(const std::vector<int>& seen, std::size_t n) {
    // A list that is too short comes back short, so the comparison fails and prints it instead of
    // reading past its end.
    return {seen.begin(), seen.begin() + std::min(n, seen.size())};
}

// A machine set up as the example's topic says, the example assembled into it
// and started by Reset, as the help tells a user to do; then what the example
// shows, checked.
class ExampleMachine : public DeviceFixture {
public:
    // Devices must be open and connected before this call, so that they are there from the
    // program's first OUT. A failed assembly leaves this method before the reset, but the caller
    // still goes on to its checks.
    void assembleAndReset(const Example& example) {
        SCOPED_TRACE(example.name);
        SourceAssembly assembly;
        const AssemblyResult result = assembly.AssembleSource(m, WithCrLf(example.source), {});
        ASSERT_TRUE(result.successful) << example.name << ":\n" << result.listing;
        m.run.Reset_Click();
    }
    void phases(int n) {
        for (int i = 0; i < n; ++i) phase();
    }
    // Runs n phases and returns each new value that read() gave on the way.
    std::vector<int> watch(int n, const std::function<int()>& read) {
        // The list starts with the value before the first phase, and repeats in a row are merged:
        // readings 0, 0, 1, 1, 2 give 0, 1, 2. read() is called twice when a value changes, so it
        // must have no side effects.
        std::vector<int> seen{read()};
        for (int i = 0; i < n; ++i) {
            phase();
            if (read() != seen.back()) seen.push_back(read());
        }
        return seen;
    }
    template <class Device>
    std::shared_ptr<Device> device(int address) {
        auto d = std::make_shared<Device>(m);
        d->Load();
        d->SetAddress(address);
        d->SetAddressSet(true);
        return d;
    }

    // What each example shows, once it runs.
    void runStart(const Example& e) {
        assembleAndReset(e);
        // The leading 0 is read before the program has run, so a first OUT of 0 adds no entry.
        const auto outputs = watch(60, [&] { return m.ports.OUTPortTable[0]; });
        EXPECT_EQ(First(outputs, 6), (std::vector<int>{0, 1, 2, 3, 4, 5})) << "A counts on port 0";
    }
    void runLatch(const Example& e) {
        auto latch = device<LatchObject>(0x10);
        assembleAndReset(e);
        const auto values = watch(600, [&] { return latch->LatchValue(); });
        EXPECT_EQ(First(values, 6), (std::vector<int>{0, 1, 2, 3, 4, 5})) << "the LEDs count";
        latch->SetHeld(true);
        const int held = latch->LatchValue();
        phases(300);
        EXPECT_EQ(latch->LatchValue(), held) << "checked \"Latch\" holds the value";
        latch->ClickLED(7);
        phases(300);
        // The click flips bit 7 although the latch is held, and the program adds one to what it
        // reads: held 05H becomes 85H and A 86H. The mask covers the wrap, where 7FH becomes FFH
        // and then 00H.
        EXPECT_EQ(m.regs.A(), ((held ^ 0x80) + 1) & 0xFF) << "the program reads the click";
    }
    void runPio(const Example& e) {
        auto pio = device<PIOObject>(0x00);
        auto leds = std::make_shared<LedLinePeripheral>();
        pio->ConnectPeripheral(0, leds);
        assembleAndReset(e);
        const auto shown = watch(600, [&] { return leds->value(); });
        EXPECT_EQ(First(shown, 7), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}))
            << "the LED line counts";
    }
    void runSegment(const Example& e) {
        auto pio = device<PIOObject>(0x00);
        auto display = std::make_shared<SegmentLedPeripheral>();
        pio->ConnectPeripheral(1, display);
        assembleAndReset(e);
        using S = SegmentLedPeripheral;
        // Builds the expected mask from segment names, bit s for segment s, so the check does not
        // lean on the example's own byte table.
        auto lit = [](std::initializer_list<int> segments) {
            int mask = 0;
            for (int s : segments) mask |= 1 << s;
            return mask;
        };
        // The digits drawn segment by segment, as the picture names them.
        const std::vector<int> digits = {
            0,  // before the first byte
            lit({S::kTop, S::kUpperRight, S::kUpperLeft, S::kLowerRight, S::kLowerLeft,
                 S::kBottom}),
            lit({S::kUpperRight, S::kLowerRight}),
            lit({S::kTop, S::kUpperRight, S::kMiddle, S::kLowerLeft, S::kBottom}),
            lit({S::kTop, S::kUpperRight, S::kMiddle, S::kLowerRight, S::kBottom}),
            lit({S::kUpperLeft, S::kUpperRight, S::kMiddle, S::kLowerRight}),
            lit({S::kTop, S::kUpperLeft, S::kMiddle, S::kLowerRight, S::kBottom}),
            lit({S::kTop, S::kUpperLeft, S::kMiddle, S::kLowerLeft, S::kLowerRight, S::kBottom}),
            lit({S::kTop, S::kUpperRight, S::kLowerRight}),
            lit({S::kTop, S::kUpperRight, S::kUpperLeft, S::kMiddle, S::kLowerRight, S::kLowerLeft,
                 S::kBottom}),
            lit({S::kTop, S::kUpperRight, S::kUpperLeft, S::kMiddle, S::kLowerRight, S::kBottom}),
        };
        // Eleven values are expected, the blank display and ten digits. Neighbouring patterns
        // differ, so watch() merges none of them.
        const auto shown = watch(5200, [&] { return display->value(); });
        EXPECT_EQ(First(shown, digits.size()), digits) << "the display shows 0 to 9";
    }
    void runCtc(const Example& e) {
        auto ctc = device<CTCObject>(0x04);
        assembleAndReset(e);
        phases(5000);
        // 5000 / 1024 is 4.9: the fourth interrupt falls due 4096 phases after the timer starts
        // and the fifth after 5120, which leaves about 900 phases for set-up and handler.
        EXPECT_EQ(m.regs.C(), 4) << "an interrupt every 1024 phases";
    }
    void runDart(const Example& e) {
        auto dart = device<DARTObject>(0x08);
        dart->Reset();
        auto keys = std::make_shared<KeyboardPeripheral>();
        auto screen = std::make_shared<GreenScreenTerminal>();
        dart->SetInputPeripheral(0, keys);
        dart->SetOutputPeripheral(0, screen);
        assembleAndReset(e);
        // Gives the program time to set up the channel before the first key arrives.
        phases(100);
        // int{} gives the list one element type, as the characters stand beside the plain 13 for
        // Enter. The phases after each key let it pass through the program to the screen before
        // the next.
        for (int key : {int{'H'}, int{'i'}, 13, int{'X'}}) {
            keys->KeyPressed(key);
            phases(300);
        }
        EXPECT_EQ(screen->line(0).substr(0, 3), "Hi ");
        EXPECT_EQ(screen->line(1).substr(0, 2), "X ") << "Enter starts a new line";
    }
};

TEST(HelpExamples, EveryWorkedExampleAssemblesAndWorks) {
    const std::map<std::string, void (ExampleMachine::*)(const Example&)> runs = {
        {"start", &ExampleMachine::runStart}, {"latch", &ExampleMachine::runLatch},
        {"pio", &ExampleMachine::runPio},     {"segment", &ExampleMachine::runSegment},
        {"ctc", &ExampleMachine::runCtc},     {"dart", &ExampleMachine::runDart},
    };
    std::set<std::string> found;
    for (const Example& e : HelpExamples()) {
        found.insert(e.name);
        const auto run = runs.find(e.name);
        if (run == runs.end()) {
            // Does not end the test, so the remaining examples still run.
            ADD_FAILURE() << "no run for the example " << e.name;
            continue;
        }
        SCOPED_TRACE(e.name);
        // Each example on a machine of its own, as a user starts the program.
        ExampleMachine fresh;
        (fresh.*run->second)(e);
    }
    for (const auto& [name, run] : runs) EXPECT_TRUE(found.contains(name)) << name;
}

}  // namespace
}  // namespace corvalis
