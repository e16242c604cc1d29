-- Step 1: the whole schema of an account set.
--
-- Released steps are never edited: a later change is a new file 002_..., 003_... in this folder.
-- Placeholders ({KEYTEXT(n)}, {BLOB}, {AUTOKEY}) are explained in data/README.md.
-- Conventions: master tables have an integer key assigned by the client (maximum plus one), a unique
-- Code, a required Name and IsUsed; bill heads are keyed by BillNo; bill lines by (BillNo, ItemNo)
-- and refer to their head. Truth values are integers 0/1; money and quantities double precision.
-- Type columns (TypeCode, AreaCode, IETypeCode) hold a type-tree code and carry no foreign key: an
-- unset type is stored as empty text, and the type trees check their own use before a delete.

-- ---------------------------------------------------------------- system tables

CREATE TABLE S_Tables (
    TableName {KEYTEXT(40)} NOT NULL PRIMARY KEY,
    TableType INTEGER NOT NULL DEFAULT 0,
    RLevel INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE S_AccountInfo (
    AccountId INTEGER NOT NULL PRIMARY KEY,
    Status INTEGER DEFAULT 1,
    CorpName VARCHAR(100),
    Address VARCHAR(200),
    LawPerson VARCHAR(40),
    Bank VARCHAR(100),
    BankID VARCHAR(60),
    Tel VARCHAR(60),
    TaxNo VARCHAR(60),
    TaxRate DOUBLE PRECISION,
    PreView INTEGER DEFAULT 1,
    GetPrice INTEGER DEFAULT 1,
    CPriceRate DOUBLE PRECISION,
    NegStock INTEGER DEFAULT 0,
    SeleStore INTEGER DEFAULT 0,
    BuyDispCPrice INTEGER DEFAULT 1
);

CREATE TABLE B_Operator (
    OperatorId INTEGER NOT NULL PRIMARY KEY,
    Code {KEYTEXT(20)} NOT NULL UNIQUE,
    Name VARCHAR(40) NOT NULL,
    Password VARCHAR(255),
    SysManager INTEGER NOT NULL DEFAULT 0,
    Memo VARCHAR(200)
);

CREATE TABLE S_ModuleGroup (
    MGroupCode {KEYTEXT(20)} NOT NULL PRIMARY KEY,
    MGroupName VARCHAR(60) NOT NULL
);

CREATE TABLE S_Module (
    ModuleCode {KEYTEXT(60)} NOT NULL PRIMARY KEY,
    MID INTEGER,
    ModuleName VARCHAR(60) NOT NULL,
    MGroupCode {KEYTEXT(20)}
);
CREATE INDEX IX_S_Module_MGroupCode ON S_Module (MGroupCode);

CREATE TABLE S_Right (
    RightCode {KEYTEXT(20)} NOT NULL PRIMARY KEY,
    RightName VARCHAR(60) NOT NULL,
    IsBase INTEGER NOT NULL DEFAULT 0,
    Active VARCHAR(40)
);

CREATE TABLE S_ModuleGroupRight (
    MGroupCode {KEYTEXT(20)} NOT NULL,
    RightCode {KEYTEXT(20)} NOT NULL,
    PRIMARY KEY (MGroupCode, RightCode)
);
CREATE INDEX IX_S_ModuleGroupRight_RightCode ON S_ModuleGroupRight (RightCode);

-- Saving an operator grants the same right again, so the grants carry no unique key.
CREATE TABLE S_UserRight (
    UserCode {KEYTEXT(20)} NOT NULL,
    ModuleCode {KEYTEXT(60)} NOT NULL,
    RightCode {KEYTEXT(20)} NOT NULL
);
CREATE INDEX IX_S_UserRight_User ON S_UserRight (UserCode, ModuleCode);
CREATE INDEX IX_S_UserRight_RightCode ON S_UserRight (RightCode);

CREATE TABLE M_SystemLog (
    OccurTime TIMESTAMP NOT NULL,
    ComputerName VARCHAR(100),
    UserName VARCHAR(40),
    ExPlain VARCHAR(500)
);
CREATE INDEX IX_M_SystemLog_OccurTime ON M_SystemLog (OccurTime);

CREATE TABLE S_VTable (
    VTableID {KEYTEXT(60)} NOT NULL PRIMARY KEY,
    Name VARCHAR(100),
    Type VARCHAR(20),
    VTSql TEXT,
    Fields {BLOB}
);

-- Only its structure matters: the column definitions of a view are rows of this shape.
CREATE TABLE S_ViewDlt (
    ViewID {KEYTEXT(60)} NOT NULL,
    ItemNo INTEGER NOT NULL,
    FieldName VARCHAR(60),
    CFieldName VARCHAR(60),
    FWidth INTEGER,
    IsReadOnly INTEGER DEFAULT 0,
    IsVisible INTEGER DEFAULT 1,
    IsFix INTEGER DEFAULT 0,
    IsKey INTEGER DEFAULT 0,
    PRIMARY KEY (ViewID, ItemNo)
);

CREATE TABLE B_BillNo (
    BillID {KEYTEXT(20)} NOT NULL PRIMARY KEY,
    Prefix VARCHAR(10),
    MachineID VARCHAR(10),
    BillDate DATE,
    Num INTEGER
);

CREATE TABLE Q_ModuleQuery (
    ModuleCode {KEYTEXT(60)} NOT NULL PRIMARY KEY,
    QueryCode {KEYTEXT(60)} NOT NULL
);
CREATE INDEX IX_Q_ModuleQuery_QueryCode ON Q_ModuleQuery (QueryCode);

-- ItemNo orders the fields of a catalogue in the condition dialog.
CREATE TABLE Q_QueryField (
    QueryCode {KEYTEXT(60)} NOT NULL,
    ItemNo INTEGER,
    CName VARCHAR(60) NOT NULL,
    EName VARCHAR(200) NOT NULL,
    TableName VARCHAR(40),
    DType INTEGER NOT NULL,
    RType INTEGER NOT NULL,
    IsBase INTEGER DEFAULT 0
);
CREATE INDEX IX_Q_QueryField_QueryCode ON Q_QueryField (QueryCode, ItemNo);

-- The condition buffer of the query dialog: opened empty, never written.
CREATE TABLE Q_QueryCondition (
    EName VARCHAR(200),
    CName VARCHAR(60),
    TableName VARCHAR(40),
    DType INTEGER,
    RType INTEGER,
    Operator VARCHAR(20),
    CValue1 VARCHAR(200),
    CValue2 VARCHAR(200),
    CValue VARCHAR(400)
);

CREATE TABLE M_Report (
    RptId {AUTOKEY},
    ModuleId {KEYTEXT(60)} NOT NULL,
    RptName VARCHAR(100) NOT NULL,
    RptData {BLOB},
    UNIQUE (ModuleId, RptName)
);

CREATE TABLE B_PriceLevel (
    LID INTEGER NOT NULL PRIMARY KEY,
    Name VARCHAR(40) NOT NULL
);

-- ---------------------------------------------------------------- type trees

CREATE TABLE B_GoodsType (
    Code {KEYTEXT(15)} NOT NULL PRIMARY KEY,
    Name VARCHAR(60) NOT NULL
);

CREATE TABLE B_ClientType (
    Code {KEYTEXT(15)} NOT NULL PRIMARY KEY,
    Name VARCHAR(60) NOT NULL
);

CREATE TABLE B_Area (
    Code {KEYTEXT(15)} NOT NULL PRIMARY KEY,
    Name VARCHAR(60) NOT NULL
);

CREATE TABLE B_StoreType (
    Code {KEYTEXT(15)} NOT NULL PRIMARY KEY,
    Name VARCHAR(60) NOT NULL
);

CREATE TABLE B_IEType (
    Code {KEYTEXT(15)} NOT NULL PRIMARY KEY,
    Name VARCHAR(60) NOT NULL,
    Flag INTEGER DEFAULT 0
);

-- ---------------------------------------------------------------- master data

CREATE TABLE B_Goods (
    GoodsId INTEGER NOT NULL PRIMARY KEY,
    Code {KEYTEXT(20)} NOT NULL UNIQUE,
    Name VARCHAR(80) NOT NULL,
    FullName VARCHAR(160),
    TypeCode {KEYTEXT(15)},
    Model VARCHAR(80),
    BarCode {KEYTEXT(40)},
    Unit1 VARCHAR(20),
    Unit2 VARCHAR(20),
    UnitRate DOUBLE PRECISION,
    PArea VARCHAR(100),
    CPrice DOUBLE PRECISION DEFAULT 0,
    SPrice1 DOUBLE PRECISION,
    SPrice2 DOUBLE PRECISION,
    SPrice3 DOUBLE PRECISION,
    SPrice4 DOUBLE PRECISION,
    TopQty DOUBLE PRECISION,
    DownQty DOUBLE PRECISION,
    Memo VARCHAR(200),
    IsUsed INTEGER DEFAULT 1,
    IsStock INTEGER DEFAULT 1,
    IsCombine INTEGER DEFAULT 0,
    EndBuy DATE,
    EndSale DATE,
    SPBeginDate TIMESTAMP,
    SPEndDate TIMESTAMP,
    SPQuantity DOUBLE PRECISION,
    SPMakeQty DOUBLE PRECISION,
    SPPrice DOUBLE PRECISION,
    SPBillQty DOUBLE PRECISION,
    InsiderPrice DOUBLE PRECISION,
    LowPrice DOUBLE PRECISION,
    IsLowPrice INTEGER DEFAULT 0
);
CREATE INDEX IX_B_Goods_TypeCode ON B_Goods (TypeCode);
CREATE INDEX IX_B_Goods_BarCode ON B_Goods (BarCode);
CREATE INDEX IX_B_Goods_Name ON B_Goods (Name);

CREATE TABLE B_BarCode (
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId) ON DELETE CASCADE,
    BarCode {KEYTEXT(40)} NOT NULL,
    PRIMARY KEY (GoodsId, BarCode)
);
CREATE INDEX IX_B_BarCode_BarCode ON B_BarCode (BarCode);

CREATE TABLE B_GoodsCombine (
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId) ON DELETE CASCADE,
    CGoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    PRIMARY KEY (GoodsId, CGoodsId)
);
CREATE INDEX IX_B_GoodsCombine_CGoodsId ON B_GoodsCombine (CGoodsId);

CREATE TABLE B_Client (
    ClientId INTEGER NOT NULL PRIMARY KEY,
    Code {KEYTEXT(20)} NOT NULL UNIQUE,
    Name VARCHAR(80) NOT NULL UNIQUE,
    FullName VARCHAR(160),
    TypeCode {KEYTEXT(15)},
    AreaCode {KEYTEXT(15)},
    Contactor VARCHAR(40),
    Phone VARCHAR(60),
    MobilePhone VARCHAR(60),
    Fax VARCHAR(60),
    PostCode VARCHAR(20),
    Address VARCHAR(200),
    EMail VARCHAR(100),
    Url VARCHAR(200),
    Bank VARCHAR(100),
    BankId VARCHAR(60),
    TaxId VARCHAR(60),
    Memo VARCHAR(200),
    PriceLevel INTEGER DEFAULT 1,
    SaleDiscount INTEGER,
    Credit DOUBLE PRECISION,
    ClientTermDays INTEGER,
    IsUsed INTEGER DEFAULT 1,
    FirstReceive DOUBLE PRECISION DEFAULT 0,
    Receive DOUBLE PRECISION DEFAULT 0,
    PreReceive DOUBLE PRECISION DEFAULT 0
);
CREATE INDEX IX_B_Client_TypeCode ON B_Client (TypeCode);
CREATE INDEX IX_B_Client_AreaCode ON B_Client (AreaCode);
CREATE INDEX IX_B_Client_PriceLevel ON B_Client (PriceLevel);

CREATE TABLE B_Supplier (
    SupplierId INTEGER NOT NULL PRIMARY KEY,
    Code {KEYTEXT(20)} NOT NULL UNIQUE,
    Name VARCHAR(80) NOT NULL UNIQUE,
    FullName VARCHAR(160),
    AreaCode {KEYTEXT(15)},
    Contactor VARCHAR(40),
    Phone VARCHAR(60),
    MobilePhone VARCHAR(60),
    Fax VARCHAR(60),
    PostCode VARCHAR(20),
    Address VARCHAR(200),
    EMail VARCHAR(100),
    Url VARCHAR(200),
    Bank VARCHAR(100),
    BankId VARCHAR(60),
    TaxId VARCHAR(60),
    Memo VARCHAR(200),
    IsUsed INTEGER DEFAULT 1,
    FirstPay DOUBLE PRECISION DEFAULT 0,
    Payable DOUBLE PRECISION DEFAULT 0,
    PrePay DOUBLE PRECISION DEFAULT 0
);
CREATE INDEX IX_B_Supplier_AreaCode ON B_Supplier (AreaCode);

CREATE TABLE B_Store (
    StoreId INTEGER NOT NULL PRIMARY KEY,
    Code {KEYTEXT(20)} NOT NULL UNIQUE,
    Name VARCHAR(60) NOT NULL,
    TypeCode {KEYTEXT(15)},
    Location VARCHAR(200),
    Memo VARCHAR(200),
    IsUsed INTEGER DEFAULT 1,
    IsPos INTEGER DEFAULT 0
);
CREATE INDEX IX_B_Store_TypeCode ON B_Store (TypeCode);

CREATE TABLE B_Department (
    DptId INTEGER NOT NULL PRIMARY KEY,
    Code {KEYTEXT(20)} NOT NULL UNIQUE,
    Name VARCHAR(60) NOT NULL,
    Memo VARCHAR(200),
    IsUsed INTEGER DEFAULT 1
);

CREATE TABLE B_Employ (
    EmployID INTEGER NOT NULL PRIMARY KEY,
    Code {KEYTEXT(20)} NOT NULL UNIQUE,
    Name VARCHAR(40) NOT NULL,
    DptId INTEGER REFERENCES B_Department (DptId),
    Phone VARCHAR(60),
    MobilePhone VARCHAR(60),
    EMail VARCHAR(100),
    PostCode VARCHAR(20),
    Address VARCHAR(200),
    Sex VARCHAR(4),
    Birthday DATE,
    Culture VARCHAR(10),
    IDCard VARCHAR(30),
    Duty VARCHAR(40),
    EnterDate DATE,
    Forefather VARCHAR(60),
    Pay DOUBLE PRECISION,
    Memo VARCHAR(200),
    IsExeMan INTEGER DEFAULT 0,
    IsUsed INTEGER DEFAULT 1
);
CREATE INDEX IX_B_Employ_DptId ON B_Employ (DptId);

CREATE TABLE B_PayType (
    PayTypeID INTEGER NOT NULL PRIMARY KEY,
    Code {KEYTEXT(20)} NOT NULL UNIQUE,
    Name VARCHAR(40) NOT NULL,
    Memo VARCHAR(200),
    IsUsed INTEGER DEFAULT 1
);

CREATE TABLE B_Bank (
    BankID INTEGER NOT NULL PRIMARY KEY,
    Code {KEYTEXT(20)} NOT NULL UNIQUE,
    Name VARCHAR(60) NOT NULL,
    BankCode VARCHAR(60),
    FirstAmount DOUBLE PRECISION DEFAULT 0,
    Amount DOUBLE PRECISION DEFAULT 0,
    Memo VARCHAR(200),
    IsUsed INTEGER DEFAULT 1
);

CREATE TABLE B_SIOType (
    TypeID INTEGER NOT NULL PRIMARY KEY,
    Code {KEYTEXT(20)} NOT NULL UNIQUE,
    Name VARCHAR(40) NOT NULL,
    IsIn INTEGER,
    IsUsed INTEGER DEFAULT 1
);

-- Stock on hand per goods item and store, kept by the client's bill engine.
CREATE TABLE D_Stock (
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    StoreId INTEGER NOT NULL REFERENCES B_Store (StoreId),
    Quantity DOUBLE PRECISION,
    PRIMARY KEY (GoodsId, StoreId)
);
CREATE INDEX IX_D_Stock_StoreId ON D_Stock (StoreId);

-- The stock-count snapshot: the columns of D_Stock in the same order (filled by "select a.*").
CREATE TABLE D_TmpStock (
    GoodsId INTEGER NOT NULL,
    StoreId INTEGER NOT NULL,
    Quantity DOUBLE PRECISION
);
CREATE INDEX IX_D_TmpStock_GoodsId ON D_TmpStock (GoodsId);

-- ---------------------------------------------------------------- purchasing

CREATE TABLE I_BOrder (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    SupplierId INTEGER REFERENCES B_Supplier (SupplierId),
    DeliveryDate DATE,
    DPlace VARCHAR(100),
    ExeManId INTEGER REFERENCES B_Employ (EmployID),
    Memo VARCHAR(200),
    Amount DOUBLE PRECISION DEFAULT 0,
    Operator VARCHAR(40),
    IsFinish INTEGER DEFAULT 0,
    IsEnd INTEGER DEFAULT 0,
    IsSent INTEGER DEFAULT 0,
    IsChecked INTEGER DEFAULT 0
);
CREATE INDEX IX_I_BOrder_BillDate ON I_BOrder (BillDate);
CREATE INDEX IX_I_BOrder_SupplierId ON I_BOrder (SupplierId);
CREATE INDEX IX_I_BOrder_ExeManId ON I_BOrder (ExeManId);

CREATE TABLE I_BOrderDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES I_BOrder (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    Price DOUBLE PRECISION,
    TPrice DOUBLE PRECISION,
    TaxRate DOUBLE PRECISION,
    Discount DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    TakeQty DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_I_BOrderDetail_GoodsId ON I_BOrderDetail (GoodsId);

CREATE TABLE I_Buy (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    SupplierId INTEGER REFERENCES B_Supplier (SupplierId),
    StoreId INTEGER REFERENCES B_Store (StoreId),
    ExeManId INTEGER REFERENCES B_Employ (EmployID),
    Memo VARCHAR(200),
    Amount DOUBLE PRECISION DEFAULT 0,
    Operator VARCHAR(40),
    TakeAmount DOUBLE PRECISION DEFAULT 0,
    ReturnAmount DOUBLE PRECISION DEFAULT 0
);
CREATE INDEX IX_I_Buy_BillDate ON I_Buy (BillDate);
CREATE INDEX IX_I_Buy_SupplierId ON I_Buy (SupplierId);
CREATE INDEX IX_I_Buy_StoreId ON I_Buy (StoreId);
CREATE INDEX IX_I_Buy_ExeManId ON I_Buy (ExeManId);

CREATE TABLE I_BuyDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES I_Buy (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    Price DOUBLE PRECISION,
    TPrice DOUBLE PRECISION,
    TaxRate DOUBLE PRECISION,
    Discount DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    SPrice1 DOUBLE PRECISION,
    PPrice DOUBLE PRECISION,
    ReturnQty DOUBLE PRECISION,
    OrderBillNo {KEYTEXT(30)},
    OrderItemNo INTEGER,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_I_BuyDetail_GoodsId ON I_BuyDetail (GoodsId);
CREATE INDEX IX_I_BuyDetail_OrderBillNo ON I_BuyDetail (OrderBillNo);

CREATE TABLE I_BReturn (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    SupplierId INTEGER REFERENCES B_Supplier (SupplierId),
    StoreId INTEGER REFERENCES B_Store (StoreId),
    IsRCash INTEGER DEFAULT 0,
    PayTypeId INTEGER REFERENCES B_PayType (PayTypeID),
    BankId INTEGER REFERENCES B_Bank (BankID),
    CheckNo VARCHAR(40),
    ExeManId INTEGER REFERENCES B_Employ (EmployID),
    Memo VARCHAR(200),
    Amount DOUBLE PRECISION DEFAULT 0,
    Operator VARCHAR(40)
);
CREATE INDEX IX_I_BReturn_BillDate ON I_BReturn (BillDate);
CREATE INDEX IX_I_BReturn_SupplierId ON I_BReturn (SupplierId);
CREATE INDEX IX_I_BReturn_StoreId ON I_BReturn (StoreId);
CREATE INDEX IX_I_BReturn_PayTypeId ON I_BReturn (PayTypeId);
CREATE INDEX IX_I_BReturn_BankId ON I_BReturn (BankId);
CREATE INDEX IX_I_BReturn_ExeManId ON I_BReturn (ExeManId);

CREATE TABLE I_BReturnDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES I_BReturn (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    Price DOUBLE PRECISION,
    TPrice DOUBLE PRECISION,
    TaxRate DOUBLE PRECISION,
    Discount DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    BuyBillNo {KEYTEXT(30)},
    BuyItemNo INTEGER,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_I_BReturnDetail_GoodsId ON I_BReturnDetail (GoodsId);
CREATE INDEX IX_I_BReturnDetail_BuyBillNo ON I_BReturnDetail (BuyBillNo);

CREATE TABLE I_Pay (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    SupplierId INTEGER REFERENCES B_Supplier (SupplierId),
    PayStyle VARCHAR(20),
    PayTypeId INTEGER REFERENCES B_PayType (PayTypeID),
    BankId INTEGER REFERENCES B_Bank (BankID),
    CheckNo VARCHAR(40),
    Amount DOUBLE PRECISION DEFAULT 0,
    ExeManId INTEGER REFERENCES B_Employ (EmployID),
    Memo VARCHAR(200),
    Operator VARCHAR(40)
);
CREATE INDEX IX_I_Pay_BillDate ON I_Pay (BillDate);
CREATE INDEX IX_I_Pay_SupplierId ON I_Pay (SupplierId);
CREATE INDEX IX_I_Pay_PayTypeId ON I_Pay (PayTypeId);
CREATE INDEX IX_I_Pay_BankId ON I_Pay (BankId);
CREATE INDEX IX_I_Pay_ExeManId ON I_Pay (ExeManId);

CREATE TABLE I_PayDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES I_Pay (BillNo),
    ItemNo INTEGER NOT NULL,
    RBillNo {KEYTEXT(30)},
    Amount DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_I_PayDetail_RBillNo ON I_PayDetail (RBillNo);

-- ---------------------------------------------------------------- sales

CREATE TABLE O_SOrder (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    ClientId INTEGER REFERENCES B_Client (ClientId),
    DeliveryDate DATE,
    DPlace VARCHAR(100),
    ExeManId INTEGER REFERENCES B_Employ (EmployID),
    Memo VARCHAR(200),
    Amount DOUBLE PRECISION DEFAULT 0,
    Operator VARCHAR(40),
    IsFinish INTEGER DEFAULT 0,
    IsEnd INTEGER DEFAULT 0,
    IsSent INTEGER DEFAULT 0,
    IsChecked INTEGER DEFAULT 0
);
CREATE INDEX IX_O_SOrder_BillDate ON O_SOrder (BillDate);
CREATE INDEX IX_O_SOrder_ClientId ON O_SOrder (ClientId);
CREATE INDEX IX_O_SOrder_ExeManId ON O_SOrder (ExeManId);

CREATE TABLE O_SOrderDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES O_SOrder (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    Price DOUBLE PRECISION,
    TPrice DOUBLE PRECISION,
    TaxRate DOUBLE PRECISION,
    Discount DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    CPrice DOUBLE PRECISION,
    TakeQty DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_O_SOrderDetail_GoodsId ON O_SOrderDetail (GoodsId);

CREATE TABLE O_Sale1 (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    ClientId INTEGER REFERENCES B_Client (ClientId),
    StoreId INTEGER REFERENCES B_Store (StoreId),
    ExeManId INTEGER REFERENCES B_Employ (EmployID),
    TermDays INTEGER,
    Memo VARCHAR(200),
    Amount DOUBLE PRECISION DEFAULT 0,
    Operator VARCHAR(40),
    TakeAmount DOUBLE PRECISION DEFAULT 0,
    ReturnAmount DOUBLE PRECISION DEFAULT 0
);
CREATE INDEX IX_O_Sale1_BillDate ON O_Sale1 (BillDate);
CREATE INDEX IX_O_Sale1_ClientId ON O_Sale1 (ClientId);
CREATE INDEX IX_O_Sale1_StoreId ON O_Sale1 (StoreId);
CREATE INDEX IX_O_Sale1_ExeManId ON O_Sale1 (ExeManId);

CREATE TABLE O_Sale1Detail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES O_Sale1 (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    Price DOUBLE PRECISION,
    TPrice DOUBLE PRECISION,
    TaxRate DOUBLE PRECISION,
    Discount DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    CPrice DOUBLE PRECISION,
    ReturnQty DOUBLE PRECISION,
    OrderBillNo {KEYTEXT(30)},
    OrderItemNo INTEGER,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_O_Sale1Detail_GoodsId ON O_Sale1Detail (GoodsId);
CREATE INDEX IX_O_Sale1Detail_OrderBillNo ON O_Sale1Detail (OrderBillNo);

CREATE TABLE O_Sale2 (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    ClientId INTEGER REFERENCES B_Client (ClientId),
    StoreId INTEGER REFERENCES B_Store (StoreId),
    PayTypeId INTEGER REFERENCES B_PayType (PayTypeID),
    BankId INTEGER REFERENCES B_Bank (BankID),
    CheckNo VARCHAR(40),
    ExeManId INTEGER REFERENCES B_Employ (EmployID),
    Memo VARCHAR(200),
    Amount DOUBLE PRECISION DEFAULT 0,
    Operator VARCHAR(40)
);
CREATE INDEX IX_O_Sale2_BillDate ON O_Sale2 (BillDate);
CREATE INDEX IX_O_Sale2_ClientId ON O_Sale2 (ClientId);
CREATE INDEX IX_O_Sale2_StoreId ON O_Sale2 (StoreId);
CREATE INDEX IX_O_Sale2_PayTypeId ON O_Sale2 (PayTypeId);
CREATE INDEX IX_O_Sale2_BankId ON O_Sale2 (BankId);
CREATE INDEX IX_O_Sale2_ExeManId ON O_Sale2 (ExeManId);

CREATE TABLE O_Sale2Detail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES O_Sale2 (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    Price DOUBLE PRECISION,
    TPrice DOUBLE PRECISION,
    TaxRate DOUBLE PRECISION,
    Discount DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    CPrice DOUBLE PRECISION,
    ReturnQty DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_O_Sale2Detail_GoodsId ON O_Sale2Detail (GoodsId);

CREATE TABLE O_SReturn (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    ClientId INTEGER REFERENCES B_Client (ClientId),
    StoreId INTEGER REFERENCES B_Store (StoreId),
    IsRCash INTEGER DEFAULT 0,
    PayTypeId INTEGER REFERENCES B_PayType (PayTypeID),
    BankId INTEGER REFERENCES B_Bank (BankID),
    CheckNo VARCHAR(40),
    ExeManId INTEGER REFERENCES B_Employ (EmployID),
    Memo VARCHAR(200),
    Amount DOUBLE PRECISION DEFAULT 0,
    Operator VARCHAR(40)
);
CREATE INDEX IX_O_SReturn_BillDate ON O_SReturn (BillDate);
CREATE INDEX IX_O_SReturn_ClientId ON O_SReturn (ClientId);
CREATE INDEX IX_O_SReturn_StoreId ON O_SReturn (StoreId);
CREATE INDEX IX_O_SReturn_PayTypeId ON O_SReturn (PayTypeId);
CREATE INDEX IX_O_SReturn_BankId ON O_SReturn (BankId);
CREATE INDEX IX_O_SReturn_ExeManId ON O_SReturn (ExeManId);

CREATE TABLE O_SReturnDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES O_SReturn (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    Price DOUBLE PRECISION,
    TPrice DOUBLE PRECISION,
    TaxRate DOUBLE PRECISION,
    Discount DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    CPrice DOUBLE PRECISION,
    SaleBillNo {KEYTEXT(30)},
    SaleItemNo INTEGER,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_O_SReturnDetail_GoodsId ON O_SReturnDetail (GoodsId);
CREATE INDEX IX_O_SReturnDetail_SaleBillNo ON O_SReturnDetail (SaleBillNo);

CREATE TABLE O_Charge (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    ClientId INTEGER REFERENCES B_Client (ClientId),
    ChargeStyle VARCHAR(20),
    PayTypeId INTEGER REFERENCES B_PayType (PayTypeID),
    BankId INTEGER REFERENCES B_Bank (BankID),
    CheckNo VARCHAR(40),
    Amount DOUBLE PRECISION DEFAULT 0,
    ExeManId INTEGER REFERENCES B_Employ (EmployID),
    Memo VARCHAR(200),
    Operator VARCHAR(40)
);
CREATE INDEX IX_O_Charge_BillDate ON O_Charge (BillDate);
CREATE INDEX IX_O_Charge_ClientId ON O_Charge (ClientId);
CREATE INDEX IX_O_Charge_PayTypeId ON O_Charge (PayTypeId);
CREATE INDEX IX_O_Charge_BankId ON O_Charge (BankId);
CREATE INDEX IX_O_Charge_ExeManId ON O_Charge (ExeManId);

CREATE TABLE O_ChargeDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES O_Charge (BillNo),
    ItemNo INTEGER NOT NULL,
    RBillNo {KEYTEXT(30)},
    Amount DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_O_ChargeDetail_RBillNo ON O_ChargeDetail (RBillNo);

CREATE TABLE O_ClientBuy (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    ClientID INTEGER NOT NULL REFERENCES B_Client (ClientId),
    DealerID INTEGER REFERENCES B_Client (ClientId),
    BuyDate DATE,
    Amount DOUBLE PRECISION DEFAULT 0,
    Memo VARCHAR(200),
    Operator VARCHAR(40)
);
CREATE INDEX IX_O_ClientBuy_BillDate ON O_ClientBuy (BillDate);
CREATE INDEX IX_O_ClientBuy_ClientID ON O_ClientBuy (ClientID);
CREATE INDEX IX_O_ClientBuy_DealerID ON O_ClientBuy (DealerID);

CREATE TABLE O_ClientBuyDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES O_ClientBuy (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    SerialNo VARCHAR(60),
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_O_ClientBuyDetail_GoodsId ON O_ClientBuyDetail (GoodsId);

-- ---------------------------------------------------------------- stock and production

CREATE TABLE D_Move (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    OutStoreId INTEGER REFERENCES B_Store (StoreId),
    InStoreId INTEGER REFERENCES B_Store (StoreId),
    EmployID INTEGER REFERENCES B_Employ (EmployID),
    Amount DOUBLE PRECISION DEFAULT 0,
    Memo VARCHAR(200),
    Operator VARCHAR(40)
);
CREATE INDEX IX_D_Move_BillDate ON D_Move (BillDate);
CREATE INDEX IX_D_Move_OutStoreId ON D_Move (OutStoreId);
CREATE INDEX IX_D_Move_InStoreId ON D_Move (InStoreId);
CREATE INDEX IX_D_Move_EmployID ON D_Move (EmployID);

CREATE TABLE D_MoveDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES D_Move (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    CPrice DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_D_MoveDetail_GoodsId ON D_MoveDetail (GoodsId);

CREATE TABLE D_Check (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    StoreId INTEGER REFERENCES B_Store (StoreId),
    TypeCode {KEYTEXT(15)},
    Amount DOUBLE PRECISION DEFAULT 0,
    IsFinish INTEGER,
    EmployID INTEGER REFERENCES B_Employ (EmployID),
    Memo VARCHAR(200),
    Operator VARCHAR(40)
);
CREATE INDEX IX_D_Check_BillDate ON D_Check (BillDate);
CREATE INDEX IX_D_Check_StoreId ON D_Check (StoreId);
CREATE INDEX IX_D_Check_EmployID ON D_Check (EmployID);

CREATE TABLE D_CheckDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES D_Check (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    AccountQty DOUBLE PRECISION,
    RealQty DOUBLE PRECISION,
    Quantity DOUBLE PRECISION,
    CPrice DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    SPrice1 DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_D_CheckDetail_GoodsId ON D_CheckDetail (GoodsId);

CREATE TABLE D_Combine (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    StoreId INTEGER REFERENCES B_Store (StoreId),
    GoodsId INTEGER REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    Price DOUBLE PRECISION,
    Amount DOUBLE PRECISION DEFAULT 0,
    IsCombine INTEGER DEFAULT 1,
    EmployID INTEGER REFERENCES B_Employ (EmployID),
    Memo VARCHAR(200),
    Operator VARCHAR(40)
);
CREATE INDEX IX_D_Combine_BillDate ON D_Combine (BillDate);
CREATE INDEX IX_D_Combine_StoreId ON D_Combine (StoreId);
CREATE INDEX IX_D_Combine_GoodsId ON D_Combine (GoodsId);
CREATE INDEX IX_D_Combine_EmployID ON D_Combine (EmployID);

CREATE TABLE D_CombineDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES D_Combine (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    Price DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_D_CombineDetail_GoodsId ON D_CombineDetail (GoodsId);

CREATE TABLE D_InOut (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    TypeID INTEGER REFERENCES B_SIOType (TypeID),
    IsIn INTEGER,
    StoreId INTEGER REFERENCES B_Store (StoreId),
    EmployID INTEGER REFERENCES B_Employ (EmployID),
    RSUnit VARCHAR(100),
    Amount DOUBLE PRECISION DEFAULT 0,
    Memo VARCHAR(200),
    Operator VARCHAR(40)
);
CREATE INDEX IX_D_InOut_BillDate ON D_InOut (BillDate);
CREATE INDEX IX_D_InOut_TypeID ON D_InOut (TypeID);
CREATE INDEX IX_D_InOut_StoreId ON D_InOut (StoreId);
CREATE INDEX IX_D_InOut_EmployID ON D_InOut (EmployID);

CREATE TABLE D_InOutDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES D_InOut (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    Price DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_D_InOutDetail_GoodsId ON D_InOutDetail (GoodsId);

CREATE TABLE D_MMaterial (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    SelfCode VARCHAR(40),
    GoodsId INTEGER REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    IsFix INTEGER DEFAULT 0,
    EmployID INTEGER REFERENCES B_Employ (EmployID),
    Amount DOUBLE PRECISION DEFAULT 0,
    Memo VARCHAR(200),
    Operator VARCHAR(40)
);
CREATE INDEX IX_D_MMaterial_BillDate ON D_MMaterial (BillDate);
CREATE INDEX IX_D_MMaterial_GoodsId ON D_MMaterial (GoodsId);
CREATE INDEX IX_D_MMaterial_EmployID ON D_MMaterial (EmployID);

CREATE TABLE D_MMaterialDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES D_MMaterial (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_D_MMaterialDetail_GoodsId ON D_MMaterialDetail (GoodsId);

CREATE TABLE D_PPlan (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    SelfCode VARCHAR(40),
    EmployID INTEGER REFERENCES B_Employ (EmployID),
    Amount DOUBLE PRECISION DEFAULT 0,
    Memo VARCHAR(200),
    Operator VARCHAR(40)
);
CREATE INDEX IX_D_PPlan_BillDate ON D_PPlan (BillDate);
CREATE INDEX IX_D_PPlan_EmployID ON D_PPlan (EmployID);

CREATE TABLE D_PPlanDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES D_PPlan (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    CPrice DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_D_PPlanDetail_GoodsId ON D_PPlanDetail (GoodsId);

CREATE TABLE D_DrawItem (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    StoreId INTEGER REFERENCES B_Store (StoreId),
    DptId INTEGER REFERENCES B_Department (DptId),
    EmployId INTEGER REFERENCES B_Employ (EmployID),
    Amount DOUBLE PRECISION DEFAULT 0,
    Memo VARCHAR(200),
    Operator VARCHAR(40)
);
CREATE INDEX IX_D_DrawItem_BillDate ON D_DrawItem (BillDate);
CREATE INDEX IX_D_DrawItem_StoreId ON D_DrawItem (StoreId);
CREATE INDEX IX_D_DrawItem_DptId ON D_DrawItem (DptId);
CREATE INDEX IX_D_DrawItem_EmployId ON D_DrawItem (EmployId);

CREATE TABLE D_DrawDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES D_DrawItem (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    CPrice DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_D_DrawDetail_GoodsId ON D_DrawDetail (GoodsId);

-- ---------------------------------------------------------------- cash and bank

CREATE TABLE C_Expense (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    PayTypeID INTEGER REFERENCES B_PayType (PayTypeID),
    BankId INTEGER REFERENCES B_Bank (BankID),
    CheckNo VARCHAR(40),
    Amount DOUBLE PRECISION DEFAULT 0,
    EmployID INTEGER REFERENCES B_Employ (EmployID),
    Memo VARCHAR(200),
    Operator VARCHAR(40)
);
CREATE INDEX IX_C_Expense_BillDate ON C_Expense (BillDate);
CREATE INDEX IX_C_Expense_PayTypeID ON C_Expense (PayTypeID);
CREATE INDEX IX_C_Expense_BankId ON C_Expense (BankId);
CREATE INDEX IX_C_Expense_EmployID ON C_Expense (EmployID);

CREATE TABLE C_ExpenseDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES C_Expense (BillNo),
    ItemNo INTEGER NOT NULL,
    IETypeCode {KEYTEXT(15)},
    Amount DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_C_ExpenseDetail_IETypeCode ON C_ExpenseDetail (IETypeCode);

CREATE TABLE C_Income (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    PayTypeID INTEGER REFERENCES B_PayType (PayTypeID),
    BankId INTEGER REFERENCES B_Bank (BankID),
    CheckNo VARCHAR(40),
    Amount DOUBLE PRECISION DEFAULT 0,
    EmployID INTEGER REFERENCES B_Employ (EmployID),
    Memo VARCHAR(200),
    Operator VARCHAR(40)
);
CREATE INDEX IX_C_Income_BillDate ON C_Income (BillDate);
CREATE INDEX IX_C_Income_PayTypeID ON C_Income (PayTypeID);
CREATE INDEX IX_C_Income_BankId ON C_Income (BankId);
CREATE INDEX IX_C_Income_EmployID ON C_Income (EmployID);

CREATE TABLE C_IncomeDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES C_Income (BillNo),
    ItemNo INTEGER NOT NULL,
    IETypeCode {KEYTEXT(15)},
    Amount DOUBLE PRECISION,
    Memo VARCHAR(200),
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_C_IncomeDetail_IETypeCode ON C_IncomeDetail (IETypeCode);

CREATE TABLE C_BankInOut (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    OutBankId INTEGER REFERENCES B_Bank (BankID),
    InBankId INTEGER REFERENCES B_Bank (BankID),
    Amount DOUBLE PRECISION DEFAULT 0,
    CheckNo VARCHAR(40),
    EmployID INTEGER REFERENCES B_Employ (EmployID),
    Memo VARCHAR(200),
    Operator VARCHAR(40)
);
CREATE INDEX IX_C_BankInOut_BillDate ON C_BankInOut (BillDate);
CREATE INDEX IX_C_BankInOut_OutBankId ON C_BankInOut (OutBankId);
CREATE INDEX IX_C_BankInOut_InBankId ON C_BankInOut (InBankId);
CREATE INDEX IX_C_BankInOut_EmployID ON C_BankInOut (EmployID);

-- ---------------------------------------------------------------- point of sale and VIP cards

CREATE TABLE PosMachine (
    PosMachineId INTEGER NOT NULL PRIMARY KEY,
    MachineCode {KEYTEXT(20)} NOT NULL UNIQUE,
    MachineName VARCHAR(60) NOT NULL,
    Memo VARCHAR(200)
);

CREATE TABLE PosClassNo (
    ClassId INTEGER NOT NULL PRIMARY KEY,
    ClassCode {KEYTEXT(20)} NOT NULL UNIQUE,
    ClassName VARCHAR(60) NOT NULL
);

CREATE TABLE PosOperator (
    OperatorId INTEGER NOT NULL PRIMARY KEY,
    Code {KEYTEXT(20)} NOT NULL UNIQUE,
    Name VARCHAR(40) NOT NULL,
    Password VARCHAR(60) NOT NULL,
    SysManager INTEGER DEFAULT 0
);

CREATE TABLE PosOperatorRight (
    OperatorId INTEGER NOT NULL REFERENCES PosOperator (OperatorId) ON DELETE CASCADE,
    RightId INTEGER NOT NULL,
    PRIMARY KEY (OperatorId, RightId)
);

CREATE TABLE PosOptions (
    OptionName {KEYTEXT(40)} NOT NULL PRIMARY KEY,
    OptionValue VARCHAR(200)
);

CREATE TABLE B_VIPCards (
    CardId INTEGER NOT NULL PRIMARY KEY,
    CardNo {KEYTEXT(40)} NOT NULL UNIQUE,
    CardType VARCHAR(20) NOT NULL,
    DiscountType VARCHAR(20) NOT NULL,
    HandOutDate DATE,
    ValidDate DATE,
    HolderName VARCHAR(40),
    HolderId VARCHAR(40),
    Discount DOUBLE PRECISION,
    Amount DOUBLE PRECISION DEFAULT 0,
    CardState VARCHAR(10) DEFAULT '有效',
    Password VARCHAR(60) DEFAULT '',
    Point DOUBLE PRECISION DEFAULT 0,
    TotalAmount DOUBLE PRECISION DEFAULT 0,
    Memo VARCHAR(200)
);

CREATE TABLE B_AutoDiscount (
    DiscountId INTEGER NOT NULL PRIMARY KEY,
    DownAmount DOUBLE PRECISION NOT NULL,
    UpAmount DOUBLE PRECISION NOT NULL,
    Discount DOUBLE PRECISION NOT NULL
);

CREATE TABLE PosVIPSaving (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate DATE NOT NULL,
    CardId INTEGER NOT NULL REFERENCES B_VIPCards (CardId),
    Amount DOUBLE PRECISION NOT NULL,
    EmployID INTEGER REFERENCES B_Employ (EmployID),
    Operator VARCHAR(40),
    Memo VARCHAR(200)
);
CREATE INDEX IX_PosVIPSaving_BillDate ON PosVIPSaving (BillDate);
CREATE INDEX IX_PosVIPSaving_CardId ON PosVIPSaving (CardId);
CREATE INDEX IX_PosVIPSaving_EmployID ON PosVIPSaving (EmployID);

-- A till sale as the front-desk program records it; the cash, bank-card and stored-value parts of
-- the payment are CardAmount1 to CardAmount3.
CREATE TABLE PosBill (
    BillNo {KEYTEXT(30)} NOT NULL PRIMARY KEY,
    BillDate TIMESTAMP NOT NULL,
    StoreId INTEGER REFERENCES B_Store (StoreId),
    ExeManId INTEGER REFERENCES B_Employ (EmployID),
    PosMachineId INTEGER REFERENCES PosMachine (PosMachineId),
    ClassId INTEGER REFERENCES PosClassNo (ClassId),
    OperatorId INTEGER REFERENCES PosOperator (OperatorId),
    CardId INTEGER REFERENCES B_VIPCards (CardId),
    Amount DOUBLE PRECISION DEFAULT 0,
    RealAmount DOUBLE PRECISION DEFAULT 0,
    OAmount DOUBLE PRECISION DEFAULT 0,
    CardAmount1 DOUBLE PRECISION DEFAULT 0,
    CardAmount2 DOUBLE PRECISION DEFAULT 0,
    CardAmount3 DOUBLE PRECISION DEFAULT 0,
    Point DOUBLE PRECISION DEFAULT 0,
    IsCloseOff INTEGER DEFAULT 0,
    Memo VARCHAR(200)
);
CREATE INDEX IX_PosBill_BillDate ON PosBill (BillDate);
CREATE INDEX IX_PosBill_StoreId ON PosBill (StoreId);
CREATE INDEX IX_PosBill_ExeManId ON PosBill (ExeManId);
CREATE INDEX IX_PosBill_PosMachineId ON PosBill (PosMachineId);
CREATE INDEX IX_PosBill_ClassId ON PosBill (ClassId);
CREATE INDEX IX_PosBill_OperatorId ON PosBill (OperatorId);
CREATE INDEX IX_PosBill_CardId ON PosBill (CardId);

CREATE TABLE PosDetail (
    BillNo {KEYTEXT(30)} NOT NULL REFERENCES PosBill (BillNo),
    ItemNo INTEGER NOT NULL,
    GoodsId INTEGER NOT NULL REFERENCES B_Goods (GoodsId),
    Quantity DOUBLE PRECISION,
    Price DOUBLE PRECISION,
    Discount DOUBLE PRECISION,
    Amount DOUBLE PRECISION,
    PRIMARY KEY (BillNo, ItemNo)
);
CREATE INDEX IX_PosDetail_GoodsId ON PosDetail (GoodsId);
