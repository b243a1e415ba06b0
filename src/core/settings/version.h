#pragma once

#include <QString>

namespace lingbo
{

// The program's version as the build found it: the project's version, with what git
// says about the checkout it was built from ("0.34.1+git812.gabc1234").
QString programVersion();

} // namespace lingbo
