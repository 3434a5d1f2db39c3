"""The inventory panel of every level and the pickups placed in levels."""


def inventory_panel(s, refs):
    """Adds the inventory panel to a level scene; returns fields for the level's gamecontroller."""
    del s, refs
    return {}
