#include "AccountVersion.h"

#include "BasicQueries.h"
#include "Messages.h"
#include "TextLengthGuards.h"
#include "UnroundedMoney.h"
#include "ReferenceData.h"
#include "WorkingState.h"

#include <algorithm>
#include <cmath>

namespace jxc {

namespace {

constexpr double kEpsilon = 1e-9;

const QString kUpgradeFailed = QStringLiteral("升级帐套失败！失败原因：");

QString versionText(double v) {
    return QString::number(v, 'f', 2);
}

// The text and percentage shown as each stage of the in-place upgrade begins.
void reportStage(const ProgressFn& progress, UpgradeStage stage) {
    switch (stage) {
    case UpgradeStage::Structure:
        return reportProgress(progress, 10, QStringLiteral("正在更新数据库的结构..."));
    case UpgradeStage::Views:
        return reportProgress(progress, 40, QStringLiteral("正在更新数据库的视图..."));
    case UpgradeStage::SystemTables:
        return reportProgress(progress, 60, QStringLiteral("正在更新数据库的系统表..."));
    case UpgradeStage::Procedures:
        return reportProgress(progress, 90, QStringLiteral("正在更新数据库的存贮过程..."));
    }
}

} // namespace

int CheckAccountVersion(Connection& conn, const ProgressFn& progress, const AccountSchema& schema,
                        const MajorUpgradeFn& major, const QString& referenceFolder) {
    const double setVersion = schema.recordedVersion(conn);
    if (setVersion < 0) {
        ShowMsg(kUpgradeFailed + conn.lastError().description, MsgKind::Error);
        return kVersionCheckFailed;
    }
    const double programVersion = schema.latestVersion();
    if (setVersion > programVersion + kEpsilon) {
        ShowMsg(QStringLiteral("帐套的版本（%1）比本程序的版本（%2）新，不能使用该帐套。请先升级本程序。")
                    .arg(versionText(setVersion), versionText(programVersion)),
                MsgKind::Error);
        return kVersionCheckFailed;
    }
    double target = programVersion;
    if (!referenceFolder.isEmpty()) {
        ReferenceData reference(referenceFolder, schema);
        if (!reference.open()) {
            ShowMsg(reference.error(), MsgKind::Error);
            return kVersionCheckFailed;
        }
        // A reference written by a newer program cannot take a set past what this program builds.
        target = std::min(reference.version(), programVersion);
    }
    if (setVersion > target - kEpsilon) return kVersionContinue;

    if (!Ask(QStringLiteral(
            "系统发现该帐套的版本不是最新的，系统将升级该帐套。\n升级帐套之前要求：\n1、请确认没有任何工"
            "作站在使用该帐套。\n2、强烈建议先做数据备份。\n\n您现在就升级该帐套吗？")))
        return kVersionContinue;
    if (!IsSystemManager(conn, workingState().operatorCode)) {
        ShowMsg(QStringLiteral("您不是系统管理员,不能升级该帐套！"));
        return kVersionContinue;
    }
    // A set without a recorded version has no integer part to keep: it is brought up in place.
    if (setVersion >= 1 && std::trunc(setVersion + kEpsilon) < std::trunc(target + kEpsilon)) {
        if (major) return major(conn, setVersion, target);
        ShowMsg(kUpgradeFailed +
                    QStringLiteral("帐套的版本（%1）需要升级到新帐套（%2），本程序尚不能完成这种升级。")
                        .arg(versionText(setVersion), versionText(target)),
                MsgKind::Error);
        return kVersionCheckFailed;
    }
    const bool ok =
        schema.upgradeAccountSchema(conn, [&](UpgradeStage stage) { reportStage(progress, stage); });
    if (!ok) {
        ShowMsg(kUpgradeFailed + conn.lastError().description, MsgKind::Error);
        return kVersionCheckFailed;
    }
    reportProgress(progress, 100);
    // Texts stored before the set held them to their columns stay as they are; the user is told where.
    QList<OverLongText> overLong;
    if (findOverLongTexts(conn, overLong) && !overLong.isEmpty())
        ShowMsg(overLongTextsReport(overLong), MsgKind::Warning);
    // So are amounts saved between cents before they were kept in cents.
    QList<UnroundedBill> unrounded;
    if (findUnroundedBills(conn, unrounded) && !unrounded.isEmpty())
        ShowMsg(unroundedBillsReport(unrounded), MsgKind::Warning);
    return kVersionUpgraded;
}

} // namespace jxc
