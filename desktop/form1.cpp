// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/form1.h"

#include "desktop/form1_layout.h"

// Builds the Desktop window and releases what its load opened. The constructor hands TForm the
// form description and a static name table, which ties strings used in the description, such as
// "Button2Click", to member pointers of this class. FormActivate, attached through the same table,
// later opens the profiles and the pattern list, and FormClose lets them go. Form1 itself starts
// null, and the constructor does not set it.
TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm(Form1Description(), Table().BindingsOf(this)) {
    // This has to come after the base constructor: the control pointers have nullptr initialisers,
    // which run once TForm's constructor is done and would wipe anything stored in them earlier.
    // ComboBox2 is dereferenced right below, so it must be filled by this call.
    Table().Bind(*this);
    // Any picture, not only the listed ones, can be dropped on the File box from a file manager.
    ComboBox2->AcceptDroppedFiles(true);
}

TForm1::~TForm1() = default;

// The table holds member pointers, not addresses inside one window, so the same table serves each
// TForm1. It is static because the constructor needs it before the members exist. A new control
// takes a member, a line here and a line in the layout under the same string; the compiler does
// not compare the strings.
const TFormTable<TForm1>& TForm1::Table() {
    static const TFormTable<TForm1> table =
        TFormTable<TForm1>()
            .Control("GroupBox1", &TForm1::GroupBox1)
            .Control("ComboBox1", &TForm1::ComboBox1)
            .Control("Label1", &TForm1::Label1)
            .Control("Button1", &TForm1::Button1)
            .Control("GroupBox2", &TForm1::GroupBox2)
            .Control("CheckBox1", &TForm1::CheckBox1)
            .Control("GroupBox3", &TForm1::GroupBox3)
            .Control("Button2", &TForm1::Button2)
            .Control("Button3", &TForm1::Button3)
            .Control("Button4", &TForm1::Button4)
            .Control("Button5", &TForm1::Button5)
            .Control("Button6", &TForm1::Button6)
            .Control("Label2", &TForm1::Label2)
            .Control("Label3", &TForm1::Label3)
            .Control("ComboBox3", &TForm1::ComboBox3)
            .Control("SpinEdit1", &TForm1::SpinEdit1)
            .Control("Label4", &TForm1::Label4)
            .Control("GroupBox4", &TForm1::GroupBox4)
            .Control("GroupBox5", &TForm1::GroupBox5)
            .Control("Label5", &TForm1::Label5)
            .Control("Label6", &TForm1::Label6)
            .Control("GroupBox6", &TForm1::GroupBox6)
            .Control("GroupBox7", &TForm1::GroupBox7)
            .Control("RadioButton2", &TForm1::RadioButton2)
            .Control("RadioButton1", &TForm1::RadioButton1)
            .Control("Label7", &TForm1::Label7)
            .Control("Label8", &TForm1::Label8)
            .Control("SpinEdit2", &TForm1::SpinEdit2)
            .Control("SpinEdit3", &TForm1::SpinEdit3)
            .Control("SpinEdit4", &TForm1::SpinEdit4)
            .Control("ScrollBar1", &TForm1::ScrollBar1)
            .Control("Label9", &TForm1::Label9)
            .Control("Label10", &TForm1::Label10)
            .Control("CheckBox2", &TForm1::CheckBox2)
            .Control("ComboBox2", &TForm1::ComboBox2)
            .Handler("Button3Click", &TForm1::Button3Click)
            .Handler("CheckBox1Click", &TForm1::CheckBox1Click)
            .Handler("SpinEdit1Change", &TForm1::SpinEdit1Change)
            .Handler("CheckBox2Click", &TForm1::CheckBox2Click)
            .Handler("Button2Click", &TForm1::Button2Click)
            .Handler("FormActivate", &TForm1::FormActivate)
            .Handler("FormClose", &TForm1::FormClose)
            .Handler("ScrollBar1Change", &TForm1::ScrollBar1Change)
            .Handler("SpinEdit2Change", &TForm1::SpinEdit2Change)
            .Handler("SpinEdit3Change", &TForm1::SpinEdit3Change)
            .Handler("SpinEdit4Change", &TForm1::SpinEdit4Change)
            .Handler("ComboBox2Change", &TForm1::ComboBox2Change)
            .Handler("Button1Click", &TForm1::Button1Click)
            .Handler("ComboBox3Change", &TForm1::ComboBox3Change)
            .Handler("Button5Click", &TForm1::Button5Click)
            .Handler("Button6Click", &TForm1::Button6Click)
            .Handler("Button4Click", &TForm1::Button4Click);
    return table;
}

// Resetting an empty pointer does nothing, so a second close has no further effect.
// ScrollBar1Change dereferences WinIni and must not run after this until the profile is open
// again.
void TForm1::FormClose() {
    WinIni.reset();
    ControlIni.reset();
    SystemIni.reset();
    PatternNameValues.reset();
}
