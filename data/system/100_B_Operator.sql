-- @table B_Operator
-- @upgrade none
-- The system manager every new set starts with; an empty password text means no password.
INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) VALUES (1, '01', '系统管理员', '', 1);
