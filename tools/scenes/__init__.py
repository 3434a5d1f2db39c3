"""Pieces of the generated scenes: see tools/make_scenes.py."""
