#!/usr/bin/env python3
"""Writes the figures of a lagoona_bench JSON report into docs/performance.md,
between the lines "<!-- bench:begin -->" and "<!-- bench:end -->"."""
import argparse
import json
import pathlib
import re
import sys


def counters(report, name):
    for run in report['benchmarks']:
        if run['name'].split('/iterations')[0] == name:
            return run
    return None


def number(value, digits=2):
    return f'{value:.{digits}f}'


def tables(report):
    lines = []
    context = report.get('context', {})
    lines.append(f"Measured {context.get('date', '?')} on {context.get('num_cpus', '?')} cores "
                 f"(load average {', '.join(number(l) for l in context.get('load_avg', []))}), "
                 'release build, headless Mesa (llvmpipe), 640 x 960.')
    lines.append('')
    lines.append('| scene | CPU ms median | p95 | max | update | visit | render | draw calls | quads | '
                 'allocations (frames) |')
    lines.append('|---|---|---|---|---|---|---|---|---|---|')
    for scene in ('logo', 'home', 'hub'):
        run = counters(report, f'SceneFrame/{scene}')
        if not run or run.get('error_occurred'):
            lines.append(f'| {scene} | not reached | | | | | | | | |')
            continue
        lines.append(f"| {scene} | {number(run['cpuMs'], 3)} | {number(run['cpuP95Ms'], 3)} | "
                     f"{number(run['cpuMaxMs'], 3)} | {number(run['updateMs'], 3)} | {number(run['visitMs'], 3)} | "
                     f"{number(run['renderMs'], 3)} | {int(run['drawCalls'])} | {int(run['quads'])} | "
                     f"{int(run['allocations'])} ({int(run['frames'])}) |")
    lines.append('')
    launch = counters(report, 'LaunchToHub')
    if launch and not launch.get('error_occurred'):
        lines.append('| launch to hub (real-time pace) | value |')
        lines.append('|---|---|')
        lines.append(f"| frames | {int(launch['frames'])} |")
        lines.append(f"| worst frame CPU ms | {number(launch['worstMs'])} |")
        lines.append(f"| frames over 16.7 ms | {int(launch['over16_7ms'])} |")
        lines.append(f"| logo to home switch frame ms | {number(launch['logoToHomeMs'])} |")
        lines.append(f"| home to hub switch frame ms | {number(launch['homeToHubMs'])} |")
        lines.append('')
    journey = counters(report, 'LaunchToRoomAndBack')
    if journey and not journey.get('error_occurred'):
        lines.append('| launch to the spa room and back to the hub (real-time pace) | wall | main-thread CPU clock |')
        lines.append('|---|---|---|')
        lines.append(f"| frames | {int(journey['frames'])} | |")
        lines.append(f"| slowest frame ms | {number(journey['worstMs'])} | {number(journey['worstThreadCpuMs'])} |")
        lines.append(f"| frames over 16.7 ms | {int(journey['over16_7ms'])} | {int(journey['threadCpuOver16_7ms'])} |")
        for key, label in (('homeToHubMs', 'home to hub'), ('hubToRoomMs', 'hub to room'),
                           ('roomToHubMs', 'room to hub')):
            lines.append(f"| {label} switch frame ms | {number(journey[key])} | |")
        lines.append('')
    other = [('BM_StrokeEndFullScreenShape', 'coverage check at a stroke end, full-screen picture (us)', 'real_time'),
             ('BM_StrokeEndFullScreenDecodeAndReadAll', 'the same, decoding the picture and reading the whole mask (us)',
              'real_time'),
             ('SettingsFlush', 'one settings flush, 124 keys, with fsync (us)', 'real_time')]
    rows = []
    for name, label, field in other:
        run = counters(report, name)
        if run:
            scale = {'ns': 1e-3, 'us': 1, 'ms': 1e3}[run.get('time_unit', 'ns')]
            rows.append(f'| {label} | {number(run[field] * scale, 1)} | {number(run["cpu_time"] * scale, 1)} |')
    if rows:
        lines.append('| operation | wall | CPU |')
        lines.append('|---|---|---|')
        lines.extend(rows)
    lines.extend(room_tables(report))
    return '\n'.join(lines)


def room_tables(report):
    """The rooms' busiest pages (bench/SpaMakeupRoomBench.cpp)."""
    lines = []
    frames = [('BM_RoomMakeupPaintingFrame', 'makeup page 1, a frame while the foundation is painted'),
              ('BM_RoomSpaFoamAndShowerFrame', 'spa page 0, a frame with the foam up and the shower raining')]
    rows = []
    for name, label in frames:
        run = counters(report, name)
        if run and not run.get('error_occurred') and 'frame_cpu_ms' in run:
            rows.append(f"| {label} | {int(run['draw_calls'])} | {number(run['update_ms'] + run['visit_ms'], 3)} | "
                        f"{number(run['render_ms'], 3)} | {number(run['cpu_time'], 3)} | {number(run['texture_mb'], 1)} | "
                        f"{int(run['texture_uploads'])} |")
    touch = counters(report, 'BM_RoomMakeupPaintingTouch')
    if touch and not touch.get('error_occurred'):
        rows.append(f"| makeup page 1, one painting touch alone | | | | {number(touch['cpu_time'], 3)} | | "
                    f"{int(touch['texture_uploads'])} |")
    if rows:
        lines.append('')
        lines.append('| room (release, 300 frames) | draw calls | update + visit ms | flush ms (wall) | main-thread CPU ms '
                     '| texture MB | texture uploads |')
        lines.append('|---|---|---|---|---|---|---|')
        lines.extend(rows)
    pages = counters(report, 'BM_RoomPagesDrawCalls')
    if pages and not pages.get('error_occurred'):
        lines.append('')
        lines.append('| room, no tool in hand | draw calls per page |')
        lines.append('|---|---|')
        for room in ('spa', 'makeup'):
            figures = [int(pages[key]) for key in sorted(k for k in pages if k.startswith(f'{room}_page'))]
            lines.append(f"| {room} | {', '.join(map(str, figures))} |")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('report')
    parser.add_argument('--doc', default=pathlib.Path(__file__).resolve().parent.parent / 'docs' / 'performance.md')
    args = parser.parse_args()
    report = json.loads(pathlib.Path(args.report).read_text())
    doc = pathlib.Path(args.doc)
    text = doc.read_text()
    block = '<!-- bench:begin -->\n' + tables(report) + '\n<!-- bench:end -->'
    new, count = re.subn(r'<!-- bench:begin -->.*?<!-- bench:end -->', block, text, flags=re.S)
    if count != 1:
        print(f'{doc} has no bench:begin/bench:end block', file=sys.stderr)
        return 1
    doc.write_text(new)
    print(f'{doc} updated')
    return 0


if __name__ == '__main__':
    sys.exit(main())
