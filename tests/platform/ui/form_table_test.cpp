// SPDX-License-Identifier: GPL-3.0-or-later
// A form class's table of controls and handlers: what it binds, and the mismatches with the
// form's description that stop the window from being made.
#include "platform/ui/form_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/ui/forms.h"
#include "tests/support/ui/test_driver.h"

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The description that the tables in the tests are matched against: one label without a handler
// and one button whose click names Button1Click. A table fits it only with both controls, each
// bound to a member of its kind, and that handler. Fields left out take their defaults, which is
// why the missing-initializer warning is switched off around it.
TFormDescription TwoControls() {
    return TFormDescription{
        .Name = "TableForm",
        .Caption = "Table",
        .Width = 200,
        .Height = 80,
        .Controls = {{.Name = "Label1",
                      .Kind = TControlKind::Label,
                      .Left = 8,
                      .Top = 8,
                      .Width = 60,
                      .Height = 16,
                      .Caption = "Label"},
                     {.Name = "Button1",
                      .Kind = TControlKind::Button,
                      .Left = 80,
                      .Top = 8,
                      .Width = 73,
                      .Height = 25,
                      .TabOrder = 0,
                      .Caption = "Press",
                      .OnClick = "Button1Click"}},
    };
}

#pragma GCC diagnostic pop

class TTableForm : public TForm {
  public:
    using Table = TFormTable<TTableForm>;
    // The base class needs the bindings while it builds the controls, but the member pointers can
    // be filled only in the body. Their nullptr initialisers run after the base constructor and
    // would wipe anything stored earlier.
    TTableForm(const TFormDescription& description, const Table& table)
        : TForm(description, table.BindingsOf(this)) {
        table.Bind(*this);
    }

    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    // Used only by the mismatched tables, as a button member for a control that is not described
    // or is not a button.
    TButton* Misbound = nullptr;
    int clicks = 0;
    void Button1Click() { ++clicks; }
};

TEST(FormTableTest, BindsEachMemberAndAttachesEachHandlerByItsName) {
    const TTableForm::Table table = TTableForm::Table()
                                        .Control("Label1", &TTableForm::Label1)
                                        .Control("Button1", &TTableForm::Button1)
                                        .Handler("Button1Click", &TTableForm::Button1Click);
    // The constructor throws on a mismatch, so getting past this line already shows that table and
    // description agree. The click then proves that the name in OnClick leads to the member
    // function.
    TTableForm form(TwoControls(), table);
    ASSERT_NE(form.Label1, nullptr);
    EXPECT_EQ(form.Label1->Caption(), "Label");
    form.Show();
    ui_test::Click(*form.Button1);
    EXPECT_EQ(form.clicks, 1);
}

TEST(FormTableTest, ATableThatDoesNotMatchTheDescriptionIsAProgrammingError) {
    struct Case {
        const char* what;
        std::function<TTableForm::Table()> table;
    };
    // Each table departs from the matching one in a single point, so a case can fail for no other
    // reason.
    const Case cases[] = {
        {"a described control without a member",
         [] {
             return TTableForm::Table()
                 .Control("Button1", &TTableForm::Button1)
                 .Handler("Button1Click", &TTableForm::Button1Click);
         }},
        {"a member whose control is not described",
         [] {
             return TTableForm::Table()
                 .Control("Label1", &TTableForm::Label1)
                 .Control("Button1", &TTableForm::Button1)
                 .Control("Button2", &TTableForm::Misbound)
                 .Handler("Button1Click", &TTableForm::Button1Click);
         }},
        {"a member of another kind than its control",
         [] {
             // The control is described as a label, but the member is a TButton pointer; the name
             // alone matches.
             return TTableForm::Table()
                 .Control("Label1", &TTableForm::Misbound)
                 .Control("Button1", &TTableForm::Button1)
                 .Handler("Button1Click", &TTableForm::Button1Click);
         }},
        {"a described handler missing from the table",
         [] {
             // Both controls are bound, yet the button's OnClick names Button1Click, which this
             // table does not offer.
             return TTableForm::Table()
                 .Control("Label1", &TTableForm::Label1)
                 .Control("Button1", &TTableForm::Button1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TTableForm::Table table = c.table();
        // The object is never completed. The error may come from the base constructor or from
        // Bind; the test accepts either.
        EXPECT_THROW(TTableForm(TwoControls(), table), std::logic_error);
    }
}

}  // namespace
