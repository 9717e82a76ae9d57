// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "tests/support/ui/message_capture.h"
#include "tests/support/ui/test_driver.h"

// A small window with one control of every kind, built from its description like the programs'
// windows. Every handler notes its name in Log; a test may give a handler more to do in Extra.
class TTestForm : public TForm {
  public:
    TTestForm();
    explicit TTestForm(const TFormDescription& description);

    std::vector<std::string> Log;
    std::map<std::string, std::function<void()>> Extra;
    // Image1's mouse events as they came: "down 3,4", "move 5,6 held", "up 5,6".
    std::vector<std::string> Mouse;

    // The names of the handlers that ran since the last call, and no more.
    std::vector<std::string> TakeLog();

    TGroupBox* GroupBox1;
    TLabel* Label1;
    TComboBox* ComboBox1;
    TCheckBox* CheckBox1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TButton* Button1;
    TButton* Button2;
    TButton* Button3;
    TSpinEdit* SpinEdit1;  // 0..99
    TSpinEdit* SpinEdit2;  // 0..0, unbounded
    TScrollBar* ScrollBar1;
    TImage* Image1;

    static TFormDescription Description();

  private:
    THandlers Handlers();
    void Ran(const std::string& name);
};

// The test form shown and active, its activation's log taken, message boxes captured.
class ShownTestFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_test::ShowAndActivate(form_);
        form_.TakeLog();
    }

    ui_test::MessageCapture messages_;
    TTestForm form_;
};
