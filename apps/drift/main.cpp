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
#include <QPainter>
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

// The animation, used full screen by the saver and small as the settings' preview.
class DriftView : public QWidget {
  public:
    explicit DriftView(DriftSettings settings, QWidget* parent = nullptr)
        : QWidget(parent), settings_(settings) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(&frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        frames_.start(33);
        clock_.start();
    }
    void SetSettings(DriftSettings settings) { settings_ = settings; }

  protected:
    void paintEvent(QPaintEvent*) override {
        // Time advances with the speed setting; the whole picture is a function of it.
        const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
        phase_ += (seconds - lastSeconds_) * (0.1 + 0.09 * settings_.speed);
        lastSeconds_ = seconds;
        const double t = phase_;
        const Scheme& scheme = kSchemes[settings_.scheme];

        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), scheme.ground);
        painter.setPen(Qt::NoPen);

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

        for (int row = -reach; row <= reach; ++row) {
            const double shift = (row & 1) ? cell / 2 : 0.0;
            for (int col = -reach; col <= reach; ++col) {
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
                const double r = cell * 0.5 * (0.12 + 0.8 * v);
                // A diamond turned with the lattice.
                const QPointF ax(r * cosA, r * sinA), ay(-r * sinA * 0.8, r * cosA * 0.8);
                const std::array<QPointF, 4> corners{at + ax, at + ay, at - ax, at - ay};
                QColor colour = Mix(scheme.low, scheme.high, v);
                colour.setAlphaF(static_cast<float>(0.35 + 0.65 * v));
                painter.setBrush(colour);
                painter.drawPolygon(corners.data(), static_cast<int>(corners.size()));
            }
        }
    }

  private:
    DriftSettings settings_;
    QTimer frames_;
    QElapsedTimer clock_;
    double phase_ = 0, lastSeconds_ = 0;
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
