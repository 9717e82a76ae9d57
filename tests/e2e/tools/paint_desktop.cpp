// Paints the desktop from win.ini COUNT times in a row (default 1), as a program without Qt does
// on the display DISPLAY names; the end-to-end tests count the server's pixmaps around it.
#include <cstdlib>

#include "system/display/display.h"

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1;
    StartDisplay({});
    for (int i = 0; i < count; ++i) {
        PaintDesktop();
    }
    return 0;
}
