"""The layer check finds an engine file that includes the game, and SDL
outside the platform layer and the audio backend, on a small tree."""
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


if __name__ == '__main__':
    unittest.main()
