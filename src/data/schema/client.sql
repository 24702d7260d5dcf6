-- client.mdb: the exam client's database: the tickets of the students on this machine and the
-- answers the client keeps. Text columns compare ignoring letter case.

CREATE TABLE tbl_restore (
    c_studentid TEXT COLLATE NOCASE
);

CREATE TABLE tbl_answer (
    C_StudentID     TEXT COLLATE NOCASE,
    I_QuestionNo    INTEGER,
    M_StudentAnswer TEXT COLLATE NOCASE
);
