#pragma once
// Makes the member screens reachable: the card type list, the member list,
// the member dialog behind the picker's "新增", and the top-up from the
// menu, the journal, the member list and the counter's card dialog.
void registerMemberScreens();
