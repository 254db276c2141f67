"""Helpers of the art stage: SVG sources, palettes and PNG inspection."""
