/*
 * Picks a fixed-pitch font for text and sets its size.
 */
#include "frame/CourierFont.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace corvalis {

QFont CourierFont(double pointSize) {
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // QFontInfo describes the face really matched, which may differ from the one requested.
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Set last, because the fallback replaces the whole font, size included.
    font.setPointSizeF(pointSize);
    return font;
}

}  // namespace corvalis
