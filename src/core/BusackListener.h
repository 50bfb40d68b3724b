#pragma once

namespace corvalis {

// Told when the bus acknowledge line changes, so the run control can stop or
// resume its timer. The line itself is Machine::Busack().
class BusackListener {
public:
    virtual ~BusackListener() = default;
    virtual void BusackChanged(bool granted) = 0;
};

}  // namespace corvalis
