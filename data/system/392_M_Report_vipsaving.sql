-- The standard print template of the top-up of stored-value cards, as the bill makes it
-- (DefaultTemplates::bill over its template description); a test regenerates it and compares.
-- @table M_Report
-- @upgrade add
INSERT INTO M_Report (ModuleId, RptName, RptData)
VALUES ('frmVIPSaving', '标准样式', {TEXT_BYTES:'{
    "bands": [
        {
            "dataSource": "",
            "groupExpression": "",
            "height": 39,
            "kind": "pageHeader",
            "name": "billHead",
            "objects": [
                {
                    "barcodeType": "code128",
                    "color": "#000000",
                    "displayFormat": "",
                    "fillColor": "",
                    "font": {
                        "bold": true,
                        "family": "Noto Sans CJK SC",
                        "italic": false,
                        "size": 14,
                        "underline": false
                    },
                    "frame": {
                        "bottom": false,
                        "color": "#000000",
                        "left": false,
                        "right": false,
                        "top": false,
                        "width": 0.2
                    },
                    "hAlign": "center",
                    "height": 8,
                    "imageData": "",
                    "kind": "text",
                    "lineWidth": 0.2,
                    "name": "corpName",
                    "showText": true,
                    "text": "[Company.CorpName]",
                    "vAlign": "middle",
                    "width": 190,
                    "wordWrap": false,
                    "x": 0,
                    "y": 0
                },
                {
                    "barcodeType": "code128",
                    "color": "#000000",
                    "displayFormat": "",
                    "fillColor": "",
                    "font": {
                        "bold": false,
                        "family": "Noto Sans CJK SC",
                        "italic": false,
                        "size": 9,
                        "underline": false
                    },
                    "frame": {
                        "bottom": false,
                        "color": "#000000",
                        "left": false,
                        "right": false,
                        "top": false,
                        "width": 0.2
                    },
                    "hAlign": "center",
                    "height": 5,
                    "imageData": "",
                    "kind": "text",
                    "lineWidth": 0.2,
                    "name": "corpContact",
                    "showText": true,
                    "text": "地址：[Company.Address]　电话：[Company.Tel]",
                    "vAlign": "middle",
                    "width": 190,
                    "wordWrap": false,
                    "x": 0,
                    "y": 8
                },
                {
                    "barcodeType": "code128",
                    "color": "#000000",
                    "displayFormat": "",
                    "fillColor": "",
                    "font": {
                        "bold": true,
                        "family": "Noto Sans CJK SC",
                        "italic": false,
                        "size": 16,
                        "underline": true
                    },
                    "frame": {
                        "bottom": false,
                        "color": "#000000",
                        "left": false,
                        "right": false,
                        "top": false,
                        "width": 0.2
                    },
                    "hAlign": "center",
                    "height": 10,
                    "imageData": "",
                    "kind": "text",
                    "lineWidth": 0.2,
                    "name": "title",
                    "showText": true,
                    "text": "会员卡充值单",
                    "vAlign": "middle",
                    "width": 190,
                    "wordWrap": false,
                    "x": 0,
                    "y": 14
                },
                {
                    "barcodeType": "code128",
                    "color": "#000000",
                    "displayFormat": "",
                    "fillColor": "",
                    "font": {
                        "bold": false,
                        "family": "Noto Sans CJK SC",
                        "italic": false,
                        "size": 9,
                        "underline": false
                    },
                    "frame": {
                        "bottom": false,
                        "color": "#000000",
                        "left": false,
                        "right": false,
                        "top": false,
                        "width": 0.2
                    },
                    "hAlign": "left",
                    "height": 6,
                    "imageData": "",
                    "kind": "text",
                    "lineWidth": 0.2,
                    "name": "head_BillNo",
                    "showText": true,
                    "text": "单据编号：[Master.BillNo]",
                    "vAlign": "middle",
                    "width": 63.333333333333336,
                    "wordWrap": false,
                    "x": 0,
                    "y": 26
                },
                {
                    "barcodeType": "code128",
                    "color": "#000000",
                    "displayFormat": "yyyy-mm-dd",
                    "fillColor": "",
                    "font": {
                        "bold": false,
                        "family": "Noto Sans CJK SC",
                        "italic": false,
                        "size": 9,
                        "underline": false
                    },
                    "frame": {
                        "bottom": false,
                        "color": "#000000",
                        "left": false,
                        "right": false,
                        "top": false,
                        "width": 0.2
                    },
                    "hAlign": "left",
                    "height": 6,
                    "imageData": "",
                    "kind": "text",
                    "lineWidth": 0.2,
                    "name": "head_BillDate",
                    "showText": true,
                    "text": "开单日期：[Master.BillDate]",
                    "vAlign": "middle",
                    "width": 63.333333333333336,
                    "wordWrap": false,
                    "x": 63.333333333333336,
                    "y": 26
                },
                {
                    "barcodeType": "code128",
                    "color": "#000000",
                    "displayFormat": "",
                    "fillColor": "",
                    "font": {
                        "bold": false,
                        "family": "Noto Sans CJK SC",
                        "italic": false,
                        "size": 9,
                        "underline": false
                    },
                    "frame": {
                        "bottom": false,
                        "color": "#000000",
                        "left": false,
                        "right": false,
                        "top": false,
                        "width": 0.2
                    },
                    "hAlign": "left",
                    "height": 6,
                    "imageData": "",
                    "kind": "text",
                    "lineWidth": 0.2,
                    "name": "head_CardNo",
                    "showText": true,
                    "text": "会员卡号：[Master.CardNo]",
                    "vAlign": "middle",
                    "width": 63.333333333333336,
                    "wordWrap": false,
                    "x": 126.66666666666667,
                    "y": 26
                },
                {
                    "barcodeType": "code128",
                    "color": "#000000",
                    "displayFormat": "#,##0.00",
                    "fillColor": "",
                    "font": {
                        "bold": false,
                        "family": "Noto Sans CJK SC",
                        "italic": false,
                        "size": 9,
                        "underline": false
                    },
                    "frame": {
                        "bottom": false,
                        "color": "#000000",
                        "left": false,
                        "right": false,
                        "top": false,
                        "width": 0.2
                    },
                    "hAlign": "left",
                    "height": 6,
                    "imageData": "",
                    "kind": "text",
                    "lineWidth": 0.2,
                    "name": "head_Amount",
                    "showText": true,
                    "text": "充值金额：[Master.Amount]",
                    "vAlign": "middle",
                    "width": 63.333333333333336,
                    "wordWrap": false,
                    "x": 0,
                    "y": 32
                },
                {
                    "barcodeType": "code128",
                    "color": "#000000",
                    "displayFormat": "",
                    "fillColor": "",
                    "font": {
                        "bold": false,
                        "family": "Noto Sans CJK SC",
                        "italic": false,
                        "size": 9,
                        "underline": false
                    },
                    "frame": {
                        "bottom": false,
                        "color": "#000000",
                        "left": false,
                        "right": false,
                        "top": false,
                        "width": 0.2
                    },
                    "hAlign": "left",
                    "height": 6,
                    "imageData": "",
                    "kind": "text",
                    "lineWidth": 0.2,
                    "name": "head_EmployName",
                    "showText": true,
                    "text": "经手人：[Master.EmployName]",
                    "vAlign": "middle",
                    "width": 63.333333333333336,
                    "wordWrap": false,
                    "x": 63.333333333333336,
                    "y": 32
                },
                {
                    "barcodeType": "code128",
                    "color": "#000000",
                    "displayFormat": "",
                    "fillColor": "",
                    "font": {
                        "bold": false,
                        "family": "Noto Sans CJK SC",
                        "italic": false,
                        "size": 9,
                        "underline": false
                    },
                    "frame": {
                        "bottom": false,
                        "color": "#000000",
                        "left": false,
                        "right": false,
                        "top": false,
                        "width": 0.2
                    },
                    "hAlign": "left",
                    "height": 6,
                    "imageData": "",
                    "kind": "text",
                    "lineWidth": 0.2,
                    "name": "head_Memo",
                    "showText": true,
                    "text": "备注：[Master.Memo]",
                    "vAlign": "middle",
                    "width": 63.333333333333336,
                    "wordWrap": false,
                    "x": 126.66666666666667,
                    "y": 32
                }
            ],
            "printOnFirstPage": true
        },
        {
            "dataSource": "",
            "groupExpression": "",
            "height": 6,
            "kind": "columnHeader",
            "name": "columnHeader",
            "objects": [
            ],
            "printOnFirstPage": true
        },
        {
            "dataSource": "Detail",
            "groupExpression": "",
            "height": 6,
            "kind": "masterData",
            "name": "data",
            "objects": [
            ],
            "printOnFirstPage": true
        },
        {
            "dataSource": "",
            "groupExpression": "",
            "height": 7,
            "kind": "summary",
            "name": "summary",
            "objects": [
                {
                    "barcodeType": "code128",
                    "color": "#000000",
                    "displayFormat": "",
                    "fillColor": "",
                    "font": {
                        "bold": false,
                        "family": "Noto Sans CJK SC",
                        "italic": false,
                        "size": 9,
                        "underline": false
                    },
                    "frame": {
                        "bottom": false,
                        "color": "#000000",
                        "left": false,
                        "right": false,
                        "top": false,
                        "width": 0.2
                    },
                    "hAlign": "left",
                    "height": 6,
                    "imageData": "",
                    "kind": "text",
                    "lineWidth": 0.2,
                    "name": "operator",
                    "showText": true,
                    "text": "制单人：[Master.Operator]",
                    "vAlign": "middle",
                    "width": 95,
                    "wordWrap": false,
                    "x": 0,
                    "y": 1
                },
                {
                    "barcodeType": "code128",
                    "color": "#000000",
                    "displayFormat": "",
                    "fillColor": "",
                    "font": {
                        "bold": false,
                        "family": "Noto Sans CJK SC",
                        "italic": false,
                        "size": 9,
                        "underline": false
                    },
                    "frame": {
                        "bottom": false,
                        "color": "#000000",
                        "left": false,
                        "right": false,
                        "top": false,
                        "width": 0.2
                    },
                    "hAlign": "right",
                    "height": 6,
                    "imageData": "",
                    "kind": "text",
                    "lineWidth": 0.2,
                    "name": "printDate",
                    "showText": true,
                    "text": "打印日期：[DATE]",
                    "vAlign": "middle",
                    "width": 95,
                    "wordWrap": false,
                    "x": 95,
                    "y": 1
                }
            ],
            "printOnFirstPage": true
        },
        {
            "dataSource": "",
            "groupExpression": "",
            "height": 6,
            "kind": "pageFooter",
            "name": "pageFooter",
            "objects": [
                {
                    "barcodeType": "code128",
                    "color": "#000000",
                    "displayFormat": "",
                    "fillColor": "",
                    "font": {
                        "bold": false,
                        "family": "Noto Sans CJK SC",
                        "italic": false,
                        "size": 8,
                        "underline": false
                    },
                    "frame": {
                        "bottom": false,
                        "color": "#000000",
                        "left": false,
                        "right": false,
                        "top": false,
                        "width": 0.2
                    },
                    "hAlign": "center",
                    "height": 5,
                    "imageData": "",
                    "kind": "text",
                    "lineWidth": 0.2,
                    "name": "pageNo",
                    "showText": true,
                    "text": "第[PAGE#]页 共[TOTALPAGES]页",
                    "vAlign": "middle",
                    "width": 190,
                    "wordWrap": false,
                    "x": 0,
                    "y": 1
                }
            ],
            "printOnFirstPage": true
        }
    ],
    "format": "jxc-report",
    "name": "标准样式",
    "page": {
        "columnGap": 0,
        "columns": 1,
        "height": 297,
        "margins": {
            "bottom": 10,
            "left": 10,
            "right": 10,
            "top": 10
        },
        "orientation": "portrait",
        "paper": "A4",
        "rowGap": 0,
        "width": 210
    },
    "version": 1
}
'})
ON CONFLICT (ModuleId, RptName) DO NOTHING;
