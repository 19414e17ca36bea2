"""The text report finds the marks of a deck cut from one mould, and classifies spellings
without mistaking words that are spelled alike on both sides of the Atlantic."""

import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest
from xml.sax.saxutils import escape

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "text-report")


def load_script():
    loader = importlib.machinery.SourceFileLoader("text_report", SCRIPT)
    loader_spec = importlib.util.spec_from_loader("text_report", loader)
    module = importlib.util.module_from_spec(loader_spec)
    loader.exec_module(module)
    return module


tr = load_script()


def tag(n):
    """A word of letters only that differs for every card number."""
    return "".join(chr(ord("k") + int(d)) for d in str(n))


def plain_card(n):
    t = tag(n)
    return {
        "Text1": f"Title {t} - Message {t}",
        "Text2": f"Opening {t} comes first. Then {t} follows.",
        "Text3": f"Start {t} here.<br><br>Middle {t} there.<br><br>End {t} now.",
        "Text4": f"I am {t}.<br>My {t} line.<br>Every {t} day.",
        "Text5": f"meaning {t} one, meaning {t} two",
    }


def write_deck(folder, changes):
    cards = {n: plain_card(n) for n in range(1, 45)}
    for n, fields in changes.items():
        cards[n].update(fields)
    parts = ['<?xml version="1.0" encoding="UTF-8"?>\n<Cards>\n<Card number="0">'
             "<Text1>ABOUT</Text1></Card>"]
    for n, fields in cards.items():
        body = "".join(f"<{k}>{escape(v)}</{k}>" for k, v in fields.items())
        parts.append(f'<Card number="{n}" template="Blue">{body}</Card>')
    parts.append("</Cards>\n")
    path = os.path.join(folder, "texts.xml")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
    return path


def write_readings(folder, sentences):
    cards = "".join(
        f'<Card number="{i}"><Name>{name}</Name><Information>{info}</Information></Card>'
        for i, (name, info) in enumerate(sentences, 1))
    path = os.path.join(folder, "readings.xml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(f'<Readings><Reading type="1" numberOfCards="{len(sentences)}">{cards}'
                "</Reading></Readings>")
    return path


SHARED = ("Rivers carry stones down to the sea. Stones remember every river they knew. "
          "The sea keeps what the rivers bring.")


class MouldedDeck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        changes = {
            **{n: {"Text2": f"Opening {tag(n)} first. This card tells you {tag(n)}."}
               for n in range(1, 6)},
            30: {"Text5": "synchronicity, a hope"},
            39: {"Text5": "the Synchronicity, a wish"},
            7: {"Text4": "I am here.<br>I'm ready.<br>I see."},
            10: {"Text3": "Start. The colour of grey stone leans towards the centre; we "
                          "realised it and travelled on.<br><br>End."},
            11: {"Text3": "Start. The color leans toward the sunrise; a wise surprise, an "
                          "exercise that compelled us to enter.<br><br>End."},
            12: {"Text3": "One paragraph<br>with a single break."},
            13: {"Text3": "Your angels speak.<br><br>Then more."},
            14: {"Text3": "Your angels listen.<br><br>Then more."},
            15: {"Text3": "Now ask your angels. Later, Ask Your Angels again.<br><br>End."},
            20: {"Text3": SHARED},
            21: {"Text3": SHARED},
        }
        with tempfile.TemporaryDirectory() as folder:
            texts = write_deck(folder, changes)
            readings = write_readings(folder, [
                ("Past", "This card represents the %name% you carry."),
                ("Future", "Here is the %name% that waits."),
            ])
            cls.lines = tr.report(texts, readings)

    def line(self, start):
        found = [l.strip() for l in self.lines if l.strip().startswith(start)]
        self.assertEqual(len(found), 1, start)
        return found[0]

    def test_each_mark_of_the_mould_is_measured(self):
        cases = [
            ("paragraphs per card:", "paragraphs per card: 1: 3, 2: 5, 3: 36"),
            ("open with 'Your angels'", "open with 'Your angels': 2 cards; sentences starting so: 2"),
            ("second sentence starts", "second sentence starts 'This card': 5 of 44"),
            ("'ask your angels'", "'ask your angels': 1 cards, 2 times"),
            ("lines:", "lines: 132; starting with 'I': 46; sets that all start with 'I': 1"),
            ("keywords in more than one card",
             "keywords in more than one card: 1: synchronicity 30,39"),
            ("sentences:", "sentences: 2; start 'This card represents': 1"),
            ("sentences shared between cards", "sentences shared between cards: 3"),
            ("convention:", "convention: mixed"),
        ]
        for start, expected in cases:
            with self.subTest(start):
                self.assertEqual(self.line(start), expected)

    def test_the_closest_pair_of_long_texts_comes_first(self):
        self.assertIn("words): 1.000 (20, 21),", self.line("highest pairwise similarity (tf-idf"))
        self.assertIn("Jaccard): 1.000 (20, 21),", self.line("highest pairwise similarity (shared"))

    def test_position_names_stand_in_for_their_placeholder(self):
        self.assertIn("'Here is the' 1", self.line("openings (first three words)"))
        self.assertNotIn("name", self.line("openings (first three words)"))


class Spelling(unittest.TestCase):
    def test_words_fall_on_the_right_side(self):
        cases = [
            ("colour", "GB"), ("colorful", "US"), ("favourite", "GB"), ("honorable", "US"),
            ("realise", "GB"), ("recognized", "US"), ("apologising", "GB"),
            ("prioritise", "GB"), ("materialize", "US"),
            ("travelled", "GB"), ("traveler", "US"), ("counselling", "GB"),
            ("centre", "GB"), ("centered", "US"), ("grey", "GB"), ("gray", "US"),
            ("towards", "GB"), ("toward", "US"), ("afterwards", "GB"),
            ("judgement", "GB"), ("judgment", "US"), ("practise", "GB"), ("analyse", "GB"),
            ("defence", "GB"), ("offense", "US"),
            # Spelled alike in both conventions.
            ("rise", None), ("wise", None), ("surprise", None), ("exercise", None),
            ("emphasis", None), ("compelled", None), ("excelling", None), ("enter", None),
            ("hour", None), ("your", None), ("four", None), ("laboratory", None),
            ("practice", None), ("levels", None), ("labels", None),
        ]
        for word, side in cases:
            with self.subTest(word):
                british, american = tr.spelling_forms(word)
                got = "GB" if british else "US" if american else None
                self.assertFalse(british and american)
                self.assertEqual(got, side)


class ShippedDeck(unittest.TestCase):
    def test_the_report_runs_on_the_files_of_the_tree(self):
        run = subprocess.run([sys.executable, SCRIPT], cwd=ROOT, capture_output=True,
                             text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        for section in ("LONG TEXTS", "PRESENTATIONS", "AFFIRMATIONS", "ALTERNATIVE MEANINGS",
                        "READING POSITIONS", "SPELLING"):
            self.assertIn(section + "\n", run.stdout)

    def test_a_deck_without_all_its_cards_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            texts = os.path.join(folder, "texts.xml")
            with open(texts, "w", encoding="utf-8") as f:
                f.write('<Cards><Card number="1"><Text1>A - b</Text1></Card></Cards>')
            run = subprocess.run([sys.executable, SCRIPT, "--texts", texts], cwd=ROOT,
                                 capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 1)
        self.assertIn("does not hold cards 1 to 44", run.stderr)


if __name__ == "__main__":
    unittest.main()
