#!/usr/bin/env python3
"""Runs scripts/layers over small made-up checkouts: an include of a module that its own module does not
reach through its DEPENDS fails the check, the same include with the dependency declared passes, and a
dependency reached through another module counts as declared."""
import os
import subprocess
import sys
import tempfile

layers = sys.argv[1]


def checkout(root, low_depends, high_depends, include):
    def write(path, text):
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
            f.write(text)
    write('app/base/CMakeLists.txt', 'tarvex_add_module(base SOURCES base.cpp DEPENDS Qt6::Core)\n')
    write('app/base/base.h', 'namespace tarvex::base { int one(); }\n')
    write('app/base/base.cpp', '#include "base/base.h"\nnamespace tarvex::base { int one() { return 1; } }\n')
    write('app/low/CMakeLists.txt', f'tarvex_add_module(low SOURCES low.cpp DEPENDS {low_depends})\n')
    write('app/low/low.h', 'namespace tarvex::low { int two(); }\n')
    write('app/low/low.cpp', '#include "low/low.h"\nnamespace tarvex::low { int two() { return 2; } }\n')
    write('app/high/CMakeLists.txt', f'tarvex_add_module(high SOURCES high.cpp DEPENDS {high_depends})\n')
    write('app/high/high.cpp', f'#include "{include}"\nnamespace tarvex::high {{ int three() {{ return 3; }} }}\n')


cases = [
    # name, low's DEPENDS, high's DEPENDS, high's include, expected exit, expected line
    ('undeclared', 'Qt6::Core', 'Qt6::Core', 'base/base.h', 1,
     'app/high/high.cpp includes base/base.h: tarvex_high does not reach tarvex_base'),
    ('declared', 'Qt6::Core', 'tarvex_base', 'base/base.h', 0, '0 includes of a module'),
    ('through another module', 'tarvex_base', 'tarvex_low', 'base/base.h', 0, '0 includes of a module'),
]
failures = 0
for name, low, high, include, code, line in cases:
    with tempfile.TemporaryDirectory() as root:
        checkout(root, low, high, include)
        run = subprocess.run([sys.executable, layers, root], capture_output=True, text=True)
        if run.returncode != code or line not in run.stdout:
            failures += 1
            print(f'FAIL {name}: exit {run.returncode} (wanted {code}), wanted the line "{line}" in:\n{run.stdout}')
        else:
            print(f'PASS {name}')
sys.exit(1 if failures else 0)
