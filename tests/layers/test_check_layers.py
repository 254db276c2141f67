"""The layer check finds an engine file that includes the game, SDL outside
the platform layer and the audio backend, and an include cycle in the game
wider than five units (a header with its source), on a small tree."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

TOOL = pathlib.Path(__file__).resolve().parents[2] / 'tools' / 'check_layers.py'


def write(root, name, text):
    path = root / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


class CheckLayersTest(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            write(root, 'engine/base/Ref.h', '#pragma once\n')
            write(root, 'Classes/Entity/Player.h', '#pragma once\n')
            for name, text in files.items():
                write(root, name, text)
            result = subprocess.run([sys.executable, str(TOOL), '--root', str(root)], capture_output=True, text=True)
            return result.returncode, result.stdout

    def test_cases(self):
        cases = [
            ('clean tree', {'engine/scene/Node.cpp': '#include "base/Ref.h"\n#include <vector>\n',
                            'Classes/Entity/Player.cpp': '#include "Entity/Player.h"\n#include "base/Ref.h"\n'},
             0, []),
            ('engine includes a game header', {'engine/scene/Node.cpp': '#include "Entity/Player.h"\n'},
             1, ['engine/scene/Node.cpp:1: includes the game header Entity/Player.h']),
            ('engine names the game folder', {'engine/ui/Text.cpp': '  #  include "../../Classes/x.h"\n'},
             1, ['engine/ui/Text.cpp:1']),
            ('SDL in the platform layer', {'engine/platform/Window.cpp': '#include <SDL.h>\n'}, 0, []),
            ('SDL in the audio backend', {'engine/audio/SdlMixerAudioEngine.cpp': '#include <SDL_mixer.h>\n'}, 0, []),
            ('SDL in the renderer', {'engine/render/Renderer.cpp': '#include <SDL2/SDL.h>\n'},
             1, ['engine/render/Renderer.cpp:1: includes SDL2/SDL.h']),
            ('SDL in the game', {'Classes/GameApp.cpp': '\n#include "SDL_events.h"\n'},
             1, ['Classes/GameApp.cpp:2: includes SDL_events.h']),
        ]
        for name, files, code, expected in cases:
            with self.subTest(name):
                returncode, output = self.run_check(files)
                self.assertEqual(returncode, code, output)
                for line in expected:
                    self.assertIn(line, output)


def ring(count, folder='Classes/GUI'):
    """`count` units whose sources include the next unit's header, the last the first's."""
    files = {}
    for index in range(count):
        files[f'{folder}/Unit{index}.h'] = '#pragma once\n'
        files[f'{folder}/Unit{index}.cpp'] = (f'#include "GUI/Unit{index}.h"\n'
                                              f'#include "GUI/Unit{(index + 1) % count}.h"\n')
    return files


class IncludeCycleTest(CheckLayersTest):
    def test_cases(self):
        cases = [
            ('no cycle', {'Classes/GUI/Form.h': '#pragma once\n', 'Classes/GUI/Form.cpp': '#include "GUI/Form.h"\n',
                          'Classes/GUI/Dialog.cpp': '#include "GUI/Form.h"\n'}, 0, 'cycle in Classes: 1 file(s)'),
            ('five in a ring', ring(5), 0, 'cycle in Classes: 5 file(s)'),
            ('six in a ring', ring(6), 1, 'an include cycle of 6 files'),
            ('a header with its source is one unit',
             {'Classes/GUI/Form.h': '#pragma once\n', 'Classes/GUI/Form.cpp': '#include "GUI/Box.h"\n',
              'Classes/GUI/Box.h': '#include "GUI/Form.h"\n'}, 0, 'cycle in Classes: 2 file(s)'),
            ('includes relative to the file count', {
                'Classes/GUI/Form.h': '#pragma once\n', 'Classes/GUI/Form.cpp': '#include "Box.h"\n',
                'Classes/GUI/Box.h': '#pragma once\n', 'Classes/GUI/Box.cpp': '#include "Form.h"\n'},
             0, 'cycle in Classes: 2 file(s)'),
            ('system includes do not count', {
                'Classes/GUI/Form.h': '#include <GUI/Box.h>\n', 'Classes/GUI/Box.h': '#include <GUI/Form.h>\n'},
             0, 'cycle in Classes: 1 file(s)'),
        ]
        for name, files, code, expected in cases:
            with self.subTest(name):
                returncode, output = self.run_check(files)
                self.assertEqual(returncode, code, output)
                self.assertIn(expected, output)

    def test_the_fault_names_every_unit_of_the_cycle(self):
        _, output = self.run_check(ring(7))
        fault = next(line for line in output.splitlines() if 'include cycle of 7' in line)
        for index in range(7):
            self.assertIn(f'GUI/Unit{index}', fault)
        self.assertIn('largest include cycle in Classes: 7 file(s)', output)


if __name__ == '__main__':
    unittest.main()
