// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a script the Plasma shell was sent against a shell of two desktops on two screens, and
// prints what the script left in their settings and in the settings files, as JSON.
// node plasma_shell_fake.js SCRIPT_FILE SCREENS_JSON  (SCREENS_JSON: [{x, y, width, height}, ...])
const fs = require('fs');
const vm = require('vm');

const script = fs.readFileSync(process.argv[2], 'utf8');
const screens = JSON.parse(process.argv[3]);

function makeDesktop(screen) {
    const desktop = {screen: screen, wallpaperPlugin: 'org.kde.color', config: {}, group: ''};
    Object.defineProperty(desktop, 'currentConfigGroup', {
        set(groups) { this.group = groups.join('/'); },
        get() { return this.group.split('/'); },
    });
    desktop.writeConfig = function (key, value) { this.config[this.group + '/' + key] = value; };
    return desktop;
}
const desktops = screens.map((_, index) => makeDesktop(index));
const files = {};

const shell = {
    desktops: () => desktops,
    screenGeometry: (screen) => screens[screen],
    ConfigFile: function (file, group) {
        return {
            writeEntry(key, value) { files[file + '/' + group + '/' + key] = value; },
        };
    },
};
vm.runInNewContext(script, shell);
console.log(JSON.stringify({
    desktops: desktops.map((d) => ({plugin: d.wallpaperPlugin, config: d.config})),
    files: files,
}));
