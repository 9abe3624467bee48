#!/usr/bin/python3
"""Writes the contexts of a translation table into the six catalogues
(replacing contexts of the same name). Usage: merge.py TABLE.py CATALOGUE_DIR"""
import html
import re
import runpy
import sys

table = runpy.run_path(sys.argv[1])
cat_dir = sys.argv[2]
langs = table["LANGS"]
contexts = table["T"]


def esc(text):
    return html.escape(text, quote=False)


# The English catalogue keeps its sources untranslated.
for lang in langs:
    path = "%s/Lang_%s.ts" % (cat_dir, lang)
    ts = open(path, encoding="utf-8").read()
    for name, messages in contexts.items():
        ts = re.sub(r"<context>\s*<name>%s</name>.*?</context>\n" % re.escape(name), "", ts, flags=re.S)
        body = []
        for source, translated in messages.items():
            body.append((source, translated[langs.index(lang)]))
        if not body:
            continue
        block = "<context>\n    <name>%s</name>\n" % name
        for source, text in body:
            block += ("    <message>\n        <source>%s</source>\n        <translation>%s</translation>\n"
                      "    </message>\n" % (esc(source), esc(text)))
        block += "</context>\n"
        ts = ts.replace("</TS>", block + "</TS>")
    open(path, "w", encoding="utf-8").write(ts)
