"""bitlayout-cli grade: a group of thirty graded against the key sheet
--format json makes. Right answers in other forms count, each planted
misreading is named and counted, blank answers and bad rows are reported
and the rest still graded; the csv, json and text shapes.

Usage: test_grade.py BITLAYOUT_CLI"""
import csv
import io
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

CLI = sys.argv.pop(1)
ENV = {"LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"}

ROSTER = [
    "Анна Смирнова", "Борис Иванов", "Вера Кузнецова", "Глеб Попов", "Дарья Соколова", "Егор Лебедев",
    "Жанна Козлова", "Захар Новиков", "Ирина Морозова", "Кирилл Петров", "Лидия Волкова", "Максим Соловьёв",
    "Нина Васильева", "Олег Зайцев", "Полина Павлова", "Роман Семёнов", "Софья Голубева", "Тимур Виноградов",
    "Ульяна Богданова", "Фёдор Воробьёв", "Христина Фёдорова", "Цезарь Михайлов", "Чеслава Беляева",
    "Шамиль Тарасов", "Элина Белова", "Юрий Комаров", "Яна Орлова", "Артём Киселёв", "Белла Макарова",
    "Вадим Андреев",
]
COUNT = 8


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True, env=ENV)


def single(q):
    return struct.unpack("<f", bytes.fromhex(q["bytes"]))[0]


def raw(q):
    return int.from_bytes(bytes.fromhex(q["bytes"]), "little")


def signed(q):
    n = len(bytes.fromhex(q["bytes"]))
    v = raw(q)
    return v - (1 << 8 * n) if v >> (8 * n - 1) else v


def exponent_field(q):
    return raw(q) >> 23 & 0xFF


def bits_of(value, n, blanks=True):
    b = format(value & ((1 << 8 * n) - 1), "0%db" % (8 * n))
    return " ".join(b[i:i + 8] for i in range(0, 8 * n, 8)) if blanks else b


def text(x):
    return repr(float(x))


# Misreadings of a question's bits, each with when it applies and the answer
# it gives: the value the misreading reads, as a student would write it.
MISREADINGS = {
    "no_bias": (lambda q: q["type"] == "Single" and q["kind"] == "number" and 1 <= exponent_field(q) <= 120,
                lambda q: text(single(q) * 2.0 ** 127)),
    "wrong_bias": (lambda q: q["type"] == "Single" and q["kind"] == "number" and 8 <= exponent_field(q) <= 250,
                   lambda q: text(single(q) / 4)),
    "exponent_off_by_one": (lambda q: q["type"] == "Single" and q["kind"] == "number" and 8 <= exponent_field(q) <= 250,
                            lambda q: text(single(q) * 2)),
    "sign_ignored": (lambda q: q["type"] == "Single" and q["kind"] == "number" and 8 <= exponent_field(q) <= 250
                     and single(q) < 0, lambda q: text(-single(q))),
    "sign_inverted": (lambda q: q["type"] == "Single" and q["kind"] == "number" and 8 <= exponent_field(q) <= 250
                      and single(q) > 0, lambda q: text(-single(q))),
    "no_hidden_bit": (lambda q: q["type"] == "Single" and q["kind"] == "number" and 8 <= exponent_field(q) <= 250
                      and raw(q) & 0x7FFFFF,
                      lambda q: text(single(q) - (1 if single(q) > 0 else -1) * 2.0 ** (exponent_field(q) - 127))),
    "sign_and_magnitude": (lambda q: q["type"] == "ShortInt" and q["kind"] == "number" and raw(q) > 0x80,
                           lambda q: str(-(raw(q) & 0x7F))),
    "ones_complement": (lambda q: q["type"] == "ShortInt" and q["kind"] == "number" and 0x80 <= raw(q) < 0xFF,
                        lambda q: str(-(0xFF - raw(q)))),
    "bytes_reversed": (lambda q: q["type"] == "Integer" and q["kind"] == "number" and q["bytes"][:2] != q["bytes"][3:],
                       lambda q: str(struct.unpack(">h", bytes.fromhex(q["bytes"]))[0])),
}
# The same misreadings made while writing the bits of a given number.
BITS_MISREADINGS = {
    "bytes_reversed": (lambda q: q["type"] == "Integer" and q["kind"] == "bits" and q["bytes"][:2] != q["bytes"][3:],
                       lambda q: bits_of(int.from_bytes(bytes.fromhex(q["bytes"]), "big"), 2)),
    "sign_and_magnitude": (lambda q: q["type"] == "ShortInt" and q["kind"] == "bits" and signed(q) < 0
                           and signed(q) != -128, lambda q: bits_of(0x80 | -signed(q), 1)),
}


def right_forms(q, k):
    """Right answers in several forms, the k-th one: the key's own, one with
    other digits or an exponent, for integers a number with the same low
    bits, for bits the blanks dropped."""
    if q["kind"] == "bits":
        return [q["answer"], q["answer"].replace(" ", "")][k % 2]
    if q["answer"].startswith("—"):  # bits no text gives
        return q["answer"]
    if q["type"] == "Single":
        v = single(q)
        return [q["answer"], "%.15e" % v, repr(v), "%.9E" % v][k % 4]
    step = 1 << 8 * len(bytes.fromhex(q["bytes"]))
    return [q["answer"], str(signed(q) + step), str(signed(q) - step)][k % 3]


class Grade(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        roster = cls.path("roster.txt")
        with open(roster, "w", encoding="utf-8") as f:
            f.write("\n".join(ROSTER) + "\n")
        p = run("sheet", "--roster", roster, "--seed", "21", "--count", str(COUNT), "--types", "Single,ShortInt,Integer",
                "--kind", "both", "--format", "json")
        assert p.returncode == 0, p.stderr
        cls.key = cls.path("key.json")
        with open(cls.key, "w", encoding="utf-8") as f:
            f.write(p.stdout)
        cls.seeds = {v["student"]: v["seed"] for v in json.loads(p.stdout)["variants"]}
        cls.variants = {v["student"]: v["questions"] for v in json.loads(p.stdout)["variants"]}
        cls.plan()

    @classmethod
    def path(cls, name):
        return os.path.join(cls.dir.name, name)

    @classmethod
    def plan(cls):
        """The answers of each student, and what grading must say of them:
        right counts, the misreading planted per student, missed questions."""
        kinds = list(MISREADINGS) + ["bits:" + k for k in BITS_MISREADINGS]
        cls.answers, cls.right, cls.planted, cls.missed = {}, {}, {}, [0] * COUNT
        for s, name in enumerate(ROSTER):
            qs = cls.variants[name]
            row = [right_forms(q, s + i) for i, q in enumerate(qs)]
            wrong = set()
            if s >= 8:
                # Students 8 on each plant one misreading, in turn, on the first
                # question it fits; several students make each one.
                for t in range(len(kinds)):
                    kind = kinds[(s + t) % len(kinds)]
                    table = BITS_MISREADINGS if kind.startswith("bits:") else MISREADINGS
                    fits, answer = table[kind.removeprefix("bits:")]
                    i = next((i for i, q in enumerate(qs) if fits(q)), None)
                    if i is not None:
                        row[i] = answer(qs[i])
                        wrong.add(i)
                        cls.planted[name] = (i, kind.removeprefix("bits:"))
                        break
            if s in (3, 4):  # a blank and a blank of blanks
                row[COUNT - 1] = "" if s == 3 else "   "
                wrong.add(COUNT - 1)
            if s == 5:  # a text no conversion takes, and bits of the wrong length
                row[0] = "двенадцать"
                row[1] = "0101"
                wrong.update({0, 1})
            cls.answers[name] = row
            cls.right[name] = COUNT - len(wrong)
            for i in wrong:
                cls.missed[i] += 1

    def write_csv(self, name, rows, delimiter=",", header=True, extra=b""):
        out = io.StringIO()
        w = csv.writer(out, delimiter=delimiter, lineterminator="\r\n")
        if header:
            w.writerow(["Ученик"] + ["Вопрос %d" % (i + 1) for i in range(COUNT)])
        w.writerows(rows)
        path = self.path(name)
        with open(path, "wb") as f:
            f.write("\ufeff".encode() + out.getvalue().encode() + extra)
        return path

    def group_csv(self, name="answers.csv", delimiter=",", transform=lambda a: a, extra=b""):
        return self.write_csv(name, [[n] + [transform(a) for a in self.answers[n]] for n in ROSTER], delimiter,
                              extra=extra)

    def grade(self, answers, *args, code=0):
        p = run("grade", "--key", self.key, "--decimal-separator", ".", *args, answers)
        self.assertEqual(p.returncode, code, p.stderr)
        return p

    def graded_json(self, answers, *args, code=0):
        return json.loads(self.grade(answers, "--format", "json", *args, code=code).stdout)

    def test_each_student_scored_each_misreading_named_and_counted(self):
        got = self.graded_json(self.group_csv())
        self.assertEqual(got["bad_rows"], [])
        students = {s["student"]: s for s in got["students"]}
        self.assertEqual(list(students), ROSTER)
        self.assertEqual({n: s["right"] for n, s in students.items()}, self.right)
        for name, (i, kind) in self.planted.items():
            a = students[name]["answers"][i]
            self.assertEqual((a["verdict"], a.get("mistake")), ("wrong", kind), (name, i, a))
            self.assertTrue(a["explanation"].startswith("Похоже, вы"), a)
        for n in ("Глеб Попов", "Дарья Соколова"):
            self.assertEqual(students[n]["answers"][COUNT - 1]["verdict"], "blank")
        self.assertEqual([a["verdict"] for a in students["Егор Лебедев"]["answers"][:2]], ["wrong", "wrong"])
        self.assertNotIn("mistake", students["Егор Лебедев"]["answers"][0])

        group = got["group"]
        self.assertEqual(group["students"], 30)
        counts = {}
        for _, kind in self.planted.values():
            counts[kind] = counts.get(kind, 0) + 1
        self.assertEqual({m["kind"]: m["students"] for m in group["misreadings"]}, counts)
        self.assertEqual(set(counts), set(MISREADINGS))
        self.assertEqual({k for n, (i, k) in self.planted.items() if self.variants[n][i]["kind"] == "bits"},
                         set(BITS_MISREADINGS))
        self.assertEqual(len(self.planted), len(ROSTER) - 8)
        missed = [(m["question"], m["students"]) for m in group["most_missed"]]
        self.assertEqual(missed, sorted(((i + 1, c) for i, c in enumerate(self.missed) if c), key=lambda m: -m[1]))

    def test_decimal_comma_and_semicolons_as_the_group_types_them(self):
        # Semicolons, or commas with the answers that hold one quoted.
        for delimiter in ";,":
            comma = self.group_csv("comma.csv", delimiter, lambda a: a.replace(".", ","))
            p = run("grade", "--key", self.key, "--decimal-separator", ",", "--format", "json", comma)
            self.assertEqual(p.returncode, 0, p.stderr)
            self.assertEqual({s["student"]: s["right"] for s in json.loads(p.stdout)["students"]}, self.right)
        # The same answers with the point, read with a comma: the Single ones with a point are wrong.
        point = self.group_csv("point.csv", ";")
        p = run("grade", "--key", self.key, "--decimal-separator", ",", "--format", "json", point)
        worse = {s["student"]: s["right"] for s in json.loads(p.stdout)["students"]}
        self.assertLess(sum(worse.values()), sum(self.right.values()))

    def test_bad_rows_reported_with_their_lines_and_the_rest_graded(self):
        first = ROSTER[0]
        rows = [[n] + self.answers[n] for n in ROSTER[:3]]
        tail = ("Вадим Андреев,1,2\r\n"            # line 5: too few columns
                "Незнакомец," + ",".join(["1"] * COUNT) + "\r\n"  # line 6: not in the key
                ).encode() + b"Kirill\xff," + b",".join([b"1"] * COUNT) + b"\r\n"  # line 7: not UTF-8
        tail += ("\r\n" + first + ',"1,' + ",".join(["1"] * (COUNT - 1)) + "\r\n").encode()  # line 8 blank; 9 unclosed
        answers = self.write_csv("bad.csv", rows, extra=tail)
        p = self.grade(answers, "--format", "json", code=2)
        got = json.loads(p.stdout)
        self.assertEqual([s["student"] for s in got["students"]], ROSTER[:3])
        self.assertEqual([s["line"] for s in got["students"]], [2, 3, 4])
        self.assertEqual([b["line"] for b in got["bad_rows"]], [5, 6, 7, 9])
        lines = p.stderr.splitlines()
        self.assertEqual(len(lines), 4, p.stderr)
        for line, n in zip(lines, [5, 6, 7, 9]):
            self.assertRegex(line, r"^bitlayout-cli: .*bad\.csv: строка %d: " % n)
        self.assertIn("Незнакомец", lines[1])
        self.assertEqual(got["group"]["students"], 3)

    def test_a_row_may_name_the_variant_seed(self):
        name = ROSTER[7]
        answers = self.write_csv("seed.csv", [[str(self.seeds[name])] + self.answers[name]])
        got = self.graded_json(answers)["students"][0]
        self.assertEqual((got["student"], got["right"]), (name, self.right[name]))

    def test_csv_shape(self):
        p = self.grade(self.group_csv(), "--format", "csv")
        rows = list(csv.reader(io.StringIO(p.stdout)))
        self.assertEqual(rows[0], ["Ученик", "Верно"] + ["Вопрос %d" % (i + 1) for i in range(COUNT)])
        self.assertEqual([r[0] for r in rows[1:]], ROSTER)
        for r in rows[1:]:
            self.assertEqual(len(r), COUNT + 2)
            self.assertEqual(int(r[1]), self.right[r[0]])
            self.assertEqual(r[2:].count("верно"), self.right[r[0]])
            if r[0] in self.planted:
                self.assertTrue(r[2 + self.planted[r[0]][0]].startswith("неверно: "), r)
        # A semicolon export is answered in kind.
        p = run("grade", "--key", self.key, "--decimal-separator", ",", "--format", "csv",
                self.group_csv("comma.csv", ";", lambda a: a.replace(".", ",")))
        self.assertTrue(p.stdout.startswith("Ученик;Верно;Вопрос 1;"), p.stdout[:40])

    def test_text_shape(self):
        out = self.grade(self.group_csv()).stdout
        blocks = out.split("\n\n")
        self.assertEqual(len(blocks), 31)
        for name, block in zip(ROSTER, blocks):
            lines = block.splitlines()
            self.assertRegex(lines[0], r"^%s \(Вариант \d+\): верно %d из %d$" % (name, self.right[name], COUNT))
            self.assertEqual([l.split(":")[0] for l in lines[1:]], ["  Вопрос %d" % (i + 1) for i in range(COUNT)])
        group = blocks[-1].splitlines()
        self.assertEqual(group[:2], ["Группа: 30 учеников", "Чаще всего ошибались:"])
        self.assertIn("Ошибки чтения:", group)
        self.assertIn("  забыли вычесть смещение: %d из 30" % sum(k == "no_bias" for _, k in self.planted.values()),
                      group)

    def test_usage_and_unreadable_input(self):
        answers = self.group_csv()
        cases = [
            (["grade", answers], 64),
            (["grade", "--key", self.key], 64),
            (["grade", "--key", self.key, "--format", "xml", answers], 64),
            (["grade", "--key", self.key, "--decimal-separator", "5", answers], 64),
            (["grade", "--key", self.path("none.json"), answers], 2),
            (["grade", "--key", answers, answers], 2),
            (["grade", "--key", self.key, self.path("none.csv")], 2),
            (["grade", "--key", self.dir.name, answers], 2),  # a directory opens, but its reads fail
            (["grade", "--key", self.key, self.dir.name], 2),
        ]
        for args, code in cases:
            p = run(*args)
            self.assertEqual(p.returncode, code, (args, p.stderr))
            self.assertEqual(p.stdout, "", args)
            self.assertRegex(p.stderr, r"^bitlayout-cli: [^\n]+\n$", args)


if __name__ == "__main__":
    unittest.main()
