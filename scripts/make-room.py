#!/usr/bin/python3
"""Makes an exam room of N students from the built sample exam, for nvscore-batch.

Usage: make-room.py BUILT-SAMPLE-ROOT DEST-ROOT N [--seed S]

BUILT-SAMPLE-ROOT is what `nvscore-sample build samples/exam DIR` made (with `winping` copied into
its bin/ folder when question 23 is to be graded). DEST-ROOT receives the program folder `bin/`,
`sysdata/` and `data/` of the sample, and per student the grading-database folder named as the
ticket and the student folder named as the ticket followed by ".bak", both copied from the plain
paper 4112999999010001 with varied answers: each student has an ability, and every objective
answer, typing result and Windows-operation step is right with a chance that grows with it, so
the room has easy and hard questions and the better students score higher. The same seed gives
the same room. Tickets are 4112999999030001, 4112999999030002, ... Prints one line per student.
"""
import os
import random
import shutil
import sqlite3
import sys

PAPER = "4112999999010001"

# Per question: answers from right to wrong (the first is worth the full mark). Questions left out
# keep the sample's answer.
ANSWERS = {
    1: ["2", "1", "4", None],
    2: ["4", "1", "8"],
    3: ["8", None, "2"],
    4: ["5", "1", "7"],
    5: ["5", "1", "13"],
    6: ["7", "3", "1", "15"],
    7: ["7", "3", "1"],
    8: ["5", "1", "13"],
    9: ["-1", "0"],
    10: ["-1", "0"],
    11: ["北平@上海", "北京@南京", "天津@南京"],
    12: ["北京@上海", "北京@南京", None],
    13: ["abc", "ab"],
    14: ["Ab", "ab"],
    15: ["AbC", "abc"],
    16: ["ab c", "abc"],
    17: ["x\\@y@z\\#w\\\\v", "x\\@y@z"],
    18: ["北京@任意", "上海@任意"],
    19: ["甲@乙@丙", "甲@乙@丁", "丙@乙@甲"],
}
# How hard each question is (0.3 .. 0.9): the chance of the right answer is ability × (1.2 − this).
HARDNESS = {q: 0.3 + 0.6 * ((q * 7) % 10) / 10 for q in range(1, 20)}


def pick(rng, ability, choices, hardness):
    """The right answer with a chance that grows with ability, else a wrong one."""
    if rng.random() < ability * (1.2 - hardness):
        return choices[0]
    return rng.choice(choices[1:])


def copy_tree(src, dst):
    shutil.copytree(src, dst, symlinks=True)


def make_student(built, dest, ticket, rng):
    ability = rng.uniform(0.2, 1.0)
    paper = os.path.join(dest, ticket)
    folder = paper + ".bak"
    copy_tree(os.path.join(built, PAPER), paper)
    copy_tree(os.path.join(built, PAPER + ".bak"), folder)
    db = sqlite3.connect(os.path.join(paper, "analysis.mdb"))
    with db:
        for number, choices in sorted(ANSWERS.items()):
            answer = pick(rng, ability, choices, HARDNESS[number])
            db.execute("update tbl_AnalysisPaper set M_StudentAnswer=? where I_QuestionNo=?",
                       (answer, number))
    db.close()
    # Typing: characters typed of 500 (English, Chinese) and 300 (typing question).
    for name, full in (("engl000.log", 500), ("chin000.log", 500), ("type000.log", 300)):
        typed = int(full * min(1.0, rng.uniform(0.5, 1.05) * (0.6 + 0.4 * ability)))
        with open(os.path.join(folder, name), "wb") as f:
            f.write(b"%d\r\n" % typed)
    # Windows operation: A\B made or not, KS made or not, DOC1.TXT copied into A or not.
    if rng.random() > ability:
        shutil.rmtree(os.path.join(folder, "A", "B"))
    if rng.random() < ability * 0.8:
        os.mkdir(os.path.join(folder, "KS"))
    if rng.random() < ability * 0.6 and os.path.isdir(os.path.join(folder, "A")):
        shutil.copyfile(os.path.join(folder, "DOC1.TXT"), os.path.join(folder, "A", "DOC1.TXT"))
    return ability


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--seed")]
    seed = 20
    for a in argv[1:]:
        if a.startswith("--seed="):
            seed = int(a.split("=", 1)[1])
    if len(args) != 3 or not args[2].isdigit():
        print(__doc__.strip(), file=sys.stderr)
        return 2
    built, dest, count = args[0], args[1], int(args[2])
    if not os.path.isdir(os.path.join(built, PAPER)):
        print(f"make-room: {built} holds no built sample paper {PAPER}", file=sys.stderr)
        return 1
    if os.path.exists(dest) and os.listdir(dest):
        print(f"make-room: {dest} exists and is not empty", file=sys.stderr)
        return 1
    os.makedirs(dest, exist_ok=True)
    for part in ("bin", "sysdata", "data"):
        copy_tree(os.path.join(built, part), os.path.join(dest, part))
    rng = random.Random(seed)
    tickets = []
    for i in range(1, count + 1):
        ticket = "411299999903%04d" % i
        ability = make_student(built, dest, ticket, rng)
        tickets.append(ticket)
        print(f"{ticket} ability {ability:.2f}")
    client = sqlite3.connect(os.path.join(dest, "sysdata", "client.mdb"))
    with client:
        client.executemany("insert into tbl_restore (c_studentid) values (?)",
                           [(t,) for t in tickets])
    client.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
