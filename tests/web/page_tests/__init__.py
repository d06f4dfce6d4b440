"""The calculator's web page in headless Chromium, driven as a user drives it.

    PYTHONPATH=tests/web /usr/bin/python3 -m page_tests --site build/web/site \\
        --cli build/asan/cli/normcalc-cli --node-tools build/web/node-tools

Every control is found by its id; clicks and keys go through WebDriver. The
expected answers are the design's check values and, for a batch of random
texts, what the x86-64 normcalc-cli prints for the same texts.

browser.py holds what every test shares (the browser, the served site, the
pixels of a screenshot, axe-core); the test_*.py files hold the tests by
subject. Names after the options pick tests as unittest does, e.g.
`test_panel.Panel` or `-k German`.
"""
