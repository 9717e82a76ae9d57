// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "editor/editor_host.h"
#include "platform/graphics/graphics.h"
#include "platform/strings/string_list.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "profile/profile.h"

// The pattern editor window: the catalogue's names, the pattern on an enlarged grid with a tiled
// sample, catalogue maintenance, and making a catalogue pattern the desktop pattern.
class TForm2 : public TForm {
  public:
    explicit TForm2(TEditorHost host);
    ~TForm2() override;

    // Controls, made by the builder from the window's form description.
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;
    TButton* Button5 = nullptr;
    TButton* Button6 = nullptr;

    // Event handlers, attached by name from the form description.
    void FormActivate();
    void FormClose();
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Image1MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image1MouseMove(TShiftState Shift, int X, int Y);
    void Image1MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

    // Created by the activation, released when the window closes.
    std::unique_ptr<TStringList> PatternValues;  // catalogue lines name=value, sorted
    std::unique_ptr<TIniFile> ControlIni;
    std::unique_ptr<TIniFile> WinIni;
    std::unique_ptr<TBitmap> PatternBitmap;  // the grid pixel for pixel; the sample's tile

    // The name list and PatternValues refilled from the catalogue, its "(None)" entry left out.
    void LoadCatalogue();

    // The grid and the sample.
    int CellWidth() const;
    int CellHeight() const;
    void ResetPatternSurfaces();
    void ShowCurrentPattern();
    void ShowPatternValue(const std::string& V);
    void PaintCell(int c, int r, int v);
    void RefreshSample();

  private:
    // Its controls and handlers by name.
    static const TFormTable<TForm2>& Table();
    // OK and Cancel end the dialog with `modalResult`, or close the program's window.
    void Finish(int modalResult);
    // Add, Change and Remove: the catalogue is about to change.
    void NoteCatalogueChange();
    // Add and Change: the grid's pattern under the name box's text.
    void StoreGridUnderName();
    // Their common ending: the lists reloaded from the file, the name box showing `text`.
    void RefreshCatalogue(const std::string& text);

    // A cell's new colour in the tile, noted for the sample (`before`: the tile's stamp then).
    void NoteTileCell(int c, int r, std::uint64_t before);

    TEditorHost host_;
    // The tile's and the sample's pixel stamps after the sample last followed the tile, and the
    // tile's cells painted since then (bit c + 8 r): while both stamps hold, the sample differs
    // from a tiling of the tile only in the copies of those cells.
    std::uint64_t tiledFrom_ = 0;
    std::uint64_t tiledInto_ = 0;
    std::uint64_t untiledCells_ = 0;
};

// The program's editor window while it exists.
extern TForm2* Form2;
// Set once Add, Change or Remove has run in backdrop; never cleared.
extern bool PatternsChanged;
// [Desktop] Pattern of win.ini as read by the editor's last activation.
extern std::string CurrentPattern;
