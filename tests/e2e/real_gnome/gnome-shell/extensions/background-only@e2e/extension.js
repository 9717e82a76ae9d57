// SPDX-License-Identifier: GPL-3.0-or-later
// Only the desktop's background shows: the top bar is neither drawn nor shown again.
const Main = imports.ui.main;

let shown = 0;

function init() {}

function enable() {
    const box = Main.layoutManager.panelBox;
    box.opacity = 0;
    box.hide();
    shown = box.connect('notify::visible', () => {
        if (box.visible) {
            box.hide();
        }
    });
}

function disable() {
    const box = Main.layoutManager.panelBox;
    box.disconnect(shown);
    box.opacity = 255;
    box.show();
}
