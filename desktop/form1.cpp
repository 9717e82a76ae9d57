// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/form1.h"

#include "desktop/form1_layout.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm(Form1Description(), HandlersOf(this)) {
    BindControls();
}

TForm1::~TForm1() = default;

THandlers TForm1::HandlersOf(TForm1* form) {
    THandlers handlers;
    auto notify = [&handlers, form](const char* name, void (TForm1::*handler)()) {
        AddNotify(handlers, name, form, handler);
    };
    notify("Button3Click", &TForm1::Button3Click);
    notify("CheckBox1Click", &TForm1::CheckBox1Click);
    notify("SpinEdit1Change", &TForm1::SpinEdit1Change);
    notify("CheckBox2Click", &TForm1::CheckBox2Click);
    notify("Button2Click", &TForm1::Button2Click);
    notify("FormActivate", &TForm1::FormActivate);
    notify("FormClose", &TForm1::FormClose);
    notify("ScrollBar1Change", &TForm1::ScrollBar1Change);
    notify("SpinEdit2Change", &TForm1::SpinEdit2Change);
    notify("SpinEdit3Change", &TForm1::SpinEdit3Change);
    notify("SpinEdit4Change", &TForm1::SpinEdit4Change);
    notify("ComboBox2Change", &TForm1::ComboBox2Change);
    notify("Button1Click", &TForm1::Button1Click);
    notify("ComboBox3Change", &TForm1::ComboBox3Change);
    notify("Button5Click", &TForm1::Button5Click);
    notify("Button6Click", &TForm1::Button6Click);
    notify("Button4Click", &TForm1::Button4Click);
    return handlers;
}

void TForm1::BindControls() {
    GroupBox1 = Control<TGroupBox>("GroupBox1");
    ComboBox1 = Control<TComboBox>("ComboBox1");
    Label1 = Control<TLabel>("Label1");
    Button1 = Control<TButton>("Button1");
    GroupBox2 = Control<TGroupBox>("GroupBox2");
    CheckBox1 = Control<TCheckBox>("CheckBox1");
    GroupBox3 = Control<TGroupBox>("GroupBox3");
    Button2 = Control<TButton>("Button2");
    Button3 = Control<TButton>("Button3");
    Button4 = Control<TButton>("Button4");
    Button5 = Control<TButton>("Button5");
    Button6 = Control<TButton>("Button6");
    Label2 = Control<TLabel>("Label2");
    Label3 = Control<TLabel>("Label3");
    ComboBox3 = Control<TComboBox>("ComboBox3");
    SpinEdit1 = Control<TSpinEdit>("SpinEdit1");
    Label4 = Control<TLabel>("Label4");
    GroupBox4 = Control<TGroupBox>("GroupBox4");
    GroupBox5 = Control<TGroupBox>("GroupBox5");
    Label5 = Control<TLabel>("Label5");
    Label6 = Control<TLabel>("Label6");
    GroupBox6 = Control<TGroupBox>("GroupBox6");
    GroupBox7 = Control<TGroupBox>("GroupBox7");
    RadioButton2 = Control<TRadioButton>("RadioButton2");
    RadioButton1 = Control<TRadioButton>("RadioButton1");
    Label7 = Control<TLabel>("Label7");
    Label8 = Control<TLabel>("Label8");
    SpinEdit2 = Control<TSpinEdit>("SpinEdit2");
    SpinEdit3 = Control<TSpinEdit>("SpinEdit3");
    SpinEdit4 = Control<TSpinEdit>("SpinEdit4");
    ScrollBar1 = Control<TScrollBar>("ScrollBar1");
    Label9 = Control<TLabel>("Label9");
    Label10 = Control<TLabel>("Label10");
    CheckBox2 = Control<TCheckBox>("CheckBox2");
    ComboBox2 = Control<TComboBox>("ComboBox2");
    // Any picture, not only the listed ones, can be dropped on the File box from a file manager.
    ComboBox2->AcceptDroppedFiles(true);
}

void TForm1::FormClose() {
    WinIni.reset();
    ControlIni.reset();
    SystemIni.reset();
    PatternNameValues.reset();
}
