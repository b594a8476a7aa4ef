#!/usr/bin/env python3
"""Writes the property lists the workspace tests read, with Python's own plistlib (an implementation
independent of ours): Info.plist files as an application bundle holds them, in XML and in binary form.
Run from this folder: python3 make_property_lists.py"""
import plistlib

ARC = "company.thebrowser.Browser"

# Keys sorted as plistlib writes them: a nested dictionary with its own CFBundleIdentifier comes first, so a
# reader that looked past the top level would find "nested.identifier" before the real one.
info = {
    "A nested dictionary": {"CFBundleIdentifier": "nested.identifier"},
    "CFBundleDocumentTypes": [{"CFBundleIdentifier": "in.an.array"}],
    "CFBundleIdentifier": ARC,
    "CFBundleName": "Arc",
    "CFBundleShortVersionString": "1.89.0",
    "LSMinimumSystemVersion": "13.0",
    "NSHighResolutionCapable": True,
    "NumberOfThings": 5,
    "SomeData": b"\x00\x01\x02",
}

# More than 15 members (a length written after the marker) and more than 255 objects (two-byte references
# and offsets).
many = {f"Key{i:03}": f"value {i}" for i in range(300)}
many["CFBundleIdentifier"] = ARC

files = {
    "arc.xml.plist": (info, plistlib.FMT_XML),
    "arc.binary.plist": (info, plistlib.FMT_BINARY),
    "arc-many-keys.binary.plist": (many, plistlib.FMT_BINARY),
    # A UTF-16 string (anything beyond ASCII is stored so).
    "other-utf16.binary.plist": ({"CFBundleIdentifier": "company.thebrowser.Browsér ✓", "CFBundleName": "Arc"},
                                 plistlib.FMT_BINARY),
    "other.xml.plist": ({"CFBundleIdentifier": "com.example.Arc", "CFBundleName": "Arc"}, plistlib.FMT_XML),
    # The identifier not a string.
    "number.binary.plist": ({"CFBundleIdentifier": 42}, plistlib.FMT_BINARY),
    # The top level not a dictionary.
    "array.binary.plist": ([ARC, "CFBundleIdentifier", ARC], plistlib.FMT_BINARY),
}
for name, (value, form) in files.items():
    with open(name, "wb") as out:
        plistlib.dump(value, out, fmt=form)
