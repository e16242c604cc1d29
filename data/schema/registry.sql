-- The account-set registry, one row per set, in the registry database msdb.
-- Run whichever database is current: "msdb." names the registry on both backends.
CREATE TABLE IF NOT EXISTS msdb.AccountSet (
    AccSetID {AUTOKEY},
    AccSetName VARCHAR(60) NOT NULL UNIQUE,
    DBName {KEYTEXT(63)} NOT NULL UNIQUE,
    SQLPath VARCHAR(255),
    Status INTEGER DEFAULT 1,
    IsPos INTEGER DEFAULT 0,
    Preview INTEGER DEFAULT 1
);
