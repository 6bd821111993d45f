"""bitlayout-cli sheet: the questions are the exercises of the seed, a
roster's variants can be drawn again from their printed seeds, and the
Moodle XML and GIFT files keep to their formats and to the accepted numbers.

Usage: test_sheet.py BITLAYOUT_CLI"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

CLI = sys.argv.pop(1)
ENV = {"LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"}


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True, env=ENV)


def out(*args):
    p = run(*args)
    assert p.returncode == 0, (args, p.stderr)
    return p.stdout


ROSTER = ["Анна Смирнова", "Борис Иванов", "Вера Кузнецова", "Глеб Попов"]


class Sheet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.roster = os.path.join(cls.dir.name, "roster.txt")
        # A byte order mark, CRLF endings and a blank line, as spreadsheets save them.
        with open(cls.roster, "wb") as f:
            f.write(("\ufeff" + "\r\n".join(ROSTER[:2]) + "\r\n\r\n" + "\n".join(ROSTER[2:]) + "\n").encode())

    def key(self, *args):
        return json.loads(out("sheet", "--format", "json", *args))

    def test_questions_are_the_seeds_exercises_in_order(self):
        exercises = [line.split("\t") for line in out("exercise", "--seed", "7", "--count", "12", "--answers").splitlines()]
        questions = self.key("--seed", "7", "--count", "12")["variants"][0]["questions"]
        self.assertEqual([(q["type"], q["given"], q["answer"]) for q in questions], [tuple(e) for e in exercises])

    def test_a_type_filter_keeps_the_sequence(self):
        exercises = [line.split("\t")[:2] for line in out("exercise", "--seed", "3", "--count", "200").splitlines()]
        wanted = [e for e in exercises if e[0] in ("Single", "Byte")][:10]
        questions = self.key("--seed", "3", "--count", "10", "--types", "Single,byte")["variants"][0]["questions"]
        self.assertEqual([[q["type"], q["given"]] for q in questions], wanted)

    def test_roster_variants_differ_and_come_back_from_their_seeds(self):
        variants = self.key("--roster", self.roster, "--seed", "11", "--count", "6", "--kind", "both")["variants"]
        self.assertEqual([v["student"] for v in variants], ROSTER)
        self.assertEqual(len({v["seed"] for v in variants}), len(ROSTER))
        self.assertEqual(len({json.dumps(v["questions"]) for v in variants}), len(ROSTER))
        for v in variants:
            again = self.key("--seed", str(v["seed"]), "--count", "6", "--kind", "both")["variants"][0]
            self.assertEqual(again["questions"], v["questions"], v["student"])
            self.assertEqual([q["kind"] for q in v["questions"]], ["number", "bits"] * 3)

    def test_moodle_xml(self):
        root = ET.fromstring(out("sheet", "--roster", self.roster, "--seed", "5", "--count", "12", "--kind", "both",
                                 "--format", "moodle"))
        self.assertEqual(root.tag, "quiz")
        questions = root.findall("question")
        self.assertEqual(sum(q.get("type") == "category" for q in questions), len(ROSTER))
        kinds = set()
        for q in questions:
            kind = q.get("type")
            kinds.add(kind)
            self.assertIn(kind, ("category", "numerical", "shortanswer"))
            if kind == "category":
                self.assertTrue(q.findtext("category/text").startswith("$course$/"))
                continue
            for path in ("name/text", "questiontext/text", "generalfeedback/text", "defaultgrade"):
                self.assertTrue(q.findtext(path), path)
            self.assertEqual(q.find("questiontext").get("format"), "html")
            answers = q.findall("answer")
            self.assertTrue(answers)
            self.assertTrue(all(a.get("fraction") == "100" for a in answers))
            given = re.search(r"<code>(.*?)</code>", q.findtext("questiontext/text")).group(1)
            type_name = re.search(r"тип\w? (\w+)", q.findtext("questiontext/text")).group(1)
            if kind == "numerical":
                # Both ends of the site's range store the shown bits.
                value = float(answers[0].findtext("text"))
                tolerance = float(answers[0].findtext("tolerance"))
                for x in (value - tolerance, value + tolerance):
                    text = repr(x) if type_name not in ("Byte", "ShortInt", "Word", "Integer", "LongInt") else str(int(x))
                    self.assertEqual(run("check", "--decimal-separator", ".", type_name, text, given).returncode, 0,
                                     (type_name, text, given))
            elif "Запишите биты" in q.findtext("questiontext/text"):
                texts = [a.findtext("text") for a in answers]
                self.assertEqual(texts[1], texts[0].replace(" ", ""))
            else:
                self.assertIn("сравнивается как текст", q.findtext("generalfeedback/text"))
        self.assertEqual(kinds, {"category", "numerical", "shortanswer"})

    def test_gift(self):
        text = out("sheet", "--seed", "5", "--count", "12", "--kind", "both", "--format", "gift")
        blocks = [b for b in text.split("\n\n") if b.strip()]
        self.assertTrue(blocks[0].startswith("$CATEGORY: $course$/"))
        special = re.compile(r"(?<!\\)[~=#{}:]")
        for b in blocks[1:]:
            m = re.fullmatch(r"::((?:[^:\\]|\\.)+)::\[html\]((?:[^{}\\]|\\.)*) \{(.*)\}", b.strip(), re.S)
            self.assertIsNotNone(m, b)
            self.assertIsNone(special.search(m.group(2)), m.group(2))
            body, _, feedback = m.group(3).partition(" ####")
            self.assertIsNone(special.search(feedback), feedback)
            self.assertRegex(body, r"^(#-?[0-9.e+-]+:[0-9.e+-]+|=(?:[^~=#{}\\]|\\.)+( =[01]+)?)$")

    def test_csv_html(self):
        rows = out("sheet", "--seed", "1", "--count", "3", "--format", "csv").splitlines()
        self.assertEqual(rows[0], "variant,student,question,kind,type,bytes,given,answer,accepted")
        self.assertEqual(len(rows), 4)
        page = out("sheet", "--roster", self.roster, "--count", "2")
        self.assertEqual(page.count('<section class="page">'), len(ROSTER) + 1)  # a page each, then the key
        self.assertIn("break-after: page", page)
        for name in ROSTER:
            self.assertIn(name, page)

    def test_errors(self):
        for args, code in [(("--count", "0"), 64), (("--types", "Float"), 64), (("--kind", "x"), 64),
                           (("--format", "pdf"), 64), (("--seed", "-1"), 64), (("--roster", "/nonexistent"), 2),
                           (("extra",), 64)]:
            p = run("sheet", *args)
            self.assertEqual(p.returncode, code, args)
            self.assertEqual(p.stdout, "", args)
            self.assertEqual(len(p.stderr.splitlines()), 1, args)


if __name__ == "__main__":
    unittest.main()
