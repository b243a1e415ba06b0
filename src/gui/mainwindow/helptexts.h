#pragma once

#include <QDate>
#include <QString>

namespace lingbo
{

// The about box: product, version and update date first.
QString aboutText();

// The download page: the build setting LINGBO_DOWNLOAD_URL; a value without a
// scheme names a file beside the program, such as the README copied there, or
// in the installed documentation.
QString downloadUrl();

// The download box: a link to the download page and the days since the first
// release (8 September 2015) up to `today`, in red.
QString downloadText(const QDate &today);

// The sponsor plea.
QString sponsorText();

} // namespace lingbo
