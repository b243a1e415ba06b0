#pragma once

#include <QString>

namespace lingbo {

// The folder of the program, where 参赛输入法 and the other data folders live.
// The environment variable LINGBO_PROGRAM_DIR overrides it (tests, portable setups).
QString programDir();

} // namespace lingbo
