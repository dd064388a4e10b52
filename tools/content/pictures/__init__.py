"""Generators of every picture of Lanternfall.

Each module draws one group of pictures with numpy/PIL from hand-placed shapes and a fixed
palette; nothing random is used except seeded generators, so running the scripts twice gives
byte-identical PNG files.  The entry point is tools/content/make_pictures.py.
"""
