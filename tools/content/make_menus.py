#!/usr/bin/env python3
"""Writes the menu scenes: the main menu, the level picker and the settings screen. They share
the intro's look: a loading picture under a dark shade, warm yellow titles, and the menu tune
kept at the music volume."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_screens import canvas, full, image, rect, text, write  # noqa: E402

YELLOW = (1.0, 0.82, 0.35, 1)
ORANGE = (1.0, 0.55, 0.2, 0.9)
INK = (0.1, 0.09, 0.11, 1)          # labels on light buttons
PANEL = (0.08, 0.08, 0.11, 0.82)    # dark buttons and panels
LIGHT = (0.95, 0.93, 0.9, 0.95)     # body text
PROJECT_PAGE = "https://example.org/scrap-run"


def rounded_image(colour, raycast=True):
    img = {"type": "Image", "color": list(colour), "sprite": "builtin:roundrect", "imageType": "Sliced"}
    if not raycast:
        img["raycastTarget"] = False
    return img


def label(name, value, size, colour, anchor_min=(0, 0), anchor_max=(1, 1), pos=(0, 0), delta=(0, 0), bold=True,
          align="Centre"):
    return {"name": name, "components": [
        rect(anchor_min, anchor_max, pos, delta),
        {"type": "Text", "text": value, "fontSize": size, "color": list(colour), "bold": bold, "alignment": align,
         "verticalAlignment": "Middle"}]}


def icon(sprite, colour, anchor, pos, size):
    return {"name": "Icon", "components": [
        rect(anchor, anchor, pos, size),
        {"type": "Image", "color": list(colour), "sprite": sprite, "raycastTarget": False}]}


def button(name, anchor, pos, size, colour, behaviours, children, pivot=(0.5, 0.5), extra=None):
    comps = [rect(anchor, anchor, pos, size, pivot), rounded_image(colour), {"type": "Button"}] + behaviours
    if extra:
        comps += extra
    return {"name": name, "components": comps, "children": children}


def backdrop(picture, shade):
    return [image("Backdrop", (0, 0), (1, 1), (0, 0), (0, 0), (1, 1, 1, 1), sprite=picture),
            image("Shade", (0, 0), (1, 1), (0, 0), (0, 0), shade)]


def title(value, y, size):
    return [text("Title", value, (0.5, y), (0, 0), (1100, size * 1.3), size, YELLOW, bold=True),
            image("Stripe", (0.5, y), (0.5, y), (0, -size * 0.72), (min(520, len(value) * size * 0.45), 8), ORANGE,
                  sprite="builtin:bar")]


def back_button(target):
    # Top-left, where a player looks for the way out.
    return button("Back", (0, 1), (28, -28), (250, 96), PANEL, [{"type": "BackButton", "back": target}], [
        {"name": "Icon", "components": [
            rect((0, 0.5), (0, 0.5), (40, 0), (52, 52)),
            {"type": "Image", "color": list(YELLOW), "sprite": "builtin:arrow-left", "raycastTarget": False}]},
        label("Label", "BACK", 30, YELLOW, pos=(34, 0), delta=(-68, 0)),
    ], pivot=(0, 1))


def music():
    # The menu tune; each screen starts it afresh, silent, and gives it the saved music volume
    # as the scene opens, so it is never heard louder.
    return {"name": "Music", "components": [
        {"type": "AudioSource", "clip": "music_menu", "loop": True, "playOnAwake": True, "spatial": False,
         "volume": 0},
        {"type": "MusicVolumeController"}]}


def menu():
    big = button("Play", (0.5, 0.5), (0, 96), (440, 104), (1.0, 0.78, 0.3, 1), [{"type": "PlayButton"}], [
        icon("menu/play", INK, (0, 0.5), (62, 0), (60, 60)),
        label("Label", "PLAY", 54, INK, pos=(28, 0), delta=(-56, 0)),
    ])

    def secondary(name, y, value, picture, behaviour):
        return button(name, (0.5, 0.5), (0, y), (440, 96), PANEL, [behaviour], [
            icon(picture, YELLOW, (0, 0.5), (56, 0), (44, 44)),
            label("Label", value, 34, YELLOW, pos=(28, 0), delta=(-56, 0)),
        ])

    buttons = {"name": "Buttons", "components": [rect((0.5, 0.37), (0.5, 0.37), (0, 0), (440, 320))], "children": [
        big,
        secondary("Settings", -14, "SETTINGS", "menu/gear", {"type": "SettingsButton"}),
        secondary("About", -122, "ABOUT", "menu/info", {"type": "AboutButton"}),
    ]}
    link = button("ProjectPage", (1, 0), (-28, 28), (300, 96), PANEL,
                  [{"type": "URLRedirect", "url": PROJECT_PAGE}], [
                      icon("menu/globe", YELLOW, (0, 0.5), (36, 0), (36, 36)),
                      label("Label", "PROJECT PAGE", 22, LIGHT, pos=(24, 0), delta=(-48, 0)),
                  ], pivot=(1, 0))
    write("Menu", [music(), canvas(
        backdrop("loading/dusk", (0.05, 0.04, 0.08, 0.5)) + title("SCRAP RUN", 0.8, 116) + [
            text("Tagline", "outrun the wasteland", (0.5, 0.635), (0, 0), (700, 44), 30, (0.95, 0.92, 0.88, 0.9)),
            buttons, link])])


# Each level's own picture, as its end screen shows it: the desert, the green hills, the
# night, the rusty dusk.
LEVEL_PICTURES = [("loading/desert", (1, 1, 1, 1)), ("loading/day", (1, 1, 1, 1)), ("loading/night", (1, 1, 1, 1)),
                  ("loading/dusk", (1, 1, 1, 1))]


def level_card(n, x):
    picture, tint = LEVEL_PICTURES[n - 1]
    lock = {"name": "Lock", "components": [full(), rounded_image((0.02, 0.02, 0.04, 0.72), raycast=False)],
            "children": [
                icon("menu/lock", YELLOW, (0.5, 0.5), (0, 34), (96, 96)),
                label("Note", "LOCKED", 26, YELLOW, (0.5, 0.5), (0.5, 0.5), (0, -50), (240, 40)),
            ]}
    return button("Level%d" % n, (0.5, 0.5), (x, 0), (264, 340), PANEL, [
        {"type": "LevelButton", "level": n, "clip": "refusal", "lockObject": "Lock", "audioSource": "."},
    ], [
        {"name": "Picture", "components": [
            rect((0, 1), (1, 1), (0, -16), (-32, 196), (0.5, 1)),
            {"type": "Image", "color": list(tint), "sprite": picture, "preserveAspect": False}]},
        label("Label", "LEVEL %d" % n, 38, YELLOW, (0, 0), (1, 0), (0, 72), (0, 56)),
        label("Number", "%d / 4" % n, 22, (0.85, 0.84, 0.82, 0.8), (0, 0), (1, 0), (0, 34), (0, 30), bold=False),
        lock,
    ], extra=[{"type": "AudioSource", "spatial": False, "volume": 0.25}])


def level_picker():
    levels = {"name": "Levels", "components": [rect((0.5, 0.45), (0.5, 0.45), (0, 0), (1160, 340))],
              "children": [level_card(n, -438 + 292 * (n - 1)) for n in range(1, 5)]}
    write("LevelPicker", [music(), canvas(
        backdrop("loading/day", (0.04, 0.04, 0.07, 0.58)) + title("CHOOSE A LEVEL", 0.86, 68) + [
            back_button("Menu"), levels,
            text("Hint", "finish a level to open the next one", (0.5, 0.1), (0, 0), (900, 40), 26, LIGHT)])])


ROW_SPAN = 820     # canvas units the buttons of every row fill
ROW_GAP = 12
CAPTION_WIDTH = 230


def option_row(name, caption, y, kind, field, values, font=24):
    width = (ROW_SPAN - ROW_GAP * (len(values) - 1)) / len(values)
    children = [label("Caption", caption, 28, YELLOW, (0, 0), (0, 1), (CAPTION_WIDTH / 2, 0), (CAPTION_WIDTH, 0),
                      align="Left")]
    for i, (member, shown) in enumerate(values):
        x = CAPTION_WIDTH + i * (width + ROW_GAP)
        children.append(button(member, (0, 0.5), (x, 0), (width, 64), (1, 1, 1, 1),
                               [{"type": kind, field: member}],
                               [label("Label", shown, font, INK)], pivot=(0, 0.5)))
    return {"name": name, "components": [rect((0.5, 0.5), (0.5, 0.5), (0, y), (CAPTION_WIDTH + ROW_SPAN, 64))],
            "children": children}


def volume_row(name, caption, y, controller):
    track = {"name": "Slider", "components": [
        rect((0, 0.5), (0, 0.5), (CAPTION_WIDTH, 0), (ROW_SPAN, 30), (0, 0.5)),
        {"type": "Image", "color": [1, 1, 1, 0.16], "sprite": "builtin:bar", "imageType": "Sliced", "sliceScale": 0.9},
        {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.25, "fillRect": "FillArea/Fill",
         "handleRect": "HandleArea/Handle"},
        {"type": controller}], "children": [
        {"name": "FillArea", "components": [rect((0, 0), (1, 1), (0, 0), (-10, -10))], "children": [
            {"name": "Fill", "components": [
                rect((0, 0), (1, 1)),
                {"type": "Image", "color": list(YELLOW), "sprite": "builtin:bar", "imageType": "Sliced",
                 "sliceScale": 0.6}]}]},
        {"name": "HandleArea", "components": [rect((0, 0), (1, 1), (0, 0), (-30, 0))], "children": [
            {"name": "Handle", "components": [
                rect((0, 0.5), (0, 0.5), (0, 0), (46, 46)),
                {"type": "Image", "color": [1, 1, 1, 1], "sprite": "builtin:circle"}]}]}]}
    return {"name": name, "components": [rect((0.5, 0.5), (0.5, 0.5), (0, y), (CAPTION_WIDTH + ROW_SPAN, 64))],
            "children": [label("Caption", caption, 28, YELLOW, (0, 0), (0, 1), (CAPTION_WIDTH / 2, 0),
                               (CAPTION_WIDTH, 0), align="Left"), track]}


def debug_button(name, x, value, upgrade):
    # Delete hides its own object outside developer builds. Top right, clear of the title.
    return button(name, (1, 1), (x, -28), (180, 60), (0.75, 0.18, 0.16, 0.95),
                  [{"type": "Delete", "upgrade": upgrade}], [label("Label", value, 22, (1, 1, 1, 1))], pivot=(1, 1))


def settings():
    panel = {"name": "Panel", "components": [
        rect((0.5, 0.46), (0.5, 0.46), (0, 0), (CAPTION_WIDTH + ROW_SPAN + 80, 470)),
        rounded_image((0.05, 0.05, 0.08, 0.72), raycast=False)], "children": [
        option_row("Steering", "STEERING", 170, "SteeringButton", "steeringTypes",
                   [("Button", "BUTTONS"), ("Wheel", "WHEEL"), ("Tilt", "TILT")]),
        option_row("Quality", "QUALITY", 86, "QualityButton", "qualityTypes",
                   [("VeryLow", "VERY LOW"), ("Low", "LOW"), ("Medium", "MEDIUM"), ("High", "HIGH"),
                    ("UltraHd", "ULTRA HD")], font=21),
        option_row("Detail", "DETAIL", 2, "DetailButton", "detailType",
                   [("Low", "LOW"), ("Medium", "MEDIUM"), ("High", "HIGH")]),
        volume_row("Music", "MUSIC", -96, "MusicSoundController"),
        volume_row("Effects", "EFFECTS", -176, "SFXSoundController"),
    ]}
    write("Settings", [music(), canvas(
        backdrop("loading/night", (0.04, 0.04, 0.07, 0.35)) + title("SETTINGS", 0.89, 68) + [
            back_button("Menu"), panel,
            text("Hint", "steering and detail apply from the next level", (0.5, 0.065), (0, 0), (900, 36), 22,
                 (0.95, 0.93, 0.9, 0.75)),
            debug_button("Wipe", -220, "WIPE SAVE", False),
            debug_button("Fill", -28, "FILL SAVE", True)])])


def main():
    menu()
    level_picker()
    settings()
    print("wrote the menu scenes")


if __name__ == "__main__":
    main()
