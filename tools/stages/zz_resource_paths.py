"""Resource paths: fails the build when the game's code or configuration names a file that
the built tree lacks (tools/check_resource_paths.py; runs after every stage that makes files).
"""
from assetlib import AssetError
from check_resource_paths import problems


def build(ctx):
    missing = problems(ctx.root, ctx.out)
    if missing:
        raise AssetError("names of files the built tree lacks:\n" + "\n".join(missing))
    print("[assets] resource paths: every name of the code and configuration is built", flush=True)
