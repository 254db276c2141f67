"""Shared helpers for the asset stages: paths, incremental checks, tool runs."""
import hashlib
import importlib.machinery
import json
import os
import shutil
import subprocess
import types
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path


def load_stage(path):
    """Imports the stage module at `path` (a tools/stages/<name>.py file)."""
    path = Path(path)
    loader = importlib.machinery.SourceFileLoader(f"stages.{path.stem}", str(path))
    module = types.ModuleType(loader.name)
    module.__file__ = str(path)
    loader.exec_module(module)
    return module


class AssetError(Exception):
    """A source that cannot be built; the message names the file."""


def read_outputs(manifest):
    """The outputs (paths relative to the output folder) an earlier build listed in `manifest`;
    none when it is missing or broken."""
    try:
        return set(json.loads(Path(manifest).read_text()))
    except (OSError, ValueError):
        return set()


def replace_outputs(manifest, current, out, previous=None):
    """Deletes what an earlier build made under `out` and this one does not, and lists `current`
    in `manifest` for the next build."""
    if previous is None:
        previous = read_outputs(manifest)
    for stale in sorted(previous - set(current)):
        (Path(out) / stale).unlink(missing_ok=True)
    Path(manifest).write_text(json.dumps(sorted(current), indent=0))


class AssetContext:
    def __init__(self, root, out, jobs=0):
        self.root = Path(root)
        self.assets = self.root / "assets"
        self.out = Path(out)
        self.res = self.out / "res"
        self.jobs = jobs or max(1, os.cpu_count() or 1)
        self._state_file = self.out / ".asset-state.json"
        try:
            self._state = json.loads(self._state_file.read_text())
        except (OSError, ValueError):
            self._state = {}
        self.res.mkdir(parents=True, exist_ok=True)

    @staticmethod
    def digest(inputs, extra=""):
        """A hash of the given files' contents and an extra text (settings)."""
        h = hashlib.sha256(extra.encode())
        for path in sorted(Path(p) for p in inputs):
            h.update(str(path.name).encode())
            h.update(path.read_bytes())
        return h.hexdigest()

    def up_to_date(self, key, inputs, outputs, extra=""):
        """True when `outputs` exist and were built from these `inputs` and settings."""
        digest = self.digest(inputs, extra)
        fresh = self._state.get(key) == digest and all(Path(o).exists() for o in outputs)
        return fresh, digest

    def mark_built(self, key, digest):
        self._state[key] = digest

    def save_state(self):
        self._state_file.write_text(json.dumps(self._state, indent=1, sort_keys=True))

    def run(self, command, source, **kwargs):
        """Runs a tool; a failure raises AssetError naming `source`."""
        result = subprocess.run(command, capture_output=True, text=True, **kwargs)
        if result.returncode != 0:
            raise AssetError(f"{source}: {' '.join(map(str, command[:1]))} failed: {result.stderr.strip()[:500]}")
        return result

    def parallel(self, function, items):
        """Runs function(item) on a thread pool; the first AssetError propagates."""
        with ThreadPoolExecutor(max_workers=self.jobs) as pool:
            for _ in pool.map(function, items):
                pass

    def copy(self, source, target):
        target = Path(target)
        target.parent.mkdir(parents=True, exist_ok=True)
        if not target.exists() or target.read_bytes() != Path(source).read_bytes():
            shutil.copyfile(source, target)
