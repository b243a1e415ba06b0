#!/usr/bin/env bash
# The package as a user gets it: builds it (scripts/package.sh), installs it with
# apt-get, then as an unprivileged user with an empty home in an empty folder:
# lingbo-cli races a built-in article with the report of the portable build, the
# user's data folder has been filled, lingbo opens its main window (offscreen), the
# man page is found and the completion loads in bash. Then it purges the package and
# checks that nothing of it is left under /usr. Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8 LANG=C.UTF-8
BUILD_DIR=${BUILD_DIR:-build}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

bash scripts/package.sh
build=$(cd "$BUILD_DIR" && pwd)
deb=$(ls "$build"/lingbo_*.deb)

if dpkg-query -W -f='${Status}' lingbo 2>/dev/null | grep -q "install ok installed"; then
  echo "test-package: a package lingbo is installed already; remove it first" >&2
  exit 1
fi
tmp=$(mktemp -d)
purge() {
  $SUDO apt-get purge -y -qq lingbo >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap purge EXIT

DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
files=$(dpkg -L lingbo)

# The user: nobody, with a home and a working folder of its own and nothing else.
chmod 755 "$tmp"
mkdir "$tmp/home" "$tmp/empty" "$tmp/runtime"
chmod 700 "$tmp/runtime"
$SUDO chown 65534:65534 "$tmp/home" "$tmp/empty" "$tmp/runtime"
as_user() {
  (cd "$tmp/empty" && $SUDO setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i HOME="$tmp/home" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 LANG=C.UTF-8 \
    XDG_RUNTIME_DIR="$tmp/runtime" "$@")
}
fail() { echo "test-package: $*" >&2; exit 1; }

article=自带文本/唐诗三百首.txt
portable=$(cd "$build/sample-data" && "$build/bin/lingbo-cli" race "$article")
installed=$(as_user lingbo-cli race "/usr/share/lingbo/$article")
[ "$portable" = "$installed" ] || fail "the installed race differs from the portable one:
$portable
---
$installed"
echo "installed lingbo-cli race: the portable build's report"

data="$tmp/home/.local/share/lingbo"
diff -r --exclude=.seeded /usr/share/lingbo "$data" >/dev/null ||
  fail "$data is not a full copy of /usr/share/lingbo"
[ "$(stat -c %u "$data/参赛输入法/五笔86.txt")" = 65534 ] || fail "the user does not own the data"
echo "user data folder seeded: $(find "$data" -type f | wc -l) files"

as_user env QT_QPA_PLATFORM=offscreen lingbo --screenshot "$tmp/empty/window.png"
size=$(identify -format '%w %h' "$tmp/empty/window.png")
[ "${size% *}" -ge 400 ] && [ "${size#* }" -ge 300 ] || fail "the main window is $size"
echo "lingbo showed its main window offscreen ($size)"

as_user lingbo-cli --version | grep -q "^lingbo-cli [0-9]" || fail "lingbo-cli --version"
as_user lingbo --version | grep -q "^lingbo [0-9]" || fail "lingbo --version"
page=$(man -w lingbo-cli) && man -w lingbo >/dev/null || fail "man -w finds no page"
echo "man pages: $page"
completion=/usr/share/bash-completion/completions/lingbo-cli
bash -c 'source "$1" && complete -p lingbo-cli && COMP_WORDS=(lingbo-cli ra) &&
  COMP_CWORD=1 && _lingbo_cli && [ "${COMPREPLY[*]}" = race ]' bash "$completion" >/dev/null ||
  fail "the completion does not load or does not complete commands"
echo "completion loads in bash"

$SUDO apt-get purge -y -qq lingbo >/dev/null
left=""
while read -r f; do
  case "$f" in /usr/*) [ -e "$f" ] && [ ! -d "$f" ] && left+="$f"$'\n' ;; esac
done <<< "$files"
[ -d /usr/share/lingbo ] && left+="/usr/share/lingbo"$'\n'
[ -z "$left" ] || fail "left under /usr after purge:
$left"
echo "purged: nothing of lingbo is left under /usr"
