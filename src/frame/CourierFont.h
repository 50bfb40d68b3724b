#pragma once

#include <QFont>

namespace corvalis {

// The fixed-pitch face of the text windows and printouts ("Courier"): the
// platform's Courier when it has one, else its own fixed-pitch face, so the
// columns of a listing line up anywhere.
QFont CourierFont(double pointSize);

}  // namespace corvalis
