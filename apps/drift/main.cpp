// SPDX-License-Identifier: GPL-3.0-or-later
// drift: the demo screen saver. A hexagonal lattice of diamonds, slowly turning, swells and fades
// in waves from two wandering centres.
//   drift /s   run full screen until a key, a click or a real mouse move
//   drift /c   its settings (speed, colours), kept in $XDG_CONFIG_HOME/drift/drift.conf
// Any other argument, or none, opens the settings as well, as savers commonly do.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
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
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "apps/drift/frame_rate.h"

namespace {

const char* const kProgram = "drift";

struct Scheme {
    const char* name;
    QColor ground, low, high;
};

const std::array<Scheme, 5> kSchemes{{
    {"Dusk", QColor(0x14, 0x1b, 0x36), QColor(0x3b, 0x4f, 0x8f), QColor(0xf2, 0xa6, 0x5a)},
    {"Sea", QColor(0x06, 0x2a, 0x33), QColor(0x0f, 0x6f, 0x7a), QColor(0x9f, 0xe3, 0xd6)},
    {"Ember", QColor(0x1a, 0x0d, 0x08), QColor(0x7a, 0x26, 0x14), QColor(0xff, 0xb3, 0x47)},
    {"Moss", QColor(0x0f, 0x1a, 0x0f), QColor(0x3d, 0x6b, 0x35), QColor(0xd8, 0xe5, 0xa0)},
    {"Mono", QColor(0x10, 0x10, 0x10), QColor(0x50, 0x50, 0x50), QColor(0xf0, 0xf0, 0xf0)},
}};

constexpr int kMinSpeed = 1, kMaxSpeed = 10, kDefaultSpeed = 4;

struct DriftSettings {
    int speed = kDefaultSpeed;
    int scheme = 0;
};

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

QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The swell and fade of a diamond come in this many steps, too fine to be seen apart.
constexpr int kLevels = 64;

// One diamond of a frame: the picture of its swell at the lattice's turn, and where it goes.
struct Diamond {
    int level = -1;  // -1: off screen
    QPoint at;       // where the top-left corner of the pictures' square goes
    QRect box;       // the pixels its picture covers
};

// A diamond of half-diagonal `r` at `centre`, turned with the lattice.
std::array<QPointF, 4> DiamondCorners(QPointF centre, double r, double cosA, double sinA) {
    const QPointF ax(r * cosA, r * sinA), ay(-r * sinA * 0.8, r * cosA * 0.8);
    return {centre + ax, centre + ay, centre - ax, centre - ay};
}

// The pictures of one diamond at every swell, drawn smoothed once for a turn of the lattice and
// then only copied: a frame has some 600 diamonds, and drawing each anew cost most of a frame.
// Each picture has the ground blended in, and for each of its rows the run of pixels the
// diamond touches, so that a copy or an erase touches nothing of a neighbour.
class DiamondPictures {
  public:
    // Pictures for diamonds of up to half a cell, turned by `angle`; kept while the turn
    // changes them by less than half a pixel at their tips.
    void Prepare(const Scheme& scheme, double cell, double angle) {
        const double largest = cell * 0.5 * (0.12 + 0.8 * (kLevels - 0.5) / kLevels);
        const double step = 0.5 / largest;
        if (!pictures_.empty() && scheme_ == &scheme && cell == cell_ &&
            std::abs(angle - angle_) < step) {
            return;
        }
        scheme_ = &scheme;
        cell_ = cell;
        angle_ = angle;
        ++generation_;
        // Neighbouring tips are this far apart at the largest swell; the smoothed edges take
        // a pixel on each side and the rounding of places one more.
        copied_ = cell - 2 * largest >= 3;
        size_ = static_cast<int>(std::ceil(2 * largest)) + 3;
        const double cosA = std::cos(angle), sinA = std::sin(angle);
        const QPointF centre(size_ / 2.0, size_ / 2.0);
        pictures_.clear();
        blended_.clear();
        runs_.clear();
        places_.clear();
        for (int level = 0; level < kLevels; ++level) {
            const double v = (level + 0.5) / kLevels;
            const double r = cell * 0.5 * (0.12 + 0.8 * v);
            QImage diamond(size_, size_, QImage::Format_ARGB32_Premultiplied);
            diamond.fill(Qt::transparent);
            QPainter painter(&diamond);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            QColor colour = Mix(scheme.low, scheme.high, v);
            colour.setAlphaF(static_cast<float>(0.35 + 0.65 * v));
            painter.setBrush(colour);
            const auto corners = DiamondCorners(centre, r, cosA, sinA);
            painter.drawPolygon(corners.data(), static_cast<int>(corners.size()));
            painter.end();

            QImage onGround(size_, size_, QImage::Format_RGB32);
            onGround.fill(scheme.ground);
            QPainter(&onGround).drawImage(0, 0, diamond);
            std::vector<std::pair<int, int>> runs(static_cast<std::size_t>(size_), {0, -1});
            QRect place;
            for (int y = 0; y < size_; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(diamond.constScanLine(y));
                auto& run = runs[static_cast<std::size_t>(y)];
                for (int x = 0; x < size_; ++x) {
                    if (qAlpha(line[x]) != 0) {
                        run = {run.second < run.first ? x : run.first, x};
                    }
                }
                if (run.first <= run.second) {
                    place |= QRect(run.first, y, run.second - run.first + 1, 1);
                }
            }
            pictures_.push_back(std::move(onGround));
            blended_.push_back(diamond.copy(place));
            runs_.push_back(std::move(runs));
            places_.push_back(place);
        }
    }
    int Size() const { return size_; }
    int Generation() const { return generation_; }  // changes whenever the pictures do
    // Whether diamonds are copied onto the frame and erased from it one by one: not on a
    // lattice so fine that their smoothed edges meet, where each is blended onto the ground.
    bool Copied() const { return copied_; }
    // The pixels of the screen a diamond covers.
    QRect Box(const Diamond& diamond) const {
        return places_[static_cast<std::size_t>(diamond.level)].translated(diamond.at);
    }
    // Writes the diamond's pixels, the ground blended in.
    void Copy(QImage& frame, const Diamond& diamond) const {
        Write(frame, diamond, runs_, nullptr);
    }
    // Writes the ground over a diamond drawn with these pictures.
    void Erase(QImage& frame, const Diamond& diamond, QRgb ground) const {
        Write(frame, diamond, runs_, &ground);
    }
    void Blend(QPainter& painter, const Diamond& diamond) const {
        painter.drawImage(Box(diamond).topLeft(),
                          blended_[static_cast<std::size_t>(diamond.level)]);
    }

  private:
    using Runs = std::vector<std::vector<std::pair<int, int>>>;  // of each row of each picture

    void Write(QImage& frame, const Diamond& diamond, const Runs& runs, const QRgb* ground) const {
        const auto level = static_cast<std::size_t>(diamond.level);
        const QImage& picture = pictures_[level];
        auto* pixels = reinterpret_cast<QRgb*>(frame.bits());
        const qsizetype stride = frame.bytesPerLine() / 4;
        const auto* from = reinterpret_cast<const QRgb*>(picture.constBits());
        const qsizetype fromStride = picture.bytesPerLine() / 4;
        for (int y = 0; y < size_; ++y) {
            const int at = diamond.at.y() + y;
            const auto [first, last] = runs[level][static_cast<std::size_t>(y)];
            if (at < 0 || at >= frame.height() || first > last) {
                continue;
            }
            const int left = std::max(first, -diamond.at.x());
            const int right = std::min(last, frame.width() - 1 - diamond.at.x());
            if (left > right) {
                continue;
            }
            QRgb* to = pixels + at * stride + diamond.at.x();
            if (ground != nullptr) {
                std::fill(to + left, to + right + 1, *ground);
            } else {
                const QRgb* row = from + y * fromStride;
                std::copy(row + left, row + right + 1, to + left);
            }
        }
    }
    const Scheme* scheme_ = nullptr;
    double cell_ = 0;
    double angle_ = 0;
    int size_ = 0;
    int generation_ = 0;
    bool copied_ = false;
    std::vector<QImage> pictures_;  // on the ground, the whole square
    std::vector<QImage> blended_;   // without, cut to the diamond's place
    Runs runs_;                     // the first and last pixel the diamond touches in each row
    std::vector<QRect> places_;     // in the square
};

// The screen in squares; a frame repaints the squares its diamonds and the last frame's touch.
class ChangedSquares {
  public:
    static constexpr int kSide = 64;
    void Reset(const QSize& area) {
        area_ = QRect(QPoint(0, 0), area);
        columns_ = (area.width() + kSide - 1) / kSide;
        rows_ = (area.height() + kSide - 1) / kSide;
        marked_.assign(static_cast<std::size_t>(columns_ * rows_), false);
    }
    void Mark(const QRect& box) {
        const int left = std::max(box.left() / kSide, 0);
        const int right = std::min(box.right() / kSide, columns_ - 1);
        const int top = std::max(box.top() / kSide, 0);
        const int bottom = std::min(box.bottom() / kSide, rows_ - 1);
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column) {
                marked_[static_cast<std::size_t>(row * columns_ + column)] = true;
            }
        }
    }
    // The marked squares as few rectangles: one for each run of neighbours in a row.
    QRegion Region() const {
        QRegion region;
        for (int row = 0; row < rows_; ++row) {
            for (int column = 0; column < columns_;) {
                if (!marked_[static_cast<std::size_t>(row * columns_ + column)]) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < columns_ &&
                       marked_[static_cast<std::size_t>(row * columns_ + column)]) {
                    ++column;
                }
                region +=
                    QRect(first * kSide, row * kSide, (column - first) * kSide, kSide) & area_;
            }
        }
        return region;
    }

  private:
    QRect area_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<bool> marked_;
};

// The animation, used full screen by the saver and small as the settings' preview. A frame
// comes as often as the motion needs to look smooth, and redraws only the diamonds that
// changed, straight in the window's buffer: the ground where each was, then each anew.
class DriftView : public QWidget {
  public:
    explicit DriftView(DriftSettings settings, QWidget* parent = nullptr)
        : QWidget(parent), settings_(settings) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(&frames_, &QTimer::timeout, this, [this] { NextFrame(); });
        frames_.start(FrameInterval());
        clock_.start();
    }
    void SetSettings(DriftSettings settings) {
        const bool newColours = settings.scheme != settings_.scheme;
        settings_ = settings;
        frames_.setInterval(FrameInterval());
        if (newColours) {
            Compute(diamonds_);
            whole_ = true;
            update();
        }
    }

  protected:
    void resizeEvent(QResizeEvent*) override {
        diamonds_.clear();
        whole_ = true;
        frames_.setInterval(FrameInterval());
        update();
    }

    void paintEvent(QPaintEvent* event) override {
        if (diamonds_.empty()) {
            Compute(diamonds_);
        }
        QPainter painter(this);
        QImage* buffer = BufferOf(painter);
        // Anything beyond the changed squares (a first showing, an expose) is drawn whole.
        const bool onlyChanges = !whole_ && buffer != nullptr && buffer == painted_ &&
                                 (event->region() - squares_.Region()).isEmpty();
        if (onlyChanges) {
            DrawChanges(*buffer);
        } else {
            DrawWhole(painter, buffer);
        }
        drawn_ = diamonds_;
        drawnGeneration_ = pictures_.Generation();
        painted_ = buffer;
        whole_ = false;
        squares_.Reset(size());
    }

  private:
    int FrameInterval() const { return DriftFrameInterval(width(), height(), settings_.speed); }

    // Time advances with the speed setting; the whole picture is a function of it.
    void NextFrame() {
        const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
        phase_ += (seconds - lastSeconds_) * DriftPhaseRate(settings_.speed);
        lastSeconds_ = seconds;
        Compute(diamonds_);
        if (whole_ || !pictures_.Copied() || drawnGeneration_ != pictures_.Generation() ||
            drawn_.size() != diamonds_.size()) {
            // New pictures, or pictures blended onto what is there (on a lattice so fine that
            // the ground around a diamond would cover its neighbours): all of it again.
            whole_ = true;
            update();
            return;
        }
        // Since the last repaint, which frames in between may not have had.
        for (std::size_t i = 0; i < diamonds_.size(); ++i) {
            const Diamond& was = drawn_[i];
            const Diamond& is = diamonds_[i];
            if (was.level == is.level && was.at == is.at) {
                continue;
            }
            if (was.level >= 0) {
                squares_.Mark(was.box);
            }
            if (is.level >= 0) {
                squares_.Mark(is.box);
            }
        }
        update(squares_.Region());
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

    void DrawChanges(QImage& buffer) const {
        const QRgb ground = kSchemes[settings_.scheme].ground.rgb();
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < diamonds_.size(); ++i) {
            const Diamond& was = drawn_[i];
            const Diamond& is = diamonds_[i];
            if (was.level == is.level && was.at == is.at) {
                continue;
            }
            changed.push_back(i);
            if (was.level >= 0) {
                pictures_.Erase(buffer, was, ground);
            }
        }
        for (const std::size_t i : changed) {
            if (diamonds_[i].level >= 0) {
                pictures_.Copy(buffer, diamonds_[i]);
            }
        }
    }

    void DrawWhole(QPainter& painter, QImage* buffer) const {
        painter.fillRect(rect(), kSchemes[settings_.scheme].ground);
        for (const Diamond& diamond : diamonds_) {
            if (diamond.level < 0) {
                continue;
            }
            if (buffer != nullptr && pictures_.Copied()) {
                pictures_.Copy(*buffer, diamond);
            } else {
                pictures_.Blend(painter, diamond);
            }
        }
    }

    // The diamonds of the lattice at the current phase, one place for each lattice point
    // whether or not it is on screen, so that a diamond is found in the same place next frame.
    void Compute(std::vector<Diamond>& diamonds) {
        const double t = phase_;
        const Scheme& scheme = kSchemes[settings_.scheme];
        const double w = width(), h = height();
        const double cell = std::max(10.0, std::min(w, h) / 16.0);
        const double wave = cell * 1.4;
        const QPointF centre(w / 2, h / 2);
        const QPointF focus1(w * (0.5 + 0.38 * std::sin(t * 0.31)),
                             h * (0.5 + 0.38 * std::sin(t * 0.23 + 1.0)));
        const QPointF focus2(w * (0.5 + 0.38 * std::cos(t * 0.17 + 2.0)),
                             h * (0.5 + 0.38 * std::sin(t * 0.29 + 4.0)));
        const double angle = t * 0.05;
        const double cosA = std::cos(angle), sinA = std::sin(angle);
        const double rowStep = cell * 0.866;
        const int reach = static_cast<int>(std::hypot(w, h) / 2 / rowStep) + 2;
        pictures_.Prepare(scheme, cell, angle);
        const double half = pictures_.Size() / 2.0;

        diamonds.assign(static_cast<std::size_t>((2 * reach + 1) * (2 * reach + 1)), Diamond{});
        std::size_t index = 0;
        for (int row = -reach; row <= reach; ++row) {
            const double shift = (row & 1) ? cell / 2 : 0.0;
            for (int col = -reach; col <= reach; ++col, ++index) {
                const double lx = col * cell + shift, ly = row * rowStep;
                const QPointF at(centre.x() + lx * cosA - ly * sinA,
                                 centre.y() + lx * sinA + ly * cosA);
                if (at.x() < -cell || at.y() < -cell || at.x() > w + cell || at.y() > h + cell) {
                    continue;
                }
                const double d1 = std::hypot(at.x() - focus1.x(), at.y() - focus1.y());
                const double d2 = std::hypot(at.x() - focus2.x(), at.y() - focus2.y());
                const double v = 0.5 + 0.25 * (std::sin(d1 / wave - t * 2.0) +
                                               std::sin(d2 / (wave * 1.3) - t * 1.6));
                Diamond& diamond = diamonds[index];
                diamond.level = std::clamp(static_cast<int>(v * kLevels), 0, kLevels - 1);
                diamond.at = QPoint(static_cast<int>(std::lround(at.x() - half)),
                                    static_cast<int>(std::lround(at.y() - half)));
                diamond.box = pictures_.Box(diamond);
            }
        }
    }

    DriftSettings settings_;
    QTimer frames_;
    QElapsedTimer clock_;
    double phase_ = 0, lastSeconds_ = 0;
    DiamondPictures pictures_;
    std::vector<Diamond> diamonds_;    // of the current frame
    std::vector<Diamond> drawn_;       // as the window's buffer has them
    int drawnGeneration_ = 0;          // of the pictures they were drawn with
    const QImage* painted_ = nullptr;  // the buffer of the last repaint
    bool whole_ = true;                // the next repaint draws everything
    ChangedSquares squares_;           // touched by changes since the last repaint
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

enum class Mode { Run, Setup, SetupByDefault };

// "/s", "-S", "/c", "/c:1234" and the like: the letter after the slash or dash decides.
Mode ModeFromArguments(int argc, char** argv) {
    if (argc < 2) {
        return Mode::SetupByDefault;
    }
    const char* arg = argv[1];
    if (arg[0] != '/' && arg[0] != '-') {
        return Mode::SetupByDefault;
    }
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(arg[1])));
    const bool alone = arg[1] != '\0' && (arg[2] == '\0' || arg[2] == ':');
    if (alone && letter == 's') {
        return Mode::Run;
    }
    if (alone && letter == 'c') {
        return Mode::Setup;
    }
    return Mode::SetupByDefault;
}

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
