#pragma once

#include <string>

namespace corvalis {

// The labels beside the DART window's register LEDs. LED index is
// register index x 8 + bit (DARTObject::kRR0 .. kWR5). A fixed label names its
// bit; the label of a multi-bit field names the field's value in the
// register's byte. Empty for an index with no label.
std::string DARTLabelText(int index, int channel, int value);

// "Rx/Tx Value 41 (65)".
std::string DARTRxTxValueText(int value);

}  // namespace corvalis
