#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file the project keeps names its licence in one of its first three lines, as
# data/copyright says: GPL-3.0-or-later, the AppStream metadata CC0-1.0.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || {
    echo "not a git checkout: $(pwd)" >&2
    exit 1
}

licence_of() {
    case $1 in
    *.metainfo.xml.in) echo CC0-1.0 ;;
    *.cpp | *.h | *.sh | *.js | *.cmake | *.cmake.in | */CMakeLists.txt | CMakeLists.txt | \
        *.desktop | *.svg | data/man/*.1 | data/sway/* | scripts/packages*.txt)
        echo GPL-3.0-or-later
        ;;
    *) head -c 2 "$1" | grep -q '^#!' && echo GPL-3.0-or-later ;;
    esac
}

missing=0
while IFS= read -r -d '' file; do
    [[ -f $file && ! -L $file ]] || continue
    licence=$(licence_of "$file") || continue
    [[ -n $licence ]] || continue
    if ! head -n 3 "$file" | grep -q "SPDX-License-Identifier: $licence\b"; then
        echo "$file: no \"SPDX-License-Identifier: $licence\" line at its top" >&2
        missing=$((missing + 1))
    fi
done < <(git ls-files -z)
((missing == 0))
