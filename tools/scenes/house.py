"""The house (the first level): what its level scene holds beyond the common frame, and its
content scene."""

from scenes import generic


def house_level(s, refs):
    """Adds the house's interactive objects to the level scene; refs names the frame's ids."""
    del s, refs


def house_content():
    generic.content(2)
