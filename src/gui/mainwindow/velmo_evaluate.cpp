// 更多分析 → 码表评测: opens its window.
#include "velmo.h"

void velmo::mbpcSlot() {}
