// 更多分析 → 理论极限: opens its window.
#include "velmo.h"

void velmo::lljxSlot() {}
