#!/usr/bin/python3
"""The anchor of bench_store --web: recipe-scrapers (Debian's python3-recipe-scrapers)
reading the same saved pages. Prints the median seconds of reading all pages,
the interpreter's start and the library's import not counted."""
import pathlib
import statistics
import sys
import time

from recipe_scrapers import scrape_html


def read_all(pages):
    for html, url in pages:
        try:
            s = scrape_html(html, org_url=url, wild_mode=True)
            for field in (s.title, s.yields, s.ingredients, s.instructions_list):
                try:
                    field()
                except Exception:
                    pass
        except Exception:
            pass


def main():
    pages = []
    for name in sys.argv[2:]:
        path = pathlib.Path(name)
        # The folders of the samples are named by the site's host.
        pages.append((path.read_text(encoding="utf-8", errors="replace"), "https://www." + path.parent.name + "/"))
    runs = int(sys.argv[1])
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        read_all(pages)
        times.append(time.perf_counter() - start)
    print("%.6f" % statistics.median(times))


main()
