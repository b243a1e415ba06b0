#!/usr/bin/env python3
"""Fails when the folders of src/core include each other in a circle, or when a library
includes one above it (core < formats < render < gui/cli < app). Prints the folder graph
with -v."""
import os, re, sys

top = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
src = os.path.join(top, 'src')
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources(folder):
    for dirpath, _, files in os.walk(folder):
        for f in files:
            if f.endswith(('.h', '.cpp')):
                yield os.path.join(dirpath, f)


def core_folder_of(header, including_file):
    """The src/core folder a header named in an include lives in, or None outside core."""
    here = os.path.dirname(including_file)
    for base in (here, os.path.join(src, 'core')):
        path = os.path.normpath(os.path.join(base, header))
        if os.path.isfile(path) and path.startswith(os.path.join(src, 'core') + os.sep):
            return os.path.relpath(path, os.path.join(src, 'core')).split(os.sep)[0]
    return None


edges = {}
for f in sources(os.path.join(src, 'core')):
    me = os.path.relpath(f, os.path.join(src, 'core')).split(os.sep)[0]
    for h in include.findall(open(f, encoding='utf-8').read()):
        to = core_folder_of(h, f)
        if to and to != me:
            edges.setdefault(me, {}).setdefault(to, os.path.relpath(f, top))

failed = False
# A circle is a folder that reaches itself again.
def reach(start):
    seen, todo = set(), [start]
    while todo:
        for n in edges.get(todo.pop(), {}):
            if n not in seen:
                seen.add(n)
                todo.append(n)
    return seen

for folder in sorted(edges):
    if folder in reach(folder):
        failed = True
        print(f'src/core/{folder} includes itself through a circle:', file=sys.stderr)
        for to, where in sorted(edges[folder].items()):
            if folder in reach(to) or to == folder:
                print(f'  {folder} -> {to} (first in {where})', file=sys.stderr)

# Libraries above the core: nothing includes upward.
rank = {'core': 0, 'formats': 1, 'render': 1, 'cli': 2, 'gui': 2, 'app': 3}
for lib, level in rank.items():
    for f in sources(os.path.join(src, lib)):
        for h in include.findall(open(f, encoding='utf-8').read()):
            first = h.split('/')[0]
            if first in rank and rank[first] > level and not os.path.isfile(
                    os.path.join(os.path.dirname(f), h)):
                failed = True
                print(f'{os.path.relpath(f, top)} includes {h}, a library above src/{lib}',
                      file=sys.stderr)
            if lib == 'core' and first == 'formats':
                failed = True
                print(f'{os.path.relpath(f, top)} includes {h}: the core reads no other format',
                      file=sys.stderr)

if '-v' in sys.argv:
    for folder in sorted(edges):
        print(f'{folder} -> {", ".join(sorted(edges[folder]))}')
sys.exit(1 if failed else 0)
