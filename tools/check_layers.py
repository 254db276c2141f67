#!/usr/bin/env python3
"""Checks that the layers stay apart, from the #include lines of the sources.

- The engine (engine/) includes nothing of the game (Classes/): a quoted
  include that is not an engine header but is a game header is a fault.
- SDL is included only by the platform layer (engine/platform/) and the
  audio backend that plays through SDL2_mixer (engine/audio/SdlMixer*), in
  every folder of shipped code (engine/, Classes/, app/).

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


def sources(folder):
    if not folder.is_dir():
        return []
    return sorted(p for p in folder.rglob('*') if p.suffix in SOURCES and p.is_file())


def sdl_allowed(relative):
    parts = relative.parts
    return (parts[:2] == ('engine', 'platform')) or (parts[:2] == ('engine', 'audio') and relative.name.startswith('SdlMixer'))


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
    faults = check(parser.parse_args().root)
    for fault in faults:
        print(fault)
    print(f'layers: {len(faults)} fault(s)')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
