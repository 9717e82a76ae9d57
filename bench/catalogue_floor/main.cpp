// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a window loading the pattern catalogue: a plain Qt program that reads the names
// of control.ini's [Patterns] section in the current directory, sorts them once without regard
// to case, puts them into an editable combo box in one batch and shows it. At the first idle
// moment after the window is shown, painted and active, it prints the ready mark and ends.
#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/plain_ready.h"

namespace {

std::string Folded(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::vector<std::string> PatternNames() {
    std::ifstream file("control.ini", std::ios::binary);
    std::vector<std::string> names;
    bool inSection = false;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            inSection = Folded(line) == "[PATTERNS]";
        } else if (const std::size_t equals = line.find('=');
                   inSection && equals != std::string::npos) {
            names.push_back(line.substr(0, equals));
        }
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Desktop");
    window.resize(354, 340);
    QFont font("Nimbus Sans");  // the font backdrop picks on this machine
    font.setPixelSize(13);
    font.setBold(true);
    window.setFont(font);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setGeometry(64, 28, 145, 24);

    std::vector<std::string> names = PatternNames();
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) {
        keys.push_back(Folded(name));
    }
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(names.size()));
    for (const std::size_t i : order) {
        entries.append(QString::fromLatin1(names[i].c_str()));
    }
    combo->insertItems(0, entries);
    combo->setEditText("(None)");
    return ShowUntilReady(application, window);
}
