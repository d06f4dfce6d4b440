import argparse
import importlib
import pathlib
import sys
import tempfile
import unittest

from . import browser

# Every test_*.py beside this file, in name order.
MODULES = sorted(path.stem for path in pathlib.Path(__file__).parent.glob("test_*.py"))


def main():
    parser = argparse.ArgumentParser(prog=f"python3 -m {__package__}")
    parser.add_argument("--site", required=True)
    parser.add_argument("--cli", required=True, help="the x86-64 normcalc-cli")
    parser.add_argument("--node-tools", required=True,
                        help="a folder whose node_modules holds axe-core and lighthouse")
    parser.add_argument("--screenshots", default=tempfile.gettempdir(),
                        help="where the screenshots the tests take are left, to be looked at")
    args, rest = parser.parse_known_args()
    vars(browser.ARGS).update(vars(args))
    # Names on the command line are taken within the package
    # (test_panel.Panel), so every module is loaded first.
    for name in MODULES:
        importlib.import_module(f"{__package__}.{name}")
    unittest.main(module=sys.modules[__package__], argv=[parser.prog, *rest], defaultTest=MODULES,
                  verbosity=2)


if __name__ == "__main__":
    sys.exit(main())
