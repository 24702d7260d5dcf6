-- analysis.mdb: the grading database of one student's paper.
-- Text columns compare ignoring letter case. Score columns (S_Score, S_GetScore) have NUMERIC
-- affinity: the text of a number is stored as that number (whole numbers as integers, so the
-- seven-digit form of an enciphered score keeps every digit), and text that is not a number is
-- kept as text. The optional columns C_IsSubjective (text: the fill-in rule string, e.g. "F|F|T")
-- and S_SubjectiveGetScore (long integer, added by the subjective marking when missing) are not
-- created here: without C_IsSubjective the fill-in rule is derived from the standard answer.

CREATE TABLE tbl_AnalysisPaper (
    I_QuestionNo    INTEGER NOT NULL UNIQUE,
    I_TypeID        INTEGER,
    S_Score         NUMERIC,
    S_GetScore      NUMERIC,
    M_TopicAns      TEXT COLLATE NOCASE,
    M_StudentAnswer TEXT COLLATE NOCASE,
    O_Aimcont       BLOB,
    m_error         TEXT COLLATE NOCASE,
    d_currentdate   DATETIME
);

CREATE TABLE tbl_Account (
    I_QuestionNo INTEGER,
    I_TypeID     INTEGER,
    I_Distin     INTEGER,
    I_RecNo      INTEGER,
    I_Difficult  INTEGER,
    C_StudentID  TEXT COLLATE NOCASE,
    S_GetScore   NUMERIC
);

CREATE TABLE tbl_QuestionType (
    I_TypeID    INTEGER,
    C_TestStyle TEXT COLLATE NOCASE,
    C_PingExe   TEXT COLLATE NOCASE
);

-- A row names a field kind that is stored enciphered: "m_answer" (all answer texts) or
-- "s_score" (all scores); i_encryptno is nonzero when present.
CREATE TABLE tbl_encrypt (
    c_fieldname TEXT COLLATE NOCASE,
    i_encryptno INTEGER
);
