-- The cash-sale bills that a POS close-off makes are marked: they record sales whose stock the front
-- desk already moved and whose money it already took, so they move no stock or balance and cannot be
-- modified, deleted or reversed like a cash sale typed in. The POS bill views, the POS bill's standard
-- template and its list's query fields come with the system data of this step.
ALTER TABLE O_Sale2 ADD COLUMN IsPosCloseOff INTEGER DEFAULT 0;
-- The close-off looks for the POS bills not closed yet: few beside the years of closed ones.
CREATE INDEX IX_PosBill_Open ON PosBill (BillDate) WHERE IsCloseOff IS NULL OR IsCloseOff <> 1;
