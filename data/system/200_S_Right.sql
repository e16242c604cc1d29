-- @table S_Right
-- @upgrade replace
-- The rights an operator can be granted on a module. A base right (IsBase 1) admits the operator to the
-- module; the others enable the form action named in Active. 001 to 006 serve the forms; 008 is the one
-- right of the pseudo-modules, granted on "QueryHisBill" to every operator when the operator is saved.
INSERT INTO S_Right (RightCode, RightName, IsBase, Active) VALUES ('001', '基本权限', 1, NULL);
INSERT INTO S_Right (RightCode, RightName, IsBase, Active) VALUES ('002', '新增', 0, 'acNew');
INSERT INTO S_Right (RightCode, RightName, IsBase, Active) VALUES ('003', '修改', 0, 'acEdit');
INSERT INTO S_Right (RightCode, RightName, IsBase, Active) VALUES ('004', '删除', 0, 'acDel');
INSERT INTO S_Right (RightCode, RightName, IsBase, Active) VALUES ('005', '冲红', 0, 'acMakeRed');
INSERT INTO S_Right (RightCode, RightName, IsBase, Active) VALUES ('006', '打印', 0, 'acPrint');
INSERT INTO S_Right (RightCode, RightName, IsBase, Active) VALUES ('008', '允许', 1, NULL);
