// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

class QMimeData;

// The path of the one local file a drag carries (text/uri-list, as file managers give it), or
// none: several files, a remote address, or a path that cannot be typed on one line.
std::optional<QString> DroppedFilePath(const QMimeData* data);
