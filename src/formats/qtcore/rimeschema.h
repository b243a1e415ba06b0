#pragma once

#include <QString>

#include "importedtable.h"

namespace lingbo
{

// The plain source table of a Rime schema (.schema.yaml): the translator's
// dictionary (and the tables it imports), each entry's syllables spelled by the
// speller's algebra and joined into one code. `dictionary`, when not empty, is the
// dictionary file to use instead of the one the schema names.
ImportResult importRimeSchema(const QString &path, const QString &dictionary);

} // namespace lingbo
