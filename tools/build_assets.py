#!/usr/bin/env python3
"""Builds the runtime asset tree (<out>/res/...) from the sources in assets/.

Every module in tools/stages/ is one stage with a `build(ctx)` function. Stages
run in name order. A stage skips work whose inputs have not changed (see
`AssetContext.up_to_date`), so the pipeline is incremental; every tool is run
with fixed settings, so the output is deterministic. A broken source raises
`AssetError` naming the file, which fails the build.
"""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from assetlib import AssetContext, AssetError, load_stage  # noqa: E402


def load_stages(stage_dir, only):
    stages = []
    for path in sorted(stage_dir.glob("*.py")):
        if path.name.startswith("_"):
            continue
        if only and path.stem not in only:
            continue
        stages.append((path.stem, load_stage(path)))
    return stages


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", default=str(root / "build" / "assets"), help="output folder (holds res/)")
    parser.add_argument("--only", nargs="*", help="run only these stages")
    parser.add_argument("--jobs", type=int, default=0, help="parallel jobs for stages that use them")
    args = parser.parse_args()

    ctx = AssetContext(root=root, out=Path(args.out), jobs=args.jobs)
    for name, module in load_stages(root / "tools" / "stages", args.only):
        print(f"[assets] {name}", flush=True)
        try:
            module.build(ctx)
        except AssetError as error:
            print(f"asset error: {error}", file=sys.stderr)
            return 1
    ctx.save_state()
    return 0


if __name__ == "__main__":
    sys.exit(main())
