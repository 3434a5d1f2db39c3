"""What the placeable hunters (butcher, fat brute, masked man) build alike: the hittable body and its
model under the root, the health bar riding over the head, and the limp body a death leaves."""

from scenes.base import comp


def body(s, name, root, tag, model, radius, height, middle):
    """The body capsule under root, tagged tag, its middle that high, and the model beside it. Hits on
    the body reach the brain as a Hittable, so its damage event stays empty."""
    s.add(name + " Body", root, tag=tag, components=[
        comp("CapsuleCollider", radius=radius, height=height, center=[0, middle, 0]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("DamageReceiver")])
    s.add(name + " Model", root, components=[comp("SkinnedMeshRenderer", model=model)])


def health_bar(s, name, root, health, fill):
    """The health bar over the head, full at health, on a canvas of its own drawn under the HUD's
    buttons and letting every touch through to them. Returns the bar."""
    canvas = s.add(name + " Health Canvas", root, components=[
        comp("RectTransform"), comp("Canvas", sortOrder=-1),
        comp("CanvasGroup", interactable=False, blocksRaycasts=False)])
    bar = s.slider(name + " Health Bar", canvas, at=(0, 0), size=(160, 14), active=False, interactable=False,
                   minValue=0.0, maxValue=float(health), value=float(health))
    s.field(bar, "Image", "color", "#1a1a1acc")
    s.field(next(o["id"] for o in s.objects if o.get("parent") == bar), "Image", "color", fill)
    return bar


def ragdoll(s, name, template, model, controller, mass):
    """The body a dead hunter leaves, limp from its first frame, written as template. Its one placement
    waits under an inactive holder, so the template itself is active and so is every copy a death
    spawns. Returns its root."""
    holder = s.add(name + " Holder", active=False)
    root = s.add(name, holder, components=[
        comp("Animator", controller=controller),
        comp("Ragdoll", fromSkeleton=True, mass=mass, simulateOnStart=True)])
    s.place(root, template)
    s.add(name + " Model", root, components=[comp("SkinnedMeshRenderer", model=model)])
    return root
