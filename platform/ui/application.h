// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Exception;
class TForm;
class TApplicationImpl;

enum class TMessageKind { Error, Plain };

// A message box as shown, for a test's sink.
struct TMessageRecord {
    TMessageKind Kind = TMessageKind::Plain;
    std::string Text;
    std::string Caption;
};

// Where one screen lies on the desktop, in pixels.
struct TScreenArea {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// The application object: title, main window, message loop, error report, message boxes.
class TApplication {
  public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Until set: the program file's name without directory and extension, every letter but the
    // first in lower case ("Patternpad").
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    // The program file's name without its directory, extension kept.
    const std::string& ExeName() const { return exeName_; }

    // The window system the program is shown on ("xcb", "wayland", "offscreen"), and its screens.
    std::string PlatformName() const;
    std::vector<TScreenArea> Screens() const;

    TForm* MainForm() const { return mainForm_; }
    // Shows the main window and dispatches messages until it closes.
    void Run();
    bool Terminated() const { return terminated_; }
    void Terminate();

    // The default error report: Stop icon, one OK button, text message + ".", caption the title
    // cut to 63 characters.
    void ShowException(const Exception& error);
    // A plain message box: no icon, one OK button, captioned with ExeName, centred on the screen.
    void ShowMessage(const std::string& text);

    // Tests: message boxes go to the sink instead of the screen, and return at once.
    using TMessageSink = std::function<void(const TMessageRecord&)>;
    void SetMessageSink(TMessageSink sink) { sink_ = std::move(sink); }

    // Forms register and unregister themselves.
    void FormCreated(TForm& form);
    void FormDestroyed(TForm& form);
    void MainFormClosed();

    TApplicationImpl& Impl() const { return *impl_; }

  private:
    void ShowBox(const TMessageRecord& message);

    std::unique_ptr<TApplicationImpl> impl_;
    std::string title_;
    std::string exeName_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    TMessageSink sink_;
};

// The program file's name without its directory ("/usr/bin/patternpad" gives "patternpad").
std::string ProgramFileName(std::string_view path);
// The title a program has until it sets one: its file name without directory and extension,
// every letter but the first in lower case ("PATTERNPAD.EXE" gives "Patternpad").
std::string DefaultApplicationTitle(std::string_view path);

// The one application object of the program.
extern TApplication* Application;
