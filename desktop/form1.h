// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string_view>

#include "platform/strings/string_list.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "profile/profile.h"

// The Desktop window: the current desktop settings, applied live as they change and stored on OK.
class TForm1 : public TForm {
  public:
    TForm1();
    ~TForm1() override;

    // Controls, made by the builder from the window's form description.
    TGroupBox* GroupBox1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TGroupBox* GroupBox3 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;
    TButton* Button5 = nullptr;
    TButton* Button6 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TComboBox* ComboBox3 = nullptr;
    TSpinEdit* SpinEdit1 = nullptr;
    TLabel* Label4 = nullptr;
    TGroupBox* GroupBox4 = nullptr;
    TGroupBox* GroupBox5 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TGroupBox* GroupBox6 = nullptr;
    TGroupBox* GroupBox7 = nullptr;
    TRadioButton* RadioButton2 = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TSpinEdit* SpinEdit2 = nullptr;
    TSpinEdit* SpinEdit3 = nullptr;
    TSpinEdit* SpinEdit4 = nullptr;
    TScrollBar* ScrollBar1 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TComboBox* ComboBox2 = nullptr;

    // Event handlers, attached by name from the form description.
    void Button3Click();
    void CheckBox1Click();
    void SpinEdit1Change();
    void CheckBox2Click();
    void Button2Click();
    void FormActivate();
    void FormClose();
    void ScrollBar1Change();
    void SpinEdit2Change();
    void SpinEdit3Change();
    void SpinEdit4Change();
    void ComboBox2Change();
    void Button1Click();
    void ComboBox3Change();
    void Button5Click();
    void Button6Click();
    void Button4Click();

    // Opened by the load, released when the window closes.
    std::unique_ptr<TIniFile> WinIni;
    std::unique_ptr<TIniFile> ControlIni;
    std::unique_ptr<TIniFile> SystemIni;
    // Catalogue lines name=value, kept sorted once loaded.
    std::unique_ptr<TStringList> PatternNameValues;

    TStringList ListFiles(std::string_view mask) const;
    void UpdateSaverButtons();
    void FindPatternName();
    void ReloadPatterns();

  private:
    // Its controls and handlers by name.
    static const TFormTable<TForm1>& Table();
    // Key names into ComboBox1's entries, catalogue lines into PatternNameValues (unsorted).
    void ReadPatternCatalogue();
    void StartScreenSaver(std::string_view modeSwitch);
};

extern TForm1* Form1;
