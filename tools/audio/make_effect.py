#!/usr/bin/env python3
"""Renders one synthesiser recipe (JSON on standard input) to a 16-bit mono WAV file.

Usage: make_effect.py OUT.wav < recipe.json
A recipe that cannot be rendered exits 1 with one line saying why.
"""
import json
import sys

from pcm import write_wav
from synth import RecipeError, render


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        recipe = json.load(sys.stdin)
        write_wav(sys.argv[1], render(recipe))
    except (RecipeError, ValueError) as error:
        print(error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
