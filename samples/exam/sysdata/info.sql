-- Settings of the exam system.
INSERT INTO tbl_setup (C_FLDNAME, C_FLDVALUE) VALUES ('basescore', '0');
INSERT INTO tbl_setup (C_FLDNAME, C_FLDVALUE) VALUES ('showpingtime', '0');
INSERT INTO tbl_setup (C_FLDNAME, C_FLDVALUE) VALUES ('examname', '一级模拟考试');
