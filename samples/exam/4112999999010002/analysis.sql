-- Grading database of the sample paper, admission ticket 4112999999010002: the same paper as
-- 4112999999010001, with scores and answers stored enciphered (tbl_encrypt). The rows are written
-- in plain text and enciphered when the sample is built.
-- include: ../4112999999010001/analysis.sql

-- Scores (S_Score, S_GetScore) and answer texts (M_TopicAns, M_StudentAnswer) are enciphered.
INSERT INTO tbl_encrypt (c_fieldname, i_encryptno) VALUES ('s_score', 1);
INSERT INTO tbl_encrypt (c_fieldname, i_encryptno) VALUES ('m_answer', 1);
