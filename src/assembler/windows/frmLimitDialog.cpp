/*
 * Builds and shows a fixed-size modal notice that tells the user how much text the source and
 * listing windows can take and where an oversized listing can be found. Show is the way in: it
 * hands the path to the hook when one is set, and otherwise builds the dialog on the stack and
 * runs it. The constructor composes the paragraphs, places them from a layout in twips, then
 * pushes them down where the text needs more room. The dialog centres itself as it is shown, when
 * its size is already final.
 */
#include "assembler/windows/frmLimitDialog.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

#include "assembler/SourceFileText.h"
#include "assembler/windows/frmAssemblerOutput.h"
#include "core/FileIO.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

// The function-local static is built on first use, and the returned reference lets Show and
// SetShowHook work on the same hook.
std::function<void(const QString&)>& showHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

// The first paragraph, with the real limits of the source and listing windows.
QString ControlsParagraph() {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The shift drops any fraction of a MiB, while the count in brackets is exact: 1048576 gives
    // "1 MiB (1,048,576 characters)". The fixed English locale keeps the commas on every system.
    auto size = [&](std::size_t bytes) {
        return QStringLiteral("%1 MiB (%2 characters)")
            .arg(bytes >> 20)
            .arg(english.toString(static_cast<qulonglong>(bytes)));
    };
    return QStringLiteral(
               "Some of the text controls used in this product place limitations on the size "
               "of text that may be displayed.  In particular, this has the effect of limiting "
               "the size of any single assembler source file and the size of the assembled "
               "output listing.  A source window opens an assembler source file of up to %1; "
               "a larger file is not opened, and the window keeps the text it had, without a "
               "file name.  The listing window shows an assembled output listing of up to %2; "
               "a larger listing is not displayed, and the window shows only its status line.  "
               "Note that the assembled output listing will always contain more text than the "
               "assembler source.")
        .arg(size(kSourceTextLimit), size(frmAssemblerOutput::kTextLimit));
}

constexpr const char* kSources =
    "In the case of large assembler source files, it is necessary to break them into smaller "
    "files.  The Corvalis supports the viewing, editing and assembling of more than one source "
    "file simultaneously.";

constexpr const char* kListings =
    "In the case of large assembler output listings, although no output has been displayed, "
    "the assembly process is complete and the Corvalis RAM has been updated to reflect the new "
    "assembly.  ";

}  // namespace

// An empty keptListing, as for a source file that was too large, names the temporary folder
// instead of a file.
QString frmLimitDialog::ListingParagraph(const QString& keptListing) {
    // The listing's real place, not a fixed name in a fixed folder.
    if (!keptListing.isEmpty()) {
        return QString::fromLatin1(kListings) +
               QStringLiteral("The output listing is stored in the file %1")
                   .arg(QDir::toNativeSeparators(keptListing));
    }
    const QString folder = QString::fromStdString(TempFolder().string());
    return QString::fromLatin1(kListings) +
           QStringLiteral(
               "The output listing is then stored in a temporary file in the "
               "folder %1.")
               .arg(QDir::toNativeSeparators(folder));
}

frmLimitDialog::frmLimitDialog(const QString& keptListing, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName("frmLimitDialog");
    setWindowTitle("Microsoft Control Limitation Error");
    setModal(true);

    auto label = [this](const char* name, const QString& text, QRect twips) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(TwipsToPixels(twips, this));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    lblLimitMessage = label("lblLimitMessage", "Limitations", {315, 150, 945, 270});
    QFont bold = lblLimitMessage->font();
    bold.setBold(true);
    lblLimitMessage->setFont(bold);
    // Without wrapping, adjustSize fits the label to the bold word on one line, whatever width the
    // layout gave it.
    lblLimitMessage->setWordWrap(false);
    lblLimitMessage->adjustSize();
    Label1 = label("Label1", ControlsParagraph(), {285, 465, 6285, 1275});
    Label2 = label("Label2", QString::fromLatin1(kSources), {300, 1845, 6300, 690});
    Label3 = label("Label3", ListingParagraph(keptListing), {300, 2595, 6300, 1020});

    OK = new QPushButton("&OK", this);
    OK->setObjectName("OK");
    OK->setGeometry(TwipsToPixels(QRect(5595, 3705, 990, 360), this));
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);

    // Where the system's face runs taller than the layout allows, each
    // paragraph takes the height its text needs and what follows moves down.
    int bottom = TwipsToPixelsY(465, this);
    // Order matters: each label starts no higher than the bottom left by the one before. At 15
    // twips to the pixel, Label2 covers rows 123 to 168, so bottom becomes 173, exactly where
    // Label3 already stands, and nothing moves unless a text needs more height.
    for (QLabel* l : {Label1, Label2, Label3}) {
        const int top = qMax(l->y(), bottom);
        const int needed = l->heightForWidth(l->width());
        l->setGeometry(l->x(), top, l->width(), qMax(l->height(), needed));
        bottom = l->geometry().bottom() + TwipsToPixelsY(75, this);
    }
    OK->move(OK->x(), qMax(OK->y(), bottom));
    // Taken last, because the height follows from where the OK button ended up.
    setFixedSize(TwipsToPixelsX(6765 - 90, this),
                 OK->geometry().bottom() + TwipsToPixelsY(105, this));
}

void frmLimitDialog::showEvent(QShowEvent* event) {
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (shown) {
        // Adding the area's origin keeps the notice on its own screen when that screen does not
        // start at 0,0.
        const QRect area = shown->geometry();
        move(area.x() + (area.width() - frameGeometry().width()) / 2,
             area.y() + (area.height() - frameGeometry().height()) / 2);
    }
    QDialog::showEvent(event);
}

void frmLimitDialog::Show(QWidget* parent, const QString& keptListing) {
    if (showHook()) {
        showHook()(keptListing);
        return;
    }
    // exec returns only once the notice is closed, so the local object outlives its use. A null
    // parent is allowed.
    frmLimitDialog notice(keptListing, parent ? parent->window() : nullptr);
    notice.exec();
}

// An empty function removes the hook, and Show opens the dialog again.
void frmLimitDialog::SetShowHook(std::function<void(const QString&)> hook) {
    showHook() = std::move(hook);
}

}  // namespace corvalis
