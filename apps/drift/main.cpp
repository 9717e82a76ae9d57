// SPDX-License-Identifier: GPL-3.0-or-later
// drift: the demo screen saver. A hexagonal lattice of diamonds, slowly turning, swells and fades
// in waves from two wandering centres.
//   drift /s   run full screen until a key, a click or a real mouse move
//   drift /c   its settings (speed, colours), kept in $XDG_CONFIG_HOME/drift/drift.conf
// Any other argument, or none, opens the settings as well, as savers commonly do.
// This file is the window and timer glue; the animation and its drawing are in drift_scene.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "apps/drift/drift_scene.h"
#include "apps/drift/frame_rate.h"
#include "apps/drift/mode.h"
#include "apps/drift/schemes.h"

namespace {

const char* const kProgram = "drift";

// The saver's only file; QSettings creates its folder on the first save.
QString SettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/drift/drift.conf";
}

DriftSettings LoadSettings() {
    QSettings stored(SettingsPath(), QSettings::IniFormat);
    DriftSettings settings;
    settings.speed = std::clamp(stored.value("speed", kDefaultSpeed).toInt(), kMinSpeed, kMaxSpeed);
    const QString scheme = stored.value("colours", kSchemes[0].name).toString();
    for (std::size_t i = 0; i < kSchemes.size(); ++i) {
        if (scheme.compare(kSchemes[i].name, Qt::CaseInsensitive) == 0) {
            settings.scheme = static_cast<int>(i);
        }
    }
    return settings;
}

bool SaveSettings(const DriftSettings& settings) {
    QSettings stored(SettingsPath(), QSettings::IniFormat);
    stored.setValue("speed", settings.speed);
    stored.setValue("colours", kSchemes[settings.scheme].name);
    stored.sync();
    return stored.status() == QSettings::NoError;
}

// The animation, used full screen by the saver and small as the settings' preview. A frame
// comes as often as the motion needs to look smooth, and redraws only the diamonds that
// changed, straight in the window's buffer.
class DriftView : public QWidget {
  public:
    explicit DriftView(DriftSettings settings, QWidget* parent = nullptr)
        : QWidget(parent), settings_(settings), scene_(settings.scheme) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(&frames_, &QTimer::timeout, this, [this] { NextFrame(); });
        frames_.start(FrameInterval());
        clock_.start();
    }
    void SetSettings(DriftSettings settings) {
        settings_ = settings;
        frames_.setInterval(FrameInterval());
        if (scene_.SetScheme(settings_.scheme)) {
            update();
        }
    }

  protected:
    void resizeEvent(QResizeEvent*) override {
        scene_.Resize(width(), height());
        frames_.setInterval(FrameInterval());
        update();
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        QImage* buffer = BufferOf(painter);
        // Anything beyond the changes (a first showing, an expose) is drawn whole.
        const bool onlyChanges = !scene_.WholeDue() && buffer != nullptr && buffer == painted_ &&
                                 (event->region() - QRegion(ChangedRegion())).isEmpty();
        if (onlyChanges) {
            scene_.DrawChanges(ViewOf(*buffer));
        } else if (buffer != nullptr) {
            scene_.DrawWhole(ViewOf(*buffer));
            // All of the buffer now holds the new frame; show all of it.
            if (event->region() != QRegion(rect())) {
                update();
            }
        } else {
            TArgbImage frame(width(), height(), kOpaque);
            scene_.DrawWhole(frame.View());
            const TArgbView view = frame.View();
            painter.drawImage(0, 0,
                              QImage(reinterpret_cast<const uchar*>(view.Pixels), view.Width,
                                     view.Height, view.Stride * 4, QImage::Format_RGB32));
        }
        painted_ = buffer;
    }

  private:
    int FrameInterval() const { return DriftFrameInterval(width(), height(), settings_.speed); }

    // Time advances with the speed setting; the whole picture is a function of it.
    void NextFrame() {
        const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
        phase_ += (seconds - lastSeconds_) * DriftPhaseRate(settings_.speed);
        lastSeconds_ = seconds;
        scene_.MoveTo(phase_);
        if (scene_.WholeDue()) {
            update();
        } else if (const QRect changed = ChangedRegion(); !changed.isEmpty()) {
            update(changed);
        }
    }

    QRect ChangedRegion() const {
        const TRect box = scene_.Changed();
        return {box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top};
    }

    // The window's buffer, when the painter writes straight into a picture of 32-bit pixels
    // at one pixel per pixel and the window's own place: then what was drawn last is still
    // there, and a frame needs to write only what changed.
    QImage* BufferOf(QPainter& painter) const {
        QPaintDevice* device = painter.paintEngine()->paintDevice();
        if (device == nullptr || device->devType() != QInternal::Image ||
            !painter.deviceTransform().isIdentity()) {
            return nullptr;
        }
        auto* buffer = static_cast<QImage*>(device);
        const QImage::Format format = buffer->format();
        const bool pixels32 = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                              format == QImage::Format_ARGB32_Premultiplied;
        if (!pixels32 || buffer->devicePixelRatio() != 1.0 || buffer->width() < width() ||
            buffer->height() < height()) {
            return nullptr;
        }
        return buffer;
    }

    TArgbView ViewOf(QImage& buffer) const {
        return {reinterpret_cast<TArgb*>(buffer.bits()), width(), height(),
                buffer.bytesPerLine() / 4};
    }

    DriftSettings settings_;
    QTimer frames_;
    QElapsedTimer clock_;
    double phase_ = 0, lastSeconds_ = 0;
    DriftScene scene_;
    const QImage* painted_ = nullptr;  // the buffer of the last repaint
};

// Full screen over `area`; ends on a key, a click, the wheel or a real mouse move.
class SaverWindow : public DriftView {
  public:
    SaverWindow(DriftSettings settings, const QRect& area) : DriftView(settings) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::BypassWindowManagerHint);
        setCursor(Qt::BlankCursor);
        setMouseTracking(true);
        setGeometry(area);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        // Shown by now, so the grab can take: keys reach the saver whoever had the focus.
        if (!keyboardGrabbed_ && windowHandle() != nullptr) {
            keyboardGrabbed_ = windowHandle()->setKeyboardGrabEnabled(true);
        }
        DriftView::paintEvent(event);
    }
    void keyPressEvent(QKeyEvent*) override { QApplication::quit(); }
    void mousePressEvent(QMouseEvent*) override { QApplication::quit(); }
    void wheelEvent(QWheelEvent*) override { QApplication::quit(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        // The first move may be the system's own as the window appears, and a resting hand
        // jitters by a pixel or two: only a move away from where the pointer first was counts.
        const QPointF at = event->globalPosition();
        if (!origin_) {
            origin_ = at;
            return;
        }
        if ((at - *origin_).manhattanLength() > kJitter) {
            QApplication::quit();
        }
    }

  private:
    static constexpr double kJitter = 6;
    std::optional<QPointF> origin_;
    bool keyboardGrabbed_ = false;
};

class SetupDialog : public QDialog {
  public:
    SetupDialog() : settings_(LoadSettings()) {
        setWindowTitle("Drift Setup");
        auto* preview = new DriftView(settings_, this);
        preview->setFixedSize(200, 130);

        auto* speed = new QSlider(Qt::Horizontal, this);
        speed->setRange(kMinSpeed, kMaxSpeed);
        speed->setValue(settings_.speed);
        auto* speedRow = new QHBoxLayout;
        speedRow->addWidget(new QLabel("Slow", this));
        speedRow->addWidget(speed);
        speedRow->addWidget(new QLabel("Fast", this));

        auto* colours = new QComboBox(this);
        for (const Scheme& scheme : kSchemes) {
            colours->addItem(scheme.name);
        }
        colours->setCurrentIndex(settings_.scheme);

        auto* form = new QFormLayout;
        form->addRow("Speed:", speedRow);
        form->addRow("Colours:", colours);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(preview, 0, Qt::AlignHCenter);
        layout->addLayout(form);
        layout->addWidget(buttons);
        layout->setSizeConstraint(QLayout::SetFixedSize);

        connect(speed, &QSlider::valueChanged, this, [this, preview](int value) {
            settings_.speed = value;
            preview->SetSettings(settings_);
        });
        connect(colours, &QComboBox::currentIndexChanged, this, [this, preview](int index) {
            settings_.scheme = std::max(index, 0);
            preview->SetSettings(settings_);
        });
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    const DriftSettings& Chosen() const { return settings_; }

  private:
    DriftSettings settings_;
};

// Without a display the toolkit would abort; say why and fail instead.
bool DisplayExpected() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland")) {
        return true;
    }
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void ReportStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: cannot open the display \"%s\"\n", kProgram,
                     qgetenv("DISPLAY").constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    std::fprintf(stderr, "%s: %s\n", kProgram, qPrintable(message));
}

// One window over all screens where the window system lets a window be placed so (X); a
// full-screen window on each screen where it does not (Wayland places and sizes them itself).
int RunSaver() {
    const DriftSettings settings = LoadSettings();
    std::vector<std::unique_ptr<SaverWindow>> windows;
    if (QGuiApplication::platformName() == "wayland") {
        for (QScreen* screen : QGuiApplication::screens()) {
            auto& window =
                windows.emplace_back(std::make_unique<SaverWindow>(settings, screen->geometry()));
            window->winId();
            window->windowHandle()->setScreen(screen);
            window->showFullScreen();
        }
    } else {
        QRect all;
        for (const QScreen* screen : QGuiApplication::screens()) {
            all = all.united(screen->geometry());
        }
        windows.push_back(std::make_unique<SaverWindow>(settings, all));
        windows.back()->show();
    }
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    const Mode mode = ModeFromArguments(argc, argv);
    if (!DisplayExpected()) {
        std::fprintf(stderr, "%s: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
                     kProgram);
        return 1;
    }
    const QtMessageHandler previous = qInstallMessageHandler(ReportStartupMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(previous);
    QApplication::setApplicationName(kProgram);

    if (mode == Mode::Run) {
        return RunSaver();
    }
    if (mode == Mode::SetupByDefault) {
        std::fprintf(stderr, "%s: no /s or /c given; showing the settings (\"/s\" runs it)\n",
                     kProgram);
    }
    SetupDialog setup;
    if (setup.exec() == QDialog::Accepted && !SaveSettings(setup.Chosen())) {
        std::fprintf(stderr, "%s: cannot save the settings to %s\n", kProgram,
                     qPrintable(SettingsPath()));
        return 1;
    }
    return 0;
}
