#!/usr/bin/env bash
# Builds the Debian package build/lingbo_<version>_<arch>.deb with CPack and checks
# it: the Release build (reused when it is there), the sample data it installs into
# /usr/share/lingbo (build/sample-data, made from Debian's packages), a picture of
# the main window for the AppStream metadata (build/screenshot.png), then lintian
# (no error), desktop-file-validate and appstreamcli validate.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8 LANG=C.UTF-8
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/install-deps.sh
bash scripts/build.sh
build=$(cd "$BUILD_DIR" && pwd)

bash scripts/make-sample-data.sh "$build/bin" "$build/sample-data" >/dev/null

# The picture is taken on a copy: the program writes its settings where it works.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -a "$build/sample-data" "$tmp/data"
(cd "$tmp/data" && LINGBO_PROGRAM_DIR="$tmp/data" QT_QPA_PLATFORM=offscreen \
  XDG_RUNTIME_DIR="$tmp" "$build/bin/lingbo" --screenshot "$build/screenshot.png")

rm -f "$build"/lingbo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/lingbo_*.deb)
echo "$deb"

# What the package says of itself, checked by the tools that read it.
dpkg-deb -x "$deb" "$tmp/root"
desktop-file-validate "$tmp"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net "$tmp"/root/usr/share/metainfo/*.metainfo.xml
# lintian refuses to run as root without this; it only reads the package.
lintian --allow-root --fail-on error --tag-display-limit 0 "$deb"
echo "lintian: no error"
