-- @table S_ModuleGroup
-- @upgrade replace
-- Groups of modules as the rights editor offers them, one per menu area; bill lists and the
-- pseudo-modules that guard details of forms have groups of their own.
INSERT INTO S_ModuleGroup (MGroupCode, MGroupName) VALUES ('01', '系统维护');
INSERT INTO S_ModuleGroup (MGroupCode, MGroupName) VALUES ('02', '基本资料');
INSERT INTO S_ModuleGroup (MGroupCode, MGroupName) VALUES ('03', '进货管理');
INSERT INTO S_ModuleGroup (MGroupCode, MGroupName) VALUES ('04', '销售管理');
INSERT INTO S_ModuleGroup (MGroupCode, MGroupName) VALUES ('05', '生产管理');
INSERT INTO S_ModuleGroup (MGroupCode, MGroupName) VALUES ('06', '库存管理');
INSERT INTO S_ModuleGroup (MGroupCode, MGroupName) VALUES ('07', '现金银行');
INSERT INTO S_ModuleGroup (MGroupCode, MGroupName) VALUES ('08', '财务管理');
INSERT INTO S_ModuleGroup (MGroupCode, MGroupName) VALUES ('09', 'POS收银管理');
INSERT INTO S_ModuleGroup (MGroupCode, MGroupName) VALUES ('10', '经营分析');
INSERT INTO S_ModuleGroup (MGroupCode, MGroupName) VALUES ('11', '单据列表');
INSERT INTO S_ModuleGroup (MGroupCode, MGroupName) VALUES ('12', '特殊权限');
