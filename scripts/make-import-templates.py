#!/usr/bin/env python3
"""Writes the blank import templates under share/templates/: one workbook per
import (its Sheet1's first row names the columns the import reads, by
position) and the stocktaking count text file. The columns are those of
src/controls/ImportTemplates.cpp; tests/controls/tst_importtemplates checks
that the shipped files still match it. Run from the repository root."""
import os
import zipfile
from xml.sax.saxutils import escape

WORKBOOKS = {
    "moban.xlsx": ["商品名称", "商品编码", "货号", "规格", "商品大类", "商品小类", "辅助类别", "计量单位", "产地",
                   "零售价", "进价", "期初库存"],
    "kehu.xlsx": ["客户(单位)全称", "客户(单位)地址", "联系电话", "联系人", "应收(付)金额", "应收(付)到账"],
    "huiyuan.xlsx": ["会员编号", "持卡人", "联系电话", "地址", "积分", "消费金额", "充值金额"],
    "daoru.xlsx": ["商品编码,盘点数量"],
}
# One entry per line, no header line: a product code, a comma, the count.
TEXT = {"daoru.txt": "6901234567890,10\r\n"}

FIXED_TIME = (2024, 1, 1, 0, 0, 0)


def column_name(i):
    name = ""
    i += 1
    while i:
        i, r = divmod(i - 1, 26)
        name = chr(65 + r) + name
    return name


def parts(columns):
    strings = "".join(f"<si><t>{escape(c)}</t></si>" for c in columns)
    cells = "".join(f'<c r="{column_name(i)}1" t="s"><v>{i}</v></c>' for i in range(len(columns)))
    ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    return {
        "[Content_Types].xml":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
            '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
            '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
            '</Types>',
        "_rels/.rels":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{rel}/officeDocument" Target="xl/workbook.xml"/>'
            '</Relationships>',
        "xl/workbook.xml":
            f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><workbook {ns} xmlns:r="{rel}">'
            '<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{rel}/worksheet" Target="worksheets/sheet1.xml"/>'
            f'<Relationship Id="rId2" Type="{rel}/sharedStrings" Target="sharedStrings.xml"/>'
            f'<Relationship Id="rId3" Type="{rel}/styles" Target="styles.xml"/>'
            '</Relationships>',
        "xl/worksheets/sheet1.xml":
            f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet {ns}>'
            f'<sheetData><row r="1">{cells}</row></sheetData></worksheet>',
        "xl/sharedStrings.xml":
            f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            f'<sst {ns} count="{len(columns)}" uniqueCount="{len(columns)}">{strings}</sst>',
        "xl/styles.xml":
            f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><styleSheet {ns}>'
            '<fonts count="1"><font><sz val="11"/><name val="宋体"/></font></fonts>'
            '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
            '<borders count="1"><border/></borders>'
            '<cellStyleXfs count="1"><xf/></cellStyleXfs>'
            '<cellXfs count="1"><xf xfId="0"/></cellXfs></styleSheet>',
    }


def main():
    folder = os.path.join("share", "templates")
    os.makedirs(folder, exist_ok=True)
    for name, columns in WORKBOOKS.items():
        with zipfile.ZipFile(os.path.join(folder, name), "w", zipfile.ZIP_DEFLATED) as z:
            for part, text in parts(columns).items():
                z.writestr(zipfile.ZipInfo(part, FIXED_TIME), text.encode("utf-8"), zipfile.ZIP_DEFLATED)
    for name, text in TEXT.items():
        with open(os.path.join(folder, name), "w", encoding="ascii", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    main()
