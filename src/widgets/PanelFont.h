#pragma once

#include <QFont>

class QWidget;

namespace corvalis {

// The panel windows' lettering: a plain sans-serif face about 8 points high,
// narrow enough that the widest value ("32768 (-32768)") fits between a
// decimal label and its hex neighbour, as the layout in twips expects.
QFont PanelFont(const QWidget* widget);

}  // namespace corvalis
