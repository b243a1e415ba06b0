#!/usr/bin/env python3
"""Writes the seven skin style sheets from one template and the colour table.
Usage: gen_skins.py TEMPLATE OUTDIR"""
import os
import sys

SKINS = ["white", "silvery", "black", "brown", "dev", "blue", "gray"]

# One row per colour role, one column per skin in the order of SKINS.
COLOURS = {
    "page":                ["#F0F0F0", "#CFD4D8", "#F0F0F0", "#D7DBE4", "#CFDDEE", "#EAF7FF", "#F0F0F0"],
    "window_border":       ["#D4D0C8", "#B2B6B9", "#575757", "#738393", "#B4C2D7", "#C0DCF2", "#A2A2A2"],
    "control_border":      ["#DCDCDC", "#B2B6B9", "#C2CCD8", "#C2CCD8", "#B4C2D7", "#C0DCF2", "#DCDCDC"],
    "gradient_top":        ["#EEEEEE", "#E1E4E6", "#4D4D4D", "#667481", "#C0D3EB", "#DEF0FE", "#E4E4E4"],
    "gradient_bottom":     ["#E5E5E5", "#CCD3D9", "#292929", "#566373", "#BCCFE7", "#C0DEF6", "#A2A2A2"],
    "gradient_text":       ["#000000", "#000000", "#F0F0F0", "#E7ECF0", "#324C6C", "#386487", "#000000"],
    "hover_top":           ["#FCFCFC", "#F2F3F4", "#636363", "#778899", "#D2E3F5", "#F2F9FF", "#DBDBDB"],
    "hover_bottom":        ["#F7F7F7", "#E7E9EB", "#575757", "#708090", "#CADDF3", "#DAEFFF", "#C1C1C1"],
    "label_text":          ["#000000", "#000000", "#000000", "#3D3E42", "#324C6C", "#386487", "#000000"],
    "menu_background":     ["#EEEEEE", "#E1E4E6", "#EEEEEE", "#EEEEEE", "#EEEEEE", "#DEF0FE", "#E4E4E4"],
    "menu_text":           ["#000000", "#000000", "#000000", "#000000", "#324C6C", "#386487", "#000000"],
    "menu_line":           ["#DCDCDC", "#B2B6B9", "#575757", "#738393", "#B4C2D7", "#C0DCF2", "#DCDCDC"],
    "scroll_handle":       ["#8C8C8C", "#CCD3D9", "#575757", "#708090", "#8DB6CD", "#C0DEF6", "#C1C1C1"],
    "scroll_handle_hover": ["#8C8C8C", "#E7E9EB", "#292929", "#566373", "#8DB6CD", "#C0DEF6", "#A2A2A2"],
    "scroll_page":         ["#DCDCDC", "#B2B6B9", "#C2CCD8", "#C2CCD8", "#BCCFE7", "#DAEFFF", "#DCDCDC"],
}

PREFIX = "QPalette{background:"


def render(template, column):
    text = template
    for role, values in COLOURS.items():
        text = text.replace("@" + role + "@", values[column])
    if "@" in text:
        raise SystemExit("unknown colour role in the skin template")
    # The program reads the page colour from positions 20..26 of the first line.
    assert text.startswith(PREFIX) and text[20:27] == COLOURS["page"][column]
    return text


def main():
    template_path, outdir = sys.argv[1], sys.argv[2]
    with open(template_path, encoding="ascii") as f:
        template = f.read()
    os.makedirs(outdir, exist_ok=True)
    for column, name in enumerate(SKINS):
        path = os.path.join(outdir, name + ".css")
        text = render(template, column)
        old = None
        if os.path.exists(path):
            with open(path, encoding="ascii") as f:
                old = f.read()
        if old != text:  # keep the time stamp so rcc does not rerun for nothing
            with open(path, "w", encoding="ascii", newline="\n") as f:
                f.write(text)


if __name__ == "__main__":
    main()
