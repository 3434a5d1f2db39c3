"""The house (the first level): what its level scene holds beyond the common frame."""


def house_level(s, refs):
    """Adds the house's interactive objects to the level scene; refs names the frame's ids."""
    del s, refs
