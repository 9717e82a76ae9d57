#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory of backdrop-session's first paint and of the Desktop window's OK with each hostile
# picture as the wallpaper, under a private X server of 1024 x 768; docs/reliability.md has the
# figures. Not a test: it measures. Run from a build's environment, as the end-to-end tests are:
#   BACKDROP=build/bin/backdrop PATTERNPAD=build/bin/patternpad \
#   BACKDROP_SESSION=build/bin/backdrop-session SESSION_PROBE=build/bin/session_probe \
#   bash tests/e2e/tools/hostile_picture_memory.sh
# shellcheck source=../session.sh
source "$(dirname "$0")/../session.sh"
# shellcheck source=../layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=../backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

command -v /usr/bin/time >/dev/null || e2e_fail "GNU time is missing (Debian package time)"

# The pictures: small files that claim huge ones, and an ordinary one to compare with.
make_pictures() {
    python3 - "$1" <<'PY'
import struct, sys, zlib
out = sys.argv[1]
def bmp_rle8(w, h):
    palette = b"".join(struct.pack("<I", i * 0x010101) for i in range(256))
    data = b"\0\1"
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 1, len(data), 2835, 2835, 256, 0)
    return header + info + palette + data
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
def png_1bit(w, h):
    row = b"\0" * (1 + (w + 7) // 8)
    z = zlib.compressobj(9)
    body = b"".join(z.compress(row) for _ in range(h)) + z.flush()
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 1, 0, 0, 0, 0))
            + chunk(b"IDAT", body) + chunk(b"IEND", b""))
def svg(w, h):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
            '<rect width="100%%" height="100%%" fill="#f00"/></svg>' % (w, h)).encode()
for name, data in [("BOMB.BMP", bmp_rle8(20000, 20000)), ("BOMB.PNG", png_1bit(20000, 20000)),
                   ("BOMB.SVG", svg(30000, 30000)), ("PHOTO.BMP", bmp_rle8(1600, 1200))]:
    open(out + "/" + name, "wb").write(data)
PY
}

e2e_start_session
printf '%-10s %10s %18s %16s\n' picture bytes "session peak KB" "OK peak KB"
for picture in PHOTO.BMP BOMB.BMP BOMB.PNG BOMB.SVG; do
    e2e_fresh_windows_dir windows
    make_pictures "$E2E_WINDOWS"
    session_write_ini win.ini Desktop Wallpaper "$picture" Desktop TileWallPaper 0

    # The session's first paint, then its peak.
    session_spy_root
    session_start_painted 2>/dev/null
    session=$(pgrep -P "$SESSION_PID")
    session_peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$session/status")
    kill -TERM "$SESSION_PID"
    wait "$SESSION_PID"

    # The Desktop window's OK, which paints the desktop with the same wallpaper.
    (cd "$E2E_WINDOWS" && exec /usr/bin/time -f %M -o "$E2E_ROOT/ok-peak" \
        timeout --foreground "$E2E_LIFETIME" "$BACKDROP" >"$E2E_ROOT/program.log" 2>&1) &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
    desktop=$(e2e_open_window "Desktop") || exit 1
    e2e_click "$desktop" "$DESKTOP_OK"
    wait "$E2E_PID"
    printf '%-10s %10s %18s %16s\n' "$picture" "$(stat -c %s "$E2E_WINDOWS/$picture")" \
        "$session_peak" "$(tail -n 1 "$E2E_ROOT/ok-peak")"
    grep -h "wallpaper" "$E2E_ROOT/session.log" "$E2E_ROOT/program.log" | sort -u | sed 's/^/    /'
done
