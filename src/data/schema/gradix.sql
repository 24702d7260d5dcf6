-- gradix.mdb in the program folder: the grader table, convention flag -> grader program file name.
-- Text columns compare ignoring letter case.

CREATE TABLE tbl_pinginfo (
    c_pingflag TEXT COLLATE NOCASE,
    c_pingexe  TEXT COLLATE NOCASE
);
