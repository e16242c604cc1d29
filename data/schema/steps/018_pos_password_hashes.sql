-- Cashiers' and VIP cards' passwords are stored as salted argon2id strings, as operators' are: about a
-- hundred characters, more than the 60 the columns held. The column is made anew at the wider length
-- (rename, add, copy, drop: the one way both backends change a declared length), so the SQLite
-- text-length guards, made again after the steps, take the new length; the values are copied as they
-- are. The POS master lists and the VIP lists are system data of this step as well.

ALTER TABLE PosOperator RENAME COLUMN Password TO OldPassword;
ALTER TABLE PosOperator ADD COLUMN Password VARCHAR(255) NOT NULL DEFAULT '';
UPDATE PosOperator SET Password = COALESCE(OldPassword, '');
ALTER TABLE PosOperator DROP COLUMN OldPassword;

ALTER TABLE B_VIPCards RENAME COLUMN Password TO OldPassword;
ALTER TABLE B_VIPCards ADD COLUMN Password VARCHAR(255) DEFAULT '';
UPDATE B_VIPCards SET Password = OldPassword;
ALTER TABLE B_VIPCards DROP COLUMN OldPassword;
