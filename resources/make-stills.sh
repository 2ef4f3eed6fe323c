#!/usr/bin/env bash
# Re-paints resources/stills/StudioCam1-4.png and resources/icon/orvane.png (run from anywhere).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${ORVANE_BUILD_DIR:-$here/../build}"
cmake -S "$here/.." -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target orvane_make_stills
QT_QPA_PLATFORM=offscreen "$build/bin/orvane_make_stills" "$here"
