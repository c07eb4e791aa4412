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
    return button("Level%d" % n, (0.5, 0.5), (x, 0), (240, 340), PANEL, [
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
    # Four cards that fit side by side on a 4:3 screen too.
    levels = {"name": "Levels", "components": [rect((0.5, 0.45), (0.5, 0.45), (0, 0), (1020, 340))],
              "children": [level_card(n, -390 + 260 * (n - 1)) for n in range(1, 5)]}
    write("LevelPicker", [music(), canvas(
        backdrop("loading/day", (0.04, 0.04, 0.07, 0.58)) + top_title("CHOOSE A LEVEL", 50) + [
            back_button("Menu"), levels,
            text("Hint", "finish a level to open the next one", (0.5, 0.1), (0, 0), (900, 40), 26, LIGHT)])])


# The settings screen: two columns of finger-sized controls (9 mm on a 6-inch 2400x1080
# phone is 93 canvas units), the three-way rows on the left, the wide quality row and the
# sliders on the right. Both fit under the back button and above the hint on every screen
# from 4:3 to 20:9.
TARGET = 96        # height of every option button and slider
GROUP_GAP = 12     # between one caption-and-control group and the next
CAPTION_H = 30
PAD = 16           # inside a column's backing
THREE_WIDE = 116   # buttons of the three-way rows
FIVE_WIDE = 100    # buttons of the quality row
BUTTON_GAP = 8
LEFT_W = 3 * THREE_WIDE + 2 * BUTTON_GAP + 2 * PAD
RIGHT_W = 5 * FIVE_WIDE + 4 * BUTTON_GAP + 2 * PAD
COLUMN_GAP = 24
GROUP_H = CAPTION_H + 2 + TARGET
COLUMN_H = 2 * PAD + 3 * GROUP_H + 2 * GROUP_GAP
COLUMNS_TOP = -140  # below the back button


def group_rect(x, width, index):
    """The rect of caption-and-control group `index` of the column at `x`."""
    top = COLUMNS_TOP - PAD - index * (GROUP_H + GROUP_GAP)
    return rect((0, 1), (0, 1), (x + PAD, top), (width - 2 * PAD, GROUP_H), (0, 1))


def caption(value):
    return label("Caption", value, 24, YELLOW, (0, 1), (1, 1), (0, -CAPTION_H / 2), (0, CAPTION_H), align="Left")


def option_row(name, value, x, width, index, kind, field, values, button_width, font=24):
    children = [caption(value)]
    for i, (member, shown) in enumerate(values):
        children.append(button(member, (0, 0), (i * (button_width + BUTTON_GAP), 0), (button_width, TARGET),
                               (1, 1, 1, 1), [{"type": kind, field: member}],
                               [label("Label", shown, font, INK)], pivot=(0, 0)))
    return {"name": name, "components": [group_rect(x, width, index)], "children": children}


def volume_row(name, value, x, width, index, controller):
    # The whole finger-tall strip takes the press; the track, fill and knob only draw.
    span = width - 2 * PAD
    track = {"name": "Slider", "components": [
        rect((0, 0), (0, 0), (0, 0), (span, TARGET), (0, 0)),
        {"type": "Image", "color": [1, 1, 1, 0]},
        {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.25, "fillRect": "FillArea/Fill",
         "handleRect": "HandleArea/Handle"},
        {"type": controller}], "children": [
        {"name": "Track", "components": [
            rect((0, 0.5), (1, 0.5), (0, 0), (0, 30)),
            {"type": "Image", "color": [1, 1, 1, 0.16], "sprite": "builtin:bar", "imageType": "Sliced",
             "sliceScale": 0.9, "raycastTarget": False}]},
        {"name": "FillArea", "components": [rect((0, 0.5), (1, 0.5), (0, 0), (-10, 20))], "children": [
            {"name": "Fill", "components": [
                rect((0, 0), (1, 1)),
                {"type": "Image", "color": list(YELLOW), "sprite": "builtin:bar", "imageType": "Sliced",
                 "sliceScale": 0.6, "raycastTarget": False}]}]},
        {"name": "HandleArea", "components": [rect((0, 0), (1, 1), (0, 0), (-30, 0))], "children": [
            {"name": "Handle", "components": [
                rect((0, 0.5), (0, 0.5), (0, 0), (50, 50)),
                {"type": "Image", "color": [1, 1, 1, 1], "sprite": "builtin:circle", "raycastTarget": False}]}]}]}
    return {"name": name, "components": [group_rect(x, width, index)], "children": [caption(value), track]}


def column_backing(name, x, width):
    return {"name": name, "components": [rect((0, 1), (0, 1), (x, COLUMNS_TOP), (width, COLUMN_H), (0, 1)),
                                         rounded_image((0.05, 0.05, 0.08, 0.72), raycast=False)]}


def debug_button(name, x, value, upgrade):
    # Delete hides its own object outside developer builds. Top right, clear of the title.
    return button(name, (1, 1), (x, -28), (180, TARGET), (0.75, 0.18, 0.16, 0.95),
                  [{"type": "Delete", "upgrade": upgrade}], [label("Label", value, 22, (1, 1, 1, 1))], pivot=(1, 1))


def settings():
    # Panel is the two columns' block, centred and hung from the top edge; x is from its left.
    left, right = LEFT_W, RIGHT_W
    lx, rx = 0, LEFT_W + COLUMN_GAP
    block_w = LEFT_W + COLUMN_GAP + RIGHT_W
    panel = {"name": "Panel", "components": [rect((0.5, 1), (0.5, 1), (0, 0), (block_w, 0), (0.5, 1))], "children": [
        column_backing("LeftBacking", lx, left),
        column_backing("RightBacking", rx, right),
        option_row("Steering", "STEERING", lx, left, 0, "SteeringButton", "steeringTypes",
                   [("Button", "BUTTONS"), ("Wheel", "WHEEL"), ("Tilt", "TILT")], THREE_WIDE, font=19),
        option_row("Detail", "DETAIL", lx, left, 1, "DetailButton", "detailType",
                   [("Low", "LOW"), ("Medium", "MEDIUM"), ("High", "HIGH")], THREE_WIDE, font=19),
        label("Hint", "steering and detail\napply from the\nnext level", 20, (0.95, 0.93, 0.9, 0.75), (0, 1), (0, 1),
              (lx + left / 2, COLUMNS_TOP - PAD - 2 * (GROUP_H + GROUP_GAP) - GROUP_H / 2), (left - 2 * PAD, GROUP_H),
              bold=False),
        option_row("Quality", "QUALITY", rx, right, 0, "QualityButton", "qualityTypes",
                   [("VeryLow", "VERY\nLOW"), ("Low", "LOW"), ("Medium", "MEDIUM"), ("High", "HIGH"),
                    ("UltraHd", "ULTRA\nHD")], FIVE_WIDE, font=18),
        volume_row("Music", "MUSIC", rx, right, 1, "MusicSoundController"),
        volume_row("Effects", "EFFECTS", rx, right, 2, "SFXSoundController"),
    ]}
    write("Settings", [music(), canvas(
        backdrop("loading/night", (0.04, 0.04, 0.07, 0.35)) + top_title("SETTINGS", 68) + [
            back_button("Menu"), panel,
            debug_button("Wipe", -220, "WIPE SAVE", False),
            debug_button("Fill", -28, "FILL SAVE", True)])])


def top_title(value, size):
    # Held from the top edge and only as wide as its word, so it keeps clear of the back
    # button on a narrow screen.
    y = -72
    width = len(value) * size * 0.7
    return [text("Title", value, (0.5, 1), (0, y), (width, size * 1.3), size, YELLOW, bold=True),
            image("Stripe", (0.5, 1), (0.5, 1), (0, y - size * 0.72), (min(520, len(value) * size * 0.45), 8), ORANGE,
                  sprite="builtin:bar")]


def main():
    menu()
    level_picker()
    settings()
    print("wrote the menu scenes")


if __name__ == "__main__":
    main()
