#pragma once
// Makes the member screens reachable: the card type list, the member list,
// and the member dialog behind the picker's "新增".
void registerMemberScreens();
