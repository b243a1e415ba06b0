// 更多分析 → 击键统计: opens its window.
#include "velmo.h"

void velmo::jjtjSlot() {}
