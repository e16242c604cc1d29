-- What each bill removed by the data cleanup had contributed to the figures the set keeps, written in
-- the same transaction as its deletion. A kept figure equals what the remaining bills contribute plus
-- the sum of its rows here: stock (FigureTable D_Stock, KeyId the goods, StoreId the store), balances
-- (B_Client, B_Supplier, B_Bank, B_VIPCards by KeyId) and tallies of bills that remain (I_Buy, O_Sale1,
-- their lines and the orders' lines by RefBillNo and RefItemNo). Quantities are in Quantity, money in
-- Amount.
CREATE TABLE D_CarriedForward (
    Id {AUTOKEY},
    BillKind VARCHAR(20) NOT NULL,
    BillNo {KEYTEXT(30)} NOT NULL,
    BillDate TIMESTAMP,
    FigureTable VARCHAR(30) NOT NULL,
    FigureColumn VARCHAR(30) NOT NULL,
    KeyId INTEGER,
    StoreId INTEGER,
    RefBillNo {KEYTEXT(30)},
    RefItemNo INTEGER,
    Quantity DOUBLE PRECISION DEFAULT 0,
    Amount DOUBLE PRECISION DEFAULT 0,
    CleanDate TIMESTAMP,
    Operator VARCHAR(40)
);
CREATE INDEX IX_D_CarriedForward_Figure ON D_CarriedForward (FigureTable, FigureColumn, KeyId);
CREATE INDEX IX_D_CarriedForward_RefBillNo ON D_CarriedForward (RefBillNo);
