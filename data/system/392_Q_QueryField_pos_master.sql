-- @table Q_QueryField
-- @upgrade add
-- The fields of the VIP card and spending-band lists' catalogues, deleted and written again.
DELETE FROM Q_QueryField WHERE QueryCode IN ('frmVIPCards', 'frmAutoDiscount');
INSERT INTO Q_QueryField (QueryCode, ItemNo, CName, EName, TableName, DType, RType, IsBase) VALUES
    ('frmVIPCards', 1, '会员卡号', 'CardNo', 'a', 1, 1, 0),
    ('frmVIPCards', 2, '会员卡类型', 'CardType', 'a', 1, 1, 0),
    ('frmVIPCards', 3, '优惠方式', 'DiscountType', 'a', 1, 1, 0),
    ('frmVIPCards', 4, '持卡人姓名', 'HolderName', 'a', 1, 1, 0),
    ('frmVIPCards', 5, '证件号码', 'HolderId', 'a', 1, 1, 0),
    ('frmVIPCards', 6, '发卡日期', 'HandOutDate', 'a', 3, 2, 0),
    ('frmVIPCards', 7, '有效日期', 'ValidDate', 'a', 3, 2, 0),
    ('frmVIPCards', 8, '卡内余额', 'Amount', 'a', 2, 1, 0),
    ('frmVIPCards', 9, '状态', 'CardState', 'a', 1, 1, 0),
    ('frmAutoDiscount', 1, '消费下限', 'DownAmount', 'a', 2, 1, 0),
    ('frmAutoDiscount', 2, '消费上限', 'UpAmount', 'a', 2, 1, 0),
    ('frmAutoDiscount', 3, '折扣率', 'Discount', 'a', 2, 1, 0);
