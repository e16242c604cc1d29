/*
 * Gives the Chinese labels of band kinds and builds a band's designer caption from its kind and
 * name, plus the data source for master data or the group expression for group bands.
 */
#include "BandNames.h"

namespace jxc::printing {

QString bandKindName(BandKind kind) {
    switch (kind) {
    case BandKind::ReportTitle:
        return QStringLiteral("报表标题");
    case BandKind::PageHeader:
        return QStringLiteral("页眉");
    case BandKind::ColumnHeader:
        return QStringLiteral("列头");
    case BandKind::MasterData:
        return QStringLiteral("主数据");
    case BandKind::GroupHeader:
        return QStringLiteral("分组头");
    case BandKind::GroupFooter:
        return QStringLiteral("分组尾");
    case BandKind::ColumnFooter:
        return QStringLiteral("列尾");
    case BandKind::PageFooter:
        return QStringLiteral("页脚");
    case BandKind::Summary:
        // Summary leaves the switch, so a value outside the enum also gets a name rather than
        // falling off the end.
        break;
    }
    return QStringLiteral("汇总");
}

QList<BandKind> allBandKinds() {
    // Listed in page order rather than declaration order: the group header and footer sit around
    // master data, and the summary comes before the page footer.
    return {BandKind::ReportTitle,  BandKind::PageHeader, BandKind::ColumnHeader,
            BandKind::GroupHeader,  BandKind::MasterData, BandKind::GroupFooter,
            BandKind::ColumnFooter, BandKind::Summary,    BandKind::PageFooter};
}

QString bandCaption(const Band& band) {
    QString caption = bandKindName(band.kind);
    if (!band.name.isEmpty()) caption += QStringLiteral("  %1").arg(band.name);
    if (band.kind == BandKind::MasterData)
        caption += QStringLiteral("  数据源：%1")
                       .arg(band.dataSource.isEmpty() ? QStringLiteral("（默认）") : band.dataSource);
    if (band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter)
        caption += QStringLiteral("  分组条件：%1").arg(band.groupExpression);
    return caption;
}

} // namespace jxc::printing
