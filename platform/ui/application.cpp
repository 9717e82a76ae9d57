// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/application.h"

#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/strings/exceptions.h"
#include "platform/strings/text.h"
#include "platform/ui/application_impl.h"
#include "platform/ui/dialog_font.h"
#include "platform/ui/forms.h"

TApplication* Application = nullptr;

namespace {

constexpr std::size_t kMaxCaptionLength = 63;

QColor ToQColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
}

// A plain, flat look of grey faces, white fields and black text.
void UseClassicLook(QApplication& qt) {
    if (QStyle* style = QStyleFactory::create("Windows")) {
        QApplication::setStyle(style);
    }
    QPalette palette;
    const QColor face = ToQColor(clBtnFace);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, face);
    palette.setColor(QPalette::Mid, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    QApplication::setPalette(palette);
    QApplication::setFont(DialogFont(13));
    qt.setQuitOnLastWindowClosed(false);
}

}  // namespace

std::string ProgramFileName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string DefaultApplicationTitle(std::string_view path) {
    std::string title = ProgramFileName(path);
    const std::size_t dot = title.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        title.erase(dot);
    }
    for (std::size_t i = 0; i < title.size(); ++i) {
        const auto c = static_cast<unsigned char>(title[i]);
        title[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return title;
}

namespace {

// What Qt reports while it connects to the display, held back until the connection is known.
struct THeldMessage {
    QtMsgType type;
    QString text;
    std::string file;
    int line;
    std::string function;
    std::string category;
};
std::vector<THeldMessage>* heldMessages = nullptr;
constexpr const char* kNoSharedMemory = "QT_XCB_NO_MITSHM";
std::string startingProgram;

// Without a display Qt reports a fatal error and aborts. A program started without one says so
// in one line and exits with status 1 instead; Qt's own account of the failure is left out.
void HoldOrRefuse(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr,
                     "%s: cannot open a display; start it in a graphical session (DISPLAY or "
                     "WAYLAND_DISPLAY)\n",
                     startingProgram.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    const auto text_of = [](const char* value) {
        return std::string(value != nullptr ? value : "");
    };
    heldMessages->push_back({type, text, text_of(context.file), context.line,
                             text_of(context.function), text_of(context.category)});
}

std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv) {
    std::vector<THeldMessage> held;
    heldMessages = &held;
    startingProgram = ProgramFileName(argc > 0 && argv[0] != nullptr ? argv[0] : "");
    const QtMessageHandler previous = qInstallMessageHandler(HoldOrRefuse);
    // These windows are small and repaint often: their pixels go to an X server through the
    // connection itself. With shared memory, Qt waits for the server before each repaint that
    // touches what the last one showed (a round trip per mouse move while painting).
    const bool choseSharedMemory = qEnvironmentVariableIsSet(kNoSharedMemory);
    if (!choseSharedMemory) {
        qputenv(kNoSharedMemory, "1");
    }
    auto qt = std::make_unique<QApplication>(argc, argv);
    if (!choseSharedMemory) {
        qunsetenv(kNoSharedMemory);  // programs started from here choose their own way
    }
    qInstallMessageHandler(previous);
    heldMessages = nullptr;
    // Connected: what Qt said on the way goes out as it would have.
    for (const THeldMessage& message : held) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    return qt;
}

}  // namespace

TApplicationImpl::TApplicationImpl(int& argc, char** argv) : qt_(ConnectToDisplay(argc, argv)) {}

TApplication::TApplication(int& argc, char** argv)
    : impl_(std::make_unique<TApplicationImpl>(argc, argv)) {
    if (Application != nullptr) {
        throw std::logic_error("only one application object may exist");
    }
    const std::string_view program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    exeName_ = ProgramFileName(program);
    title_ = DefaultApplicationTitle(program);
    UseClassicLook(impl_->Qt());
    Application = this;
}

TApplication::~TApplication() {
    if (Application == this) {
        Application = nullptr;
    }
}

void TApplication::Run() {
    if (mainForm_ == nullptr || terminated_) {
        return;
    }
    mainForm_->Show();
    QEventLoop loop;
    impl_->runLoop = &loop;
    while (!terminated_) {
        loop.exec();
    }
    impl_->runLoop = nullptr;
}

void TApplication::Terminate() {
    terminated_ = true;
    if (impl_->runLoop != nullptr) {
        impl_->runLoop->quit();
    }
}

void TApplication::MainFormClosed() {
    Terminate();
}

void TApplication::FormCreated(TForm& form) {
    if (mainForm_ == nullptr) {
        // A new main window starts a new run of the program.
        mainForm_ = &form;
        terminated_ = false;
    }
}

void TApplication::FormDestroyed(TForm& form) {
    if (mainForm_ == &form) {
        mainForm_ = nullptr;
    }
}

void TApplication::ShowException(const Exception& error) {
    ShowBox({TMessageKind::Error, error.Message() + ".", CutText(title_, kMaxCaptionLength)});
}

void TApplication::ShowMessage(const std::string& text) {
    ShowBox({TMessageKind::Plain, text, exeName_});
}
