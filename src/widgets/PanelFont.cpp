#include "widgets/PanelFont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include "widgets/Twips.h"

namespace corvalis {

namespace {

// The room a register pair's decimal label has before its hex label.
constexpr int kWidestValueTwips = 1170;
constexpr const char* kWidestValue = "32768 (-32768)";

}  // namespace

QFont PanelFont(const QWidget* widget) {
    QFont font = QApplication::font();
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.0);
    const int room = TwipsToPixelsX(kWidestValueTwips, widget);
    // Narrow the face where it runs wide, down to a condensed cut.
    for (int stretch : {QFont::Unstretched, QFont::SemiCondensed, QFont::Condensed}) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(QLatin1String(kWidestValue)) <= room) break;
    }
    return font;
}

}  // namespace corvalis
