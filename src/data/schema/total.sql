-- data/total.mdb of the exam system: a row with C_datacode '45' makes answer generation unpack
-- result packages straight into the student folder. Text columns compare ignoring letter case.

CREATE TABLE tbl_contract (
    C_datacode TEXT COLLATE NOCASE
);
