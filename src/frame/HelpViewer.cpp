/*
 * Shows a local HTML help file in one reusable top-level window. Show first checks that the file
 * exists, can be read and holds the requested anchor, returning the reason if not; after that it
 * finds or creates the window, loads the file, moves to the topic or the top, and brings the
 * window forward. The window is held through a shared guarded pointer, so closing it makes the
 * next request build a new one.
 */
#include "frame/HelpViewer.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace corvalis {

namespace {

// The window deletes itself on close; QPointer then turns null by itself, where a plain pointer
// would dangle.
QPointer<HelpViewer>& current() {
    static QPointer<HelpViewer> viewer;
    return viewer;
}

}  // namespace

QString HelpContextAnchor(int context) {
    return QStringLiteral("context-%1").arg(context);
}

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window), browser_(new QTextBrowser(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Corvalis Help");
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(720, 640);
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    // Window scope lets Esc work while the browser inside has the focus.
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

HelpViewer* HelpViewer::Current() {
    return current();
}

QString HelpViewer::Show(const QString& path, int context, const QWidget* over) {
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("The help file %1 was not found.").arg(path);
    if (!info.isFile()) return QStringLiteral("The help file %1 is not a file.").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("The help file %1 could not be read: %2.")
            .arg(path, file.errorString());
    }
    const QString html = QString::fromUtf8(file.readAll());
    const QString anchor = HelpContextAnchor(context);
    // Done before a window is touched, so a missing topic leaves an open one unchanged. The search
    // is for literal text with double quotes, as in name="context-1001"; the closing quote keeps
    // context 100 from matching 1001.
    if (context != 0 && !html.contains(QStringLiteral("name=\"%1\"").arg(anchor))) {
        return QStringLiteral("The help file %1 has no topic for context %2.")
            .arg(path)
            .arg(context);
    }
    HelpViewer* viewer = current();
    if (!viewer) {
        viewer = new HelpViewer;
        current() = viewer;
        if (over) {
            // Centred over the asking window, kept on its screen.
            const QRect frame = over->window()->frameGeometry();
            QRect placed(QPoint(), viewer->size());
            placed.moveCenter(frame.center());
            if (const QScreen* screen = over->window()->screen()) {
                const QRect area = screen->availableGeometry();
                // std::clamp needs its upper bound to be no less than the lower. For a viewer 720
                // wide on an area from 0 to 599 the bound would be -121; max raises it to 0 and
                // the left edge stays visible.
                placed.moveLeft(std::clamp(placed.left(), area.left(),
                                           std::max(area.left(), area.right() - placed.width())));
                placed.moveTop(std::clamp(placed.top(), area.top(),
                                          std::max(area.top(), area.bottom() - placed.height())));
            }
            viewer->move(placed.topLeft());
        }
    }
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (viewer->path_ != info.absoluteFilePath()) {
        viewer->path_ = info.absoluteFilePath();
        // Set before the source, since loading it can already look for images named relative to
        // the file's folder.
        viewer->browser_->setSearchPaths({info.absolutePath()});
        viewer->browser_->setSource(url);
    }
    if (context != 0) {
        viewer->browser_->scrollToAnchor(anchor);
    } else {
        // A reused window may be scrolled elsewhere, so the contents request has to go back to the
        // top explicitly.
        viewer->browser_->moveCursor(QTextCursor::Start);
        viewer->browser_->ensureCursorVisible();
    }
    viewer->show();
    // show alone would not bring forward a window that is already open behind others.
    viewer->raise();
    viewer->activateWindow();
    return {};
}

}  // namespace corvalis
