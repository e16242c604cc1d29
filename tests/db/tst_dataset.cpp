// The in-memory behaviour of DataSet: states, events, validation, filters, sort, search, bookmarks,
// calculated fields and persistence.
#include "db/DataSet.h"
#include "db/FieldCompare.h"
#include "db/FieldFormat.h"
#include "db/FilterExpression.h"
#include "db/SqlFunctions.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

struct GoodsRow {
    int id;
    const char* code;
    const char* name;
    double qty;
    int used;
};

// A buffer of goods rows built the way forms build theirs: fields first, then open() empty.
class InMemoryDataSet : public ::testing::Test {
protected:
    // Declares six fields, then opens the set empty, then appends five rows in the read order 3,
    // 1, 4, 2, 5. The codes A01 and a01 differ only in case and two rows have zero quantity, so
    // filters, sorts and locates meet both ties and case. The BillDate column is left null on
    // every row, and SetUp ends on the first row, id 3, which most tests take as current.
    void SetUp() override {
        ds.addField("GoodsId", FieldType::Integer);
        ds.addField("Code", FieldType::String, 20);
        ds.addField("Name", FieldType::String, 40);
        ds.addField("Quantity", FieldType::Float);
        ds.addField("IsUsed", FieldType::Integer);
        ds.addField("BillDate", FieldType::Date);
        ASSERT_TRUE(ds.open());
        const GoodsRow rows[] = {{3, "b02", "螺丝", 10, 1},
                                 {1, "A01", "Bolt", 0, 1},
                                 {4, "a01", "Nut", 5, 0},
                                 {2, "c03", "螺母", 0, 1},
                                 {5, "B01", "Washer", 7, 1}};
        for (const auto& r : rows)
            append(r);
        ASSERT_TRUE(ds.First());
    }
    // Each setter works only because Append has put the set into its insert state; if Post is
    // refused, the set's errorText is printed with the failure.
    void append(const GoodsRow& r) {
        ASSERT_TRUE(ds.Append());
        ds.FieldByName("GoodsId").setAsInteger(r.id);
        ds.FieldByName("Code").setAsString(QString::fromUtf8(r.code));
        ds.FieldByName("Name").setAsString(QString::fromUtf8(r.name));
        ds.FieldByName("Quantity").setAsFloat(r.qty);
        ds.FieldByName("IsUsed").setAsInteger(r.used);
        ASSERT_TRUE(ds.Post()) << ds.errorText().toStdString();
    }
    // Collects GoodsId for every visible row in the current sort and filter order, then returns to
    // the saved bookmark so the caller's current row is unchanged. The lowercase name works
    // because field lookups ignore case.
    std::vector<int> ids() {
        std::vector<int> out;
        const Bookmark b = ds.GetBookmark();
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(int(ds.FieldByName("goodsid").AsInteger()));
        ds.GotoBookmark(b);
        return out;
    }
    DataSet ds;
};

} // namespace

TEST_F(InMemoryDataSet, NavigationEdgesAndStates) {
    EXPECT_EQ(ds.RecordCount(), 5);
    // At the first row Bof is true and Prior still returns true while staying on row 1, so Prior
    // at the start is not reported as a failure.
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_TRUE(ds.Prior());
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);
    // Last sets Eof even though the row it lands on is valid (RecNo 5), so a loop on !Eof stops
    // after the fifth row and visits exactly five.
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 5);
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 5) << "Next at the end stays on the last row";
    int visited = 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        ++visited;
    EXPECT_EQ(visited, 5);

    ds.First();
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    // Browse state refuses writes: setAsString returns false rather than switching into Edit.
    EXPECT_FALSE(ds.FieldByName("Code").setAsString("x")) << "writes need the edit state";
    ASSERT_TRUE(ds.Edit());
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    ds.FieldByName("Code").setAsString("changed");
    // OldValue keeps the value from before the edit, "b02", and Cancel restores it.
    EXPECT_EQ(ds.FieldByName("Code").OldValue().toString(), "b02");
    ASSERT_TRUE(ds.Cancel());
    EXPECT_EQ(ds.FieldByName("Code").AsString(), "b02");
    EXPECT_EQ(ds.State(), DataSetState::Browse);

    // Insert goes before the current row; a cancelled insert leaves no trace and returns.
    ds.setRecNo(3);
    // With row 3 (id 4) current, Insert puts the blank row at position 3 and pushes id 4 down;
    // Cancel removes it and id 4 is current again.
    ASSERT_TRUE(ds.Insert());
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_TRUE(ds.FieldByName("GoodsId").IsNull());
    ds.Cancel();
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.FieldByName("GoodsId").AsInteger(), 4);

    // Scrolling away posts an edited row, and drops an untouched new one.
    ds.Edit();
    ds.FieldByName("Quantity").setAsFloat(99);
    // Next while editing posts first, so the set is back in Browse and the 99 stays on id 4.
    ds.Next();
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    ds.Prior();
    EXPECT_DOUBLE_EQ(ds.FieldByName("Quantity").AsFloat(), 99);
    // An appended row with no values is dropped when First scrolls away, so the count stays 5.
    ds.Append();
    ds.First();
    EXPECT_EQ(ds.RecordCount(), 5);

    ds.setRecNo(2);
    // Row 2 is id 1; after it goes the rows read 3, 4, 2, 5 and id 4 takes position 2. Deleting
    // the last row, id 5, then leaves id 2 as last and current.
    ASSERT_TRUE(ds.Delete());
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(ds.FieldByName("GoodsId").AsInteger(), 4) << "the next row becomes current";
    ds.Last();
    ds.Delete();
    EXPECT_EQ(ds.FieldByName("GoodsId").AsInteger(), 2) << "deleting the last row moves to the new last";
}

TEST_F(InMemoryDataSet, EventsFireInOrderAndCanRefuse) {
    std::vector<std::string> log;
    // rec builds a handler that logs the given name; log is captured by reference, so every
    // handler writes to the same vector.
    auto rec = [&log](const char* name) { return [&log, name](DataSet&) { log.push_back(name); }; };
    ds.BeforeScroll.attach(rec("BeforeScroll"));
    ds.AfterScroll.attach(rec("AfterScroll"));
    ds.BeforePost.attach(rec("BeforePost"));
    ds.AfterPost.attach(rec("AfterPost"));
    ds.AfterInsert.attach(rec("AfterInsert"));
    ds.Next();
    EXPECT_EQ(log, (std::vector<std::string>{"BeforeScroll", "AfterScroll"}));
    log.clear();
    ds.Edit();
    ds.FieldByName("Name").setAsString("x");
    ds.Next(); // implicit post
    // A post forced by a scroll runs both post events before BeforeScroll.
    EXPECT_EQ(log, (std::vector<std::string>{"BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}));
    log.clear();
    ds.Append();
    // Append counts as a scroll, with AfterInsert falling between the two scroll events.
    EXPECT_EQ(log, (std::vector<std::string>{"BeforeScroll", "AfterInsert", "AfterScroll"}));
    ds.Cancel();

    // A BeforePost that refuses keeps the row in edit state with its values.
    const auto refuse = ds.BeforePost.attach([](DataSet& d) {
        if (d.FieldByName("Code").AsString().isEmpty()) d.abort("编号不能为空");
    });
    ds.Edit();
    ds.FieldByName("Code").Clear();
    EXPECT_FALSE(ds.Post());
    EXPECT_EQ(ds.errorText(), "编号不能为空");
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    // Next must post first, and because the post is refused the scroll is refused too and the set
    // stays in Edit.
    EXPECT_FALSE(ds.Next()) << "a refused post also stops the scroll";
    ds.FieldByName("Code").setAsString("ok");
    EXPECT_TRUE(ds.Post());
    // attach returns an id, and detach with it removes just that handler, so later posts are no
    // longer refused.
    ds.BeforePost.detach(refuse);

    // A refused scroll stays where it was.
    const int here = ds.RecNo();
    // abort without text in BeforeScroll cancels the move: First returns false and RecNo is
    // unchanged.
    const auto stay = ds.BeforeScroll.attach([](DataSet& d) { d.abort(); });
    EXPECT_FALSE(ds.First());
    EXPECT_EQ(ds.RecNo(), here);
    ds.BeforeScroll.detach(stay);
    EXPECT_TRUE(ds.First());
}

TEST_F(InMemoryDataSet, HandlerDetachingItselfDuringItsRunIsNotCalledAgain) {
    Field& qty = ds.FieldByName("Quantity");
    int calls = 0;
    int other = 0;
    DataSetEvent<Field&>::Id self = 0;
    // self is captured by reference, so by the time the handler runs it holds the id that attach
    // returned.
    self = qty.OnChange.attach([&](Field& f) {
        ++calls;
        f.OnChange.detach(self);
        // Trace: writing 3 runs this handler, which detaches itself and writes 6. That nested
        // write calls only the second handler; back in the outer run the second handler runs
        // again, so other ends at 2 and calls at 1.
        f.setAsFloat(f.AsFloat() * 2); // writes the same field: must not come back here
    });
    qty.OnChange.attach([&](Field&) { ++other; });
    ds.Edit();
    ASSERT_TRUE(qty.setAsFloat(3));
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(qty.AsFloat(), 6);
    EXPECT_EQ(other, 2) << "the other handler sees both writes";
    // The handler is already detached, so this write leaves calls at 1.
    qty.setAsFloat(1);
    EXPECT_EQ(calls, 1);

    // A handler detached by an earlier one in the same run is skipped.
    DataSetEvent<DataSet&> ev;
    int second = 0;
    DataSetEvent<DataSet&>::Id secondId = 0;
    // Handlers run in attach order, so this one runs first and removes the second; secondId is
    // assigned before ev is called.
    ev.attach([&](DataSet&) { ev.detach(secondId); });
    secondId = ev.attach([&](DataSet&) { ++second; });
    ev(ds);
    EXPECT_EQ(second, 0);
}

TEST_F(InMemoryDataSet, ValidateRefusesAValueAndKeepsTheOldOne) {
    Field& qty = ds.FieldByName("Quantity");
    double seen = -1;
    // OnValidate runs before the value is kept, so f already reports the new value. Calling refuse
    // rejects it, keeps the old value and skips OnChange.
    qty.OnValidate.attach([&](Field& f) {
        seen = f.AsFloat(); // the new value is visible while validating
        if (f.AsFloat() < 0) f.refuse("数量不能小于零");
    });
    int changes = 0;
    qty.OnChange.attach([&](Field&) { ++changes; });
    ds.Edit();
    // Row id 3 holds 10; -1 is refused, so the field still reads 10 and errorText carries the
    // refusal text.
    EXPECT_FALSE(qty.setAsFloat(-1));
    EXPECT_DOUBLE_EQ(seen, -1);
    EXPECT_EQ(ds.errorText(), "数量不能小于零");
    EXPECT_DOUBLE_EQ(qty.AsFloat(), 10);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(qty.setAsFloat(4));
    EXPECT_EQ(changes, 1);

    // Values that do not convert are refused as well.
    EXPECT_FALSE(ds.FieldByName("GoodsId").setAsString("abc"));
    EXPECT_EQ(ds.FieldByName("GoodsId").AsInteger(), 3);
    EXPECT_FALSE(ds.FieldByName("BillDate").setAsString("2024-13-40"));
    EXPECT_TRUE(ds.FieldByName("BillDate").setAsString("2024-02-29"));
    EXPECT_EQ(ds.FieldByName("BillDate").Value(), QVariant(QDate(2024, 2, 29)));
    // A read-only field reports CanModify false and refuses writes even in Edit state.
    ds.FieldByName("Code").setReadOnly(true);
    EXPECT_FALSE(ds.FieldByName("Code").CanModify());
    EXPECT_FALSE(ds.FieldByName("Code").setAsString("no"));
}

TEST_F(InMemoryDataSet, FilterExpressionsAndPredicates) {
    // Expected ids are listed in read order. Text compares ignore case, so 'a01' matches both A01
    // and a01. LIKE accepts a lowercase keyword and * as well as %, so 'b_l*' matches Bolt. With
    // every date null, = NULL acts like IS NULL and passes all rows. Bracketed names are accepted,
    // and an empty filter passes every row.
    const struct {
        const char* filter;
        std::vector<int> ids;
    } cases[] = {
        {"GoodsId > 2", {3, 4, 5}},
        {"Code = 'a01'", {1, 4}}, // text compares without regard to case
        {"Name LIKE '%u%'", {4}},
        {"Name like 'b_l*'", {1}},
        {"IsUsed = 1 and Quantity <> 0", {3, 5}},
        {"(GoodsId = 1 OR GoodsId = 2) AND NOT Code LIKE 'A%'", {2}},
        {"[Name] IN ('Nut', '螺母')", {4, 2}},
        {"BillDate IS NULL and GoodsId >= 4", {4, 5}},
        {"BillDate = NULL or GoodsId < 0", {3, 1, 4, 2, 5}},
        {"Quantity > -1 and Quantity < 6.5", {1, 4, 2}},
        {"", {3, 1, 4, 2, 5}},
    };
    // Filtered must be on for an expression to hide rows; the filter text can then change while it
    // stays on.
    ds.setFiltered(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        ASSERT_TRUE(ds.setFilter(c.filter)) << ds.errorText().toStdString();
        EXPECT_EQ(ids(), c.ids);
        // RecordCount counts only the rows that pass.
        EXPECT_EQ(ds.RecordCount(), int(c.ids.size()));
    }
    // A trailing operator, an unknown field, an unclosed parenthesis, an unclosed quote and a
    // missing operator each make setFilter return false with an error text.
    for (const char* bad : {"GoodsId >", "Missing = 1", "(GoodsId = 1", "Code = 'x", "GoodsId 1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ds.setFilter(bad));
        EXPECT_FALSE(ds.errorText().isEmpty());
    }
    ds.setFilter("IsUsed = 1");
    // Both conditions apply together: IsUsed = 1 gives 3, 1, 2, 5, and Quantity > 0 then keeps 3
    // and 5.
    ds.setFilterFunction([](DataSet& d) { return d.FieldByName("Quantity").AsFloat() > 0; });
    EXPECT_EQ(ids(), (std::vector<int>{3, 5})) << "expression and predicate both apply";
    // With filtering off all 5 rows show, though the expression and predicate are still set.
    ds.setFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST_F(InMemoryDataSet, MultiFieldSortIsStableAndBookmarksSurvive) {
    // The bookmark on id 4 is taken in read order, before any sort.
    ds.setRecNo(3); // GoodsId 4
    const Bookmark b = ds.GetBookmark();
    // Trace: the IsUsed 1 rows 3, 1, 2, 5 have quantities 10, 0, 0, 7 and sort to 1, 2, 5, 3. Id
    // 4, with IsUsed 0, comes last under DESC.
    ASSERT_TRUE(ds.setSort("IsUsed DESC, Quantity"));
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 5, 3, 4})) << "equal Quantity keeps read order (1 before 2)";
    EXPECT_EQ(ds.FieldByName("GoodsId").AsInteger(), 4) << "the current row stays current";
    // A01 and a01 are equal when case is ignored, so they keep read order 1, 4; then come B01, b02
    // and c03.
    ASSERT_TRUE(ds.setSort("Code"));
    EXPECT_EQ(ids(), (std::vector<int>{1, 4, 5, 3, 2})) << "case-insensitive text order, stable";
    // Under the Code sort the first row is id 1. Clearing its quantity makes it the only null, and
    // it sorts ahead of id 2's zero.
    ds.First();
    ds.Edit();
    ds.FieldByName("Quantity").Clear();
    ds.Post();
    ds.setSort("Quantity");
    EXPECT_EQ(ids().front(), 1) << "nulls first";
    ds.setSort("Name DESC");
    ds.setFilter("GoodsId <> 3");
    ds.setFiltered(true);
    // The read-order bookmark still finds id 4 after a new sort and a filter that keeps id 4.
    ASSERT_TRUE(ds.GotoBookmark(b));
    EXPECT_EQ(ds.FieldByName("GoodsId").AsInteger(), 4);
    ds.Locate("GoodsId", 1);
    const Bookmark one = ds.GetBookmark();
    ds.setFilter("GoodsId <> 1");
    // GotoBookmark fails while the filter hides the bookmarked row, and succeeds again once
    // filtering is off.
    EXPECT_FALSE(ds.GotoBookmark(one)) << "filtered out";
    ds.setFiltered(false);
    EXPECT_TRUE(ds.GotoBookmark(one));
    ds.setSort("");
    EXPECT_EQ(ids(), (std::vector<int>{3, 1, 4, 2, 5})) << "empty sort restores read order";
    // After Close and open, bookmarks taken before are no longer valid.
    ds.Close();
    ASSERT_TRUE(ds.open());
    EXPECT_FALSE(ds.BookmarkValid(one)) << "reopening invalidates bookmarks";
}

// A column of one kind sorts on a fast path; a column of mixed kinds must still order numbers by value,
// numeric text as a number beside numbers, and nulls first.
TEST(DataSetSort, ColumnsOfMixedKindsOrderAsSingleValuesCompare) {
    // Each case lists row positions in ascending order, and descending expects the exact reverse,
    // so nulls come last there. Trace for the first case: null, -0.5, 1, 1.25, 1.5, 10 sit at
    // positions 2, 4, 3, 5, 1, 0. The text "10" falls between 9 and 100 by value, and false and
    // true order as 0 and 1, between -1 and 5.
    const struct {
        const char* name;
        QVariantList values;
        std::vector<int> ascending; // positions of values in sorted order
    } cases[] = {
        {"integers and reals", {10, 1.5, QVariant(), 1, -0.5, 1.25}, {2, 4, 3, 5, 1, 0}},
        {"numbers and a numeric text", {QStringLiteral("10"), 9, 100, 2.5}, {3, 1, 0, 2}},
        {"integers and booleans", {true, 5, false, QVariant(), -1}, {3, 4, 2, 0, 1}},
        {"reals only", {2.5, -1.0, QVariant(), 2.25}, {2, 1, 3, 0}},
    };
    for (const auto& c : cases) {
        DataSet ds;
        ds.addField("Pos", FieldType::Integer);
        // The Unknown type lets one column hold integers, reals, text, booleans and null.
        ds.addField("V", FieldType::Unknown);
        ASSERT_TRUE(ds.open());
        for (int i = 0; i < c.values.size(); ++i) {
            ASSERT_TRUE(ds.Append());
            ds.FieldByName("Pos").setAsInteger(i);
            ds.FieldByName("V").setValue(c.values[i]);
            ASSERT_TRUE(ds.Post()) << ds.errorText().toStdString();
        }
        for (bool descending : {false, true}) {
            ASSERT_TRUE(ds.setSort(descending ? "V DESC" : "V"));
            std::vector<int> order;
            for (ds.First(); !ds.Eof(); ds.Next())
                order.push_back(int(ds.FieldByName("Pos").AsInteger()));
            std::vector<int> expected = c.ascending;
            if (descending) std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(order, expected) << c.name << (descending ? " descending" : " ascending");
        }
    }
}

TEST_F(InMemoryDataSet, LocateAndLookupOptions) {
    // Every case starts from the last row; expectedId 0 means Locate returns false and RecNo stays
    // 5. Case matters by default, so A01 finds id 1 and a01 finds id 4. PartialKey matches a
    // prefix: B0 finds B01 (id 5), but adding CaseInsensitive finds b02 (id 3) first, so the
    // search runs from the top. Field lists take ; or , with a list of values, "4" converts to
    // find id 4, and a null key finds the first null date, id 3.
    const struct {
        const char* fields;
        QVariant values;
        LocateOptions options;
        int expectedId; // 0: not found
    } cases[] = {
        {"Code", "A01", {}, 1},
        {"Code", "a01", {}, 4},
        {"code", "B0", {}, 0},
        {"Code", "B0", LocateOption::PartialKey, 5},
        {"Code", "B0", LocateOption::PartialKey | LocateOption::CaseInsensitive, 3},
        {"Code", "b01", LocateOption::CaseInsensitive, 5},
        {"IsUsed;Quantity", QVariantList{1, 0}, {}, 1},
        {"IsUsed,Code", QVariantList{1, "c03"}, {}, 2},
        {"GoodsId", "4", {}, 4},
        {"BillDate", QVariant(), {}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields + std::string(" ") + c.values.toString().toStdString());
        ds.Last();
        EXPECT_EQ(ds.Locate(c.fields, c.values, c.options), c.expectedId != 0);
        if (c.expectedId)
            EXPECT_EQ(ds.FieldByName("GoodsId").AsInteger(), c.expectedId);
        else
            EXPECT_EQ(ds.RecNo(), 5) << "a failed Locate does not move";
    }
    ds.First();
    // Lookup reads from the first matching row without moving. Several fields come back as a list,
    // and no match gives null.
    EXPECT_EQ(ds.Lookup("Code", "c03", "Name").toString(), "螺母");
    EXPECT_EQ(ds.Lookup("GoodsId", 5, "Code;Quantity").toList(), (QVariantList{"B01", 7.0}));
    EXPECT_TRUE(ds.Lookup("GoodsId", 42, "Code").isNull());
    EXPECT_EQ(ds.RecNo(), 1) << "Lookup does not move";
}

TEST_F(InMemoryDataSet, CalculatedFieldsAndFieldsByName) {
    // The set is closed to add the calculated field and reopened before rows are appended.
    ds.Close();
    Field& amount = ds.addField("Amount", FieldType::Float, 0, FieldKind::Calculated);
    // OnCalcFields sets Amount to Quantity times GoodsId as the row's values change.
    ds.OnCalcFields.attach([](DataSet& d) {
        d.FieldByName("Amount").setAsFloat(d.FieldByName("Quantity").AsFloat() *
                                           d.FieldByName("GoodsId").AsInteger());
    });
    ASSERT_TRUE(ds.open());
    append({7, "X", "x", 3, 1});
    // 3 × 7 gives 21; after Quantity is edited to 2, the value is 14 before any Post.
    EXPECT_DOUBLE_EQ(amount.AsFloat(), 21);
    ds.Edit();
    ds.FieldByName("QUANTITY").setAsFloat(2);
    EXPECT_DOUBLE_EQ(amount.AsFloat(), 14) << "recalculated as fields change";
    // A direct write to a calculated field is refused; only OnCalcFields fills it.
    EXPECT_FALSE(amount.setAsFloat(1)) << "calculated fields are written only by OnCalcFields";
    EXPECT_FALSE(amount.CanModify());
    ds.Post();

    // FindField ignores case and returns the field object itself, here the first declared field;
    // an unknown name gives nullptr.
    EXPECT_EQ(ds.FindField("goodsID"), &ds.Fields(0));
    EXPECT_EQ(ds.FindField("nope"), nullptr);
    // FieldByName with an unknown name returns a field that reads null and refuses writes.
    EXPECT_TRUE(ds.FieldByName("nope").IsNull());
    EXPECT_FALSE(ds.FieldByName("nope").setAsString("x"));
    EXPECT_EQ(ds.FieldValues("code"), QVariant("X"));
}

// A view that moves its current row off an inserted row while it is cancelled (as a table view does when
// its current row goes) does not cancel that row a second time.
TEST_F(InMemoryDataSet, CancelledInsertSurvivesAViewMovingOffIt) {
    // The observer acts like a view: when a row is about to be removed, it makes the row before it
    // current.
    const auto observer = ds.addObserver([&](const DataSetChange& c) {
        if (c.kind == DataSetChange::AboutToRemove && c.row > 0) ds.setCurrentRow(c.row - 1);
    });
    ASSERT_TRUE(ds.Last());
    ASSERT_TRUE(ds.Append());
    // Cancel removes the appended row, which triggers AboutToRemove and the observer's move. The
    // set must still end in Browse with the five rows unchanged.
    ASSERT_TRUE(ds.Cancel());
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ids(), (std::vector<int>{3, 1, 4, 2, 5}));
    ds.removeObserver(observer);
}

TEST_F(InMemoryDataSet, DisableControlsSendsOneResetOnEnable) {
    std::vector<DataSetChange::Kind> seen;
    const auto observer = ds.addObserver([&](const DataSetChange& c) {
        // Every change kind except UpdateRecord is recorded.
        if (c.kind != DataSetChange::UpdateRecord) seen.push_back(c.kind); // editors flush even when disabled
    });
    // DisableControls nests, so two calls need two EnableControls before observers hear anything.
    ds.DisableControls();
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName("Quantity").setAsFloat(1);
        ds.Post();
    }
    ds.Append();
    ds.Cancel();
    ds.EnableControls();
    EXPECT_TRUE(seen.empty()) << "still disabled once";
    ds.EnableControls();
    // The edits, posts, append and cancel made while disabled collapse into one AboutToReset and
    // Reset pair at the final enable.
    EXPECT_EQ(seen, (std::vector<DataSetChange::Kind>{DataSetChange::AboutToReset, DataSetChange::Reset}));
    seen.clear();
    ds.DisableControls();
    ds.EnableControls();
    // When nothing changed while disabled, enabling sends nothing.
    EXPECT_TRUE(seen.empty()) << "nothing changed, nothing to reset";
    ds.removeObserver(observer);
}

TEST_F(InMemoryDataSet, SavesAndLoadsTheWholeSet) {
    // Display format, label and visibility are field settings that must survive saving along with
    // the data.
    ds.FieldByName("Quantity").setDisplayFormat("#,##0.00");
    ds.FieldByName("Name").setDisplayLabel("名称");
    ds.FieldByName("IsUsed").setVisible(false);
    ds.First();
    ds.Edit();
    // Only row id 3 gets a date; the rest stay null.
    ds.FieldByName("BillDate").setAsDate(QDate(2024, 1, 31));
    ds.Post();
    QTemporaryDir dir;
    const QString path = dir.filePath("cols.json");
    // QTemporaryDir deletes its directory when it goes out of scope, so the file lives only for
    // this test.
    ASSERT_TRUE(ds.SaveToFile(path));

    DataSet copy;
    // LoadFromFile fills a set that has no fields declared, so the fields come from the file.
    ASSERT_TRUE(copy.LoadFromFile(path)) << copy.errorText().toStdString();
    ASSERT_EQ(copy.FieldCount(), ds.FieldCount());
    EXPECT_EQ(copy.RecordCount(), 5);
    EXPECT_EQ(copy.FieldByName("BillDate").DataType(), FieldType::Date);
    EXPECT_EQ(copy.FieldByName("BillDate").Value(), QVariant(QDate(2024, 1, 31)));
    EXPECT_EQ(copy.FieldByName("Quantity").DisplayFormat(), "#,##0.00");
    EXPECT_EQ(copy.FieldByName("Name").DisplayLabel(), "名称");
    EXPECT_FALSE(copy.FieldByName("IsUsed").Visible());
    copy.Last();
    EXPECT_EQ(copy.FieldByName("Name").AsString(), "Washer");
    // Integer field values come back as 64-bit LongLong.
    EXPECT_EQ(copy.FieldByName("GoodsId").Value().typeId(), QMetaType::LongLong);
    // Saving the loaded copy yields the same bytes as the source.
    EXPECT_EQ(copy.saveToBytes(), ds.saveToBytes());
    // A document whose "format" value is anything else is refused.
    EXPECT_FALSE(copy.loadFromBytes("{\"format\":\"other\"}"));
}

TEST_F(InMemoryDataSet, BatchStatusesAndCancelUpdatesWithoutADatabase) {
    // With cached updates, changes stay pending, with a status and old values per row.
    ds.setCachedUpdates(true);
    ds.First();
    ds.Edit();
    ds.FieldByName("Name").setAsString("changed");
    ds.Post();
    EXPECT_EQ(ds.rowStatus(), RowStatus::Modified);
    EXPECT_EQ(ds.FieldByName("Name").OldValue().toString(), "螺丝");
    // The next row is id 1, which is deleted; the appended row with id 9 is then Inserted and has
    // no old value.
    ds.Next();
    ds.Delete();
    ds.Append();
    ds.FieldByName("GoodsId").setAsInteger(9);
    ds.Post();
    EXPECT_EQ(ds.rowStatus(), RowStatus::Inserted);
    EXPECT_TRUE(ds.FieldByName("GoodsId").OldValue().isNull());
    EXPECT_TRUE(ds.hasPendingUpdates());
    // UpdateBatch fails because no update table is set, and the pending changes remain.
    EXPECT_FALSE(ds.UpdateBatch()) << "no update table";
    // CancelUpdates undoes the edit, the delete and the insert, so read order and the original
    // name come back.
    ds.CancelUpdates();
    EXPECT_FALSE(ds.hasPendingUpdates());
    EXPECT_EQ(ids(), (std::vector<int>{3, 1, 4, 2, 5}));
    ds.First();
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "螺丝");
}

TEST(FieldFormat, DisplayFormats) {
    // Traces: 2.675 and 0.005 round half up to 2.68 and 0.01. 0.## drops trailing zeros, #.##
    // gives no leading zero and 000 pads. 999.5 rounds to 1000 before grouping. With three
    // sections split by ;, a negative uses the second without a minus sign, and a value that
    // rounds to zero (0.001) uses the third. Literal text around the digits is kept, -0.001 prints
    // as 0.00 with no sign, and an empty format prints the plain number.
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"0.00", 2.675, "2.68"},
        {"0.00", 0.005, "0.01"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 2, "2"},
        {"#.##", 0.5, ".5"},
        {"000", 7, "007"},
        {"#,##0", 999.5, "1,000"},
        {"0.00;(0.00);零", -3, "(3.00)"},
        {"0.00;(0.00);零", 0.001, "零"},
        {"¥#,##0.00元", 12, "¥12.00元"},
        {"0.00", -0.001, "0.00"},
        {"", 0.1, "0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.text));
    }
}

TEST(FilterExpression, LikeMatching) {
    // % matches any run including none and _ exactly one character; case is ignored. The whole
    // text must match, so a_ fails on abc.
    EXPECT_TRUE(likeMatch("abcde", "a%e"));
    EXPECT_TRUE(likeMatch("ABCDE", "%cd%"));
    EXPECT_TRUE(likeMatch("abc", "a_c"));
    EXPECT_FALSE(likeMatch("abc", "a_"));
    EXPECT_TRUE(likeMatch("", "%"));
    EXPECT_TRUE(likeMatch("aXbXc", "%X%c"));
    // Each non-Latin character counts as one character for matching.
    EXPECT_FALSE(likeMatch("螺丝刀", "%母%"));
    EXPECT_TRUE(likeMatch("螺丝刀", "螺%"));
}

// Dates and date-times order by the day and time they read, whichever of them meet: a date is its
// midnight, and a text date compares as the day it names.
TEST(FieldCompareTest, DatesAndDateTimesOrderByDayAndTime) {
    const QDate d(2024, 3, 10);
    const QDateTime noon(d, QTime(12, 0));
    const QDateTime midnight(d, QTime(0, 0));
    struct Case {
        QVariant a;
        QVariant b;
        int expected;
    };
    // A date compares as its midnight, so d equals the midnight date-time. A date text is read as
    // the day it names, and one second past midnight is later than the bare date.
    const Case cases[] = {
        {d, QDate(2024, 3, 11), -1},
        {QDate(2024, 3, 11), d, 1},
        {d, d, 0},
        {d, noon, -1},
        {noon, d, 1},
        {d, midnight, 0},
        {QDateTime(d, QTime(9, 30)), noon, -1},
        {QDateTime(QDate(2023, 12, 31), QTime(23, 59)), d, -1},
        {QStringLiteral("2024-03-09"), d, -1},
        {d, QStringLiteral("2024-03-10 00:00:01"), -1},
    };
    // compareValues returns -1, 0 or 1.
    for (const Case& c : cases)
        EXPECT_EQ(jxc::compareValues(c.a, c.b), c.expected) << c.a.toString().toStdString() << " vs "
                                                            << c.b.toString().toStdString();
}

// The database layer's date texts read and write exactly what Qt's "yyyy-MM-dd" and
// "yyyy-MM-dd HH:mm:ss" formats do, every day of a few centuries and texts that are no date.
TEST(DateTextTest, ReadsAndWritesAsQtFormatsDo) {
    // The loop visits every third day from 1899-12-25 to 2101-01-05. Times use day % 24 hours
    // (0–23), month × 4 minutes (4–48) and day-of-week × 7 seconds (7–49), so each is a real time;
    // every text must match Qt's output and parse back.
    for (QDate d(1899, 12, 25); d <= QDate(2101, 1, 5); d = d.addDays(3)) {
        const QString text = d.toString(QStringLiteral("yyyy-MM-dd"));
        ASSERT_EQ(jxc::dateText(d), text);
        ASSERT_EQ(jxc::toDate(text), d);
        const QDateTime dt(d, QTime(d.day() % 24, d.month() * 4, d.dayOfWeek() * 7));
        ASSERT_EQ(jxc::dateTimeText(dt), dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        ASSERT_EQ(jxc::toDateTime(jxc::dateTimeText(dt)), dt);
    }
    // toDateTime also accepts a T separator, and a date alone gives the start of that day.
    EXPECT_EQ(jxc::toDateTime(QStringLiteral("2024-03-10T08:05:09")), QDateTime(QDate(2024, 3, 10), QTime(8, 5, 9)));
    EXPECT_EQ(jxc::toDateTime(QStringLiteral("2024-03-10")), QDate(2024, 3, 10).startOfDay());
    // An unpadded month, slashes, 30 February, a two-digit year, letters and month 13 each give an
    // invalid date.
    for (const char* bad : {"", "2024-3-10", "2024/03/10", "2024-02-30", "24-03-10", "abcd-ef-gh", "2024-13-01"})
        EXPECT_FALSE(jxc::toDate(QString::fromLatin1(bad)).isValid()) << bad;
    // No such time: the day alone, as before.
    EXPECT_EQ(jxc::toDateTime(QStringLiteral("2024-03-10 25:00:00")), QDate(2024, 3, 10).startOfDay());
    // An invalid date writes as an empty string.
    EXPECT_EQ(jxc::dateText(QDate()), QString());
}

// A figure worked out for a row read (a running balance) is shown at once and left out of the changes
// to write back; a row being edited refuses it.
TEST_F(InMemoryDataSet, ValuesSetByPositionAreShownButNotPending) {
    ds.setLockType(ltBatchOptimistic);
    const int qty = ds.fieldIndex("Quantity");
    // setValueAt takes a row and column index. Under batch-optimistic locking the value shows in
    // valueAt but is not a pending update.
    ASSERT_TRUE(ds.setValueAt(2, qty, 12.5));
    EXPECT_DOUBLE_EQ(ds.valueAt(2, qty).toDouble(), 12.5);
    EXPECT_FALSE(ds.hasPendingUpdates());
    // Rows count from 0, so with five rows index 5 is refused.
    EXPECT_FALSE(ds.setValueAt(5, qty, 1.0));
    ASSERT_TRUE(ds.Edit());
    // While the set is in Edit, setValueAt is refused.
    EXPECT_FALSE(ds.setValueAt(0, qty, 1.0));
    ds.Cancel();
}

// A date column sorts by day with nulls first, stable among equal days, ascending and descending.
TEST_F(InMemoryDataSet, DateColumnsSortByDay) {
    // Dates go to rows in read order: ids 3 and 2 share 1 Mar 2024, id 1 is null, id 4 gets 31 Dec
    // 2023 and id 5 gets 29 Feb 2024.
    const QVariant days[] = {QDate(2024, 3, 1), QVariant(), QDate(2023, 12, 31), QDate(2024, 3, 1), QDate(2024, 2, 29)};
    int i = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++i) {
        ASSERT_TRUE(ds.Edit());
        ASSERT_TRUE(ds.FieldByName("BillDate").setValue(days[i]));
        ASSERT_TRUE(ds.Post());
    }
    ASSERT_TRUE(ds.setSort("BillDate"));
    // Ascending trace: null (id 1), 2023 (id 4), 29 Feb (id 5), then the tie 3, 2 in read order.
    EXPECT_EQ(ids(), (std::vector<int>{1, 4, 5, 3, 2})); // read order 3, 1, 4, 2, 5
    ASSERT_TRUE(ds.setSort("BillDate DESC, GoodsId"));
    // Descending puts the tie first and GoodsId breaks it as 2, 3; then come 5, 4 and the null id
    // 1.
    EXPECT_EQ(ids(), (std::vector<int>{2, 3, 5, 4, 1}));
}
