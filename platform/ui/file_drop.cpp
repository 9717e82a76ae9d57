// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/file_drop.h"

#include <QMimeData>
#include <QUrl>

// Narrows a drag down to one local path, giving up at the first test that fails.
std::optional<QString> DroppedFilePath(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return std::nullopt;
    }
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return std::nullopt;
    }
    QString path = urls.front().toLocalFile();
    for (const QChar c : path) {
        if (c.category() == QChar::Other_Control) {
            return std::nullopt;
        }
    }
    // A local URL can still yield an empty path, which counts as no file.
    return path.isEmpty() ? std::nullopt : std::optional<QString>(std::move(path));
}
