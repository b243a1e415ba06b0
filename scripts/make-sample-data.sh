#!/usr/bin/env bash
# Lays out the data folders beside the program, from Debian's input-method and
# fortune packages, through the program's own importer and converter:
#   参赛输入法/      contestants converted from Rime, ibus-table, fcitx 4 and fcitx 5
#                    tables and Rime's 双拼 schemas, and the symbol file
#   自带文本/        the three lists of common characters and articles of poems and prose
#   其余统计/        word lists for the other statistics
#   CONFIG/settings.ini  two sample contestants chosen (only when there is none yet)
# usage: make-sample-data.sh BIN_DIR [OUT_DIR]
#   BIN_DIR: the folder holding lingbo and lingbo-cli; the data goes beside them, or
#   into OUT_DIR (the package's sample data, share/lingbo once installed).
# Work whose output exists is skipped; delete a file to have it made again.
set -euo pipefail
export LC_ALL=C.UTF-8 LANG=C.UTF-8

here=$(cd "$(dirname "$0")" && pwd)
data="$here/sample-data"
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BIN_DIR [OUT_DIR]" >&2
  exit 2
fi
if [ ! -d "$1" ]; then
  echo "make-sample-data: $1 is not a folder; build the program first" >&2
  exit 1
fi
bin=$(cd "$1" && pwd)
cli="$bin/lingbo-cli"
if [ ! -x "$cli" ]; then
  echo "make-sample-data: $cli not found; build the program first" >&2
  exit 1
fi

# package:file pairs the data is made from.
needed=(
  rime-data-wubi:/usr/share/rime-data/wubi86.dict.yaml
  rime-data-cangjie5:/usr/share/rime-data/cangjie5.dict.yaml
  ibus-table-wubi:/usr/share/ibus-table/tables/wubi-jidian86.db
  ibus-table-wubi:/usr/share/ibus-table/tables/wubi-haifeng86.db
  ibus-table-erbi:/usr/share/ibus-table/tables/erbi.db
  ibus-table-yong:/usr/share/ibus-table/tables/yong.db
  rime-data-stroke:/usr/share/rime-data/stroke.dict.yaml
  rime-data-pinyin-simp:/usr/share/rime-data/pinyin_simp.dict.yaml
  fcitx-table-zhengma:/usr/share/fcitx/table/zhengma.mb
  rime-data-double-pinyin:/usr/share/rime-data/double_pinyin_flypy.schema.yaml
  rime-data-double-pinyin:/usr/share/rime-data/double_pinyin.schema.yaml
  rime-data-double-pinyin:/usr/share/rime-data/double_pinyin_mspy.schema.yaml
  libime-data:/usr/share/libime/wanfeng.main.dict
  fortunes-zh:/usr/share/games/fortunes/tang300.u8
  fortunes-zh:/usr/share/games/fortunes/song100.u8
  fortunes-zh:/usr/share/games/fortunes/chinese.u8
)
missing=0
for pair in "${needed[@]}"; do
  if [ ! -r "${pair#*:}" ]; then
    echo "make-sample-data: ${pair#*:} is missing: install the package ${pair%%:*}" \
         "(bash scripts/install-deps.sh)" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ] || exit 1
command -v python3 >/dev/null || { echo "make-sample-data: python3 is missing" >&2; exit 1; }

out="$bin"
if [ $# -eq 2 ]; then
  mkdir -p "$2"
  out=$(cd "$2" && pwd)
fi
cd "$out"
mkdir -p 参赛输入法/符号文件 自带文本 其余统计 CONFIG
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# UTF-8 with a byte-order mark reads the same under every locale.
write_bom() { # FILE, text on standard input
  { printf '\xEF\xBB\xBF'; cat; } > "$1.part" && mv "$1.part" "$1"
}

# Full-width punctuation as a Chinese input method types it on a US keyboard.
# A code names the physical keys pressed; a shifted mark is written as its
# unshifted key (：is shift+; and written ;), since the shift key is not counted
# and "_" already means the space bar. Paired marks share one key: the input
# method alternates opening and closing marks itself.
symbols=参赛输入法/符号文件/符号文件.txt
if [ ! -s "$symbols" ]; then
  echo "$symbols"
  write_bom "$symbols" <<'EOF'
，	,
。	.
、	\
；	;
：	;
？	/
！	1
“	'
”	'
‘	'
’	'
（	9
）	0
《	,
》	.
……	6
…	6
——	-
—	-
·	`
・	`
EOF
fi

# Contestants, converted with the converter's compiled defaults whatever
# CONFIG/settings.ini says. Punctuation the tables list under helper codes is left
# out: a typist types it with the symbol file's keys.
defaults=(--set Bpx=true --set Hpx=true --set Hx=true --set Kq=false --set Sp=4
          --set Kq2=true --set Dp=4)
contestant() { # NAME SOURCE [import options]
  [ -s "参赛输入法/$1.txt" ] && return 0
  echo "参赛输入法/$1.txt from $2"
  "$cli" import "$2" --out "$tmp/$1.txt" --convert "${defaults[@]}" \
    --drop-symbol-words "$symbols" "${@:3}"
}
contestant 五笔86 /usr/share/rime-data/wubi86.dict.yaml
contestant 仓颉五代 /usr/share/rime-data/cangjie5.dict.yaml
contestant 极点五笔86 /usr/share/ibus-table/tables/wubi-jidian86.db
contestant 海峰五笔86 /usr/share/ibus-table/tables/wubi-haifeng86.db
contestant 二笔 /usr/share/ibus-table/tables/erbi.db
contestant 永码 /usr/share/ibus-table/tables/yong.db
contestant 笔画 /usr/share/rime-data/stroke.dict.yaml
contestant 全拼 /usr/share/rime-data/pinyin_simp.dict.yaml
contestant 郑码 /usr/share/fcitx/table/zhengma.mb
contestant 晚风 /usr/share/libime/wanfeng.main.dict
# Debian's 双拼 schemas name the traditional luna_pinyin; the articles are simplified.
simp=(--dictionary /usr/share/rime-data/pinyin_simp.dict.yaml)
contestant 小鹤双拼 /usr/share/rime-data/double_pinyin_flypy.schema.yaml "${simp[@]}"
contestant 自然码双拼 /usr/share/rime-data/double_pinyin.schema.yaml "${simp[@]}"
contestant 微软双拼 /usr/share/rime-data/double_pinyin_mspy.schema.yaml "${simp[@]}"

# The three lists of the 1500 most common characters, 50 to a line.
parts=(常用单字前五百 常用单字中五百 常用单字后五百)
for i in 0 1 2; do
  out="自带文本/${parts[$i]}.txt"
  [ -s "$out" ] && continue
  echo "$out"
  python3 -c 'import sys; s = sys.argv[1]; print("\n".join(s[i:i + 50] for i in range(0, len(s), 50)))' \
    "$(sed -n "$((i + 1))p" "$data/常用单字1500.txt")" | write_bom "$out"
done

article() { # NAME SOURCE [options]
  local out="自带文本/$1.txt"
  [ -s "$out" ] && return 0
  echo "$out"
  python3 "$data/fortune_article.py" "$2" "$out" "${@:3}"
}
article 唐诗三百首 /usr/share/games/fortunes/tang300.u8
article 宋词一百首 /usr/share/games/fortunes/song100.u8
article 中文杂录二十万字 /usr/share/games/fortunes/chinese.u8 --chars 200000 --min-hanzi 0.7

# Word lists: switches, then one key sequence per line, matched inside codes.
wordlist() { # NAME, patterns on standard input
  local out="其余统计/$1.txt"
  if [ -s "$out" ]; then
    cat > /dev/null
    return 0
  fi
  echo "$out"
  { printf '擂主=是\n擂客=是\n完全匹配=否\n'; cat; } | write_bom "$out"
}
printf ";\n'\n" | wordlist 分号引号选重
printf '_\n' | wordlist 空格
printf '%s\n' '`' 1 q a z | wordlist 左手小指键
printf '%s\n' 0 - = p '[' ']' ';' "'" / '\' | wordlist 右手小指键

# Settings as the program writes them (QSettings escapes non-Latin-1 text), with the
# sample contestants chosen; every other value is the compiled default.
if [ ! -e CONFIG/settings.ini ]; then
  echo "CONFIG/settings.ini"
  # Lz=五笔86, Lk=仓颉五代, Zd=常用单字前五百, Zjf=Kjf=空格右手键位
  cat > CONFIG/settings.ini <<'EOF'
[AppConfig]
Bpx=true
Dp=4
Hpx=true
Hx=true
Jj=10
Kdz=false
Kjf=\x7a7a\x683c\x53f3\x624b\x952e\x4f4d
Kq=false
Kq2=true
Kxc=true
Lk=\x4ed3\x9889\x4e94\x4ee3
Lz=\x4e94\x7b14\x38\x36
Sf=true
Sp=4
Style=silvery
X=0
Y=0
Zd=\x5e38\x7528\x5355\x5b57\x524d\x4e94\x767e
Zdz=false
Zf=false
Zjf=\x7a7a\x683c\x53f3\x624b\x952e\x4f4d
Zxc=true
EOF
fi
