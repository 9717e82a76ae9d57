// SPDX-License-Identifier: GPL-3.0-or-later
#include <QKeyEvent>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "platform/ui/control_factory.h"
#include "platform/ui/control_impl.h"
#include "platform/ui/whole_area_button.h"

namespace {

// One radio button of a group: the radio buttons of one parent, which Qt keeps exclusive. Tab
// enters the group at its checked button, so the group stays in reach whichever choice is made;
// with none checked, the layout's tab stops hold. Any arrow moves to the previous or next button
// of the group in tab order, round at the ends, and checks it.
class TRadioWidget : public TWholeAreaButton<QRadioButton> {
  public:
    TRadioWidget(const QString& caption, QWidget* parent, int tabOrder, bool layoutTabStop)
        : TWholeAreaButton<QRadioButton>(caption, parent),
          tabOrder_(tabOrder),
          layoutTabStop_(layoutTabStop) {}

    // The focus policies of the whole group after a change of its checked button.
    void FollowTheCheckedButton() const {
        const std::vector<TRadioWidget*> group = Group();
        const bool anyChecked = std::ranges::any_of(group, &QRadioButton::isChecked);
        for (TRadioWidget* radio : group) {
            const bool stop = anyChecked ? radio->isChecked() : radio->layoutTabStop_;
            radio->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        int step = 0;
        switch (event->key()) {
            case Qt::Key_Up:
            case Qt::Key_Left:
                step = -1;
                break;
            case Qt::Key_Down:
            case Qt::Key_Right:
                step = 1;
                break;
            default:
                break;
        }
        if (step == 0 || event->modifiers() != Qt::NoModifier) {
            QRadioButton::keyPressEvent(event);
            return;
        }
        event->accept();
        const std::vector<TRadioWidget*> group = Group();
        const auto self = std::ranges::find(group, this);
        const auto count = static_cast<std::ptrdiff_t>(group.size());
        std::ptrdiff_t at = self - group.begin();
        for (std::ptrdiff_t tried = 1; tried < count; ++tried) {
            at = (at + step + count) % count;
            TRadioWidget* next = group[static_cast<std::size_t>(at)];
            if (next->isEnabled() && next->isVisibleTo(window())) {
                next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                next->click();
                return;
            }
        }
    }

  private:
    std::vector<TRadioWidget*> Group() const {
        std::vector<TRadioWidget*> group;
        for (QObject* child : parentWidget()->children()) {
            if (auto* radio = dynamic_cast<TRadioWidget*>(child)) {
                group.push_back(radio);
            }
        }
        std::ranges::stable_sort(group, {}, &TRadioWidget::tabOrder_);
        return group;
    }

    int tabOrder_;
    bool layoutTabStop_;
};

}  // namespace

std::string TRadioButton::Caption() const {
    return FromQt(Impl().As<QRadioButton>()->text());
}

bool TRadioButton::Checked() const {
    return Impl().As<QRadioButton>()->isChecked();
}

void TRadioButton::SetChecked(bool checked) {
    QRadioButton* radio = Impl().As<QRadioButton>();
    Impl().Changes().FromCode(
        [&] {
            if (checked) {
                radio->setChecked(true);  // the group clears the others
            } else {
                // The group would refuse to leave none checked.
                radio->setAutoExclusive(false);
                radio->setChecked(false);
                radio->setAutoExclusive(true);
            }
        },
        OnClick);
}

std::unique_ptr<TControl> TControlFactory::MakeRadioButton(const TControlDescription& d,
                                                           QWidget* parent) {
    auto* radio =
        new TRadioWidget(ToQt(d.Caption), parent, d.TabOrder, d.TabStop && d.TabOrder >= 0);
    radio->setChecked(d.Checked);
    PlaceWidget(*radio, d);
    radio->FollowTheCheckedButton();
    auto* control = new TRadioButton(d.Name, std::make_unique<TControlImpl>(radio));
    QObject::connect(radio, &QRadioButton::toggled, control->Impl().Context(),
                     [control, radio](bool checked) {
                         radio->FollowTheCheckedButton();
                         if (checked) {
                             control->Impl().Changes().Changed(control->OnClick);
                         }
                     });
    return std::unique_ptr<TControl>(control);
}
