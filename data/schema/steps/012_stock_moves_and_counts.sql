-- One stock count at a time per set: the check bill of the count in progress is the only one with
-- IsFinish -1, so a second desktop starting a count at the same moment fails on this index.
-- System data: the data-dictionary views, bill-list query fields and standard print templates of the
-- stock move and the check bill.
CREATE UNIQUE INDEX UX_D_Check_InProgress ON D_Check (IsFinish) WHERE IsFinish = -1;
