-- sysdata/info.mdb: settings of the exam system, one row per setting ("basescore",
-- "showpingtime"). Text columns compare ignoring letter case.

CREATE TABLE tbl_setup (
    C_FLDNAME  TEXT COLLATE NOCASE,
    C_FLDVALUE TEXT COLLATE NOCASE
);
