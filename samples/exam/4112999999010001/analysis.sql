-- Grading database of the sample paper, admission ticket 4112999999010001.
-- Answers of choice questions are bit masks (A=1, B=2, C=4, D=8); true/false answers are "-1"
-- (true) and "0" (false); fill-in blanks are separated by "@", alternatives by "#".
-- The expected scores are in samples/EXPECTED.md.

INSERT INTO tbl_QuestionType (I_TypeID, C_TestStyle, C_PingExe) VALUES
    (1,  '单选题',     ''),
    (11, '多选题',     ''),
    (27, '是非题',     ''),
    (26, '填空题',     ''),
    (28, '有序题',     ''),
    (2,  '英文打字',   ''),
    (3,  '中文打字',   ''),
    (12, '打字题',     ''),
    (4,  'Windows操作', 'winping'),
    (5,  'Office操作',  '');

INSERT INTO tbl_AnalysisPaper (I_QuestionNo, I_TypeID, S_Score, S_GetScore, M_TopicAns, M_StudentAnswer) VALUES
    -- single choice
    (1,  1,  2, 0, '2', '2'),
    (2,  1,  2, 0, '4', '1'),
    (3,  1,  2, 0, '8', NULL),
    -- multiple choice (rule from tbl_paper of the question bank)
    (4,  11, 4, 0, '5', '5'),
    (5,  11, 4, 0, '5', '1'),
    (6,  11, 4, 0, '7', '3'),
    (7,  11, 3, 0, '7', '1'),
    (8,  11, 4, 0, '5', '13'),
    -- true/false
    (9,  27, 1, 0, '-1', '-1'),
    (10, 27, 1, 0, '-1', '0'),
    -- fill-in: alternatives, markers, escapes, a subjective blank
    (11, 26, 4, 0, '北京#北平@上海', '北平@上海'),
    (12, 26, 4, 0, '北京#北平@上海', '北京@南京'),
    (13, 26, 2, 0, '[NY]Ab C', 'abc'),
    (14, 26, 2, 0, '[YN]Ab', 'ab'),
    (15, 26, 2, 0, '[YY]Ab C', 'AbC'),
    (16, 26, 2, 0, '[NN]Ab C', 'ab c'),
    (17, 26, 2, 0, 'x\@y@z\#w\\v', 'X\@Y@Z\#W\\V'),
    (18, 26, 4, 0, '北京@/*subjective$论述', '北京@任意'),
    -- ordered fill-in
    (19, 28, 3, 0, '甲@乙@丙', '甲@乙@丁'),
    -- typing: scale, characters to type, characters per step, points per step
    (20, 2,  10, 0, '100,500,10,1', NULL),
    (21, 3,  20, 0, '100,500,10,1', NULL),
    (22, 12, 10, 0, '100,300,10,2', NULL),
    -- Windows operation graded by winping (C_PingExe of type 4): header "#" total, then one item
    -- per line with its points; answer generation carries the same lines out
    (23, 4,  10, 0, '#10' || char(13, 10) ||
                    'md #\A\B 2' || char(13, 10) ||
                    'md #\KS 2' || char(13, 10) ||
                    'del #\OLD.TXT* 3' || char(13, 10) ||
                    'copy #\DOC1.TXT* #\A\DOC1.TXT 3', NULL),
    -- Office operation in flagged parts: "[*" flag "$" part points "*]", the part on the next line
    (24, 5,  10, 0, '[*word$6*]' || char(13, 10) ||
                    'WD1.DOC|字体|宋体' || char(13, 10) ||
                    '[*excel$4*]' || char(13, 10) ||
                    'EX1.XLS|求和|A1:A3', NULL);

INSERT INTO tbl_Account (I_QuestionNo, I_TypeID, I_Distin, I_RecNo, I_Difficult, C_StudentID, S_GetScore) VALUES
    (1, 1, 1, 1, 1, NULL, 0), (2, 1, 1, 2, 1, NULL, 0), (3, 1, 1, 3, 1, NULL, 0),
    (4, 11, 1, 4, 2, NULL, 0), (5, 11, 1, 5, 2, NULL, 0), (6, 11, 1, 6, 2, NULL, 0),
    (7, 11, 1, 7, 2, NULL, 0), (8, 11, 1, 8, 2, NULL, 0),
    (9, 27, 1, 9, 1, NULL, 0), (10, 27, 1, 10, 1, NULL, 0),
    (11, 26, 1, 11, 2, NULL, 0), (12, 26, 1, 12, 2, NULL, 0), (13, 26, 1, 13, 2, NULL, 0),
    (14, 26, 1, 14, 2, NULL, 0), (15, 26, 1, 15, 2, NULL, 0), (16, 26, 1, 16, 2, NULL, 0),
    (17, 26, 1, 17, 2, NULL, 0), (18, 26, 1, 18, 3, NULL, 0),
    (19, 28, 1, 19, 2, NULL, 0),
    (20, 2, 2, 20, 1, NULL, 0), (21, 3, 2, 21, 1, NULL, 0), (22, 12, 2, 22, 1, NULL, 0),
    (23, 4, 2, 23, 2, NULL, 0), (24, 5, 2, 24, 3, NULL, 0);
