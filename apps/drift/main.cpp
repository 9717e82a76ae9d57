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
#include <optional>
#include <vector>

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

// How far the phase moves in a second at a speed setting.
double PhaseRate(int speed) {
    return 0.1 + 0.09 * speed;
}

// The swell and fade of a diamond come in this many steps, too fine to be seen apart.
constexpr int kLevels = 64;

// One diamond of a frame: the picture of its swell at the lattice's turn, and where it goes.
struct Diamond {
    int level = -1;  // -1: off screen
    QPoint at;       // the top-left corner of its picture
    QRect Box(int size) const { return {at, QSize(size, size)}; }
};

// The pictures of one diamond at every swell, drawn smoothed once for a turn of the lattice and
// then only copied: a frame has some 600 diamonds, and drawing each anew cost most of a frame.
class DiamondPictures {
  public:
    // Pictures for diamonds of up to half a cell, turned by `angle`; kept while the turn
    // changes them by less than a quarter pixel at their tips.
    void Prepare(const Scheme& scheme, double cell, double angle) {
        const double largest = cell * 0.5 * 0.92;
        const double step = 0.25 / largest;
        if (!pictures_.empty() && scheme_ == &scheme && cell == cell_ &&
            std::abs(angle - angle_) < step) {
            return;
        }
        scheme_ = &scheme;
        cell_ = cell;
        angle_ = angle;
        ++generation_;
        size_ = static_cast<int>(std::ceil(2 * largest)) + 3;
        const double cosA = std::cos(angle), sinA = std::sin(angle);
        const QPointF centre(size_ / 2.0, size_ / 2.0);
        pictures_.clear();
        for (int level = 0; level < kLevels; ++level) {
            const double v = (level + 0.5) / kLevels;
            const double r = cell * 0.5 * (0.12 + 0.8 * v);
            QImage picture(size_, size_, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            QColor colour = Mix(scheme.low, scheme.high, v);
            colour.setAlphaF(static_cast<float>(0.35 + 0.65 * v));
            painter.setBrush(colour);
            // A diamond turned with the lattice.
            const QPointF ax(r * cosA, r * sinA), ay(-r * sinA * 0.8, r * cosA * 0.8);
            const std::array<QPointF, 4> corners{centre + ax, centre + ay, centre - ax,
                                                 centre - ay};
            painter.drawPolygon(corners.data(), static_cast<int>(corners.size()));
            pictures_.push_back(std::move(picture));
        }
    }
    int Size() const { return size_; }
    int Generation() const { return generation_; }  // changes whenever the pictures do
    const QImage& Of(int level) const { return pictures_[static_cast<std::size_t>(level)]; }

  private:
    const Scheme* scheme_ = nullptr;
    double cell_ = 0;
    double angle_ = 0;
    int size_ = 0;
    int generation_ = 0;
    std::vector<QImage> pictures_;
};

// The screen in squares; a frame repaints the squares its diamonds and the last frame's touch.
class ChangedSquares {
  public:
    static constexpr int kSide = 32;
    void Reset(const QSize& area) {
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
                region += QRect(first * kSide, row * kSide, (column - first) * kSide, kSide);
            }
        }
        return region;
    }

  private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<bool> marked_;
};

// The animation, used full screen by the saver and small as the settings' preview. A frame
// comes as often as the motion needs to look smooth, and only the squares that the diamonds of
// the last frame and of the new one touch are painted again.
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
            diamonds_.clear();
            update();
        }
    }

  protected:
    void resizeEvent(QResizeEvent*) override {
        diamonds_.clear();
        frames_.setInterval(FrameInterval());
        update();
    }

    void paintEvent(QPaintEvent* event) override {
        if (diamonds_.empty()) {
            Compute(diamonds_);
        }
        QPainter painter(this);
        const QRegion& region = event->region();
        const QColor& ground = kSchemes[settings_.scheme].ground;
        for (const QRect& part : region) {
            painter.fillRect(part, ground);
        }
        const int size = pictures_.Size();
        for (const Diamond& diamond : diamonds_) {
            if (diamond.level >= 0 && region.intersects(diamond.Box(size))) {
                painter.drawImage(diamond.at, pictures_.Of(diamond.level));
            }
        }
    }

  private:
    // The fastest thing on screen is the lattice's turn at the far corners; a frame whenever
    // that has moved about a pixel and a half, at most 30 a second and at least 5.
    int FrameInterval() const {
        const double radius = std::hypot(width(), height()) / 2;
        const double pixelsPerSecond = 0.05 * PhaseRate(settings_.speed) * radius;
        const double perSecond = std::clamp(pixelsPerSecond / 1.5, 5.0, 30.0);
        return static_cast<int>(std::lround(1000.0 / perSecond));
    }

    // Time advances with the speed setting; the whole picture is a function of it.
    void NextFrame() {
        const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
        phase_ += (seconds - lastSeconds_) * PhaseRate(settings_.speed);
        lastSeconds_ = seconds;
        if (diamonds_.empty()) {
            update();
            return;
        }
        const int before = pictures_.Size();
        const int generation = pictures_.Generation();
        Compute(next_);
        const int after = pictures_.Size();
        const bool samePictures = generation == pictures_.Generation();
        squares_.Reset(size());
        for (std::size_t i = 0; i < next_.size(); ++i) {
            const Diamond& was = diamonds_[i];
            const Diamond& is = next_[i];
            if (samePictures && was.level == is.level && was.at == is.at) {
                continue;
            }
            if (was.level >= 0) {
                squares_.Mark(was.Box(before));
            }
            if (is.level >= 0) {
                squares_.Mark(is.Box(after));
            }
        }
        std::swap(diamonds_, next_);
        update(squares_.Region());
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
            }
        }
    }

    DriftSettings settings_;
    QTimer frames_;
    QElapsedTimer clock_;
    double phase_ = 0, lastSeconds_ = 0;
    DiamondPictures pictures_;
    std::vector<Diamond> diamonds_;  // as last painted
    std::vector<Diamond> next_;
    ChangedSquares squares_;
};

// Full screen over every screen; ends on a key, a click, the wheel or a real mouse move.
class SaverWindow : public DriftView {
  public:
    explicit SaverWindow(DriftSettings settings) : DriftView(settings) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::BypassWindowManagerHint);
        setCursor(Qt::BlankCursor);
        setMouseTracking(true);
        QRect all;
        for (const QScreen* screen : QGuiApplication::screens()) {
            all = all.united(screen->geometry());
        }
        setGeometry(all);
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

}  // namespace

int main(int argc, char** argv) {
    const Mode mode = ModeFromArguments(argc, argv);
    if (!DisplayExpected()) {
        std::fprintf(stderr, "%s: no display (DISPLAY is not set)\n", kProgram);
        return 1;
    }
    const QtMessageHandler previous = qInstallMessageHandler(ReportStartupMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(previous);
    QApplication::setApplicationName(kProgram);

    if (mode == Mode::Run) {
        SaverWindow saver(LoadSettings());
        saver.show();
        return QApplication::exec();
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
