#!/usr/bin/env python3
"""Reads an FCPXML or XMEML timeline with Python's own XML parser, apart from the studio's writers,
and prints every clip as one tab-separated line:

    clip  TRACK  FILE-URL  TIMELINE-START  TIMELINE-END  SOURCE-START  SOURCE-END

in seconds, sorted by track and timeline start, then every FCPXML chapter marker as
"marker  TIMELINE-TIME", and "error  WHAT" for anything an editor would not resolve.
Usage: timeline_clips.py fcpxml|xmeml FILE
"""
import sys
import xml.etree.ElementTree as ET
from fractions import Fraction

clips = []
markers = []
errors = []


def fcpxml_time(text):
    if text is None:
        return Fraction(0)
    text = text.rstrip("s")
    if "/" in text:
        count, per = text.split("/")
        return Fraction(int(count), int(per))
    return Fraction(text)


def read_fcpxml(root):
    formats = {f.get("id"): f for f in root.iter("format")}
    assets = {}
    for asset in root.iter("asset"):
        rep = asset.find("media-rep")
        assets[asset.get("id")] = (rep.get("src") if rep is not None else None, asset.get("format"))

    def asset_of(clip):
        ref = clip.get("ref")
        if ref not in assets:
            errors.append("asset-clip refers to unknown asset %s" % ref)
            return None, None
        return assets[ref]

    spine = root.find("./library/event/project/sequence/spine")
    for clip in spine.findall("asset-clip"):
        url, format_id = asset_of(clip)
        offset = fcpxml_time(clip.get("offset"))
        start = fcpxml_time(clip.get("start"))
        duration = fcpxml_time(clip.get("duration"))
        if format_id is not None:
            frame = fcpxml_time(formats[format_id].get("frameDuration"))
            if (start / frame).denominator != 1:
                errors.append("start %s of %s is not on its frame grid (%s)" % (start, url, frame))
        clips.append(("video", url, offset, offset + duration, start, start + duration))
        # Anchored items and markers count in the clip's own time, which begins at its start.
        for child in clip.findall("asset-clip"):
            lane = child.get("lane")
            if lane is None or int(lane) == 0:
                errors.append("connected clip without a lane")
            child_url, _ = asset_of(child)
            at = offset + fcpxml_time(child.get("offset")) - start
            child_start = fcpxml_time(child.get("start"))
            child_duration = fcpxml_time(child.get("duration"))
            clips.append(("lane" + lane, child_url, at, at + child_duration, child_start, child_start + child_duration))
        for marker in clip.findall("chapter-marker"):
            markers.append(offset + fcpxml_time(marker.get("start")) - start)


def xmeml_rate(element):
    rate = element.find("rate")
    timebase = int(rate.findtext("timebase"))
    if rate.findtext("ntsc") == "TRUE":
        return Fraction(timebase * 1000, 1001)
    return Fraction(timebase)


def read_xmeml(root):
    sequence = root.find("sequence")
    sequence_rate = xmeml_rate(sequence)
    defined = {}
    tracks = [("video", track) for track in sequence.findall("./media/video/track")]
    tracks += [("audio%d" % (n + 1), track) for n, track in enumerate(sequence.findall("./media/audio/track"))]
    for name, track in tracks:
        for item in track.findall("clipitem"):
            file = item.find("file")
            file_id = file.get("id")
            if file.find("pathurl") is not None:
                if file_id in defined:
                    errors.append("file %s is defined twice" % file_id)
                defined[file_id] = file.findtext("pathurl")
            elif file_id not in defined:
                errors.append("file %s is used before its definition" % file_id)
                continue
            rate = xmeml_rate(item)
            frames = lambda tag: int(item.findtext(tag))
            clips.append((name, defined[file_id], frames("start") / sequence_rate, frames("end") / sequence_rate,
                          frames("in") / rate, frames("out") / rate))


def main():
    kind, path = sys.argv[1], sys.argv[2]
    root = ET.parse(path).getroot()
    read_fcpxml(root) if kind == "fcpxml" else read_xmeml(root)
    for clip in sorted(clips, key=lambda c: (c[0], c[2])):
        print("clip\t%s\t%s\t%s" % (clip[0], clip[1], "\t".join("%.6f" % float(t) for t in clip[2:])))
    for marker in sorted(markers):
        print("marker\t%.6f" % float(marker))
    for error in errors:
        print("error\t%s" % error)


if __name__ == "__main__":
    main()
