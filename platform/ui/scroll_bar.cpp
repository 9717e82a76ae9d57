#include <QScrollBar>

#include "platform/ui/control_factory.h"
#include "platform/ui/control_impl.h"

namespace {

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
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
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
