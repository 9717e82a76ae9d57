// SPDX-License-Identifier: GPL-3.0-or-later
#include <QKeyEvent>
#include <QScrollBar>

#include "platform/ui/control_factory.h"
#include "platform/ui/control_impl.h"

namespace {

// Qt inverts a scroll bar's keys so that Up moves a vertical bar towards its minimum at the top;
// on a horizontal bar that would send Left to the right. Left and Right move the thumb their way.
class TScrollBarWidget : public QScrollBar {
  public:
    using QScrollBar::QScrollBar;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = event->modifiers() == Qt::NoModifier;
        if (orientation() == Qt::Horizontal && plain &&
            (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
            const bool towardsMax = (event->key() == Qt::Key_Right) != isRightToLeft();
            triggerAction(towardsMax ? SliderSingleStepAdd : SliderSingleStepSub);
            event->accept();
            return;
        }
        QScrollBar::keyPressEvent(event);
    }
};

QScrollBar* Bar(const TScrollBar& bar) {
    return bar.Impl().As<QScrollBar>();
}

}  // namespace

int TScrollBar::Min() const {
    return Bar(*this)->minimum();
}

int TScrollBar::Max() const {
    return Bar(*this)->maximum();
}

int TScrollBar::Position() const {
    return Bar(*this)->value();
}

void TScrollBar::SetPosition(int position) {
    // The bar keeps its value within its range.
    Impl().Changes().FromCode([&] { Bar(*this)->setValue(position); }, OnChange);
}

int TScrollBar::SmallChange() const {
    return Bar(*this)->singleStep();
}

int TScrollBar::LargeChange() const {
    return Bar(*this)->pageStep();
}

std::unique_ptr<TControl> TControlFactory::MakeScrollBar(const TControlDescription& d,
                                                         QWidget* parent) {
    auto* bar = new TScrollBarWidget(Qt::Horizontal, parent);
    bar->setFocusPolicy(Qt::StrongFocus);  // a tab stop, as the original's
    bar->setRange(d.Min, d.Max);
    bar->setSingleStep(d.SmallChange);
    bar->setPageStep(d.LargeChange);
    bar->setValue(d.Value);
    PlaceWidget(*bar, d);
    auto* control = new TScrollBar(d.Name, std::make_unique<TControlImpl>(bar));
    QObject::connect(bar, &QScrollBar::valueChanged, control->Impl().Context(),
                     [control] { control->Impl().Changes().Changed(control->OnChange); });
    return std::unique_ptr<TControl>(control);
}
