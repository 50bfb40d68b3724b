#pragma once

// Seeded random sequences over a few real chips in the daisy chain: units
// request, the processor accepts, acknowledges and returns (RETI, the DART's
// "RETI" command), requests are taken back (the DART's 28H), chips and the
// processor are reset, windows close and reopen, devices move in the
// priority list. After every step the chain must be the one worked out from
// the units' flags alone, the processor's request must stand exactly when a
// device can be acknowledged, and every acknowledge must go to that device;
// at the end every request must drain through a bounded number of RETIs.

#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "devices/CTCObject.h"
#include "devices/DARTObject.h"
#include "devices/DeviceFixture.h"
#include "devices/PIOObject.h"

namespace corvalis::chain_property {

enum class Chip { PIO, CTC, DART };

inline const char* ChipName(Chip chip) {
    switch (chip) {
        case Chip::PIO: return "PIO";
        case Chip::CTC: return "CTC";
        case Chip::DART: return "DART";
    }
    return "?";
}

// Takes every byte at once, so a DART channel's transmit request follows its
// data write within two ticks.
struct TakesAtOnce : PortPeripheral {
    void PortValue(int) override {}
    int ReadyDelayValue() const override { return 0; }
};

// One sequence: its devices, its machine, its log of steps.
class Sequence {
public:
    explicit Sequence(uint32_t seed) : seed_(seed), rng_(seed) {}

    // "" when every step kept the chain's rules and everything drained to
    // idle; otherwise the rule broken and the steps that led there, each
    // with the chain it left, from a second run of the same seed that keeps
    // the log.
    std::string Run(int steps) {
        const std::string broken = run(steps);
        if (broken.empty()) return "";
        Sequence again(seed_);
        again.logging_ = true;
        again.run(steps);
        std::ostringstream out;
        out << broken << "\n  after:";
        for (const std::string& s : again.log_) out << "\n    " << s;
        return out.str();
    }

private:
    std::string run(int steps) {
        std::string broken = setUp();
        for (int k = 0; k < steps && broken.empty(); ++k) broken = step();
        if (broken.empty()) broken = drain();
        return broken;
    }

    // Where the scratch instructions run, where a served interrupt lands
    // (page 0 and 0038H hold NOPs, as does 9000H), and the stack.
    static constexpr int32_t kScratch = 0x8000;
    static constexpr int32_t kServe = 0x9000;
    static constexpr int32_t kStack = 0xF000;

    struct Device {
        Chip chip;
        std::shared_ptr<ChainDevice> d;
        std::vector<bool> armed;  // programmed to interrupt since its last reset
    };

    int below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

    // --- the devices -----------------------------------------------------------

    std::shared_ptr<ChainDevice> make(Chip chip) {
        switch (chip) {
            case Chip::PIO: return std::make_shared<PIOObject>(f_.m);
            case Chip::CTC: return std::make_shared<CTCObject>(f_.m);
            case Chip::DART: return std::make_shared<DARTObject>(f_.m);
        }
        return nullptr;
    }

    void open(Device& dev) {
        dev.d = make(dev.chip);
        dev.d->Load();
        dev.armed.assign(dev.d->Units(), false);
        if (dev.chip == Chip::DART) {
            auto& dart = static_cast<DARTObject&>(*dev.d);
            for (int c = 0; c < DARTObject::kChannels; ++c) {
                dart.SetOutputPeripheral(c, std::make_shared<TakesAtOnce>());
            }
        }
    }

    // Programs unit u to interrupt: a PIO port in Input mode, a CTC channel
    // counting with time constant 1, a DART channel receiving and sending
    // with interrupts.
    void arm(Device& dev, int u) {
        if (dev.armed[u]) return;
        dev.armed[u] = true;
        ChainDevice& d = *dev.d;
        switch (dev.chip) {
            case Chip::PIO:
                d.ServiceIORQ_WR(2 + u, 0x4F);
                d.ServiceIORQ_WR(2 + u, 0x40 + 2 * u);
                d.ServiceIORQ_WR(2 + u, 0x83);
                break;
            case Chip::CTC:
                d.ServiceIORQ_WR(u, 0xC7);
                d.ServiceIORQ_WR(u, 0x01);
                d.ServiceIORQ_WR(0, 0x40);
                break;
            case Chip::DART:
                for (int b : {0x03, DARTObject::kRxEnable, 0x01, 0x18 | DARTObject::kTxIntEnable}) {
                    d.ServiceIORQ_WR(2 + u, b);
                }
                d.ServiceIORQ_WR(3, 0x02);
                d.ServiceIORQ_WR(3, 0x40);
                break;
        }
    }

    std::string setUp() {
        f_.m.run.SetSpeed(RunControl::kStopped);
        f_.m.regs.SetRegSP(kStack);
        const int count = 2 + below(3);
        const int dartAt = below(count);  // every sequence has a DART somewhere
        for (int k = 0; k < count; ++k) {
            const Chip chip = k == dartAt ? Chip::DART : static_cast<Chip>(below(3));
            devices_.push_back(Device{chip, nullptr, {}});
            open(devices_.back());
        }
        std::ostringstream s;
        s << "devices:";
        for (const Device& dev : devices_)
            s << " " << ChipName(dev.chip) << "@" << dev.d->PrioritySlot();
        note(s.str());
        return check("set-up");
    }

    // --- the steps ----------------------------------------------------------------

    std::string step() {
        // Weighted so that the DART's transmit requests, its commands and
        // the returns come often, with few enables in between: a request
        // then often waits, with interrupts off, while a service ends.
        const int r = below(100);
        Device& dev = devices_[below(static_cast<int>(devices_.size()))];
        Device* dart = nullptr;
        for (Device& d : devices_) {
            if (d.chip == Chip::DART && (!dart || below(2))) dart = &d;
        }
        auto& dartChip = static_cast<DARTObject&>(*dart->d);
        const int channel = below(2);
        const std::string at =
            std::string(ChipName(dev.chip)) + "@" + std::to_string(dev.d->PrioritySlot());
        const std::string dartAt = "DART@" + std::to_string(dart->d->PrioritySlot());
        if (r < 18) {
            const int u = below(dev.d->Units());
            return request(dev, u, at + " unit " + std::to_string(u) + " requests");
        }
        if (r < 34) {
            return transmit(*dart, channel,
                            dartAt + " channel " + std::to_string(channel) + " sends a byte");
        }
        if (r < 46) return instruction({0x00}, "NOP");
        if (r < 52) return instruction({0xFB}, "EI");
        if (r < 55) return instruction({0xF3}, "DI");
        if (r < 56) return instruction({0xED, 0x56}, "IM 1");
        if (r < 58) return instruction({0xED, 0x5E}, "IM 2");
        if (r < 67) return instruction({0xED, 0x4D}, "RETI");
        if (r < 75) {
            return command(*dart, dartChip, DARTObject::kChannelA, DARTObject::kReti,
                           dartAt + " 38H to A");
        }
        if (r < 76) {
            return command(*dart, dartChip, DARTObject::kChannelB, DARTObject::kReti,
                           dartAt + " 38H to B");
        }
        if (r < 86) {
            return command(*dart, dartChip, channel, DARTObject::kResetTxInt,
                           dartAt + " 28H to " + (channel ? "B" : "A"));
        }
        if (r < 88) {
            return command(*dart, dartChip, channel, DARTObject::kChannelReset,
                           dartAt + " 18H to " + (channel ? "B" : "A"));
        }
        if (r < 91) {
            resetChip(dev);
            return logged(at + " Reset");
        }
        if (r < 93) {
            dev.d->Unload();
            dev.d.reset();
            open(dev);
            return logged(at + " closed, reopened at " + std::to_string(dev.d->PrioritySlot()));
        }
        if (r < 98) {
            const int size = static_cast<int>(dev.d->PriorityList().size());
            const int index = below(size);
            dev.d->PriorityList_Click(index);
            return logged(at + " moved to " + std::to_string(dev.d->PrioritySlot()));
        }
        f_.m.run.Reset_Click();
        f_.m.regs.SetRegSP(kStack);
        return logged("processor Reset");
    }

    std::string logged(const std::string& what) {
        note(what);
        return check(what);
    }

    // The chain as the devices hold it, for the log: per slot the units
    // requesting (p) and under service (s), IEI and IEO; then the
    // processor's request and IFF1.
    std::string state() const {
        std::ostringstream s;
        for (int slot = ChainDevice::kFirstSlot; slot <= ChainDevice::kLastSlot; ++slot) {
            const BusDevice* holder = f_.m.frame.Priority(slot);
            for (const Device& dev : devices_) {
                if (dev.d.get() != holder) continue;
                const ChainDevice& d = *dev.d;
                s << " " << slot << ":p";
                for (int u = 0; u < d.Units(); ++u) s << d.UnitINTPending(u);
                s << "s";
                for (int u = 0; u < d.Units(); ++u) s << d.UnitUnderService(u);
                s << (d.IEI() ? "+" : "-") << (d.IEO() ? "+" : "-");
            }
        }
        s << " | INT " << f_.m.regs.INTPending() << " IFF1 " << f_.m.regs.IFF1();
        return s.str();
    }

    std::string request(Device& dev, int u, const std::string& what) {
        arm(dev, u);
        switch (dev.chip) {
            case Chip::PIO: dev.d->Strobe(u, 0x55); break;
            case Chip::CTC: static_cast<CTCObject&>(*dev.d).PulseClkTrg(u); break;
            case Chip::DART: dev.d->Strobe(u, 'x'); break;
        }
        return logged(what);
    }

    std::string transmit(Device& dart, int channel, const std::string& what) {
        arm(dart, channel);
        dart.d->ServiceIORQ_WR(channel, 'T');
        dart.d->ClockTick(2);
        dart.d->ClockTick(2);
        return logged(what);
    }

    std::string command(Device& dev, DARTObject& dart, int channel, int cmd,
                        const std::string& what) {
        dart.ServiceIORQ_WR(2 + channel, cmd);
        if (cmd == DARTObject::kChannelReset) dev.armed[channel] = false;
        return logged(what);
    }

    void resetChip(Device& dev) {
        switch (dev.chip) {
            case Chip::PIO: static_cast<PIOObject&>(*dev.d).Reset(); break;
            case Chip::CTC: static_cast<CTCObject&>(*dev.d).Reset(); break;
            case Chip::DART: static_cast<DARTObject&>(*dev.d).Reset(); break;
        }
        dev.armed.assign(dev.d->Units(), false);
    }

    // --- the processor ------------------------------------------------------------

    // One instruction at the scratch address; an interrupt accepted at the
    // end of the one before is served first, by a NOP where it lands.
    std::string instruction(std::initializer_list<int> bytes, const std::string& what) {
        if (std::string broken = serve(); !broken.empty()) return broken;
        int32_t address = kScratch;
        for (int b : bytes) f_.m.ram.poke(address++, b);
        f_.m.regs.SetRegPC(kScratch);
        f_.m.regs.SetRegSP(kStack);
        note(what);
        return phases(what);
    }

    std::string serve() {
        if (!f_.m.run.INTAccepted()) return "";
        f_.m.regs.SetRegPC(kServe);
        f_.m.regs.SetRegSP(kStack);
        note("the accepted interrupt served");
        return phases("the serve");
    }

    // The fetch and execute phases of one instruction, each checked; the
    // fetch serves an accepted interrupt with one acknowledge, to the device
    // the chain lets through, of its highest-priority requesting unit.
    std::string phases(const std::string& what) {
        const bool serving = f_.m.run.INTAccepted();
        const Chain before = chain();
        const std::vector<std::vector<bool>> served = underService();
        f_.phase();
        const std::vector<std::vector<bool>> now = underService();
        int grants = 0;
        std::ostringstream broken;
        for (size_t k = 0; k < devices_.size(); ++k) {
            for (size_t u = 0; u < now[k].size(); ++u) {
                if (now[k][u] && !served[k][u]) {
                    ++grants;
                    const ChainDevice* d = devices_[k].d.get();
                    if (!serving) {
                        broken << what << ": an acknowledge with no interrupt accepted";
                    } else if (d != before.acknowledgeable || static_cast<int>(u) != before.unit) {
                        broken << what << ": acknowledged " << ChipName(devices_[k].chip) << "@"
                               << d->PrioritySlot() << " unit " << u
                               << ", not the device the chain lets through";
                    }
                }
            }
        }
        if (grants > 1) return what + ": more than one acknowledge in a phase";
        if (serving && before.acknowledgeable && grants == 0) {
            return what + ": an accepted interrupt acknowledged no device";
        }
        if (!broken.str().empty()) return broken.str();
        if (std::string b = check(what + " (fetch)"); !b.empty()) return b;
        f_.phase();
        return check(what);
    }

    std::vector<std::vector<bool>> underService() const {
        std::vector<std::vector<bool>> out;
        for (const Device& dev : devices_) {
            std::vector<bool> units;
            for (int u = 0; u < dev.d->Units(); ++u) units.push_back(dev.d->UnitUnderService(u));
            out.push_back(units);
        }
        return out;
    }

    // --- the rules ------------------------------------------------------------------

    // The chain worked out from scratch, from the units' flags alone: a
    // device requests while a unit waits above its highest-priority unit
    // under service, and is under service while any unit is; its IEO is
    // its IEI with neither. The acknowledge goes to the first device that
    // requests with IEI high, to its highest-priority requesting unit.
    struct Chain {
        std::string broken;
        const ChainDevice* acknowledgeable = nullptr;
        int unit = -1;
    };

    Chain chain() const {
        Chain c;
        bool iei = true;
        for (int slot = ChainDevice::kFirstSlot; slot <= ChainDevice::kLastSlot; ++slot) {
            const BusDevice* holder = f_.m.frame.Priority(slot);
            if (!holder) continue;
            const ChainDevice* d = nullptr;
            for (const Device& dev : devices_) {
                if (dev.d.get() == holder) d = dev.d.get();
            }
            if (!d) {
                c.broken = "slot " + std::to_string(slot) + " holds a device that has closed";
                return c;
            }
            const int n = d->Units();
            int pending = 0, served = 0;
            while (pending < n && !d->UnitINTPending(pending)) ++pending;
            while (served < n && !d->UnitUnderService(served)) ++served;
            const bool requesting = pending < served;
            const bool underService = served < n;
            const bool ieo = iei && !requesting && !underService;
            std::ostringstream s;
            if (d->IEI() != iei) {
                s << "slot " << slot << ": IEI " << d->IEI() << ", the chain gives " << iei;
            } else if (d->IEO() != ieo) {
                s << "slot " << slot << ": IEO " << d->IEO() << ", the chain gives " << ieo
                  << " (requesting " << requesting << ", under service " << underService
                  << "; the device says INTPending " << d->INTPending() << ", INTUnderService "
                  << d->INTUnderService() << ")";
            }
            if (!s.str().empty() && c.broken.empty()) c.broken = s.str();
            if (!c.acknowledgeable && requesting && iei) {
                c.acknowledgeable = d;
                c.unit = pending;
            }
            iei = ieo;
        }
        return c;
    }

    std::string check(const std::string& what) {
        if (logging_ && !log_.empty()) log_.back() += "   ->" + state();
        const Chain c = chain();
        if (!c.broken.empty()) return what + ": " + c.broken;
        const bool latch = f_.m.regs.INTPending();
        if (latch != (c.acknowledgeable != nullptr)) {
            return what + ": the processor's request is " + (latch ? "set" : "clear") +
                   (c.acknowledgeable ? ", and a device can be acknowledged"
                                      : ", and no device can be acknowledged");
        }
        if (f_.m.InterruptingDevice() != c.acknowledgeable) {
            return what + ": the acknowledge would go elsewhere than the chain lets through";
        }
        return "";
    }

    // --- the end ------------------------------------------------------------------

    bool idle() const {
        for (const Device& dev : devices_) {
            for (int u = 0; u < dev.d->Units(); ++u) {
                if (dev.d->UnitINTPending(u) || dev.d->UnitUnderService(u)) return false;
            }
        }
        return true;
    }

    // No more requests: interrupts on in mode 2, every request served and
    // every service returned from. Each RETI ends one unit's service, and
    // each unit that requests now is served once, so the count is bounded.
    std::string drain() {
        note("-- drain --");
        int units = 0;
        for (const Device& dev : devices_) units += dev.d->Units();
        const int bound = 2 * units + 2;
        int retis = 0;
        if (auto b = instruction({0xED, 0x5E}, "IM 2"); !b.empty()) return b;
        for (int round = 0; round < 8 * bound && !idle(); ++round) {
            std::string broken;
            if (f_.m.run.INTAccepted()) {
                broken = serve();
            } else if (f_.m.regs.INTPending()) {
                broken = instruction({0xFB}, "EI");
                if (broken.empty()) broken = instruction({0x00}, "NOP");
            } else {
                bool serving = false;
                for (const Device& dev : devices_) serving |= dev.d->INTUnderService();
                if (!serving) return "a request stands that nothing will serve";
                if (++retis > bound) break;
                broken = instruction({0xED, 0x4D}, "RETI");
            }
            if (!broken.empty()) return broken;
        }
        if (!idle()) {
            return "not idle after " + std::to_string(retis) + " RETIs (bound " +
                   std::to_string(bound) + ")";
        }
        return "";
    }

    void note(const std::string& what) {
        if (logging_) log_.push_back(what);
    }

    const uint32_t seed_;
    bool logging_ = false;
    std::mt19937 rng_;
    DeviceFixture f_;
    std::vector<Device> devices_;
    std::vector<std::string> log_;
};

}  // namespace corvalis::chain_property
