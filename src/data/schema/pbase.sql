-- pbase.mdb: the question bank of a paper (question texts, choice options, paper settings).
-- Text columns compare ignoring letter case. The working copies ls_title and ls_choicevice are
-- made by the question-order step, not here.

CREATE TABLE tbl_Title (
    I_QuestionNo INTEGER,
    I_TypeID     INTEGER,
    I_Distin     INTEGER,
    M_Title      TEXT COLLATE NOCASE,
    m_analysis   TEXT COLLATE NOCASE,
    C_Media      TEXT COLLATE NOCASE
);

-- One row per option of a choice question; C_ChoiceAnswer is the option's letter.
CREATE TABLE tbl_ChoiceVice (
    I_QuestionNo   INTEGER,
    C_ChoiceAnswer TEXT COLLATE NOCASE,
    M_AnswerCont   TEXT COLLATE NOCASE
);

-- First row used: I_MoreChoiceScore is the multiple-choice rule 1, 2 or 3 (0 or missing: 1).
CREATE TABLE tbl_paper (
    I_MoreChoiceScore INTEGER
);
