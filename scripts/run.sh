#!/usr/bin/env bash
# Installs what is needed, builds, lays out the sample data beside the program and
# starts it. Without a display it races two sample contestants in the terminal
# instead of opening a window nobody can see.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8 LANG=C.UTF-8
bash scripts/install-deps.sh
bash scripts/build.sh
bin="${BUILD_DIR:-build}/bin"
if [ -f scripts/make-sample-data.sh ]; then
  bash scripts/make-sample-data.sh "$bin"
fi
cd "$bin"
if [ -n "${DISPLAY:-}" ]; then
  exec ./lingbo "$@"
fi
echo "No display (DISPLAY is not set): racing the sample contestants in the terminal."
article=""
for name in 唐诗三百首 常用单字前五百; do
  if [ -f "自带文本/$name.txt" ]; then
    article="自带文本/$name.txt"
    break
  fi
done
if [ -z "$article" ]; then
  article=$(ls 自带文本/*.txt 2>/dev/null | head -n 1 || true)
fi
if [ -z "$article" ]; then
  echo "No article in $(pwd)/自带文本: nothing to race." >&2
  exit 1
fi
echo "./lingbo-cli race $article"
exec ./lingbo-cli race "$article"
