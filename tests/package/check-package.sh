#!/usr/bin/env bash
# Checks the Debian package the way a user gets it, without installing it on the machine:
#   check-package.sh build BUILD_DIR OUT_DIR   make OUT_DIR/orvane_*.deb from the build tree
#   check-package.sh unpacked OUT_DIR VERSION  unpack it into a scratch root and run what it holds
#   check-package.sh lintian OUT_DIR           Debian's package checks; any error fails
set -euo pipefail

app_id=app.orvane.Orvane

fail() { echo "FAIL: $*" >&2; exit 1; }

the_package() {
  local debs=("$1"/orvane_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one orvane_*.deb in $1"
  echo "${debs[0]}"
}

# Width and height of a PNG, read from its header.
png_size() {
  local bytes
  bytes=($(od -An -tu1 -j16 -N8 "$1"))
  echo "$(( (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3] ))x$(( (bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7] ))"
}

build_package() {
  local build=$1 out=$2
  rm -rf "$out"
  cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 || { cat "$out.log"; fail "cpack"; }
  the_package "$out" >/dev/null
}

check_unpacked() {
  local deb version=$2 root usr
  deb=$(the_package "$1")
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  root=$scratch/root
  dpkg-deb -x "$deb" "$root"
  usr=$root/usr

  # Both programs start from the unpacked tree with the libraries the package depends on.
  # Read whole before matching: grep -q stops early, and a long usage text would then die of SIGPIPE.
  local help
  help=$("$usr/bin/orvane" --help) || fail "orvane --help exits non-zero"
  grep -q '^Usage: orvane' <<<"$help" || fail "orvane --help"
  [ "$("$usr/libexec/orvane/tessaly" --version)" = "tessaly $version" ] ||
    fail "tessaly --version says '$("$usr/libexec/orvane/tessaly" --version)', not 'tessaly $version'"

  # Launcher entry, store metadata and the project file type, as the desktop's own tools read them.
  local desktop=$usr/share/applications/$app_id.desktop
  desktop-file-validate "$desktop" || fail "desktop entry"
  appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" || fail "metainfo"
  grep -qx 'MimeType=application/x-orvane-project;' "$desktop" || fail "desktop entry does not open projects"
  update-mime-database "$usr/share/mime" >"$scratch/mime.log" 2>&1 || { cat "$scratch/mime.log"; fail "MIME package"; }
  grep -qx 'application/x-orvane-project:\*\.orvane' <(cut -d: -f2- "$usr/share/mime/globs2") ||
    fail "*.orvane is not an Orvane project"

  local icon size
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  for size in 48 128 256 512; do
    [ "$(png_size "$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png")" = "${size}x${size}" ] ||
      fail "icon at $size px"
  done
  # The licence, where Debian's tools and software centres look for it.
  grep -qx 'License: GPL-3+' "$usr/share/doc/orvane/copyright" || fail "copyright does not name GPL-3+"
  grep -q '/usr/share/common-licenses/GPL-3' "$usr/share/doc/orvane/copyright" || fail "copyright does not point at the GPL text"
  dpkg-deb -f "$deb" Description | grep -q 'License: GPL-3.0-or-later' || fail "the description does not state the licence"
  grep -q '<project_license>GPL-3.0-or-later</project_license>' "$usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "metainfo project_license"
  for doc in README.md changelog.gz screenshot.png; do
    [ -s "$usr/share/doc/orvane/$doc" ] || fail "share/doc/orvane/$doc"
  done

  # An import through the unpacked studio must run the unpacked tool. A decoy comes first on PATH,
  # where the tool of a build folder or an earlier install would be found; it must not run.
  mkdir "$scratch/decoy"
  printf '#!/bin/sh\ntouch "%s"\nexit 1\n' "$scratch/decoy-ran" >"$scratch/decoy/tessaly"
  chmod +x "$scratch/decoy/tessaly"
  ffmpeg -v error -f lavfi -i testsrc2=s=320x180:r=30:d=2 -f lavfi -i sine=frequency=300:duration=2 \
    -c:v libx264 -preset ultrafast -c:a aac -shortest "$scratch/episode.mp4"
  local said
  said=$(cd "$scratch" && env -u TESSALY_CLI PATH="$scratch/decoy:/usr/bin:/bin" TMPDIR="$scratch" XDG_CACHE_HOME="$scratch/cache" \
    QT_QPA_PLATFORM=offscreen "$usr/bin/orvane" --import "$scratch/episode.mp4" 2>"$scratch/import.log") ||
    { cat "$scratch/import.log"; fail "import through the unpacked studio: $said"; }
  [ ! -e "$scratch/decoy-ran" ] || fail "the studio ran the tool found on PATH"
  grep -q '^Analyzed locally' <<<"$said" || fail "no analysis reported: $said"
  echo "$said"
}

check_lintian() {
  local deb
  deb=$(the_package "$1")
  lintian --fail-on error "$deb"
}

case "${1:-}" in
  build) build_package "$2" "$3" ;;
  unpacked) check_unpacked "$2" "$3" ;;
  lintian) check_lintian "$2" ;;
  *) fail "usage: check-package.sh build|unpacked|lintian ..." ;;
esac
