#!/usr/bin/env python3
"""Writes the scene files of the screens that are UI only: the intro, the loading screen and
the about screen. The garage comes from make_garage.py."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cars import compact, rounded  # noqa: E402

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes")


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full():
    return rect((0, 0), (1, 1))


def text(name, value, anchor, pos, size, font, colour=(1, 1, 1, 1), bold=False, align="Centre"):
    return {"name": name, "components": [
        rect(anchor, anchor, pos, size),
        {"type": "Text", "text": value, "fontSize": font, "color": list(colour), "bold": bold, "alignment": align,
         "verticalAlignment": "Middle"}]}


def image(name, anchor_min, anchor_max, pos, size, colour, sprite=None, extra=None):
    img = {"type": "Image", "color": list(colour)}
    if sprite:
        img["sprite"] = sprite
    comps = [rect(anchor_min, anchor_max, pos, size), img]
    if extra:
        comps += extra
    return {"name": name, "components": comps}


def canvas(children):
    return {"name": "Canvas", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}, full()],
        "children": children}


def write(name, objects):
    with open(os.path.join(SCENES, name + ".json"), "w") as f:
        f.write(compact(rounded({"objects": objects})) + "\n")


def intro():
    write("Intro", [
        {"name": "Intro", "components": [{"type": "IntroAnimator"}]},
        canvas([
            image("Backdrop", (0, 0), (1, 1), (0, 0), (0, 0), (1, 1, 1, 1), sprite="loading/dusk"),
            image("Shade", (0, 0), (1, 1), (0, 0), (0, 0), (0.05, 0.04, 0.08, 0.45)),
            text("Title", "SCRAP RUN", (0.5, 0.62), (0, 0), (900, 140), 120, (1.0, 0.82, 0.35, 1), bold=True),
            image("Stripe", (0.5, 0.5), (0.5, 0.5), (0, 0), (520, 8), (1.0, 0.55, 0.2, 0.9), sprite="builtin:bar"),
            text("Tagline", "outrun the wasteland", (0.5, 0.42), (0, 0), (700, 50), 34, (0.95, 0.92, 0.88, 0.9)),
        ]),
    ])


def loader():
    write("Loader", [
        canvas([
            {"name": "Picture", "components": [
                full(), {"type": "Image", "color": [1, 1, 1, 1], "sprite": "loading/day"},
                {"type": "Loading", "sprites": ["loading/dusk", "loading/day", "loading/night"]}]},
            image("Band", (0, 0), (1, 0), (0, 60), (0, 120), (0.0, 0.0, 0.0, 0.45)),
            text("Label", "LOADING...", (1, 0), (-200, 60), (320, 60), 40, (1, 1, 1, 0.95), bold=True),
        ]),
    ])


def about():
    lines = [
        ("SCRAP RUN", 72, True, 250),
        ("Drive a scrapyard car across four wastelands.", 30, False, 150),
        ("Collect car parts, upgrade in the garage, and keep ahead of", 26, False, 90),
        ("the zombies, aliens and robots on your tail.", 26, False, 55),
        ("Made by a small studio. Thanks for playing!", 26, False, -40),
        ("Press any key or touch the screen to go back", 22, False, -250),
    ]
    children = [image("Backdrop", (0, 0), (1, 1), (0, 0), (0, 0), (1, 1, 1, 1), sprite="loading/night"),
                image("Shade", (0, 0), (1, 1), (0, 0), (0, 0), (0, 0, 0, 0.5))]
    for i, (value, size, bold, y) in enumerate(lines):
        children.append(text("Line%d" % i, value, (0.5, 0.5), (0, y), (1200, size * 1.6), size,
                             (1.0, 0.82, 0.35, 1) if bold else (0.95, 0.95, 0.95, 0.95), bold))
    write("About", [{"name": "About", "components": [{"type": "About", "time": 35}]}, canvas(children)])


def main():
    intro()
    loader()
    about()
    # The menu, level picker and settings scenes come from make_menus.py, the garage from
    # make_garage.py.
    print("wrote the screen scenes")


if __name__ == "__main__":
    main()
