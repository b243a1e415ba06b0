#!/usr/bin/env bash
# Installs everything the build, the tests, the fuzzers and the sample data need,
# from Debian 12's packages. Safe to run again; skips apt when all is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache python3 pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite qttranslations5-l10n
  fonts-noto-cjk fonts-font-awesome
  xvfb xauth x11-utils imagemagick
  rime-data-wubi rime-data-cangjie5 ibus-table-wubi ibus-table-cangjie5 fortunes-zh
  clang libclang-rt-14-dev clang-format
  locales time
  unicode-data
  ibus-table-erbi ibus-table-yong rime-data-stroke rime-data-pinyin-simp
  libqrencode-dev zbar-tools libqt5svg5-dev
  fcitx-table-zhengma rime-data-double-pinyin libime-data
  libimetable-dev libimecore-dev libfcitx5utils-dev libboost-dev
  dpkg-dev file fakeroot lintian desktop-file-utils appstream man-db bash-completion
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
