// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Who shows the editor. backdrop opens it as a modal dialog over its Desktop window; patternpad
// runs it as its only window.
enum class TEditorHost { DesktopDialog, StandaloneProgram };

// The dialog ends with a modal result for the window that opened it; the program's own window
// ends by closing, which ends the program.
inline bool EndsWithModalResult(TEditorHost host) {
    return host == TEditorHost::DesktopDialog;
}

// Only backdrop has a window that reloads its pattern list after the editor changed the catalogue.
inline bool ReportsCatalogueChanges(TEditorHost host) {
    return host == TEditorHost::DesktopDialog;
}
