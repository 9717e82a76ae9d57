// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ui/test_driver.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/ui/control_impl.h"
#include "platform/ui/form_impl.h"
#include "platform/ui/spin_field.h"

namespace ui_test {

namespace {

QWidget* WidgetOf(const TControl& control) {
    return control.Impl().Widget();
}

QWidget* WindowOf(const TForm& form) {
    return form.Impl().Window();
}

// Quits a loop when its window receives the window system's activation.
class ActivationWatch : public QObject {
  public:
    ActivationWatch(QWidget* window, QEventLoop& loop) : window_(window), loop_(loop) {
        window_->installEventFilter(this);
    }
    ~ActivationWatch() override { window_->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowActivate) {
            loop_.quit();
        }
        return false;
    }

  private:
    QWidget* window_;
    QEventLoop& loop_;
};

// Runs the event loop until the activation arrives, rather than sleeping and looking again. The
// bound only turns a lost activation into a failure instead of a hang.
void WaitUntilActive(QWidget* window) {
    if (!window->isActiveWindow()) {
        QEventLoop loop;
        ActivationWatch watch(window, loop);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!window->isActiveWindow()) {
        ADD_FAILURE() << "window " << window->objectName().toStdString() << " did not activate";
    }
}

// The window of "another program", for switching away and back.
QWidget& OtherWindow() {
    static QWidget* other = [] {
        auto* window = new QWidget(nullptr, Qt::Window);
        window->setWindowTitle("another program");
        window->resize(50, 50);
        return window;
    }();
    return *other;
}

void MakeActive(QWidget* window) {
    if (QGuiApplication::platformName() != "offscreen") {
        window->raise();
    }
    window->activateWindow();
    WaitUntilActive(window);
}

// The keys go where the focus is, as they do from a keyboard; the control gets the focus first
// the way a click on it would give it.
QWidget* Focus(TControl& control) {
    QWidget* widget = WidgetOf(control);
    if (!widget->window()->isActiveWindow()) {
        MakeActive(widget->window());
    }
    widget->setFocus(Qt::MouseFocusReason);
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : widget;
}

Qt::Key QtKey(TKey key) {
    switch (key) {
        case TKey::Enter:
            return Qt::Key_Return;
        case TKey::Escape:
            return Qt::Key_Escape;
        case TKey::Tab:
            return Qt::Key_Tab;
        case TKey::BackTab:
            return Qt::Key_Backtab;
        case TKey::Backspace:
            return Qt::Key_Backspace;
        case TKey::Delete:
            return Qt::Key_Delete;
        case TKey::Up:
            return Qt::Key_Up;
        case TKey::Down:
            return Qt::Key_Down;
        case TKey::Left:
            return Qt::Key_Left;
        case TKey::Right:
            return Qt::Key_Right;
        case TKey::Home:
            return Qt::Key_Home;
        case TKey::End:
            return Qt::Key_End;
        case TKey::PageUp:
            return Qt::Key_PageUp;
        case TKey::PageDown:
            return Qt::Key_PageDown;
        case TKey::Space:
            return Qt::Key_Space;
    }
    return Qt::Key_unknown;
}

Qt::MouseButton QtButton(TMouseButton button) {
    switch (button) {
        case TMouseButton::mbRight:
            return Qt::RightButton;
        case TMouseButton::mbMiddle:
            return Qt::MiddleButton;
        case TMouseButton::mbLeft:
            break;
    }
    return Qt::LeftButton;
}

QRect ScrollBarPart(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) {
        option.state |= QStyle::State_Horizontal;
    }
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// Mouse and keys go to the window, as the window system delivers them: the window passes them
// to the widget under the pointer or with the focus, and a modal window blocks the others.
QWindow* WindowHandleOf(QWidget* widget) {
    QWidget* window = widget->window();
    if (window->windowHandle() == nullptr) {
        window->winId();
    }
    return window->windowHandle();
}

QPoint InWindow(QWidget* widget, QPoint at) {
    return widget->mapTo(widget->window(), at);
}

void MousePress(QWidget* widget, Qt::MouseButton button, QPoint at) {
    QTest::mousePress(WindowHandleOf(widget), button, Qt::NoModifier, InWindow(widget, at));
}

void MouseRelease(QWidget* widget, Qt::MouseButton button, QPoint at) {
    QTest::mouseRelease(WindowHandleOf(widget), button, Qt::NoModifier, InWindow(widget, at));
}

void MouseMoveTo(QWidget* widget, QPoint at) {
    QTest::mouseMove(WindowHandleOf(widget), InWindow(widget, at));
}

void MouseClick(QWidget* widget, QPoint at) {
    MouseMoveTo(widget, at);
    MousePress(widget, Qt::LeftButton, at);
    MouseRelease(widget, Qt::LeftButton, at);
    ProcessEvents();
}

void KeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(WindowHandleOf(widget), key, modifiers);
}

// One key per character of the text as it is shown (UTF-8, else Windows-1252).
void KeyClicks(QWidget* widget, std::string_view text) {
    for (const char32_t c : ToQt(std::string(text)).toUcs4()) {
        // The key of a character, as a keyboard gives it; the text carries the character.
        const Qt::Key key = c < 0x80 ? QTest::asciiToKey(static_cast<char>(c)) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, WindowHandleOf(widget), key, QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
    }
}

bool Clickable(QWidget* widget, const QRect& area) {
    if (area.isEmpty()) {
        ADD_FAILURE() << "nothing there to click on " << widget->objectName().toStdString();
        return false;
    }
    return true;
}

void ClickIn(QWidget* widget, const QRect& area) {
    if (Clickable(widget, area)) {
        MouseClick(widget, area.center());
    }
}

// A click on a part that repeats while the button is held (scroll bar arrows and trough, spin
// buttons): press and release reach the window with no event handled between them, so that the
// repeat's timer cannot fire when a busy machine holds the test up after the press. A click is
// then one step, as a user's quick click is.
void ClickOnceIn(QWidget* widget, const QRect& area) {
    if (!Clickable(widget, area)) {
        return;
    }
    const QPoint at = area.center();
    MouseMoveTo(widget, at);
    QTest::mouseClick(WindowHandleOf(widget), Qt::LeftButton, Qt::NoModifier, InWindow(widget, at));
    ProcessEvents();
}

// What the window last painted, at the screen's resolution: its backing store where that is an
// image (the offscreen platform's grab would clip a scaled window to its unscaled size), a grab
// of the screen otherwise.
QImage LastPainted(QWidget* widget) {
    QWidget* window = widget->window();
    const QRect area(InWindow(widget, QPoint(0, 0)), widget->size());
    // On an X server, what it shows: the window's buffer is only what was painted, not yet what
    // reached the server.
    const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
    if (QBackingStore* store = onX ? nullptr : window->backingStore()) {
        if (const auto* painted = dynamic_cast<const QImage*>(store->paintDevice())) {
            const qreal scale = painted->devicePixelRatio();
            const QRect device(QPoint(qRound(area.x() * scale), qRound(area.y() * scale)),
                               QSize(qRound(area.width() * scale), qRound(area.height() * scale)));
            QImage shown = painted->copy(device);
            shown.setDevicePixelRatio(scale);
            return shown;
        }
    }
    QPixmap grabbed;
    if (QScreen* screen = widget->screen()) {
        grabbed =
            screen->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height());
    }
    return grabbed.isNull() ? widget->grab().toImage() : grabbed.toImage();
}

}  // namespace

void ShowAndActivate(TForm& form) {
    form.Show();
    MakeActive(WindowOf(form));
    // On a real display the window manager tells the frame's size some time after the window
    // shows; only then can a window sized frame included take its size. The offscreen platform
    // knows it at once.
    if (QGuiApplication::platformName() != "offscreen") {
        (void)QTest::qWaitFor([&form] { return form.Impl().SizeSettled(); }, 1000);
    }
    ProcessEvents();
}

void ActivateAgain(TForm& form) {
    QWidget& other = OtherWindow();
    other.show();
    MakeActive(&other);
    other.hide();
    MakeActive(WindowOf(form));
    ProcessEvents();
}

void CloseByFrame(TForm& form) {
    // The window system's close request, as the frame's close button sends it.
    QWidget* window = WindowOf(form);
    if (window->windowHandle() != nullptr) {
        window->windowHandle()->close();
    } else {
        window->close();
    }
    ProcessEvents();
}

void ResizeByFrame(TForm& form, int width, int height) {
    QWidget* window = WindowOf(form);
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize client(width - frame.width(), height - frame.height());
    // Through the window system's window, as a frame drag ends up, not the widget's own resize.
    if (QWindow* handle = WindowHandleOf(window)) {
        handle->resize(client);
    }
    ProcessEvents();
}

void Click(TControl& control) {
    QWidget* widget = WidgetOf(control);
    ClickAt(control, widget->width() / 2, widget->height() / 2);
}

void ClickAt(TControl& control, int x, int y) {
    MouseClick(WidgetOf(control), QPoint(x, y));
}

void Type(TControl& control, std::string_view text) {
    KeyClicks(Focus(control), text);
    ProcessEvents();
}

void Press(TControl& control, TKey key) {
    KeyClick(Focus(control), QtKey(key));
    ProcessEvents();
}

void SelectAllAndType(TControl& control, std::string_view text) {
    QWidget* focus = Focus(control);
    KeyClick(focus, Qt::Key_A, Qt::ControlModifier);
    if (text.empty()) {
        KeyClick(focus, Qt::Key_Backspace);
    } else {
        KeyClicks(focus, text);
    }
    ProcessEvents();
}

void PressKey(TForm& form, TKey key, TShiftState shift) {
    QWidget* window = WindowOf(form);
    if (!window->isActiveWindow()) {
        MakeActive(window);
    }
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if ((shift & ssShift) != 0) {
        modifiers |= Qt::ShiftModifier;
    }
    if ((shift & ssAlt) != 0) {
        modifiers |= Qt::AltModifier;
    }
    if ((shift & ssCtrl) != 0) {
        modifiers |= Qt::ControlModifier;
    }
    KeyClick(window, QtKey(key), modifiers);
    ProcessEvents();
}

void TypeKeys(TForm& form, std::string_view text) {
    QWidget* window = WindowOf(form);
    if (!window->isActiveWindow()) {
        MakeActive(window);
    }
    KeyClicks(window, text);
    ProcessEvents();
}

std::string FocusedControl(const TForm& form) {
    QWidget* window = WindowOf(form);
    for (QWidget* widget = window->focusWidget(); widget != nullptr && widget != window;
         widget = widget->parentWidget()) {
        const std::string name = widget->objectName().toStdString();
        const TControl* control = form.FindControl(name);
        if (control != nullptr && WidgetOf(*control) == widget) {
            return name;
        }
    }
    return {};
}

TCaret Caret(const TComboBox& combo) {
    const QLineEdit* edit = static_cast<QComboBox*>(WidgetOf(combo))->lineEdit();
    return {edit->cursorPosition(), edit->selectedText().toStdString()};
}

std::string ShownText(const TComboBox& combo) {
    return static_cast<QComboBox*>(WidgetOf(combo))->lineEdit()->text().toStdString();
}

std::string ShownEntry(const TComboBox& combo, int index) {
    return static_cast<QComboBox*>(WidgetOf(combo))->itemText(index).toStdString();
}

bool DroppedDown(const TComboBox& combo) {
    return static_cast<QComboBox*>(WidgetOf(combo))->view()->isVisible();
}

TAccessible Accessible(const TControl& control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(WidgetOf(control));
    if (accessible == nullptr) {
        ADD_FAILURE() << control.Name() << " has no accessibility interface";
        return {};
    }
    const char* role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(accessible->role());
    return {accessible->text(QAccessible::Name).toStdString(), role != nullptr ? role : "?"};
}

void PickItem(TComboBox& combo, int index) {
    auto* box = static_cast<QComboBox*>(WidgetOf(combo));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    ClickIn(box, arrow);
    QAbstractItemView* view = box->view();
    if (!view->isVisible()) {
        ADD_FAILURE() << "the drop-down list of " << combo.Name() << " did not open";
        return;
    }
    if (index < 0 || index >= box->count()) {
        ADD_FAILURE() << combo.Name() << " has no entry " << index;
        KeyClick(view, Qt::Key_Escape);
        ProcessEvents();
        return;
    }
    const QModelIndex entry = box->model()->index(index, box->modelColumn(), box->rootModelIndex());
    view->scrollTo(entry);
    // The entry's visible part: a text wider than the list would put its centre outside.
    const QPoint at = view->visualRect(entry).intersected(view->viewport()->rect()).center();
    // Two points, so that the pointer really moves onto the entry even when it already rests
    // where an earlier pick left it; an unmoved pointer's release does not pick.
    MouseMoveTo(view->viewport(), at + QPoint(0, 1));
    MouseClick(view->viewport(), at);
}

void ClickArrow(TScrollBar& bar, bool towardsMax) {
    auto* scrollBar = static_cast<QScrollBar*>(WidgetOf(bar));
    ClickOnceIn(scrollBar, ScrollBarPart(scrollBar, towardsMax ? QStyle::SC_ScrollBarAddLine
                                                               : QStyle::SC_ScrollBarSubLine));
}

void ClickTrough(TScrollBar& bar, bool towardsMax) {
    auto* scrollBar = static_cast<QScrollBar*>(WidgetOf(bar));
    ClickOnceIn(scrollBar, ScrollBarPart(scrollBar, towardsMax ? QStyle::SC_ScrollBarAddPage
                                                               : QStyle::SC_ScrollBarSubPage));
}

void ClickSpinButton(TSpinEdit& spin, bool up) {
    auto* field = static_cast<TSpinField*>(WidgetOf(spin));
    ClickOnceIn(field, field->ButtonRect(up));
}

void FocusAway(TControl& control) {
    Press(control, TKey::Tab);
}

void MouseDown(TImage& image, int x, int y, TMouseButton button) {
    MousePress(WidgetOf(image), QtButton(button), QPoint(x, y));
    ProcessEvents();
}

void MouseMove(TImage& image, int x, int y) {
    MouseMoveTo(WidgetOf(image), QPoint(x, y));
    ProcessEvents();
}

void MouseUp(TImage& image, int x, int y, TMouseButton button) {
    MouseRelease(WidgetOf(image), QtButton(button), QPoint(x, y));
    ProcessEvents();
}

bool IsActive(const TForm& form) {
    return WindowOf(form)->isActiveWindow();
}

bool BelongsTo(const TForm& dialog, const TForm* owner) {
    const QWindow* handle = WindowOf(dialog)->windowHandle();
    const QWindow* parent = handle != nullptr ? handle->transientParent() : nullptr;
    return owner == nullptr ? parent == nullptr : parent == WindowOf(*owner)->windowHandle();
}

TSize WindowSize(const TForm& form) {
    const QRect frame = WindowOf(form)->frameGeometry();
    return {frame.width(), frame.height()};
}

bool Resizable(const TForm& form) {
    QWidget* window = WindowOf(form);
    return window->minimumSize() != window->maximumSize();
}

bool CaptionFits(const TControl& control) {
    QWidget* widget = WidgetOf(control);
    const QFontMetrics metrics(widget->font());
    QStyle* style = widget->style();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return metrics.horizontalAdvance(label->text()) <= label->width() &&
               metrics.ascent() + 1 <= label->height();
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        return metrics.horizontalAdvance(button->text()) + margin <= button->width() &&
               metrics.height() <= button->height();
    }
    if (auto* box = qobject_cast<QAbstractButton*>(widget)) {
        // Check boxes and radio buttons: the text's room beside the indicator.
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const bool radio = qobject_cast<QRadioButton*>(widget) != nullptr;
        const QRect room = style->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, box);
        return metrics.horizontalAdvance(box->text()) <= room.width() &&
               metrics.ascent() <= box->height();
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        return metrics.horizontalAdvance(group->title()) + 16 <= group->width();
    }
    ADD_FAILURE() << control.Name() << " has no caption";
    return false;
}

TColor ShownPixel(TImage& image, int x, int y) {
    ProcessEvents();
    // What the window last painted, not a fresh rendering, so that a missed repaint shows.
    QWidget* widget = WidgetOf(image);
    const QPoint at = InWindow(widget, QPoint(x, y));
    QImage shown;
    if (QScreen* screen = widget->screen()) {
        shown = screen->grabWindow(widget->window()->winId(), at.x(), at.y(), 1, 1).toImage();
    }
    if (shown.isNull()) {
        shown = widget->grab(QRect(x, y, 1, 1)).toImage();
    }
    const QRgb rgb = shown.pixel(0, 0);
    return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

namespace {

TShownImage ShownOf(const QImage& shown) {
    TShownImage result;
    result.Width = shown.width();
    result.Height = shown.height();
    result.Scale = shown.devicePixelRatio();
    result.Pixels.reserve(static_cast<std::size_t>(result.Width) * result.Height);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb rgb = shown.pixel(x, y);
            result.Pixels.push_back(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
        }
    }
    return result;
}

}  // namespace

TShownImage ShownImage(TImage& image) {
    ProcessEvents();
    return ShownOf(LastPainted(WidgetOf(image)));
}

TShownImage RenderedImage(TImage& image) {
    ProcessEvents();
    return ShownOf(WidgetOf(image)->grab().toImage());
}

TShownImage ShownWindow(TForm& form) {
    ProcessEvents();
    QWidget* window = WindowOf(form);
    return ShownOf(LastPainted(window));
}

TRect PlaceInWindow(const TControl& control) {
    QWidget* widget = WidgetOf(control);
    const QPoint at = InWindow(widget, QPoint(0, 0));
    return {at.x(), at.y(), at.x() + widget->width(), at.y() + widget->height()};
}

void WhenModal(std::function<void(TForm&)> action) {
    TFormImpl::SetModalStartHook([action = std::move(action)](TForm& form) {
        MakeActive(WindowOf(form));
        ProcessEvents();
        try {
            action(form);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the steps inside the modal loop threw: " << error.what();
        }
        ProcessEvents();
        if (form.Impl().InModalLoop() && form.Visible() && form.ModalResult() == mrNone) {
            ADD_FAILURE() << "the modal window is still open after the test's steps";
            form.SetModalResult(-1);
        }
    });
}

void InNextLoop(std::function<void()> action) {
    QTimer::singleShot(0, qApp, std::move(action));
}

void ProcessEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace ui_test
