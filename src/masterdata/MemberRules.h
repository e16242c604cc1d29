#pragma once

namespace jxc {

class AddEditRecord;

// Attaches the rules a member adds to the common save (by the record's member kind): the opening
// balances of clients, suppliers and accounts, the single point-of-sale store, the stock in/out kind,
// the defaults of a new employee. Goods have their own frame (GoodsDetail).
void attachMemberRules(AddEditRecord& record);

// The single point-of-sale store: unticking the box of the POS store asks first; ticking it while
// another store is the POS store is refused (the box is unticked again). False stops the save.
bool CheckPosStore(AddEditRecord& record);

} // namespace jxc
