-- The version of a set's structure and system data: one row, VID 1. Version 1 + (N-1)/100 means
-- that steps 1 to N have run; no row means version 0.
CREATE TABLE S_Version (
    VID INTEGER NOT NULL PRIMARY KEY,
    Version DOUBLE PRECISION NOT NULL
);
