// Keys and codes of master rows: the next key, the next numeric code of a width, grid-entry codes.
#include "MasterDataTest.h"

#include "masterdata/MasterCodes.h"

using namespace jxc;
using jxc::test::MasterDataTest;

// NextGridCode treats an all-digit code as a counter that keeps its zero padding: "00099" becomes
// "00100" and "000" becomes "001", while "9" grows to "10". A letter, a point, or an empty code
// ("A1", "12a", "1.5", "") is returned unchanged.
TEST(GridCode, NextCodeKeepsTheWidthOfAnIntegerAndRepeatsAnyOtherCode) {
    const QList<QPair<QString, QString>> cases = {{"00099", "00100"}, {"A1", "A1"},   {"9", "10"},
                                                  {"000", "001"},     {"12a", "12a"}, {"", ""},
                                                  {"1.5", "1.5"}};
    for (const auto& [remembered, next] : cases)
        EXPECT_EQ(NextGridCode(remembered), next) << remembered.toStdString();
}

class MasterCodesTest : public MasterDataTest {};
JXC_INSTANTIATE_BACKENDS(MasterCodesTest);

TEST_P(MasterCodesTest, NextNumericCodeCountsOnlyDigitCodesOfThatWidth) {
    EXPECT_EQ(NextNumericCode(*m_conn, "B_Client", "Code", 2), QString("01"));
    EXPECT_EQ(NextNumericCode(*m_conn, "B_Goods", "Code", 6), QString("000001"));
    int id = 0;
    // Only all-digit codes of the asked width count. For width 5, "00001" and "00007" give a
    // maximum of 7, so the next code is "00008"; "A0009", "0000x", "+0009", " 0009" and "0.009"
    // are ignored. Width 4 counts only "0012", and width 3 has no match, so it starts at "001".
    for (const QString code :
         {"00001", "00007", "A0009", "0000x", "123456", "0012", "+0009", " 0009", "0.009"})
        run("INSERT INTO B_Client (ClientId, Code, Name) VALUES (:id, :c, :n)",
            {{"id", ++id}, {"c", code}, {"n", QString("客户" + QString::number(id))}});
    EXPECT_EQ(NextNumericCode(*m_conn, "B_Client", "Code", 5), QString("00008"));
    EXPECT_EQ(NextNumericCode(*m_conn, "B_Client", "Code", 4), QString("0013"));
    EXPECT_EQ(NextNumericCode(*m_conn, "B_Client", "Code", 3), QString("001"));
    run("INSERT INTO B_Client (ClientId, Code, Name) VALUES (99, '99', 'x')");
    // "99" plus one needs three digits, and the result is not cut back to the asked width of 2.
    EXPECT_EQ(NextNumericCode(*m_conn, "B_Client", "Code", 2), QString("100"));
    // A table argument carrying extra SQL yields an empty code.
    EXPECT_TRUE(NextNumericCode(*m_conn, "B_Client; drop table B_Goods", "Code", 2).isEmpty());
}

TEST_P(MasterCodesTest, NextKeyValueIsTheLargestKeyPlusOne) {
    EXPECT_EQ(NextKeyValue(*m_conn, "B_Store", "StoreId"), 1);
    addStore(3, "01");
    addStore(7, "02");
    EXPECT_EQ(NextKeyValue(*m_conn, "B_Store", "StoreId"), 8);
    // An unknown table gives 0 rather than 1, and the failure stays readable from the connection.
    EXPECT_EQ(NextKeyValue(*m_conn, "B_NoSuchTable", "StoreId"), 0);
    EXPECT_TRUE(m_conn->lastError().isError());
}
