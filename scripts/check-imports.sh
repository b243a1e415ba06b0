#!/usr/bin/env bash
# Checks `lingbo-cli import` against each format's own tool, on every Chinese
# table Debian ships. Long (several minutes); run on demand, not in CI.
# usage: bash scripts/check-imports.sh [BIN_DIR]   (default build/bin)
set -euo pipefail

cd "$(dirname "$0")/.."
BIN_DIR="${1:-build/bin}"

PACKAGES=(
  # the formats' own listing tools
  fcitx-tools libime-bin sqlite3 python3
  # ibus-table databases (the Chinese ones)
  ibus-table-array30 ibus-table-cangjie-big ibus-table-cangjie3 ibus-table-cangjie5
  ibus-table-cantonese ibus-table-cantonhk ibus-table-cns11643 ibus-table-easy-big
  ibus-table-erbi ibus-table-erbi-qs ibus-table-jyutping ibus-table-quick-classic
  ibus-table-quick3 ibus-table-quick5 ibus-table-scj6 ibus-table-stroke5
  ibus-table-wu ibus-table-wubi ibus-table-yong
  # fcitx 4 binary tables (the Chinese ones)
  fcitx-table-array30 fcitx-table-array30-big fcitx-table-bingchan fcitx-table-boshiamy
  fcitx-table-cangjie fcitx-table-cangjie-big fcitx-table-cangjie3 fcitx-table-cangjie5
  fcitx-table-cantonese fcitx-table-cantonhk fcitx-table-cns11643 fcitx-table-dianbaoma
  fcitx-table-easy-big fcitx-table-erbi fcitx-table-jyutping fcitx-table-quick-classic
  fcitx-table-quick3 fcitx-table-quick5 fcitx-table-scj6 fcitx-table-stroke5
  fcitx-table-t9 fcitx-table-wanfeng fcitx-table-wbpy fcitx-table-wu fcitx-table-wubi
  fcitx-table-wubi-large fcitx-table-zhengma fcitx-table-zhengma-large fcitx-table-ziranma
  # fcitx 5 / libime tables
  libime-data
  # Rime dictionaries (the Chinese ones) and the double-pinyin schemas
  rime-data-array30 rime-data-bopomofo rime-data-cangjie5 rime-data-combo-pinyin
  rime-data-jyut6ping3 rime-data-loengfan rime-data-luna-pinyin rime-data-pinyin-simp
  rime-data-quick5 rime-data-sampheng rime-data-scj6 rime-data-soutzoe rime-data-stroke
  rime-data-terra-pinyin rime-data-wubi rime-data-wugniu rime-data-zyenpheng
  rime-data-double-pinyin
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

exec python3 scripts/check-imports.py "$BIN_DIR"
