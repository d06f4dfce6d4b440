#!/usr/bin/python3
"""Takes the web page's screenshots for the README, after EXECUTE on
X = 1.96 as docs/screenshot.png shows the desktop window, with the panel
below the window that says what the answer means:

    docs/screenshot-web.png        a desktop browser, 1280 x 800
    docs/screenshot-web-phone.png  a phone as Chromium emulates one,
                                   360 x 740 CSS pixels at 3 device pixels each,
                                   scrolled from the boxes down into the panel

and of the explorer below the panel, opened from a link to the area
between 85 and 115 for a mean of 100 and a standard deviation of 15:

    docs/screenshot-web-explorer.png        the same desktop browser
    docs/screenshot-web-explorer-phone.png  the same phone, scrolled to the curve and answers

    tools/docs/web-screenshot.py [build/web/site] [docs]
"""
import pathlib
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

PHONE = {
    "deviceMetrics": {"width": 360, "height": 740, "pixelRatio": 3.0, "touch": True},
    "userAgent": "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 "
    "(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36",
}


# The explorer's state in the screenshots, as its link carries it.
EXPLORER_STATE = "#x=85&b=115&mean=100&sd=15&region=between"


def shoot(site, out, phone, explorer=False):
    profile = tempfile.mkdtemp(prefix="normcalc-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--no-first-run", "--hide-scrollbars", "--lang=en-US", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if phone:
        options.add_experimental_option("mobileEmulation", PHONE)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        if not phone:
            # The window's outer size was asked for; make the page's viewport 1280 x 800.
            driver.set_window_size(1280, 800)
            inner = driver.execute_script("return [innerWidth, innerHeight]")
            driver.set_window_size(2 * 1280 - inner[0], 2 * 800 - inner[1])
        driver.get((site / "index.html").resolve().as_uri() + (EXPLORER_STATE if explorer else ""))
        WebDriverWait(driver, 20).until(lambda d: d.execute_script(
            "return document.getElementById('Form1Client').classList.contains('ready')"))
        if explorer:
            # A phone shows the last fields, the curve and the answers; a desktop the whole panel.
            start = "ExplorerSd" if phone else "Explorer"
            driver.execute_script(f"document.getElementById('{start}').closest('p, section').scrollIntoView()")
            driver.save_screenshot(str(out))
            return
        driver.find_element(By.ID, "Edit1").send_keys("1.96")
        driver.find_element(By.ID, "Button2").click()
        if phone:
            # The window's boxes at the top, the panel's curve and readings below.
            driver.execute_script("document.getElementById('Label1').scrollIntoView()")
        driver.save_screenshot(str(out))
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    site = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/web/site")
    docs = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else "docs")
    shoot(site, docs / "screenshot-web.png", phone=False)
    shoot(site, docs / "screenshot-web-phone.png", phone=True)
    shoot(site, docs / "screenshot-web-explorer.png", phone=False, explorer=True)
    shoot(site, docs / "screenshot-web-explorer-phone.png", phone=True, explorer=True)


if __name__ == "__main__":
    main()
