#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>

#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "devices/windows/frmVirtualMachine.h"
#include "frame/About.h"
#include "frame/AsksBeforeClosing.h"
#include "frame/HelpViewer.h"
#include "frame/MainForm.h"
#include "support/WindowTestSupport.h"

namespace corvalis {
namespace {

using test::whenModal;

QString helpFile() {
    return QStringLiteral(CORVALIS_HELP_FILE);
}

class FrameCommands : public ::testing::Test {
protected:
    void SetUp() override {
        frame = std::make_unique<MainForm>(machine);
        InstallWindows(*frame);
        frame->show();
    }
    void TearDown() override {
        // The viewer is reached through a static function, so one left open would still be found
        // by the next test.
        if (HelpViewer* help = HelpViewer::Current()) delete help;
        frame.reset();
    }
    // Answers the next message box, keeping its text.
    void expectMessage() { test::closeNextModal(nullptr, &message); }

    // Declared before frame, which keeps working on it, so it is destroyed last.
    Machine machine;
    std::unique_ptr<MainForm> frame;
    QString message;
};

TEST_F(FrameCommands, RestoredFrameIsNineTenthsOfTheScreenCentred) {
    Machine m;
    // A second frame that is never shown, so the geometry read below is the one it was constructed
    // with. On a screen area of 800 by 600 that is 720 by 540.
    MainForm fresh(m);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(fresh.geometry().size(), QSize(area.width() * 9 / 10, area.height() * 9 / 10));
    EXPECT_EQ(fresh.geometry().center(), area.center());
    EXPECT_TRUE(fresh.mdiArea()->subWindowList().isEmpty());
}

TEST_F(FrameCommands, AboutIsModalCentredAndNamesTheVersion) {
    QString caption, version;
    bool modal = false;
    QPoint centre;
    // Runs while the box is open. Everything is read before OK is clicked, because the click ends
    // the box and lets mnuAbout_Click return.
    whenModal([&](QWidget* w) {
        caption = w->windowTitle();
        modal = w->isModal();
        centre = w->geometry().center();
        if (auto* label = w->findChild<QLabel*>("lblVersion")) version = label->text();
        if (auto* ok = w->findChild<QPushButton*>("OK")) ok->click();
    });
    frame->mnuAbout_Click();
    EXPECT_EQ(caption, "About Corvalis");
    EXPECT_EQ(version, "Corvalis Version 1.1f");
    EXPECT_TRUE(modal);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    // The sum of the horizontal and vertical distance, so a rounding of one pixel in each
    // direction is allowed.
    EXPECT_LE((centre - screenCentre).manhattanLength(), 2);
}

TEST_F(FrameCommands, AboutButtonSitsOnTheVersionLine) {
    About box;
    auto* label = box.findChild<QLabel*>("lblVersion");
    auto* ok = box.findChild<QPushButton*>("OK");
    // QRect::center rounds to whole pixels, so controls of different heights can differ by one and
    // still share a line.
    EXPECT_LE(std::abs(ok->geometry().center().y() - label->geometry().center().y()), 1);
    EXPECT_GT(box.height(), label->geometry().bottom());
    EXPECT_GE(box.width(), ok->geometry().right());
}

TEST_F(FrameCommands, HelpOpensAtContentsAndAtTheSupportTopic) {
    CommonDialog& dialog = frame->CommonDialog1();
    // ShowHelp takes only the parent window; what to show is read from the dialog's properties,
    // which must be set beforehand. The first request opens the file at its contents, the second
    // the topic of a context number, which is passed as text.
    dialog.HelpFile = helpFile();
    dialog.HelpCommand = CommonDialog::kHelpForceFile;
    ASSERT_TRUE(dialog.ShowHelp(frame.get()));
    HelpViewer* viewer = HelpViewer::Current();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->browser()->toPlainText().contains("Contents"));

    dialog.HelpCommand = CommonDialog::kHelpContext;
    dialog.HelpContext = "1001";
    ASSERT_TRUE(dialog.ShowHelp(frame.get()));
    EXPECT_EQ(HelpViewer::Current(), viewer) << "one window serves every request";
}

// Help opens over the frame that asked for it, wherever that stands, and Esc
// closes it.
TEST_F(FrameCommands, HelpOpensOverTheFrameAndEscClosesIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A frame in the screen's lower right half: the help, larger than the
    // frame, is centred over it as far as the screen allows.
    frame->setGeometry(QRect(area.center(), area.size() / 2));
    frame->mnuHelpContents_Click();
    // Turns null if the viewer is deleted, so the final check can accept both a deleted and a
    // merely hidden window.
    QPointer<HelpViewer> viewer = HelpViewer::Current();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(frame->frameGeometry().contains(viewer->frameGeometry().center()))
        << "over the frame";
    EXPECT_TRUE(area.contains(viewer->frameGeometry().topLeft())) << "on the screen";

    viewer->activateWindow();
    // activateWindow is only a request to the window system; this makes the viewer active within
    // Qt at once, before the key is sent.
    QApplication::setActiveWindow(viewer);
    QTest::keyClick(viewer->browser(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull() || !viewer->isVisible()) << "Esc closes it";
}

TEST_F(FrameCommands, MissingHelpFileOrTopicIsReported) {
    struct Case {
        QString file;
        int command;
        QString context;
        // A fragment the message must contain, not its full wording.
        QString says;
        const char* why;
    } cases[] = {
        {"/nonexistent/corval.hlp", CommonDialog::kHelpForceFile, "", "not found", "no such file"},
        {helpFile(), CommonDialog::kHelpContext, "4242", "no topic", "no such context"},
        {helpFile(), CommonDialog::kHelpContext, "abc", "no help topic",
         "a context that is no number"},
        {QDir::tempPath(), CommonDialog::kHelpForceFile, "", "not a file", "a folder"},
    };
    for (const Case& c : cases) {
        // Cleared so that the text of the previous row cannot satisfy this one when no box
        // appears.
        message.clear();
        CommonDialog& dialog = frame->CommonDialog1();
        // The rows share the frame's dialog, so all three properties are set in each and nothing
        // carries over.
        dialog.HelpFile = c.file;
        dialog.HelpCommand = c.command;
        dialog.HelpContext = c.context;
        expectMessage();
        EXPECT_FALSE(dialog.ShowHelp(frame.get())) << c.why;
        EXPECT_TRUE(message.contains(c.says)) << c.why << ": " << message.toStdString();
    }
}

TEST_F(FrameCommands, EveryLinkOfTheHelpFileHasItsTopic) {
    QFile file(helpFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Captures what follows the #, so only links within the file are checked.
    const QRegularExpression link("href=\"#([^\"]+)\"");
    int links = 0;
    for (auto it = link.globalMatch(html); it.hasNext(); ++links) {
        const QString anchor = it.next().captured(1);
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(anchor)))
            << anchor.toStdString();
    }
    // Without a minimum, the test would also pass if the pattern matched no link at all.
    EXPECT_GT(links, 5);
    // The anchor is worked out from the context number in code rather than linked from the text,
    // so the loop above would not necessarily cover it.
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(HelpContextAnchor(1001))));
}

// Every picture the help shows lies beside the help file, beside the program
// (here the test program) too, and the help window draws it.
TEST_F(FrameCommands, EveryPictureOfTheHelpFileIsShown) {
    QFile file(helpFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    CommonDialog& dialog = frame->CommonDialog1();
    // Opens the copy beside the test program, while the picture names are read from the file
    // helpFile gives. Each picture must therefore exist in both folders.
    dialog.HelpFile = QCoreApplication::applicationDirPath() + "/corval.hlp";
    dialog.HelpCommand = CommonDialog::kHelpForceFile;
    ASSERT_TRUE(dialog.ShowHelp(frame.get()));
    QTextBrowser* browser = HelpViewer::Current()->browser();
    const QRegularExpression image("<img src=\"([^\"]+)\"");
    int images = 0;
    for (auto it = image.globalMatch(html); it.hasNext(); ++images) {
        const QString name = it.next().captured(1);
        for (const QString& folder :
             {QFileInfo(helpFile()).absolutePath(), QCoreApplication::applicationDirPath()}) {
            EXPECT_TRUE(QFileInfo::exists(folder + "/" + name))
                << (folder + "/" + name).toStdString();
        }
        // The browser may hand a picture over as an image, a pixmap or raw bytes, so the check
        // fails only when all three are empty.
        const QVariant drawn = browser->loadResource(QTextDocument::ImageResource, QUrl(name));
        EXPECT_FALSE(drawn.value<QImage>().isNull() && drawn.value<QPixmap>().isNull() &&
                     drawn.toByteArray().isEmpty())
            << name.toStdString();
    }
    EXPECT_GE(images, 1) << "the 7-segment display's map";
}

// A child that refuses to close while it holds unsaved work.
class RefusingChild : public QWidget, public AsksBeforeClosing {
public:
    bool refuse = true;
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++asked;
        // A close event arrives accepted, so leaving it alone lets the window close.
        if (refuse) event->ignore();
    }
};

TEST_F(FrameCommands, ExitStopsAtTheFirstRefusalLeavingTheOthersOpen) {
    machine.run.SetSpeed(5);
    QPointer<QWidget> plain = new QWidget;
    frame->showChild(plain);
    QPointer<RefusingChild> source = new RefusingChild;
    frame->showChild(source);

    frame->mnuExit_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(machine.run.Speed(), 5) << "a refused Exit leaves the run alone";
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(source->asked, 1);
    ASSERT_TRUE(plain) << "the source window is asked before any other closes";
    EXPECT_TRUE(plain->isVisible());

    source->refuse = false;
    frame->mnuExit_Click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(machine.run.Speed(), RunControl::kStopped) << "the run stops once all agree";
}

TEST_F(FrameCommands, LauncherIsOneWindowWhoseButtonsOpenDevices) {
    QStringList opened;
    for (const char* role : {"ctc", "pio", "dart", "latch"}) {
        // The openers only note their role, so the clicks can be compared with the list in order.
        // The role is captured by value because the loop variable changes, and the literal it
        // points to outlives the loop.
        frame->setOpener(role, [&opened, role] { opened << role; });
    }
    frame->mnuVirtualMachine_Click();
    frmVirtualMachine* launcher = frmVirtualMachine::Loaded(*frame);
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->windowTitle(), "Virtual Machine");
    frame->mnuVirtualMachine_Click();
    // Counted before any device button is clicked, so the one window is the launcher.
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1) << "chosen twice, one launcher";

    QStringList captions;
    for (const char* name : {"CTC", "PIO", "DART", "Latch"}) {
        auto* button = launcher->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        captions << button->text();
        button->click();
    }
    EXPECT_EQ(captions, (QStringList{"&CTC", "&PIO", "&DART", "&Latch"}));
    EXPECT_EQ(opened, (QStringList{"ctc", "pio", "dart", "latch"}));
}

}  // namespace
}  // namespace corvalis
