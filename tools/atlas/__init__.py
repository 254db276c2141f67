"""Our atlas packer and the skeleton tools built on it (docs/assets/animation-assets.md)."""
