// 更多分析 → 联赛: opens its window.
#include "velmo.h"

void velmo::lsSlot() {}
