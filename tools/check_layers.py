#!/usr/bin/env python3
"""Checks that the layers stay apart, from the #include lines of the sources.

- The engine (engine/) includes nothing of the game (Classes/): a quoted
  include that is not an engine header but is a game header is a fault.
- SDL is included only by the platform layer (engine/platform/) and the
  audio backend that plays through SDL2_mixer (engine/audio/SdlMixer*), in
  every folder of shipped code (engine/, Classes/, app/).
- No include cycle in the game (Classes/) spans more than MAX_CYCLE files,
  a header and its source counted as one: a cycle that wide means a change
  to any of them reaches all the others. Prints the largest cycle's size.

Prints one line per fault ("file:line: ...") and exits 1 when there is any.
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SDL = re.compile(r'^(SDL2/)?SDL(_[A-Za-z0-9_]+)?\.h$')
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.c')
SHIPPED_FOLDERS = ('engine', 'Classes', 'app')
MAX_CYCLE = 5


def sources(folder):
    if not folder.is_dir():
        return []
    return sorted(p for p in folder.rglob('*') if p.suffix in SOURCES and p.is_file())


def sdl_allowed(relative):
    parts = relative.parts
    return (parts[:2] == ('engine', 'platform')) or (parts[:2] == ('engine', 'audio') and relative.name.startswith('SdlMixer'))


def include_units(game):
    """The quoted includes of Classes/ as edges between units: a unit is a
    header and its source (the path without its suffix), relative to Classes/."""
    edges = {}
    for path in sources(game):
        unit = path.relative_to(game).with_suffix('').as_posix()
        targets = edges.setdefault(unit, set())
        for line in path.read_text(errors='replace').splitlines():
            match = INCLUDE.match(line)
            if not match or match.group(1) != '"':
                continue
            for candidate in (game / match.group(2), path.parent / match.group(2)):
                if candidate.is_file():
                    target = candidate.resolve().relative_to(game.resolve()).with_suffix('').as_posix()
                    if target != unit:
                        targets.add(target)
                    break
    return edges


def include_cycles(edges):
    """The strongly connected groups of units (Tarjan's algorithm, without
    recursion so that a long include chain cannot overflow the stack), the
    largest first; each group is sorted."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, successors = work[-1]
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = len(index)
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(edges.get(successor, ())))))
                    break
                if successor in on_stack:
                    low[unit] = min(low[unit], index[successor])
            else:
                work.pop()
                if work:
                    parent = work[-1][0]
                    low[parent] = min(low[parent], low[unit])
                if low[unit] == index[unit]:
                    group = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        group.append(member)
                        if member == unit:
                            break
                    groups.append(sorted(group))
    return sorted(groups, key=lambda group: (-len(group), group))


def check_cycles(root):
    """The faults for include cycles wider than MAX_CYCLE, and the size of the largest."""
    groups = include_cycles(include_units(pathlib.Path(root) / 'Classes'))
    largest = len(groups[0]) if groups else 0
    faults = [f'Classes: an include cycle of {len(group)} files (a header with its source counted once), '
              f'more than {MAX_CYCLE}: {" ".join(group)}' for group in groups if len(group) > MAX_CYCLE]
    return faults, largest


def check(root):
    root = pathlib.Path(root)
    engine, game = root / 'engine', root / 'Classes'
    faults = []
    for top in SHIPPED_FOLDERS:
        for path in sources(root / top):
            relative = path.relative_to(root)
            in_engine = relative.parts[0] == 'engine'
            for number, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                kind, name = match.groups()
                if SDL.match(name) and not sdl_allowed(relative):
                    faults.append(f'{relative}:{number}: includes {name}; SDL belongs to engine/platform '
                                  'and the SDL2_mixer audio backend')
                if in_engine and kind == '"':
                    own = (engine / name).is_file() or (path.parent / name).is_file()
                    if 'Classes/' in name or (not own and (game / name).is_file()):
                        faults.append(f'{relative}:{number}: includes the game header {name}; '
                                      'the engine cannot depend on the game')
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', default=pathlib.Path(__file__).resolve().parent.parent)
    root = parser.parse_args().root
    cycle_faults, largest = check_cycles(root)
    faults = check(root) + cycle_faults
    for fault in faults:
        print(fault)
    print(f'layers: largest include cycle in Classes: {largest} file(s) (at most {MAX_CYCLE})')
    print(f'layers: {len(faults)} fault(s)')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
