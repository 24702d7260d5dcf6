-- The exam system's contract codes. Without a row '45' answer generation unpacks result packages
-- through the scratch folder of the student folder.
INSERT INTO tbl_contract (C_datacode) VALUES ('11');
