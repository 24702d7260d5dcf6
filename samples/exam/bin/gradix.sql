-- The grader table: a flag in a convention part ("[*" flag "$" points "*]") names the grader
-- program, which lives in this program folder.
INSERT INTO tbl_pinginfo (c_pingflag, c_pingexe) VALUES ('word', 'wordping');
INSERT INTO tbl_pinginfo (c_pingflag, c_pingexe) VALUES ('excel', 'excelping');
INSERT INTO tbl_pinginfo (c_pingflag, c_pingexe) VALUES ('win', 'winping');
