#pragma once

#include <QString>

namespace lingbo
{

// The program's version as the build found it: the project's version, with what git
// says about the checkout it was built from ("0.34.1+git812.gabc1234"). Each program's
// main sets it first thing, so that a new commit rebuilds two files, not every test.
void setProgramVersion(const QString &version);
QString programVersion();

} // namespace lingbo
