#pragma once

namespace corvalis {

// A device on the processor's bus (PIO, CTC, DART, latch). The processor and
// the run control reach a device only through these members; each kind
// answers all of them, with no effect where a member means nothing to it.
class BusDevice {
public:
    virtual ~BusDevice() = default;

    // Framework: refill the priority list / re-test whether the ports are free.
    virtual void CheckPrioritySelection() {}
    virtual void CheckAddressSet() {}

    // An I/O cycle on a port the device holds (port 0..255, byte 0..255).
    virtual int ServiceIORQ_RD(int port) = 0;
    virtual void ServiceIORQ_WR(int port, int value) = 0;

    // Sent after every clock phase with ticks = 2.
    virtual void ClockTick(int ticks) { (void)ticks; }

    // An input peripheral hands the device a byte for unit index (0 = A, 1 = B).
    virtual void Strobe(int index, int value) { (void)index, (void)value; }

    // Interrupt daisy chain. A device that keeps no enable input is never
    // held back by one.
    virtual bool INTPending() const { return false; }
    virtual bool IEI() const { return true; }
    virtual void SetIEI(bool high) { (void)high; }
    // The interrupt acknowledge: the vector byte; the device goes under service.
    virtual int DeviceVector() { return 0; }
    virtual bool INTUnderService() const { return false; }
    virtual void ReleaseINT() {}
    // The processor's Reset: no RETI will come for a service it was in, so
    // the device is under service no more; a unit that waited for that
    // service to end requests now. The chain is worked out afterwards.
    virtual void EndService() {}
};

}  // namespace corvalis
