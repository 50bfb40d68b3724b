/*
 * Builds the font by request, then checks which face the system really matched before relying on
 * it.
 */
#include "widgets/FixedPitchFont.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace corvalis {

QFont FixedPitchFont() {
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Set after the fallback, which replaces the whole font object.
    font.setPointSizeF(9.75);
    return font;
}

}  // namespace corvalis
