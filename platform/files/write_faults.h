// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>

// The steps of putting a new file in place of an old one. A test may make any step fail as a
// failing disk would, to show what each failure leaves behind.
enum class WriteStep {
    kOpen,            // creating the temporary file
    kWrite,           // writing or copying bytes into it
    kFlush,           // flushing it to disk
    kClose,           // closing it
    kChangeMode,      // giving it the old file's mode
    kRename,          // renaming it over the old file
    kFlushDirectory,  // flushing the directory after the rename
};

// Called before each step with the name of the file being replaced; a nonzero result is an errno
// the step then fails with. None is set in the programs.
using WriteFaultHook = std::function<int(std::string_view fileName, WriteStep step)>;
void SetWriteFaultHook(WriteFaultHook hook);

// The errno the hook gives for this step, or 0.
int InjectedWriteFault(std::string_view fileName, WriteStep step);
