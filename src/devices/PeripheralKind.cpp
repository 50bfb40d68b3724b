/*
 * Maps a peripheral kind to its list text, to whether it sends bytes to the device, and to a newly
 * made peripheral object. The functions share no state, so they can be called in any order; a new
 * kind needs a case in both switches and, if it sends input, a place in the feedback test.
 */
#include "devices/PeripheralKind.h"

#include "devices/BitControlLinePeripheral.h"
#include "devices/GreenScreenTerminal.h"
#include "devices/InputLinePeripheral.h"
#include "devices/KeyboardPeripheral.h"
#include "devices/LedLinePeripheral.h"
#include "devices/SegmentLedPeripheral.h"

namespace corvalis {

std::string_view PeripheralEntry(PeripheralKind kind) {
    switch (kind) {
        case PeripheralKind::None: return "<No Connection>";
        case PeripheralKind::InputLine: return "Input Line";
        case PeripheralKind::LedLine: return "LED Line";
        case PeripheralKind::SegmentLed: return "7-Segment LED";
        case PeripheralKind::BitControlLine: return "Bit Control Line";
        case PeripheralKind::GreenScreen: return "Green Screen";
        case PeripheralKind::Keyboard: return "Keyboard";
    }
    // Reached only by a value outside the enumeration, such as one cast from a stray int.
    return {};
}

bool TakesFeedback(PeripheralKind kind) {
    return kind == PeripheralKind::InputLine || kind == PeripheralKind::Keyboard ||
           kind == PeripheralKind::BitControlLine;
}

// Each call makes a separate object, so two ports given the same kind do not share a peripheral.
// Callers must expect null for None.
std::shared_ptr<PortPeripheral> MakePeripheral(PeripheralKind kind) {
    switch (kind) {
        case PeripheralKind::None: return nullptr;
        case PeripheralKind::InputLine: return std::make_shared<InputLinePeripheral>();
        case PeripheralKind::LedLine: return std::make_shared<LedLinePeripheral>();
        case PeripheralKind::SegmentLed: return std::make_shared<SegmentLedPeripheral>();
        case PeripheralKind::BitControlLine: return std::make_shared<BitControlLinePeripheral>();
        case PeripheralKind::GreenScreen: return std::make_shared<GreenScreenTerminal>();
        case PeripheralKind::Keyboard: return std::make_shared<KeyboardPeripheral>();
    }
    return nullptr;
}

}  // namespace corvalis
